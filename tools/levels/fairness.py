"""The rules a level must keep to be fair to a player who watches the screen.

  sight: every vehicle that can reach the car's road is on screen for at least SIGHT_SECONDS
         before it can reach it, with the car coming at its top speed and the camera following as
         in play (zoomed in at top speed, lagging the car a little).
  brake: every stop the player must make has room to brake from top speed: between two crossings
         there is either no plain road at all (they are crossed as one) or enough to stop on
         without standing in the last one.

Figures are the game's own: the car, the play camera and the traffic kinds (kept in step with
game/player/PlayerCar.h, assets/Scenes/Main.scene.json and assets/Traffic/Vehicle).
"""

import math

FLOOR_DEPTH = 3.0  # a floor's road width along the car's way
STREET_LENGTH = 40.0  # a cross street's length; its vehicles enter at its ends

CAR_TOP_SPEED = 12.0
CAR_STOP_SECONDS = 0.6
CAR_HALF_WIDTH = 0.6
CAR_LENGTH = 2.0
# The stop eases out as (1 - t)^2, so the car covers a third of its speed times the stop's length.
BRAKE_DISTANCE = CAR_TOP_SPEED * CAR_STOP_SECONDS / 3.0

# The play camera: its rest offset from the car, pitch, and vertical field of view at top speed
# (it zooms in there); the follower trails a car at top speed by about its speed over its rate.
CAMERA_HEIGHT = 22.5
CAMERA_BACK = 8.65
CAMERA_PITCH = 56.0
CAMERA_FOV_TOP_SPEED = 50.0
CAMERA_LAG = CAR_TOP_SPEED / 10.0
ASPECT = 9.0 / 16.0  # portrait

# The fastest kind drives 6 units a second; a street draws its rate from this range unless its
# record sets one.
FASTEST_KIND = 6.0
STREET_RATE_RANGE = (0.7, 1.4)
HIGHWAY_RATE_RANGE = (2.0, 2.5)
# A vehicle's half length: where its nose touches the car.
VEHICLE_HALF_LENGTH = 1.3

SIGHT_SECONDS = 1.0
CROSSINGS = ("Road", "Highway")
PLAIN_KINDS = ("None", "Building", "Signal")


def on_screen(point, car):
    """Whether a ground point shows in the play camera following a car at `car` (x, z)."""
    cx, cz = car[0], car[1] - CAMERA_BACK - CAMERA_LAG
    dx, dy, dz = point[0] - cx, -CAMERA_HEIGHT, point[1] - cz
    p = math.radians(CAMERA_PITCH)
    depth = dy * -math.sin(p) + dz * math.cos(p)
    up = dy * math.cos(p) + dz * math.sin(p)
    if depth <= 0.1:
        return False
    t = math.tan(math.radians(CAMERA_FOV_TOP_SPEED / 2.0))
    return abs(up) <= depth * t and abs(dx) <= depth * t * ASPECT


def fastest_safe_rate(kind_speed=FASTEST_KIND):
    """The highest traffic speed rate a straight street may have and keep the sight rule."""
    lo, hi = 0.1, 3.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if street_seen(kind_speed * mid):
            lo = mid
        else:
            hi = mid
    return lo


def street_seen(vehicle_speed, heading_deg=0.0):
    """The sight rule for one street crossed by a car at top speed: the vehicle that would meet
    the car has been on screen over the whole last SIGHT_SECONDS, coming from either side. The
    street turns with its floor (`heading_deg`); the camera does not."""
    h = math.radians(heading_deg)
    fwd = (math.sin(h), math.cos(h))
    side = (math.cos(h), -math.sin(h))
    reach = CAR_HALF_WIDTH + VEHICLE_HALF_LENGTH
    steps = 20
    for sign in (1, -1):
        for i in range(steps + 1):
            before = SIGHT_SECONDS * i / steps  # seconds before the meeting
            lateral = reach + vehicle_speed * before
            if lateral > STREET_LENGTH / 2:
                break  # not yet on the street: nothing to see
            car = (-fwd[0] * CAR_TOP_SPEED * before, -fwd[1] * CAR_TOP_SPEED * before)
            vehicle = (sign * side[0] * lateral, sign * side[1] * lateral)
            if not on_screen(vehicle, car):
                return False
    return True


def street_rate(floor):
    """The highest speed rate a street floor's traffic may drive at."""
    rate = floor.get("freeParam3", 0.0)
    if rate > 0:
        return rate
    return (HIGHWAY_RATE_RANGE if floor["lineType"] == "Highway" else STREET_RATE_RANGE)[1]


def check(floors):
    """Every broken rule of a level, as (floor index, rule, message); empty when fair."""
    faults = []
    heading = 0
    last_crossing_end = None  # index just past the last crossing floor
    for i, f in enumerate(floors):
        kind = f["lineType"]
        heading = f.get("horizontalAngle", 0)
        if kind in CROSSINGS:
            speed = FASTEST_KIND * street_rate(f)
            if not street_seen(speed, heading):
                faults.append((i, "sight", f"{kind} traffic at {speed:.1f}/s shows for less than "
                               f"{SIGHT_SECONDS:g} s before it reaches the car's road"))
            if last_crossing_end is not None and last_crossing_end < i:
                gap = (i - last_crossing_end) * FLOOR_DEPTH
                if gap < BRAKE_DISTANCE + CAR_LENGTH:
                    faults.append((i, "brake", f"{gap:g} units of road before this {kind} since the last "
                                   f"crossing; stopping from top speed takes {BRAKE_DISTANCE + CAR_LENGTH:.1f}"))
            last_crossing_end = i + 1
        elif kind not in PLAIN_KINDS:
            last_crossing_end = None  # special floors are proven by play
    return faults
