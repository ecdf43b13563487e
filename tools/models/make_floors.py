#!/usr/bin/env python3
"""Writes the templates of the special floors (lanes, bridge, three-line lane, bending lane,
roundabouts and the raised circle) as JSON object trees of built-in primitives, in the same
low-poly style as the models of make_models.py.

Colours that the colour scheme replaces at run time (player road, side road, trees, grass) are
plain placeholders here; the floors hand their parts the scheme's materials.

    python3 tools/models/make_floors.py [assets-dir]
    python3 tools/models/make_floors.py --check [assets-dir]   only reports what would change
"""

import filecmp
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import box, group, part, write  # noqa: E402
import make_water  # noqa: E402

ROAD = "#6B6F78"        # the scheme's player road
SIDE_ROAD = "#FFFFFF"   # the scheme's side road
MARK = "#F4F4F4"        # lane markings
KERB = "#D9D4CC"
RAIL = "#E8E8E8"
POST = "#9AA0A8"
LEAF = "#F2F2F2"        # the scheme's trees
GRASS = "#FFFFFF"       # the scheme's grass
TRUNK = "#8A5A3B"
WHITE_PILLAR = "#FFFFFF"  # the scheme's tree colour, as the highway's pillars

ROAD_TOP = 0.01          # the top of every drivable floor surface
STREET_LENGTH = 110.0    # a lane's street: long enough for cars from 1.5 lanes behind to 1.8 ahead
ROAD_WIDTH = 3.0         # the plain floors' road: every road the car drives on runs on from its edges


def road_slab(name, width, length, color=ROAD, tag="PlayerRoad", z=0.0, x=0.0, collider=True):
    """A drivable slab: its top at the road surface, on the floor layer."""
    comps = [{"type": "MeshFilter", "primitive": "Cube"},
             {"type": "MeshRenderer", "color": color},
             {"type": "MapModel", "size": [width, 0.12, length]}]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return {"name": name, "position": [x, round(ROAD_TOP - 0.06, 4), z], "scale": [width, 0.12, length],
            "components": comps, "tag": tag, "layer": "Floor"}


