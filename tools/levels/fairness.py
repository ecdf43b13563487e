"""The rules a level must keep to be fair to a player who watches the screen.

  sight: every vehicle that can reach the car's road is on screen for at least SIGHT_SECONDS
         before it can reach it, with the car coming at its top speed and the camera following as
         in play (zoomed in at top speed, lagging the car a little).
  brake: every stop the player must make has room to brake from top speed: between two crossings
         there is either no plain road at all (they are crossed as one) or enough to stop on
         without standing in the last one; a stop after a lane, circle or bridge, which the car
         may leave at top speed, has that room before it; and none comes right after a drop,
         while the car is still landing.

  window: a run of streets crossed as one opens often enough to be crossed: each street's vehicles
         pass the car's way one gap apart (its two lanes take turns), so every gap in the run is
         longer than the car takes to cross the whole run from a stand at its edge.

  lane:  a lane's cars come up from behind the car and drive along with it: none is faster than
         the car at top speed (nothing unseen can catch it up), and no street or railway lies on
         the run behind the lane where they come out (they would appear on it out of nowhere).
  circle: every vehicle on a traffic circle is on screen for SIGHT_SECONDS before it reaches any
         point of the car's half round the island, with the car standing there.
  train: a crossing's warning starts SIGHT_SECONDS or more before its train reaches the road, the
         railway runs square to the camera, and a stop at it has room to brake (as for streets).
  water: every drawbridge and cliff is on screen for SIGHT_SECONDS and a stop from top speed
         before the car reaches it; a drawbridge's raised leaf is a stop with room to brake; a
         cliff, cleared only at speed, has room to get up to speed after the last stop.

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

# The play camera: its rest offset from the car, pitch, and vertical field of view (it zooms in to 50
# only in power-up, when traffic cannot stop the car); the follower trails a car at top speed by about its speed over its rate, less
# the lead it takes ahead of a fast car.
CAMERA_HEIGHT = 22.5
CAMERA_BACK = 8.65
CAMERA_PITCH = 56.0
CAMERA_FOV = 60.0
CAMERA_LOOK_AHEAD = 2.2
CAMERA_LAG = CAR_TOP_SPEED / 10.0 - CAMERA_LOOK_AHEAD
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


# Crossing a run from a stand leaves this much time before the next vehicle comes (a player's
# reaction and the vehicle's own length).
CROSS_MARGIN = 0.3
# Street gaps a level leaves to the game: drawn from 1.5-4 s on a street, 1-4 s on a highway.
DRAWN_GAP = {"Road": 1.5, "Highway": 1.0}


def seconds_to_cover(distance):
    """How long the car takes to cover `distance` from a stand: it eases up to top speed over its push."""
    accel = CAR_TOP_SPEED / CAR_PUSH_SECONDS
    pushed = 0.5 * accel * CAR_PUSH_SECONDS ** 2
    if distance <= pushed:
        return math.sqrt(2.0 * distance / accel)
    return CAR_PUSH_SECONDS + (distance - pushed) / CAR_TOP_SPEED


def shortest_fair_gap(run):
    """The shortest gap between vehicles (s) a street in a run of `run` streets crossed as one may have."""
    return seconds_to_cover(run * FLOOR_DEPTH + CAR_LENGTH) + CROSS_MARGIN


def street_gap(floor):
    """The shortest gap between a street floor's vehicles, in seconds."""
    gap = floor.get("freeParam1", 0)
    return gap / 1000.0 if gap > 0 else DRAWN_GAP[floor["lineType"]]


def on_screen(point, car):
    """Whether a ground point shows in the play camera following a car at `car` (x, z)."""
    cx, cz = car[0], car[1] - CAMERA_BACK - CAMERA_LAG
    dx, dy, dz = point[0] - cx, -CAMERA_HEIGHT, point[1] - cz
    p = math.radians(CAMERA_PITCH)
    depth = dy * -math.sin(p) + dz * math.cos(p)
    up = dy * math.cos(p) + dz * math.sin(p)
    if depth <= 0.1:
        return False
    t = math.tan(math.radians(CAMERA_FOV / 2.0))
    return abs(up) <= depth * t and abs(dx) <= depth * t * ASPECT


def highest_rate(seen, kind_speed=FASTEST_KIND):
    """The highest traffic speed rate in 0.1-3.0 whose vehicles `seen(speed)` still passes."""
    lo, hi = 0.1, 3.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if seen(kind_speed * mid):
            lo = mid
        else:
            hi = mid
    return lo


