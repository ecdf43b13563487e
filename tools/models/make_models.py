#!/usr/bin/env python3
"""Writes the low-poly model templates (trees, houses, stones, signal, goal arch, traffic, the
player's cars) as JSON object trees of built-in primitives.

Every model has its pivot at the base centre, faces +z and measures about a metre a unit.
Parts reuse a handful of primitives and colours so that the renderer batches them.

    python3 tools/models/make_models.py [assets-dir]
"""

import json
import math
import os
import re
import sys

# Shared colours: every model draws from these so materials are shared.
WHITE = "#FFFFFF"       # painted bodies: player cars get their skin texture on top
GLASS = "#27313F"
TYRE = "#1E1F24"
HUB = "#9AA0A8"
TRIM = "#3A3F4A"
CHROME = "#C9CED6"
TAXI_SIGN = "#FFC21F"
CHECK_LIGHT = "#F2F2EE"
LEAF = "#F2F2F2"        # tinted by the colour scheme
LEAF_DARK = "#A8A8A8"   # the lower crown of the two-tone tree: a shade of the scheme's tree colour
TRUNK = "#8A5A3B"
STONE = "#E2E2E2"       # tinted by the colour scheme
GRASS = "#EAF2E4"       # tinted by the colour scheme
LAMP_SPRITE = "Traffic/Sprites/Lamp"
HEAD_LIGHT = "#FFFBE8"
BACK_LIGHT = "#FF2A2A"


def r3(v):
    return [round(float(x), 4) for x in v]


def part(name, prim, pos, size, color, rot=None, shader=None):
    """One primitive. size is the part's extent; cylinders stand along y (size y = height)."""
    sx, sy, sz = size
    if prim == "Cylinder":
        sy = sy / 2.0  # the built-in cylinder is 2 high
    obj = {"name": name, "position": r3(pos), "scale": r3((sx, sy, sz)),
           "components": [{"type": "MeshFilter", "primitive": prim},
                          {"type": "MeshRenderer", "color": color}]}
    if shader:
        obj["components"][1]["shader"] = shader
    if rot:
        obj["rotation"] = r3(rot)
    return obj