def trigger(name, comp, size, pos=(0, 0.8, 0)):
    """A steering trigger; its x scale is how far ahead the car is aimed."""
    return {"name": name, "position": list(pos), "scale": list(size),
            "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}, comp]}


def dashes(name, length, x=0.0, dash=2.0, gap=3.0, width=0.12, y=ROAD_TOP + 0.004):
    out = []
    n = int(length // (dash + gap))
    z0 = -n * (dash + gap) / 2
    for i in range(n):
        z = z0 + i * (dash + gap) + gap / 2
        out.append(box(f"{name}{i}", x - width / 2, y - 0.002, z, x + width / 2, y + 0.002, z + dash, MARK))
    return out


def edge_lines(length, half_width, y=ROAD_TOP + 0.004):
    return [box("EdgeL", -half_width, y - 0.002, -length / 2, -half_width + 0.12, y + 0.002, length / 2, MARK),
            box("EdgeR", half_width - 0.12, y - 0.002, -length / 2, half_width, y + 0.002, length / 2, MARK)]


def lane_parts(width=ROAD_WIDTH):
    """The long diagonal street of a lane with its markings; the street is the floor's surface."""
    marks = group("Marks", edge_lines(STREET_LENGTH, width / 2 - 0.1) + dashes("Dash", STREET_LENGTH))
    return [road_slab("Street", width, STREET_LENGTH), marks]


def turn_points():
    return [trigger("StartPoint", {"type": "TurnaroundPoint"}, (3, 2, 3)),
            trigger("EndPoint", {"type": "TurnaroundPoint"}, (3, 2, 3))]


def tunnel(name, width=4.2):
    """A tunnel mouth over the lane's street: the lane's cars come out of one and go into the
    other. Placed along the street by the floor."""
    return {"name": name, "position": [0, 1.4, 0], "scale": [width, 2.8, 2.0],
            "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "color": LEAF},
                           {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}, {"type": "Tunnel"}]}


def lane_floor(name, cls, extra=None, parts=None, fields=None, tunnel_width=4.2):
    comp = {"type": cls, "sideType": "Ground", "centerFloor": "Street", "streetMarks": "Marks",
            "streetLength": STREET_LENGTH, "tunnelIn": "TunnelIn", "tunnelOut": "TunnelOut",
            "startTurnaroundPoint": "StartPoint", "endTurnaroundPoint": "EndPoint"}
    comp.update(fields or {})
    children = ((parts if parts is not None else lane_parts()) + turn_points()
                + [tunnel("TunnelIn", tunnel_width), tunnel("TunnelOut", tunnel_width)] + (extra or []))
    return {"name": name, "layer": "Floor", "components": [comp], "children": children}


def railing(name, x):
    """A railing one unit long, stretched to the crossing's length by the bridge: a kerb and two
    rails, all long boxes so that stretching keeps their looks."""
    parts = [box("Kerb", -0.09, 0.0, -0.5, 0.09, 0.14, 0.5, KERB),
             box("Top", -0.06, 0.5, -0.5, 0.06, 0.6, 0.5, RAIL),
             box("Mid", -0.04, 0.28, -0.5, 0.04, 0.34, 0.5, POST)]
    return group(name, parts, pos=(x, ROAD_TOP, 0))


def bridge():
    deck_w = 3.4
    parts = [road_slab("Street", deck_w, STREET_LENGTH),
             group("Marks", edge_lines(STREET_LENGTH, deck_w / 2 - 0.15) + dashes("Dash", STREET_LENGTH) + [
                 # The deck's thickness shows under its edges.
                 box("Girder", -deck_w / 2 - 0.05, ROAD_TOP - 0.5, -STREET_LENGTH / 2, deck_w / 2 + 0.05,
                     ROAD_TOP - 0.12, STREET_LENGTH / 2, KERB)])]
    extra = [railing("RailLeft", -deck_w / 2 - 0.02), railing("RailRight", deck_w / 2 + 0.02)]
    return lane_floor("Bridge", "BaseBridge", extra, parts,
                      {"railLeft": "RailLeft", "railRight": "RailRight"})


def three_line():
    """The middle lane with a traffic lane either side, one street three lanes wide."""
    w = 3.0
    width = 3 * w + 0.6
    marks = group("Marks", edge_lines(STREET_LENGTH, width / 2 - 0.1) + dashes("DashL", STREET_LENGTH, x=-w / 2)
                  + dashes("DashR", STREET_LENGTH, x=w / 2))
    lanes = [{"name": name, "position": [x, 0, 0], "components": [{"type": "LaneRoad"}]}
             for name, x in (("LeftLane", -w), ("RightLane", w))]
    return lane_floor("ThreeLineRoad", "ThreeLineRoad", lanes, [road_slab("Street", width, STREET_LENGTH), marks],
                      {"leftLaneRoad": "LeftLane", "rightLaneRoad": "RightLane"}, tunnel_width=width + 1.0)


def horizontal():
    """A short stretch of road the player's road bends into and out of; stretched to the lane's
    length by the floor."""
    comp = {"type": "HorizontalRoad", "sideType": "Ground", "centerFloor": "Street",
            "startTurnaroundPoint": "StartPoint", "endTurnaroundPoint": "EndPoint"}
    return {"name": "HorizontalRoad", "layer": "Floor", "components": [comp],
            "children": [road_slab("Street", ROAD_WIDTH, 1.0)] + turn_points()}


RADIUS = 16.0
SIDE_ROAD_LENGTH = 7.0


def maker(name, cls, y, color=ROAD):
    """A generated mesh, built by its floor when the floor is made."""
    return {"name": name, "position": [0, y, 0],
            "components": [{"type": cls}, {"type": "MeshFilter"}, {"type": "MeshRenderer", "color": color}]}


def switch(name, start):
    return trigger(name, {"type": "ObstacleTurnaroundPoint", "isStart": start}, (3, 2, 3), pos=(0, 0, 0))


def bed(name, size, y_top, layer="Floor", tag="PlayerRoad"):
    """An unseen surface the cars ride on."""
    obj = {"name": name, "position": [0, round(y_top - size[1] / 2, 4), 0],
           "components": [{"type": "BoxCollider", "size": list(size)}], "layer": layer}
    if tag:
        obj["tag"] = tag
    return obj


def vehicle_road(name, length, y, spawn_at=None, pillars=()):
    """A road from the circle outward along the pivot's +z; the pivot sits at the circle's centre
    and is turned to the road's heading."""
    z0, z1 = RADIUS - 1.0, RADIUS + length
    slab = road_slab("Slab", ROAD_WIDTH, z1 - z0, z=(z0 + z1) / 2, collider=True)
    slab["position"][1] = round(slab["position"][1] + y, 4)
    children = [slab, group("Marks", [box("Dash", -0.06, y + ROAD_TOP + 0.002, z0 + 2, 0.06, y + ROAD_TOP + 0.006,
                                          z1 - 1, MARK)])]
    if spawn_at is not None:
        children.append({"name": "Spawn", "position": [0, round(y + 0.3, 4), RADIUS + spawn_at],
                         "rotation": [0, 180, 0]})
    for i, z in enumerate(pillars):
        children.append(box(f"Pillar{i}", -0.3, -0.1, RADIUS + z - 0.3, 0.3, y - 0.1, RADIUS + z + 0.3, POST))
    return group(name, children, pos=(0, 0, 0))


def tree(scale):
    """A big round tree standing on the island."""
    parts = [box("Trunk", -0.25, 0.0, -0.25, 0.25, 1.6, 0.25, TRUNK),
             part("Crown", "Sphere", (0, 2.6, 0), (2.6, 2.2, 2.6), LEAF),
             part("CrownTop", "Sphere", (0.3, 3.5, -0.2), (1.6, 1.4, 1.6), LEAF)]
    return group("Tree", parts, scale=(scale, scale, scale))


def bushes():
    out = []
    for i, a in enumerate(range(20, 360, 45)):
        r = RADIUS * 0.55
        x, z = -r * math.sin(math.radians(a)), -r * math.cos(math.radians(a))
        out.append(part(f"Bush{i}", "Sphere", (x, 0.6, z), (2.2, 1.4, 2.2), LEAF))
    return out


def roundabout():
    r = RADIUS
    centre_z = r
    round_part = group("Round", [
        maker("Ring", "MeshMaker", ROAD_TOP + 0.004),
        maker("Island", "FanMaker", ROAD_TOP + 0.03, GRASS),
        group("Plants", [tree(2.2)] + bushes()),
        bed("RingBed", (2 * (r + 3), 0.1, 2 * (r + 3)), ROAD_TOP),
    ], pos=(0, 0, centre_z))
    children = [
        road_slab("StartRoad", ROAD_WIDTH, SIDE_ROAD_LENGTH + 0.2, z=-SIDE_ROAD_LENGTH / 2),
        road_slab("EndRoad", ROAD_WIDTH, SIDE_ROAD_LENGTH + 0.2, z=2 * r + SIDE_ROAD_LENGTH / 2),
        round_part,
        group("EntryPivot", [vehicle_road("EntryRoad", 22, 0.0, spawn_at=14)], pos=(0, 0, centre_z)),
        group("ExitPivot", [vehicle_road("ExitRoad", 32, 0.0)], pos=(0, 0, centre_z)),
        switch("EntrySwitch", True), switch("ExitSwitch", False),
    ] + turn_points()
    comp = {"type": "Roundabout", "sideType": "Ground", "directAngle": 0, "centerFloor": "Round/Ring",
            "radius": r, "sideRoadLength": SIDE_ROAD_LENGTH, "startAngle": 90, "endAngle": 270,
            "startObstacleRoad": "EntryPivot", "endObstacleRoad": "ExitPivot",
            "startPlayerRoad": "StartRoad", "endPlayerRoad": "EndRoad", "roundPart": "Round",
            "startObstacleTurnaroundPoint": "EntrySwitch", "endObstacleTurnaroundPoint": "ExitSwitch",
            "obstaclePosTrans": "EntryPivot/EntryRoad/Spawn", "ringMaker": "Round/Ring",
            "islandMaker": "Round/Island", "islandTree": "Round/Plants",
            "startTurnaroundPoint": "StartPoint", "endTurnaroundPoint": "EndPoint"}
    return {"name": "Roundabout", "layer": "Floor", "components": [comp], "children": children}


def high_roundabout():
    r, y = RADIUS, 2.2
    # Pillars round the ring, clear of the road underneath (which passes at 0 and 180 degrees).
    pillars = []
    # Two pairs flank the road where the ring passes over it, so it reads as raised.
    angles = [a for a in range(0, 360, 30) if a % 180 != 0] + [14, 346, 166, 194]
    for i, a in enumerate(angles):
        x, z = -r * math.sin(math.radians(a)), -r * math.cos(math.radians(a))
        pillars.append(box(f"Pillar{i}", x - 0.35, -0.1, z - 0.35, x + 0.35, y - 0.1, z + 0.35, WHITE_PILLAR))
    round_part = group("Round", [
        maker("Ring", "MeshMaker", y + ROAD_TOP),
        # The ring's underside, so that it reads as a deck from below.
        maker("Under", "MeshMaker", y - 0.12, KERB),
        bed("Deck", (2 * (r + 3), 0.1, 2 * (r + 3)), y + ROAD_TOP, layer="Default", tag=None),
    ])
    children = [
        round_part,
        group("Pillars", pillars),
        group("EntryPivot", [vehicle_road("EntryRoad", 22, y, spawn_at=14, pillars=(8, 18))]),
        group("ExitPivot", [vehicle_road("ExitRoad", 32, y, pillars=(8, 18, 28))]),
        switch("EntrySwitch", True), switch("ExitSwitch", False),
    ]
    comp = {"type": "HighRoundabout", "radius": r, "sideRoadLength": SIDE_ROAD_LENGTH, "startAngle": 90,
            "endAngle": 270, "startObstacleTrans": "EntryPivot", "endObstacleTrans": "ExitPivot",
            "startObstacleTurnaroundPoint": "EntrySwitch", "endObstacleTurnaroundPoint": "ExitSwitch",
            "obstaclePosTrans": "EntryPivot/EntryRoad/Spawn", "pillerParent": "Pillars", "roundPart": "Round",
            "ringMaker": "Round/Ring", "underMaker": "Round/Under"}
    return {"name": "HighRoundabout", "components": [comp], "children": children}


def up_roundabout():
    floor = {"name": "UpRoundabout", "layer": "Floor",
             "components": [{"type": "UpRoundabout", "sideType": "HighRoundabout", "centerFloor": "Model"}],
             "children": [road_slab("Model", 3.0, 3.0)]}
    return floor


# ---------------------------------------------------------------- railways and level crossings

BALLAST = "#FFFFFF"     # the scheme's stone colour
SLEEPER = "#7A5236"
STEEL = "#B8BEC8"
ALARM_POST = "#F4F4F4"
ALARM_BAND = "#1E1F24"
LAMP_RED = "#FF3B30"
RAIL_GAUGE = 1.1        # the train's wheels stand 0.55 either side of its middle
RAILWAY_LENGTH = 84.0   # trains come out a road length to one side and leave as far on the other


def rails(length, y=ROAD_TOP, sleepers=True, step=1.0):
    """Two rails along x with sleepers under them, flush with the road so that cars roll over."""
    out = [box(f"Rail{side}", -length / 2, y + 0.002, z - 0.05, length / 2, y + 0.03, z + 0.05, STEEL)
           for side, z in (("Near", -RAIL_GAUGE / 2), ("Far", RAIL_GAUGE / 2))]
    if sleepers:
        n = int(length // step)
        for i in range(n):
            x = -length / 2 + (i + 0.5) * step
            out.append(box(f"Sleeper{i}", x - 0.14, y - 0.004, -0.8, x + 0.14, y + 0.002, 0.8, SLEEPER))
    return out


def lane_rails(length, step=1.2):
    """The same along the lane's z, for the lane whose street the trains share."""
    out = [box(f"Rail{side}", x - 0.05, ROAD_TOP + 0.002, -length / 2, x + 0.05, ROAD_TOP + 0.03, length / 2, STEEL)
           for side, x in (("L", -RAIL_GAUGE / 2), ("R", RAIL_GAUGE / 2))]
    n = int(length // step)
    for i in range(n):
        z = -length / 2 + (i + 0.5) * step
        out.append(box(f"Sleeper{i}", -0.8, ROAD_TOP + 0.001, z - 0.14, 0.8, ROAD_TOP + 0.005, z + 0.14, SLEEPER))
    return out


def crossing_alarm(name, pos, path, barrier=True):
    """A crossing post at half its size (the alarm stands at twice its scale and pulses): a pole,
    a crossbuck, a bell and two lamps facing the oncoming car, with the barrier arm that it lowers
    across the road while it rings."""
    lamp_parts = []
    for i, x in enumerate((-0.19, 0.19)):
        lamp_parts.append(part(f"Housing{i}", "Cylinder", (x, 1.05, -0.02), (0.28, 0.04, 0.28), ALARM_BAND,
                               rot=(90, 0, 0)))
        lamp_parts.append({"name": f"Lamp{i}", "position": [x, 1.05, -0.05], "scale": [0.8, 1.6, 1.0],
                           "components": [{"type": "SpriteRenderer", "sprite": "Traffic/Sprites/Lamp",
                                           "color": LAMP_RED}]})
    arm = [box(f"Arm{i}", -1.75 + i * 0.35, -0.03, -0.03, -1.75 + (i + 1) * 0.35, 0.03, 0.03,
               LAMP_RED if i % 2 == 0 else ALARM_POST) for i in range(5)]
    children = [
        part("Pole", "Cylinder", (0, 0.7, 0), (0.07, 1.4, 0.07), ALARM_POST),
        box("Foot", -0.1, 0.0, -0.1, 0.1, 0.06, 0.1, ALARM_BAND),
        box("CrossA", -0.4, 1.34, -0.03, 0.4, 1.42, 0.0, ALARM_POST, rot=(0, 0, 30)),
        box("CrossB", -0.4, 1.34, -0.03, 0.4, 1.42, 0.0, ALARM_POST, rot=(0, 0, -30)),
        box("LampBar", -0.36, 1.02, 0.0, 0.36, 1.08, 0.03, ALARM_BAND),
        part("Bell", "Sphere", (0, 1.56, 0), (0.14, 0.1, 0.14), ALARM_BAND),
        group("Lamps", lamp_parts, pos=(0, 0, 0)),
    ]
    comp = {"type": "CrossingAlarm", "alartSound": "Sound/crossing_bell", "trainSound": "Sound/train",
            "maxDuration": 7.0}
    if barrier:
        # A lane's trains run along the car's own way: no arm could close it.
        children.append(group("Barrier", arm + [box("Counterweight", 0.05, -0.06, -0.05, 0.25, 0.06, 0.05,
                                                    ALARM_BAND)], pos=(-0.1, 0.45, -0.1)))
        comp["barrier"] = path + "/Barrier"
    obj = group(name, children, pos=pos)
    obj["scale"] = [2, 2, 2]
    obj["components"] = [comp]
    obj["children"][6]["components"] = [{"type": "Lamp"}]
    return obj


def rail_road():
    """The railway across a train floor, laid beside it like a street: a bed of ballast the whole
    floor deep, sleepers and rails, and the crossing alarm at the near right corner."""
    bed = {"name": "Ballast", "position": [0, round(ROAD_TOP - 0.03, 4), 0], "scale": [RAILWAY_LENGTH, 0.04, 3.0],
           "components": [{"type": "MeshFilter", "primitive": "Cube"},
                          {"type": "MeshRenderer", "color": BALLAST}]}
    ground = {"name": "RailBed", "tag": "PlayerRoad", "layer": "PlayerRoad", "position": [0, -0.054, 0],
              "components": [{"type": "BoxCollider", "size": [RAILWAY_LENGTH, 0.1, 3]}]}
    children = [bed, ground, group("Track", rails(RAILWAY_LENGTH)), crossing_alarm("Alarm", (2.3, ROAD_TOP, -1.3), "Alarm")]
    return {"name": "RailRoad", "components": [{"type": "RailRoad", "bed": "Ballast"}], "children": children}


def train_road():
    """The player's road over the crossing; the floor lays its railway as its side piece."""
    return {"name": "TrainRoad", "layer": "Floor",
            "components": [{"type": "TrainRoad", "sideType": "Train", "centerFloor": "Model"}],
            "children": [road_slab("Model", ROAD_WIDTH, 3.0)]}


def billiards_train_road():
    """A lane laid on a railway: the street is the lane's road with rails down its middle, and the
    crossing alarm stands beside the lane's start."""
    marks = group("Marks", edge_lines(STREET_LENGTH, ROAD_WIDTH / 2 - 0.1) + lane_rails(STREET_LENGTH))
    alarm = crossing_alarm("Alarm", (2.3, ROAD_TOP, -7.0), "Alarm", barrier=False)
    comp = {"type": "BilliardsTrainRoad", "sideType": "Ground", "centerFloor": "Street", "streetMarks": "Marks",
            "streetLength": STREET_LENGTH, "startTurnaroundPoint": "StartPoint", "endTurnaroundPoint": "EndPoint"}
    return {"name": "BilliardsTrainRoad", "layer": "Floor", "components": [comp],
            "children": [road_slab("Street", ROAD_WIDTH, STREET_LENGTH), marks] + turn_points() + [alarm]}


def train_vehicle():
    """The pooled train: the model is built from Model/Traffic/Train when the pool makes it."""
    return {"name": "Train", "tag": "Obstacle", "layer": "Obstacle",
            "components": [{"type": "Train", "speed": 20, "modelPath": "Model/Traffic/Train",
                            "hornSound": "Sound/train_horn", "trainSound": "Sound/train"},
                           {"type": "Rigidbody", "mass": 60.0, "angularDrag": 0.5, "constraints": 112}]}


def build_trains(root):
    write(root, "Stage/Floor/TrainRoad", train_road())
    write(root, "Stage/Side/RailRoad", rail_road())
    write(root, "Stage/Floor/BilliardsTrainRoad", billiards_train_road())
    write(root, "Traffic/Vehicle/Train", train_vehicle())


def build(root):
    write(root, "Stage/Floor/BilliardsRoad", lane_floor("BilliardsRoad", "BilliardsCarRoad"))
    write(root, "Stage/Floor/Bridge", bridge())
    write(root, "Stage/Floor/ThreeLineRoad", three_line())
    write(root, "Stage/Floor/HorizontalRoad", horizontal())
    write(root, "Stage/Floor/Roundabout", roundabout())
    write(root, "Stage/Floor/UpRoundabout", up_roundabout())
    write(root, "Stage/Side/HighRoundabout", high_roundabout())
    make_water.build(root, write)
    build_trains(root)


def check(root):
    """1 when a checked-in template differs from what the tool writes."""
    with tempfile.TemporaryDirectory() as tmp:
        build(tmp)
        written = [os.path.relpath(os.path.join(d, f), tmp) for d, _, files in os.walk(tmp) for f in files]
        changed = [p for p in sorted(written) if not os.path.exists(os.path.join(root, p)) or
                   not filecmp.cmp(os.path.join(tmp, p), os.path.join(root, p), shallow=False)]
    for p in changed:
        print(f"would change {p}")
    return 1 if changed else 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in sys.argv[1:] if a != "--check"]
    root = args[0] if args else os.path.join(here, "..", "..", "assets")
    if "--check" in sys.argv[1:]:
        sys.exit(check(root))
    build(root)