def fastest_safe_rate(kind_speed=FASTEST_KIND):
    """The highest traffic speed rate a straight street may have and keep the sight rule."""
    return highest_rate(street_seen, kind_speed)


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


# Lanes: their cars come out this far behind the lane's start (in lane lengths along the road, plus
# a margin); a train lane sends its trains from 2.5 lane lengths behind its middle.
LANE_KINDS = ("Billiards", "Bridge", "ThreeLine", "TrainBilliards")
LANE_SPAWN_MARGIN = 8.0
TRAIN_LANE_SPAWN = 2.5

# A traffic circle: its radius (game/stage/roundabout/Roundabout.h); the raised circle's roads
# never come down to the car's road.
CIRCLE_RADIUS = 25.0

# A level crossing warns for 0.7 s (game/traffic/CrossingAlarm.cpp), then sends its train at 20
# units a second from one street length beside the railway's middle.
TRAIN_WARNING = 0.7
TRAIN_SPEED = 20.0
TRAIN_SPAWN = STREET_LENGTH
TRAIN_HALF_LENGTH = 4.0

# The car reaches top speed over its push (game/player/PlayerCar.h), easing in: about half its top
# speed times the push's length.
CAR_PUSH_SECONDS = 1.1
RUN_UP = CAR_TOP_SPEED * CAR_PUSH_SECONDS / 2.0
STOPS = CROSSINGS + ("Train", "MovableBridge")
# After a drop the car is in the air for about a floor and needs another to brake once down.
LANDING_FLOORS = 2
GAPS = ("MovableBridge", "Cliff")
# Floors the car drives through at its own pace and may leave at top speed.
EXIT_KINDS = LANE_KINDS + ("RoundAbout", "UpRoundAbout", "Horizontal")


def lane_spawn_run(floor):
    """How many floors behind a lane its cars (or trains) come out; 0 for a lane without them."""
    kind = floor["lineType"]
    angle, length = floor.get("freeParam1", 0), floor.get("freeParam2", 0)
    along = length * math.cos(math.radians(angle))
    if kind == "TrainBilliards":
        return math.ceil((TRAIN_LANE_SPAWN * along + 4) / FLOOR_DEPTH)
    if kind == "ThreeLine" or floor.get("freeParam3", 0.0) > 0:
        return math.ceil((along + LANE_SPAWN_MARGIN) / FLOOR_DEPTH)
    return 0


def circle_seen(vehicle_speed, radius=CIRCLE_RADIUS):
    """The circle rule: the car standing at any point of its half round the island (either side)
    sees a vehicle coming round the circle from either way for the last SIGHT_SECONDS."""
    def at(side, angle):
        return (side * radius * math.sin(angle), radius - radius * math.cos(angle))
    for side in (1, -1):
        for k in range(19):
            car = at(side, math.pi * k / 18)
            for way in (1, -1):
                for i in range(21):
                    angle = math.pi * k / 18 + way * vehicle_speed * SIGHT_SECONDS * i / 20 / radius
                    if not on_screen(at(side, angle), car):
                        return False
    return True


def fastest_circle_rate(kind_speed=FASTEST_KIND):
    """The highest traffic speed rate a traffic circle may have and keep the circle rule."""
    return highest_rate(circle_seen, kind_speed)


def train_warning_lead():
    """Seconds from a crossing's warning to its train's nose reaching the car's side of the road."""
    reach = TRAIN_SPAWN - TRAIN_HALF_LENGTH - CAR_HALF_WIDTH - FLOOR_DEPTH / 2
    return TRAIN_WARNING + reach / TRAIN_SPEED


def gap_seen(headings, index):
    """Whether the start of floor `index` shows on screen from SIGHT_SECONDS at top speed and a
    stop before it, the car following the road's turns (`headings`, one per floor)."""
    points = [(0.0, 0.0)]
    for h in headings:
        r = math.radians(h)
        x, z = points[-1]
        points.append((x + math.sin(r) * FLOOR_DEPTH, z + math.cos(r) * FLOOR_DEPTH))
    target = points[index]
    back = CAR_TOP_SPEED * SIGHT_SECONDS + BRAKE_DISTANCE
    # Walk back along the road from the floor's start.
    j, left, car = index, back, target
    while left > 0 and j > 0:
        (x0, z0), (x1, z1) = points[j - 1], points[j]
        step = math.hypot(x1 - x0, z1 - z0)
        if step >= left:
            t = left / step
            car = (x1 + (x0 - x1) * t, z1 + (z0 - z1) * t)
            left = 0
        else:
            car, left = (x0, z0), left - step
        j -= 1
    return on_screen(target, car)