def aabb(parts):
    """The bounds of parts as the renderer measures them: each part's rotated box."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        if "children" in p:
            continue
        x, y, z = (math.radians(a) for a in p.get("rotation", (0, 0, 0)))
        cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
        rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
        rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
        ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
        m = [[sum(ry[i][k] * sum(rx[k][l] * rz[l][j] for l in range(3)) for k in range(3)) for j in range(3)]
             for i in range(3)]
        s = list(p["scale"])
        if p["components"][0]["primitive"] == "Cylinder":
            s[1] *= 2
        for i in range(3):
            e = sum(abs(m[i][j]) * s[j] / 2 for j in range(3))
            lo[i] = min(lo[i], p["position"][i] - e)
            hi[i] = max(hi[i], p["position"][i] + e)
    return lo, hi


def settle(parts, centre=False):
    """Moves parts so that they stand on y = 0 (and, if asked, centred on x and z)."""
    lo, hi = aabb(parts)
    dx = -(lo[0] + hi[0]) / 2 if centre else 0
    dz = -(lo[2] + hi[2]) / 2 if centre else 0
    for p in parts:
        p["position"] = r3((p["position"][0] + dx, p["position"][1] - lo[1], p["position"][2] + dz))
    return parts


def box(name, x0, y0, z0, x1, y1, z1, color, prim="Cube", rot=None, shader=None):
    """A part spanning the given corners (before rotation)."""
    return part(name, prim, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                (x1 - x0, y1 - y0, z1 - z0), color, rot, shader)


def group(name, children, pos=(0, 0, 0), rot=None, scale=None):
    obj = {"name": name, "position": r3(pos), "children": children}
    if rot:
        obj["rotation"] = r3(rot)
    if scale:
        obj["scale"] = r3(scale)
    return obj


def wheel(name, x, z, d, w):
    # Cylinder axis turned from y to x.
    return part(name, "Cylinder", (x, d / 2, z), (d, w, d), TYRE, rot=(0, 0, 90))


def wheels(half_track, zs, d=0.36, w=0.14, prefix="Wheel"):
    out = []
    for i, z in enumerate(zs):
        out.append(wheel(f"{prefix}{i}L", -half_track, z, d, w))
        out.append(wheel(f"{prefix}{i}R", half_track, z, d, w))
    return out


def lamp(name, x, y, z, w, h, color, back):
    """A light sprite on the front (+z) or back (-z) face; sprites face -z by default."""
    obj = {"name": name, "position": r3((x, y, z)),
           "scale": r3((w / 0.32, h / 0.16, 1)),  # the lamp sprite is 32 x 16 pixels
           "components": [{"type": "SpriteRenderer", "sprite": LAMP_SPRITE, "color": color}]}
    if not back:
        obj["rotation"] = [0, 180, 0]
    return obj


def lamps(half_x, y, front_z, back_z, w=0.2, h=0.1):
    out = []
    if front_z is not None:
        out += [lamp("HeadLightL", -half_x, y, front_z + 0.006, w, h, HEAD_LIGHT, False),
                lamp("HeadLightR", half_x, y, front_z + 0.006, w, h, HEAD_LIGHT, False)]
    if back_z is not None:
        out += [lamp("BackLightL", -half_x, y, back_z - 0.006, w, h, BACK_LIGHT, True),
                lamp("BackLightR", half_x, y, back_z - 0.006, w, h, BACK_LIGHT, True)]
    return out


def model(name, children, components=None):
    obj = {"name": name}
    if components:
        obj["components"] = components
    obj["children"] = children
    return obj


# ---------------------------------------------------------------- player cars (1.0 x 0.8 x 2.0)

def car_compact(body):
    # A rounded hatchback: short bonnet, tall glass band, flat roof.
    return [
        box("Body", -0.48, 0.14, -0.95, 0.48, 0.48, 0.95, body),
        box("Bonnet", -0.46, 0.48, 0.45, 0.46, 0.56, 0.95, body, prim="Wedge"),
        box("Glass", -0.43, 0.48, -0.82, 0.43, 0.72, 0.48, GLASS),
        box("Roof", -0.41, 0.72, -0.78, 0.41, 0.8, 0.36, body),
        box("Bumper", -0.49, 0.12, 0.9, 0.49, 0.24, 1.0, TRIM),
        box("BumperBack", -0.49, 0.12, -1.0, 0.49, 0.24, -0.9, TRIM),
        *wheels(0.44, (0.6, -0.6)),
        *lamps(0.33, 0.4, 0.95, -0.95),
    ]


def car_sedan(body):
    # Three boxes: bonnet, cabin, boot.
    return [
        box("Body", -0.48, 0.14, -1.0, 0.48, 0.44, 1.0, body),
        box("Glass", -0.44, 0.44, -0.5, 0.44, 0.68, 0.42, GLASS),
        box("Windscreen", -0.44, 0.44, 0.42, 0.44, 0.68, 0.72, GLASS, prim="Wedge"),
        box("RearScreen", -0.44, 0.44, -0.78, 0.44, 0.68, -0.5, GLASS, prim="Wedge", rot=(0, 180, 0)),
        box("Roof", -0.42, 0.68, -0.5, 0.42, 0.78, 0.42, body),
        box("Grille", -0.3, 0.2, 0.995, 0.3, 0.32, 1.01, TRIM),
        *wheels(0.44, (0.62, -0.62)),
        *lamps(0.34, 0.36, 1.0, -1.0),
    ]


def car_sports(body):
    # Low and wide with a sloping nose and a spoiler.
    return [
        box("Body", -0.5, 0.12, -1.0, 0.5, 0.38, 0.5, body),
        box("Lip", -0.5, 0.12, 0.5, 0.5, 0.22, 1.0, body),
        box("Nose", -0.5, 0.22, 0.5, 0.5, 0.38, 1.0, body, prim="Wedge"),
        box("Windscreen", -0.4, 0.38, 0.05, 0.4, 0.6, 0.5, GLASS, prim="Wedge"),
        box("Glass", -0.4, 0.38, -0.5, 0.4, 0.6, 0.05, GLASS),
        box("Roof", -0.38, 0.58, -0.45, 0.38, 0.64, 0.05, body),
        box("SpoilerPostL", -0.36, 0.38, -0.92, -0.3, 0.56, -0.86, TRIM),
        box("SpoilerPostR", 0.3, 0.38, -0.92, 0.36, 0.56, -0.86, TRIM),
        box("Spoiler", -0.5, 0.56, -1.0, 0.5, 0.61, -0.8, body),
        *wheels(0.45, (0.62, -0.64), d=0.34, w=0.16),
        *lamps(0.34, 0.17, 1.0, -1.0, w=0.22, h=0.07),
    ]


def car_pickup(body):
    # Cab up front, open bed behind.
    return [
        box("Body", -0.48, 0.16, -1.0, 0.48, 0.44, 1.0, body),
        box("Glass", -0.44, 0.44, -0.05, 0.44, 0.7, 0.5, GLASS),
        box("Roof", -0.42, 0.7, -0.03, 0.42, 0.8, 0.46, body),
        box("BedFloor", -0.42, 0.44, -0.96, 0.42, 0.46, -0.1, TRIM),
        box("BedSideL", -0.48, 0.44, -1.0, -0.42, 0.58, -0.08, body),
        box("BedSideR", 0.42, 0.44, -1.0, 0.48, 0.58, -0.08, body),
        box("Tailgate", -0.42, 0.44, -1.0, 0.42, 0.58, -0.94, body),
        box("Bumper", -0.5, 0.12, 0.92, 0.5, 0.26, 1.02, CHROME),
        *wheels(0.45, (0.62, -0.62), d=0.4, w=0.16),
        *lamps(0.34, 0.36, 1.0, -1.0),
    ]


def car_van(body):
    # One tall box with a short sloping front.
    return [
        box("Body", -0.48, 0.14, -1.0, 0.48, 0.52, 0.75, body),
        box("Nose", -0.48, 0.14, 0.75, 0.48, 0.52, 1.0, body),
        box("Windscreen", -0.44, 0.52, 0.55, 0.44, 0.78, 0.9, GLASS, prim="Wedge"),
        box("Upper", -0.48, 0.52, -1.0, 0.48, 0.84, 0.55, body),
        box("Window", -0.485, 0.58, -0.2, 0.485, 0.76, 0.5, GLASS),
        box("RearWindow", -0.36, 0.58, -1.005, 0.36, 0.76, -0.99, GLASS),
        box("Stripe", -0.485, 0.34, -1.0, 0.485, 0.4, 0.9, TRIM),
        *wheels(0.44, (0.64, -0.64)),
        *lamps(0.34, 0.42, 1.0, -1.0, w=0.14, h=0.14),
    ]


def car_jeep(body):
    # Boxy off-roader: high, square, spare wheel on the back.
    return [
        box("Body", -0.47, 0.22, -0.9, 0.47, 0.52, 0.95, body),
        box("Glass", -0.43, 0.52, -0.8, 0.43, 0.74, 0.3, GLASS),
        box("Roof", -0.45, 0.74, -0.84, 0.45, 0.8, 0.3, body),
        box("RackL", -0.4, 0.8, -0.7, -0.34, 0.84, 0.2, TRIM),
        box("RackR", 0.34, 0.8, -0.7, 0.4, 0.84, 0.2, TRIM),
        box("Bumper", -0.5, 0.18, 0.92, 0.5, 0.3, 1.0, TRIM),
        part("Spare", "Cylinder", (0, 0.5, -0.97), (0.36, 0.12, 0.36), TYRE, rot=(90, 0, 0)),
        *wheels(0.45, (0.6, -0.58), d=0.44, w=0.18),
        *lamps(0.32, 0.44, 0.95, -0.9, w=0.14, h=0.14),
    ]


def car_taxi(body):
    # A sedan on call: a lit sign on the roof and a chequered band along each side.
    checks = []
    for i in range(8):
        z0 = -0.8 + i * 0.2
        dark = TRIM if i % 2 == 0 else CHECK_LIGHT
        checks.append(box("CheckL%d" % i, -0.485, 0.3, z0, -0.475, 0.38, z0 + 0.2, dark))
        checks.append(box("CheckR%d" % i, 0.475, 0.3, z0, 0.485, 0.38, z0 + 0.2, dark))
    return [
        box("Body", -0.48, 0.14, -1.0, 0.48, 0.44, 1.0, body),
        box("Glass", -0.44, 0.44, -0.5, 0.44, 0.68, 0.42, GLASS),
        box("Windscreen", -0.44, 0.44, 0.42, 0.44, 0.68, 0.72, GLASS, prim="Wedge"),
        box("RearScreen", -0.44, 0.44, -0.78, 0.44, 0.68, -0.5, GLASS, prim="Wedge", rot=(0, 180, 0)),
        box("Roof", -0.42, 0.68, -0.5, 0.42, 0.78, 0.42, body),
        box("SignBase", -0.2, 0.78, -0.16, 0.2, 0.8, 0.12, TRIM),
        box("Sign", -0.18, 0.8, -0.14, 0.18, 0.94, 0.1, TAXI_SIGN),
        *checks,
        box("Grille", -0.3, 0.2, 0.995, 0.3, 0.32, 1.01, TRIM),
        *wheels(0.44, (0.62, -0.62)),
        *lamps(0.34, 0.36, 1.0, -1.0),
    ]


def car_minibus(body):
    # A little bus: a tall flat-fronted box, a band of side windows, a roof rack.
    pillars = [box("Pillar%d" % i, -0.495, 0.58, z - 0.04, 0.495, 0.82, z + 0.04, body)
               for i, z in enumerate((-0.45, 0.1))]
    return [
        box("Body", -0.49, 0.16, -1.0, 0.49, 0.56, 1.0, body),
        box("Upper", -0.49, 0.56, -1.0, 0.49, 0.88, 0.8, body),
        box("Windscreen", -0.45, 0.56, 0.8, 0.45, 0.85, 0.98, GLASS, prim="Wedge"),
        box("Windows", -0.493, 0.58, -0.92, 0.493, 0.82, 0.72, GLASS),
        *pillars,
        box("RearWindow", -0.38, 0.6, -1.005, 0.38, 0.82, -0.99, GLASS),
        box("RackL", -0.42, 0.88, -0.8, -0.36, 0.93, 0.6, TRIM),
        box("RackR", 0.36, 0.88, -0.8, 0.42, 0.93, 0.6, TRIM),
        box("Bumper", -0.5, 0.12, 0.94, 0.5, 0.26, 1.03, TRIM),
        box("BumperBack", -0.5, 0.12, -1.03, 0.5, 0.26, -0.94, TRIM),
        box("Stripe", -0.495, 0.4, -1.0, 0.495, 0.46, 1.0, TRIM),
        *wheels(0.44, (0.66, -0.66), d=0.38),
        *lamps(0.36, 0.44, 1.0, -1.0, w=0.16, h=0.12),
    ]


def car_super(body):
    # A flat wedge with the cabin pushed forward and a high wing.
    return [
        box("Body", -0.5, 0.1, -1.0, 0.5, 0.34, 0.3, body),
        box("Lip", -0.5, 0.1, 0.3, 0.5, 0.19, 1.0, body),
        box("Nose", -0.5, 0.19, 0.3, 0.5, 0.34, 1.0, body, prim="Wedge"),
        box("Canopy", -0.38, 0.34, -0.05, 0.38, 0.56, 0.5, GLASS, prim="Wedge"),
        box("Glass", -0.38, 0.34, -0.45, 0.38, 0.56, -0.05, GLASS),
        box("Engine", -0.38, 0.34, -0.9, 0.38, 0.56, -0.45, body, prim="Wedge", rot=(0, 180, 0)),
        box("IntakeL", -0.51, 0.16, -0.5, -0.49, 0.3, -0.1, TRIM),
        box("IntakeR", 0.49, 0.16, -0.5, 0.51, 0.3, -0.1, TRIM),
        box("WingPost", -0.05, 0.34, -0.96, 0.05, 0.66, -0.88, TRIM),
        box("Wing", -0.5, 0.66, -1.0, 0.5, 0.71, -0.78, TRIM),
        *wheels(0.45, (0.6, -0.64), d=0.34, w=0.18),
        *lamps(0.36, 0.145, 1.0, -1.0, w=0.24, h=0.06),
    ]


PLAYER_CARS = {
    100010: car_compact, 100020: car_sedan, 100030: car_sports,
    100040: car_pickup, 100050: car_van, 100060: car_jeep,
    100070: car_taxi, 100080: car_minibus, 100090: car_super,
}

# How each car wears its skin: trail width, tyre spacing, tail lamp height and depth, theme
# colour (two stops).
PLAYER_SKINS = {
    100010: (0.14, 0.44, 0.4, -0.968, "#E8463A", "#F29993"),
    100020: (0.14, 0.44, 0.36, -1.018, "#F7F4EA", "#FBF9F3"),
    100030: (0.16, 0.45, 0.17, -1.018, "#FF8A2B", "#FFBF8A"),
    100040: (0.16, 0.45, 0.36, -1.018, "#5FC6D6", "#A7E0E8"),
    100050: (0.14, 0.44, 0.42, -1.018, "#A6A9B0", "#CED0D4"),
    100060: (0.18, 0.45, 0.44, -0.918, "#F2C230", "#F8DD8D"),
    100070: (0.14, 0.44, 0.36, -1.018, "#F7F4EA", "#FBF9F3"),
    100080: (0.14, 0.44, 0.44, -1.048, "#1E2A38", "#838A92"),
    100090: (0.18, 0.45, 0.145, -1.018, "#7A4B2A", "#B69C8A"),
}


def car_skin(cid):
    trail, tyres, lamp_y, lamp_z, colour, colour_end = PLAYER_SKINS[cid]
    return {"type": "CarSkin", "traceTrailWidth": trail, "distanceOfTire": tyres, "isShowTailLump": True,
            "tailLumpPos": [0.0, lamp_y, lamp_z], "themaColor": colour, "themaColorEnd": colour_end}

# ---------------------------------------------------------------- traffic

RED, YELLOW, BLUE, ORANGE, GREEN = "#E8413A", "#FFC21F", "#2E7BE6", "#FF8A1F", "#35B45A"
POLICE_BLUE = "#1F4FC8"


def traffic_car(body):
    return car_sedan(body)


def traffic_taxi():
    parts = car_sedan(YELLOW)
    parts += [
        box("Sign", -0.18, 0.78, -0.12, 0.18, 0.9, 0.08, WHITE),
        box("Checker", -0.485, 0.3, -0.7, 0.485, 0.36, 0.7, TRIM),
    ]
    return parts


def traffic_police():
    parts = car_sedan(WHITE)
    parts += [
        box("Doors", -0.485, 0.2, -0.45, 0.485, 0.42, 0.4, POLICE_BLUE),
        box("Bonnet", -0.46, 0.44, 0.72, 0.46, 0.445, 1.0, POLICE_BLUE),
        box("LampBase", -0.3, 0.78, -0.16, 0.3, 0.82, 0.04, TRIM),
        box("LampRed", -0.28, 0.82, -0.14, -0.02, 0.92, 0.02, "#FF2A3A", shader="Unlit"),
        box("LampBlue", 0.02, 0.82, -0.14, 0.28, 0.92, 0.02, "#2A6BFF", shader="Unlit"),
    ]
    return parts


def traffic_bus(body):
    # 1.2 x 1.4 x 4.5: a long box with a band of windows and a white roof.
    hx = 0.6
    parts = [
        box("Body", -hx, 0.2, -2.25, hx, 0.85, 2.25, body),
        box("Glass", -hx - 0.005, 0.85, -2.0, hx + 0.005, 1.22, 2.1, GLASS),
        box("Windscreen", -0.52, 0.4, 2.245, 0.52, 1.22, 2.255, GLASS),
        box("Pillar", -hx, 0.85, 2.1, hx, 1.22, 2.25, body),
        box("PillarBack", -hx, 0.85, -2.25, hx, 1.22, -2.0, body),
        box("Roof", -hx, 1.22, -2.25, hx, 1.4, 2.25, WHITE),
        box("Stripe", -hx - 0.005, 0.5, -2.25, hx + 0.005, 0.58, 2.25, WHITE),
        box("Bumper", -0.62, 0.16, 2.2, 0.62, 0.3, 2.3, TRIM),
        *wheels(0.52, (1.45, -1.4), d=0.48, w=0.18),
        *lamps(0.44, 0.42, 2.25, -2.25, w=0.24, h=0.16),
    ]
    return parts


def cab(body, z0, hx=0.6, h=1.5):
    # A truck cab occupying z0 .. z0 + 1.5, engine-forward.
    return [
        box("Cab", -hx, 0.3, z0, hx, h - 0.1, z0 + 1.5, body),
        box("CabGlass", -hx - 0.005, 0.95, z0 + 0.5, hx + 0.005, 1.3, z0 + 1.2, GLASS),
        box("Windscreen", -0.5, 0.95, z0 + 1.495, 0.5, 1.3, z0 + 1.505, GLASS),
        box("CabRoof", -hx + 0.05, h - 0.1, z0 + 0.3, hx - 0.05, h, z0 + 1.3, body),
        box("Grille", -0.42, 0.35, z0 + 1.495, 0.42, 0.75, z0 + 1.51, TRIM),
        box("Chassis", -0.45, 0.22, -10, 0.45, 0.42, -9, TRIM),  # placeholder, replaced below
    ]


def truck(name, body, cargo, length):
    """Cab at the front (+z) and cargo behind; length 5 to 7, 1.2 wide, 1.5 high."""
    hz = length / 2
    z_cab = hz - 1.5
    parts = cab(body, z_cab)
    parts[-1] = box("Chassis", -0.45, 0.24, -hz, 0.45, 0.42, z_cab, TRIM)
    parts += cargo(-hz, z_cab - 0.1)
    axles = [hz - 0.85, -hz + 0.8]
    if length >= 6:
        axles.append(-hz + 1.6)
    parts += wheels(0.5, axles, d=0.52, w=0.2)
    parts += lamps(0.5, 0.55, hz + 0.015, -hz, w=0.16, h=0.12)
    return parts


def cargo_box(color):
    def f(z0, z1):
        return [box("Cargo", -0.6, 0.42, z0, 0.6, 1.5, z1, color),
                box("CargoBand", -0.605, 0.5, z0, 0.605, 0.6, z1, TRIM)]
    return f


def cargo_tank(color):
    def f(z0, z1):
        ln = z1 - z0
        return [part("Tank", "Cylinder", (0, 0.95, (z0 + z1) / 2), (1.1, ln - 0.2, 1.04), color, rot=(90, 0, 0)),
                part("TankEndF", "Sphere", (0, 0.95, z1 - 0.1), (1.0, 0.96, 0.3), color),
                part("TankEndB", "Sphere", (0, 0.95, z0 + 0.1), (1.0, 0.96, 0.3), color),
                box("Walk", -0.1, 1.47, z0 + 0.3, 0.1, 1.5, z1 - 0.3, TRIM)]
    return f


def cargo_flatbed(color):
    def f(z0, z1):
        mid = (z0 + z1) / 2
        return [box("Bed", -0.6, 0.42, z0, 0.6, 0.55, z1, TRIM),
                box("CrateA", -0.5, 0.55, z0 + 0.15, 0.5, 1.3, mid - 0.1, color),
                box("CrateB", -0.45, 0.55, mid + 0.05, 0.45, 1.1, z1 - 0.15, "#C98B4E"),
                box("CrateTop", -0.3, 1.3, z0 + 0.4, 0.3, 1.5, mid - 0.4, "#C98B4E")]
    return f


def cargo_dump(color):
    def f(z0, z1):
        return [box("Tub", -0.6, 0.42, z0, 0.6, 1.2, z1, color),
                box("TubLip", -0.62, 1.2, z0, 0.62, 1.28, z1, TRIM),
                box("Load", -0.5, 1.1, z0 + 0.3, 0.5, 1.5, z1 - 0.3, "#8C7A66", prim="Sphere")]
    return f


TRUCKS = {
    "Truck": (BLUE, cargo_box(WHITE), 5.0),
    "Truck2": (ORANGE, cargo_tank("#DADDE2"), 5.5),
    "Truck3": (RED, cargo_flatbed(YELLOW), 6.0),
    "Truck4": (GREEN, cargo_box("#F4E3B5"), 6.5),
    "Truck5": (YELLOW, cargo_dump(ORANGE), 7.0),
}


def bogie(name, zc, hx=0.6):
    """A wheel truck under a car: a dark frame and two axles."""
    out = [box(name + "Frame", -hx, 0.2, zc - 0.95, hx, 0.38, zc + 0.95, TRIM)]
    for i, dz in enumerate((-0.55, 0.55)):
        out.append(wheel(f"{name}Wheel{i}L", -hx + 0.03, zc + dz, 0.46, 0.1))
        out.append(wheel(f"{name}Wheel{i}R", hx - 0.03, zc + dz, 0.46, 0.1))
    return out


# The train wears its level's colour scheme (game/traffic/TrainLivery): its body takes the scheme's
# tree colour and its roofs that colour in shade.
TRAIN_ROOF = LEAF_DARK
TRAIN_STRIPE = "#FFC531"
COACH_BODY = LEAF
LOCO_BODY = LEAF
COACH_DOOR = "#D9DDE3"


def train():
    # A locomotive with its cab up front and a long hood behind, and two coaches, 1.4 x 1.8 x 32.
    hx = 0.7
    parts = []

    def locomotive(z0, z1):
        cab0 = z1 - 3.2
        out = [box("LocoFrame", -0.66, 0.38, z0, 0.66, 0.55, z1, TRIM),
               box("LocoHood", -0.52, 0.55, z0 + 0.2, 0.52, 1.38, cab0, LOCO_BODY),
               box("LocoHoodTop", -0.42, 1.38, z0 + 0.5, 0.42, 1.46, cab0 - 0.3, TRAIN_ROOF),
               part("LocoStack", "Cylinder", (0, 1.56, cab0 - 1.6), (0.18, 0.24, 0.18), TRIM),
               box("LocoGrille", -0.525, 0.8, cab0 - 2.6, 0.525, 1.2, cab0 - 1.4, TRIM),
               box("LocoCab", -hx, 0.55, cab0, hx, 1.7, z1, LOCO_BODY),
               box("LocoCabRoof", -hx - 0.03, 1.7, cab0 - 0.1, hx + 0.03, 1.8, z1 + 0.05, TRAIN_ROOF),
               box("LocoCabWindow", -hx - 0.006, 1.12, cab0 + 0.4, hx + 0.006, 1.52, z1 - 0.9, GLASS),
               box("LocoCabDoor", -hx - 0.004, 0.62, z1 - 0.8, hx + 0.004, 1.52, z1 - 0.25, COACH_DOOR),
               box("LocoScreen", -0.58, 1.12, z1 - 0.006, 0.58, 1.55, z1 + 0.006, GLASS),
               box("LocoStripe", -hx - 0.005, 0.72, cab0, hx + 0.005, 0.86, z1, TRAIN_STRIPE),
               box("LocoNose", -hx, 0.4, z1, hx, 1.1, z1 + 0.6, LOCO_BODY, prim="Wedge"),
               box("LocoBuffer", -0.5, 0.3, z1 + 0.5, 0.5, 0.45, z1 + 0.6, TRIM),
               box("LocoRear", -0.45, 0.55, z0, 0.45, 1.2, z0 + 0.2, TRIM)]
        out += bogie("LocoBogieA", z0 + 1.7)
        out += bogie("LocoBogieB", z1 - 1.7)
        return out

    def coach(name, z0, z1):
        out = [box(name + "Body", -hx, 0.55, z0, hx, 1.6, z1, COACH_BODY),
               box(name + "Roof", -hx + 0.05, 1.6, z0 + 0.15, hx - 0.05, 1.8, z1 - 0.15, TRAIN_ROOF),
               box(name + "Frame", -0.6, 0.38, z0 + 0.3, 0.6, 0.55, z1 - 0.3, TRIM),
               box(name + "Band", -hx - 0.004, 0.7, z0, hx + 0.004, 0.8, z1, WHITE)]
        # Doors at both ends, a row of windows between; each box shows through both sides.
        for i, dz in enumerate((z0 + 0.35, z1 - 0.95)):
            out.append(box(f"{name}Door{i}", -hx - 0.005, 0.62, dz, hx + 0.005, 1.5, dz + 0.6, COACH_DOOR))
        n = 6
        inner0, inner1 = z0 + 1.2, z1 - 1.2
        step = (inner1 - inner0) / n
        for i in range(n):
            zc = inner0 + step * (i + 0.5)
            out.append(box(f"{name}Window{i}", -hx - 0.006, 1.0, zc - step * 0.36,
                           hx + 0.006, 1.42, zc + step * 0.36, GLASS))
        out += bogie(name + "BogieA", z0 + 1.7)
        out += bogie(name + "BogieB", z1 - 1.7)
        return out

    parts += locomotive(5.4, 15.4)
    parts += coach("CoachA", -5.2, 5.0)
    parts += coach("CoachB", -15.8, -5.6)
    # Gangways between the cars.
    parts += [box("Link1", -0.45, 0.6, 5.0, 0.45, 1.45, 5.4, TRIM),
              box("Link2", -0.45, 0.6, -5.6, 0.45, 1.45, -5.2, TRIM)]
    parts += lamps(0.45, 0.8, 16.0, -15.8, w=0.2, h=0.14)
    return parts


# ---------------------------------------------------------------- trees (1.5 to 4 high)

def trunk(h, d=0.22):
    return part("Trunk", "Cylinder", (0, h / 2, 0), (d, h, d), TRUNK)


def tree_round():
    return [trunk(1.2), part("Leaves", "Sphere", (0, 1.9, 0), (1.6, 1.5, 1.6), LEAF)]


def tiers(n, base_y, base_w, top_w, tier_h, step):
    out = []
    for i in range(n):
        t = i / max(1, n - 1)
        w = base_w + (top_w - base_w) * t
        y = base_y + i * step
        out.append(part(f"Leaves{i}", "Cube", (0, y + tier_h / 2, 0), (w, tier_h, w), LEAF, rot=(0, 45, 0)))
    return out


def tree_cone():
    # A stepped fir: diamond tiers narrowing to a point.
    return [trunk(0.7, 0.24), *tiers(5, 0.5, 1.7, 0.3, 0.5, 0.42)]


def tree_tall_cone():
    # A slim poplar: a tall spindle with a smaller tip.
    return [trunk(0.9, 0.18),
            part("Leaves", "Sphere", (0, 2.0, 0), (1.0, 2.6, 1.0), LEAF),
            part("LeavesTip", "Sphere", (0, 3.35, 0), (0.5, 1.1, 0.5), LEAF)]


def tree_bush():
    return [part("Leaves0", "Sphere", (0, 0.6, 0), (1.5, 1.2, 1.4), LEAF),
            part("Leaves1", "Sphere", (0.45, 0.5, 0.25), (0.9, 0.9, 0.9), LEAF),
            part("Leaves2", "Sphere", (-0.4, 0.55, -0.25), (0.9, 1.0, 0.9), LEAF),
            part("Leaves3", "Sphere", (0.05, 1.1, 0.0), (0.8, 0.8, 0.8), LEAF)]


def tree_two_tone():
    return [trunk(1.6),
            part("LeavesDark", "Sphere", (0, 1.8, 0), (1.8, 1.4, 1.8), LEAF_DARK),
            part("Leaves", "Sphere", (0.1, 2.7, 0.05), (1.2, 1.1, 1.2), LEAF)]


def tree_palm():
    out = []
    # A leaning trunk of three segments.
    y, x = 0.0, 0.0
    for i, (h, lean) in enumerate(((1.1, 0.0), (1.1, 0.08), (1.0, 0.16))):
        d = 0.26 - i * 0.04
        out.append(part(f"Trunk{i}" if i else "Trunk", "Cylinder", (x + lean / 2, y + h / 2, 0), (d, h, d), TRUNK,
                        rot=(0, 0, -6 * i)))
        y += h - 0.05
        x += lean
    top = (x + 0.05, y, 0)
    for i in range(6):
        a = i * 60
        rad = math.radians(a)
        cx, cz = top[0] + math.sin(rad) * 0.6, math.cos(rad) * 0.6
        out.append(part(f"Leaves{i}", "Cube", (cx, y - 0.12, cz), (0.36, 0.06, 1.3), LEAF, rot=(22, a, 0)))
    out.append(part("Nuts", "Sphere", (top[0], y - 0.18, 0), (0.3, 0.26, 0.3), TRUNK))
    return settle(out, centre=True)


TREES = {"Round": tree_round, "Cone": tree_cone, "TallCone": tree_tall_cone, "Bush": tree_bush,
         "TwoTone": tree_two_tone, "Palm": tree_palm}

# ---------------------------------------------------------------- houses (4 to 10 high)

WINDOW = GLASS
DOOR = "#6B4A33"


def gable(name, w, d, y, h, color, over=0.2):
    """A ridge roof along x: two wedges back to back, overhanging a little."""
    hz = d / 2 + over
    return [box(name + "F", -w / 2 - over, y, 0, w / 2 + over, y + h, hz, color, prim="Wedge"),
            box(name + "B", -w / 2 - over, y, -hz, w / 2 + over, y + h, 0, color, prim="Wedge", rot=(0, 180, 0))]


def windows_front(w, d, rows, cols, y0, dy, ww=0.6, wh=0.7, name="Window"):
    out = []
    for r in range(rows):
        for c in range(cols):
            x = -w / 2 + w * (c + 0.5) / cols
            y = y0 + r * dy
            out.append(box(f"{name}{r}{c}", x - ww / 2, y, d / 2 - 0.02, x + ww / 2, y + wh, d / 2 + 0.03, WINDOW))
    return out


def windows_sides(w, d, rows, cols, y0, dy, ww=0.6, wh=0.7):
    # Windows through the house along x show on both long sides with one part each.
    out = []
    for r in range(rows):
        for c in range(cols):
            z = -d / 2 + d * (c + 0.5) / cols
            y = y0 + r * dy
            out.append(box(f"SideWindow{r}{c}", -w / 2 - 0.03, y, z - ww / 2, w / 2 + 0.03, y + wh, z + ww / 2, WINDOW))
    return out


def house1():
    # A cottage, 4.2 high.
    w, d = 4.0, 3.6
    return [box("Walls", -w / 2, 0, -d / 2, w / 2, 2.4, d / 2, "#F6E7C8"),
            *gable("Roof", w, d, 2.4, 1.8, "#D9503F"),
            box("Door", -0.4, 0, d / 2 - 0.02, 0.4, 1.5, d / 2 + 0.04, DOOR),
            *windows_front(w, d, 1, 2, 0.9, 0, name="Window"),
            *windows_sides(w, d, 1, 2, 0.9, 0),
            box("Chimney", 0.9, 3.0, -0.6, 1.4, 4.2, -0.1, "#A8553F")]


def house2():
    # Two storeys with a blue roof, 6.4 high.
    w, d = 4.4, 4.0
    return [box("Walls", -w / 2, 0, -d / 2, w / 2, 4.6, d / 2, "#BFE3F2"),
            *gable("Roof", w, d, 4.6, 1.8, "#3D6FB5"),
            box("Door", -0.45, 0, d / 2 - 0.02, 0.45, 1.7, d / 2 + 0.04, DOOR),
            *windows_front(w, d, 1, 3, 2.9, 0),
            *windows_sides(w, d, 2, 2, 0.9, 2.0),
            box("Porch", -1.0, 1.9, d / 2, 1.0, 2.05, d / 2 + 0.6, "#3D6FB5")]


def house3():
    # A block of flats, 10 high, flat roof with a water tank.
    w, d = 5.0, 4.6
    return [box("Walls", -w / 2, 0, -d / 2, w / 2, 9.2, d / 2, "#F2B8A2"),
            box("RoofEdge", -w / 2 - 0.1, 9.2, -d / 2 - 0.1, w / 2 + 0.1, 9.4, d / 2 + 0.1, "#9C6B5A"),
            box("Door", -0.6, 0, d / 2 - 0.02, 0.6, 1.8, d / 2 + 0.04, DOOR),
            *windows_front(w, d, 3, 3, 2.6, 2.2),
            *windows_sides(w, d, 4, 3, 0.9, 2.2),
            part("Tank", "Cylinder", (1.0, 9.7, -0.8), (1.0, 0.6, 1.0), "#C9CED6"),
            box("Stair", -1.6, 9.4, -1.4, -0.6, 10.0, -0.4, "#9C6B5A")]


def house4():
    # A corner shop with an awning, 5 high.
    w, d = 5.0, 4.0
    return [box("Walls", -w / 2, 0, -d / 2, w / 2, 4.4, d / 2, "#FFF2B3"),
            box("RoofEdge", -w / 2 - 0.1, 4.4, -d / 2 - 0.1, w / 2 + 0.1, 4.7, d / 2 + 0.1, "#3BA776"),
            box("ShopWindow", -2.1, 0.5, d / 2 - 0.02, -0.2, 1.9, d / 2 + 0.03, WINDOW),
            box("Door", 0.4, 0, d / 2 - 0.02, 1.3, 1.9, d / 2 + 0.04, DOOR),
            box("Awning", -w / 2, 2.1, d / 2, w / 2, 2.6, d / 2 + 0.8, "#E8413A", prim="Wedge"),
            *windows_front(w, d, 1, 3, 3.0, 0),
            *windows_sides(w, d, 1, 2, 3.0, 0),
            box("Sign", -1.2, 4.7, -0.1, 1.2, 5.0, 0.1, "#3BA776")]


def house5():
    # A narrow tower with a steep roof, 8.4 high.
    w, d = 3.2, 3.2
    return [box("Walls", -w / 2, 0, -d / 2, w / 2, 6.0, d / 2, "#D8CFF2"),
            *gable("Roof", w, d, 6.0, 2.4, "#6C4FB8", over=0.15),
            box("Door", -0.4, 0, d / 2 - 0.02, 0.4, 1.6, d / 2 + 0.04, DOOR),
            *windows_front(w, d, 2, 2, 2.4, 1.8, ww=0.5),
            *windows_sides(w, d, 3, 1, 0.9, 1.8, ww=0.7),
            box("Base", -w / 2 - 0.05, 0, -d / 2 - 0.05, w / 2 + 0.05, 0.4, d / 2 + 0.05, "#9C93B8")]


def house6():
    # An L-shaped house: a tall wing and a low wing, 7 high.
    return [box("Walls", -2.6, 0, -1.8, 0.4, 5.0, 1.8, "#F6D0DA"),
            *[dict(p, position=r3((p["position"][0] - 1.1, p["position"][1], p["position"][2])))
              for p in gable("Roof", 3.0, 3.6, 5.0, 2.0, "#C8465A")],
            box("Wing", 0.4, 0, -1.8, 2.8, 2.8, 1.0, "#F6D0DA"),
            box("WingRoof", 0.3, 2.8, -1.9, 2.9, 3.1, 1.1, "#C8465A"),
            box("Door", 1.2, 0, 0.98, 2.0, 1.7, 1.04, DOOR),
            *[dict(p, position=r3((p["position"][0] - 1.1, p["position"][1], p["position"][2])))
              for p in windows_front(3.0, 3.6, 2, 2, 1.0, 2.0)],
            *windows_sides(5.4, 3.6, 1, 2, 1.0, 0)]


HOUSES = [house1, house2, house3, house4, house5, house6]

# ---------------------------------------------------------------- stones, signal, goal


def stone1():
    return [part("Stone", "Cube", (0, 0.25, 0), (0.9, 0.5, 0.75), STONE, rot=(8, 30, 12)),
            part("StoneTop", "Cube", (0.05, 0.5, -0.05), (0.55, 0.35, 0.5), STONE, rot=(-14, 70, 6))]


def stone2():
    return [part("Stone", "Cube", (-0.15, 0.32, 0), (0.9, 0.64, 0.8), STONE, rot=(6, 20, 10)),
            part("Pebble", "Cube", (0.5, 0.18, 0.3), (0.4, 0.34, 0.4), STONE, rot=(12, 55, 0))]


def stone3():
    return [part("Stone", "Sphere", (0, 0.35, 0), (1.2, 0.8, 1.0), STONE),
            part("Pebble0", "Sphere", (0.6, 0.15, 0.35), (0.45, 0.35, 0.4), STONE),
            part("Pebble1", "Sphere", (-0.55, 0.12, -0.3), (0.35, 0.28, 0.35), STONE)]


def grass_tuft():
    # Blades leaning out from a low clump.
    out = [part("Clump", "Sphere", (0, 0.08, 0), (0.7, 0.2, 0.6), GRASS)]
    for i, (x, z, h, lean, turn) in enumerate(((0, 0, 0.55, 0, 0), (0.2, 0.08, 0.42, -18, 40),
                                               (-0.2, -0.05, 0.45, 16, -30), (0.05, -0.2, 0.38, 14, 80),
                                               (-0.08, 0.2, 0.4, -14, 110))):
        out.append(part(f"Blade{i}", "Cube", (x, h / 2, z), (0.08, h, 0.16), GRASS, rot=(0, turn, lean)))
    return out


def tree_stone():
    # A boulder with a bush growing from behind it and grass at its foot.
    return [part("Stone", "Cube", (0.1, 0.32, 0.05), (0.95, 0.64, 0.8), STONE, rot=(6, 25, 8)),
            part("Bush", "Sphere", (-0.35, 0.65, -0.25), (0.9, 0.95, 0.85), LEAF),
            part("BushTop", "Sphere", (-0.25, 1.05, -0.2), (0.55, 0.5, 0.5), LEAF),
            part("Grass0", "Sphere", (0.5, 0.06, 0.35), (0.45, 0.14, 0.35), GRASS),
            part("Grass1", "Sphere", (-0.5, 0.05, 0.3), (0.4, 0.12, 0.3), GRASS)]


def traffic_signal():
    # A pole beside the road with a three-lamp head facing the oncoming player (-z).
    return [part("Pole", "Cylinder", (0, 1.5, 0), (0.14, 3.0, 0.14), TRIM),
            box("Foot", -0.18, 0, -0.18, 0.18, 0.12, 0.18, TRIM),
            box("Head", -0.22, 2.1, -0.22, 0.22, 3.3, 0.08, "#2B2F38"),
            box("Visor", -0.24, 3.3, -0.3, 0.24, 3.35, 0.08, "#2B2F38"),
            part("LampRed", "Sphere", (0, 3.0, -0.22), (0.26, 0.26, 0.1), "#FF3B30", shader="Unlit"),
            part("LampAmber", "Sphere", (0, 2.7, -0.22), (0.26, 0.26, 0.1), "#FFB020", shader="Unlit"),
            part("LampGreen", "Sphere", (0, 2.4, -0.22), (0.26, 0.26, 0.1), "#34D058", shader="Unlit")]


def goal_arch():
    # Two striped posts and a chequered banner across the player's road (about 3.3 wide).
    out = []
    for side, x in (("L", -2.3), ("R", 2.3)):
        out.append(box(f"Post{side}", x - 0.2, 0, -0.2, x + 0.2, 3.6, 0.2, WHITE))
        for i in range(3):
            y = 0.5 + i * 1.1
            out.append(box(f"Band{side}{i}", x - 0.21, y, -0.21, x + 0.21, y + 0.5, 0.21, "#E8413A"))
        out.append(part(f"Ball{side}", "Sphere", (x, 3.85, 0), (0.5, 0.5, 0.5), "#FFC531"))
        out.append(box(f"Flag{side}", x, 4.1, -0.02, x + (0.7 if x > 0 else -0.7), 4.5, 0.02, "#3CCB5A"))
        out.append(box(f"FlagPole{side}", x - 0.03, 3.9, -0.03, x + 0.03, 4.55, 0.03, TRIM))
    out.append(box("Banner", -2.1, 2.7, -0.12, 2.1, 3.5, 0.12, WHITE))
    cols, rows = 10, 2
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2 == 0:
                x0 = -2.1 + 4.2 * c / cols
                y0 = 2.7 + 0.8 * r / rows
                out.append(box(f"Check{r}{c}", x0, y0, -0.13, x0 + 4.2 / cols, y0 + 0.4, 0.13, "#1E1F24"))
    return out


# ---------------------------------------------------------------- light crowns

def light_crowns(parts):
    """Leafy spheres take the low sphere: trees stand by the hundred and are drawn small, so the
    finer sphere cost the rasteriser most of the scene's triangles for no visible difference."""
    for p in parts:
        mesh = p["components"][0] if "components" in p else None
        if mesh and mesh.get("primitive") == "Sphere" and p["components"][1].get("color") in (LEAF, LEAF_DARK):
            mesh["primitive"] = "LowSphere"
    return parts


