"""The river, drawbridge and cliff templates, written by make_floors.py.

A drawbridge leaf hinges 0.45 behind its floor's centre and reaches 3.975 ahead of the hinge: the
leaf before a river and the turned leaf after it (pushed forward by 0.65 of a floor) meet over
the river's middle, and a lone turned leaf spans its own floor from the next floor's edge.
"""

from make_models import box, group

ROAD = "#6B6F78"         # the scheme's player road
RAIL = "#F2F2F2"         # the scheme's trees
KERB = "#D9D4CC"
HINGE = "#5A5F69"
WATER = "#3FA3DB"
RIPPLE = "#A8DDF5"
ROCK = "#FFFFFF"         # the scheme's deep ground
ROAD_TOP = 0.01

HINGE_Z = -0.45
LEAF_LENGTH = 3.975
DECK_RAISE = 0.015       # above the abutment, which it lies over on a turned leaf
WATER_Y = -0.6           # the water's surface
WATER_ORIGIN = -3.2      # the splash plays 2.6 above this
DECK_WIDTH = 3.2
CLIFF_LEDGE_Z = 0.9       # the gap runs from the floor's near edge to here


def slab(name, width, z0, z1, top=ROAD_TOP, color=ROAD, thick=0.12):
    return {"name": name, "position": [0, round(top - thick / 2, 4), round((z0 + z1) / 2, 4)],
            "scale": [width, thick, round(z1 - z0, 4)],
            "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "color": color},
                           {"type": "MapModel", "size": [width, thick, round(z1 - z0, 4)]},
                           {"type": "BoxCollider", "size": [1, 1, 1]}],
            "tag": "PlayerRoad", "layer": "Floor"}


def leaf_rail(name, x):
    """A railing along one edge of the leaf, rising and falling with it."""
    posts = [box(f"Post{i}", x - 0.05, 0.0, z - 0.05, x + 0.05, 0.55, z + 0.05, RAIL)
             for i, z in enumerate((0.25, 1.3, 2.35, 3.4))]
    return group(name, [box("Top", x - 0.06, 0.5, 0.0, x + 0.06, 0.6, LEAF_LENGTH - 0.1, RAIL)] + posts)


def movable_bridge():
    hw = DECK_WIDTH / 2
    rails = [leaf_rail("RailLeft", -hw - 0.02), leaf_rail("RailRight", hw + 0.02)]
    parts = ["Leaf/RailLeft/Top"] + [f"Leaf/RailLeft/Post{i}" for i in range(4)] + \
            ["Leaf/RailRight/Top"] + [f"Leaf/RailRight/Post{i}" for i in range(4)]
    leaf_top = ROAD_TOP + DECK_RAISE
    leaf = {"name": "Leaf", "position": [0, round(leaf_top, 4), HINGE_Z],
            "components": [{"type": "MapObject"}],
            "children": [slab("Deck", DECK_WIDTH, 0.0, LEAF_LENGTH, top=0.0),
                         # The leaf's thickness shows when it stands up.
                         box("Girder", -hw + 0.1, -0.42, 0.1, hw - 0.1, -0.12, LEAF_LENGTH - 0.2, KERB),
                         box("Hinge", -hw - 0.1, -0.3, -0.15, hw + 0.1, -0.02, 0.15, HINGE)] + rails}
    piers = [box(f"Pier{s}", s * (hw + 0.05) - 0.25, -3.0, HINGE_Z - 0.6, s * (hw + 0.05) + 0.25, ROAD_TOP - 0.12,
                 HINGE_Z + 0.1, KERB) for s in (-1, 1)]
    return {"name": "MovableBridge", "layer": "Floor",
            "components": [{"type": "MovableBridge", "sideType": "River", "centerFloor": "Model",
                            "bridge": "Leaf", "leafFloor": "Leaf/Deck", "bridgePartsList": parts}],
            "children": [slab("Model", DECK_WIDTH, -1.5, HINGE_Z + 0.1), leaf, group("Piers", piers)]}


def river():
    """A floor without a road: only the river beside and under it."""
    return {"name": "River", "layer": "Floor", "components": [{"type": "AirSpace", "sideType": "River"}]}


def splash():
    return {"name": "Splash", "rotation": [-90, 0, 0],
            "components": [{"type": "BaseEffect"},
                           {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.6, "loop": False,
                            "startLifetime": [0.8, 1.3], "startSpeed": [5.0, 9.0], "startSize": [0.15, 0.4],
                            "startColor": "#FFFFFF", "startColor2": RIPPLE, "gravityModifier": 1.4,
                            "maxParticles": 70, "worldSpace": True, "rateOverTime": 0, "burst": 56,
                            "shapeRadius": 0.8, "shapeAngle": 35, "meshParticles": True, "seed": 17}]}


def waterway():
    span = 24.0
    ripples = []
    for i in range(10):
        x = -span / 2 + (i * 7.3) % span
        z = -1.2 + (i * 0.77) % 2.4
        ripples.append(box(f"Ripple{i}", x - 1.4, 2.6 + 0.026, z - 0.06, x + 1.4, 2.6 + 0.036, z + 0.06, RIPPLE))
    surface = box("Surface", -60, 2.6 - 0.025, -1.5, 60, 2.6 + 0.025, 1.5, WATER)
    water = {"name": "Water", "position": [0, WATER_ORIGIN, 0],
             "components": [{"type": "WaterModel", "size": [120, 2.7, 3]},
                            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.35, 0], "size": [120, 2.7, 3]}],
             "children": [surface, group("Ripples", ripples)]}
    return {"name": "Waterway",
            "components": [{"type": "Waterway", "waterModel": "Water", "splashEffect": "Splash",
                            "splashSound": "Sound/splash", "rippleSpan": span, "rippleSpeed": 1.1,
                            "ripples": [f"Water/Ripples/Ripple{i}" for i in range(10)]}],
            "children": [water, splash()]}


def cliff():
    """The near part of the floor is open to a chasm; the far part is a rock ledge with the road."""
    deep = 8.0
    lip = CLIFF_LEDGE_Z
    rock = [box("LedgeRock", -60, -deep, lip, 60, ROAD_TOP - 0.13, 1.5, ROCK),
            box("ChasmBed", -60, -deep - 0.5, -1.5, 60, -deep, lip, ROCK)]
    gap = lip + 1.5
    fall = {"name": "Fall", "position": [0, -4.0, round((lip - 1.5) / 2, 4)], "scale": [120, 4, round(gap, 4)],
            "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}, {"type": "DeathSpace"}]}
    for r in rock:
        r["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    return {"name": "Cliff", "layer": "Floor",
            "components": [{"type": "Cliff", "centerFloor": "Model", "deepTerrian": ["LedgeRock", "ChasmBed"]}],
            "children": [slab("Model", DECK_WIDTH, lip, 1.5)] + rock + [fall]}


def build(root, write):
    write(root, "Stage/Floor/MovableBridge", movable_bridge())
    write(root, "Stage/Floor/River", river())
    write(root, "Stage/Floor/Cliff", cliff())
    write(root, "Stage/Side/Waterway", waterway())