def check(floors):
    """Every broken rule of a level, as (floor index, rule, message); empty when fair."""
    faults = []
    headings = [f.get("horizontalAngle", 0) for f in floors]
    last_stop_end = None  # index just past the last floor the car may have to stop before
    stop_room = BRAKE_DISTANCE + CAR_LENGTH
    run_start = None
    exit_end = None  # index just past the last floor the car may leave at top speed
    for i, f in enumerate(floors):
        kind = f["lineType"]
        heading = headings[i]
        if kind in CROSSINGS:
            speed = FASTEST_KIND * street_rate(f)
            if not street_seen(speed, heading):
                faults.append((i, "sight", f"{kind} traffic at {speed:.1f}/s shows for less than "
                               f"{SIGHT_SECONDS:g} s before it reaches the car's road"))
            if run_start is None:
                run_start = i
                run = next((j for j in range(i, len(floors)) if floors[j]["lineType"] not in CROSSINGS), len(floors)) - i
            gap, need = street_gap(f), shortest_fair_gap(run)
            if gap < need:
                faults.append((i, "window", f"{kind} vehicles {gap:.2f} s apart in a run of {run} street(s); "
                               f"crossing it from a stand takes {need:.2f}"))
        else:
            run_start = None
        if kind in STOPS:
            if last_stop_end is not None and last_stop_end < i:
                gap = (i - last_stop_end) * FLOOR_DEPTH
                if gap < stop_room:
                    rule = "train" if kind == "Train" else "water" if kind == "MovableBridge" else "brake"
                    faults.append((i, rule, f"{gap:g} units of road before this {kind} since the last "
                                   f"stop; stopping from top speed takes {stop_room:.1f}"))
        drop = next((j for j in range(max(0, i - LANDING_FLOORS), i) if floors[j].get("step", 0) < 0), None)
        if kind in STOPS and drop is not None:
            faults.append((i, "brake", f"this {kind} comes {i - drop} floor(s) after a drop: the car is not "
                           "down to stop for it"))
        if kind == "Train":
            if heading:
                faults.append((i, "train", f"a railway turned {heading} degrees: one side's trains "
                               "come in from off screen"))
            if train_warning_lead() < SIGHT_SECONDS:
                faults.append((i, "train", f"the warning comes {train_warning_lead():.1f} s before the train"))
        if kind in GAPS and not gap_seen(headings, i):
            faults.append((i, "water", f"this {kind} shows too late to stop for it from top speed"))
        if kind == "Cliff" and last_stop_end is not None and (i - last_stop_end) * FLOOR_DEPTH < RUN_UP:
            faults.append((i, "water", f"{(i - last_stop_end) * FLOOR_DEPTH:g} units since the last stop "
                           f"before this cliff; getting up to speed takes {RUN_UP:.1f}"))
        if kind in LANE_KINDS:
            rate = f.get("freeParam3", 0.0)
            if kind != "TrainBilliards" and FASTEST_KIND * rate > CAR_TOP_SPEED:
                faults.append((i, "lane", f"lane traffic at {FASTEST_KIND * rate:.1f}/s outruns the car "
                               f"at {CAR_TOP_SPEED:g}/s from behind"))
            run = lane_spawn_run(f)
            crossed = [j for j in range(max(0, i - run), i) if floors[j]["lineType"] in CROSSINGS + ("Train",)]
            if crossed:
                faults.append((i, "lane", f"floor {crossed[0]} crosses the run behind this {kind} where "
                               "its traffic comes out"))
        if kind == "RoundAbout":
            speed = FASTEST_KIND * f.get("freeParam3", 1.0)
            if not circle_seen(speed):
                faults.append((i, "circle", f"circle traffic at {speed:.1f}/s shows for less than "
                               f"{SIGHT_SECONDS:g} s before it reaches the car's way round"))
        if kind in STOPS and exit_end is not None and (i - exit_end) * FLOOR_DEPTH < stop_room:
            faults.append((i, "brake", f"{(i - exit_end) * FLOOR_DEPTH:g} units of road before this {kind} since "
                           f"the car came out of the last {floors[exit_end - 1]['lineType']} at speed; stopping "
                           f"takes {stop_room:.1f}"))
        if kind in STOPS:
            last_stop_end = i + 1
            exit_end = None
        elif kind not in PLAIN_KINDS:
            last_stop_end = None  # the car goes on at its own pace through the other floors
            # and may come out of them at top speed, into the next stop.
            exit_end = i + 1 if kind in EXIT_KINDS else None
    return faults