# ---------------------------------------------------------------- writing

def write(root, path, obj):
    file = os.path.join(root, path + ".prefab.json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        text = json.dumps(obj, indent=1)
        # Vectors on one line keep the files readable.
        text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)
        f.write(text + "\n")


def build(root):
    for cid, fn in PLAYER_CARS.items():
        write(root, f"Car/Player/Car{cid}", model(f"Car{cid}", fn(WHITE), [car_skin(cid)]))
    for name, fn in TREES.items():
        write(root, f"Model/Tree/{name}", model(name, light_crowns(fn())))
    for i, fn in enumerate(HOUSES, 1):
        write(root, f"Model/House/House{i}", model(f"House{i}", fn()))
    for i, fn in enumerate((stone1, stone2, stone3), 1):
        write(root, f"Model/Stone/Stone{i}", model(f"Stone{i}", settle(fn(), centre=True)))
    write(root, "Model/Stone/Grass", model("Grass", settle(grass_tuft(), centre=True)))
    write(root, "Model/Stone/TreeStone", model("TreeStone", light_crowns(settle(tree_stone(), centre=True))))
    write(root, "Model/Signal/TrafficSignal", model("TrafficSignal", traffic_signal()))
    write(root, "Model/Goal/GoalArch", model("GoalArch", goal_arch()))
    # Drawn blue, not the red of the first player car; each car is repainted from its variations.
    write(root, "Model/Traffic/Car", model("Car", traffic_car(BLUE)))
    write(root, "Model/Traffic/Taxi", model("Taxi", traffic_taxi()))
    write(root, "Model/Traffic/Police", model("Police", traffic_police()))
    write(root, "Model/Traffic/Bus", model("Bus", traffic_bus(BLUE)))
    for name, (color, cargo, length) in TRUCKS.items():
        write(root, f"Model/Traffic/{name}", model(name, truck(name, color, cargo, length)))
    write(root, "Model/Traffic/Train", model("Train", train()))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets"))
