#!/usr/bin/env python3
"""Writes the level lists of assets/Level from one difficulty curve.

  tools/levels/make_levels.py            writes assets/Level/{A,B}/Level_NNN.json, the two lists
                                         and the tutorial level
  tools/levels/make_levels.py --check    only reports what would change (exit 1 if anything)
  tools/levels/make_levels.py --summary  prints one line per level (length, mix, slopes, corners)
  tools/levels/make_levels.py --plot F   draws the ramp of both lists into the PNG file F

Every level is drawn from its own seeded generator, so a change to one level's rules never
reshuffles the others. The floor kinds used are the ones the road can build so far: plain
floors (None), buildings (Building), signals in front of streets (Signal), streets (Road),
highways (Highway), and from level 7 on the special floors one kind at a time: lanes with cars
(Billiards), raised circles (UpRoundAbout), bridges (Bridge), roundabouts (RoundAbout), lanes
between two traffic lanes (ThreeLine) and swerves (Horizontal); from level 22 rivers (River, always
between two drawbridge leaves), lone drawbridges (MovableBridge) and cliffs (Cliff). Floors may name a collectable gimmick (myGimmick): rows of coins over flat
stretches of plain floors, and coins, chips and keys riding the traffic of streets.
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

import fairness

ROOT = Path(__file__).resolve().parents[2]
LEVEL_DIR = ROOT / "assets" / "Level"

# The longest a level gets.
MAX_LENGTH = 40

# The first levels are kept as they were first made; the pace of streets and the fairness rules
# apply from here on.
FIRST_PACED = 7

# The levels up to here are eased: a new player meets three streets in a row only after them.
EASED_UNTIL = 40

# How far each list goes before levels repeat from the list.
LIST_SIZES = {"A": 127, "B": 103}

# Traffic kinds and their colour variations (texture assets of the traffic models).
ENEMY_TABLE = [
    ("Car", ["Red", "Yellow", "Blue", "White", "Orange", "Green"]),
    ("Taxi", ["Yellow", "Orange", "White"]),
    ("Bus", ["Red", "Blue", "Green", "Yellow"]),
    ("Truck", ["Blue", "White", "Red"]),
    ("Truck2", ["Orange", "Green", "White"]),
    ("Truck3", ["Red", "Yellow"]),
    ("Truck4", ["Blue", "Green"]),
    ("Truck5", ["White", "Orange"]),
    ("Police", []),  # keeps its white and blue
]

PLAIN = ("None", "Building")
TRAFFIC = ("Road", "Highway")

# The special floors, the level each first appears at (in a gentle form) and how many plain,
# level floors each needs before and after it: a lane's cars come from a lane length behind it
# and drive on past its end; a raised circle spans a dozen floors overhead.
SPECIALS = {
    "Billiards": {"first": 7, "before": 4, "after": 2},
    "UpRoundAbout": {"first": 9, "before": 4, "after": 4},
    "Bridge": {"first": 11, "before": 4, "after": 2},
    "RoundAbout": {"first": 13, "before": 1, "after": 1},
    "ThreeLine": {"first": 16, "before": 6, "after": 3},
    "Horizontal": {"first": 18, "before": 1, "after": 1},
}

# Water and gaps: a river always has a drawbridge leaf either side of it, a lone drawbridge spans
# a channel of its own, and a cliff drops the road by one past its gap.
SPECIALS.update({
    "River": {"first": 22, "before": 2, "after": 2},
    "MovableBridge": {"first": 26, "before": 2, "after": 2},
    "Cliff": {"first": 28, "before": 3, "after": 3},
})
WATER_BLOCKS = {"River": ["MovableBridge", "River", "MovableBridge"]}
CLIFF_STEP = -1
# Floors after a drop the car needs to land and be able to stop.
LANDING = fairness.LANDING_FLOORS


def open_water(kinds, slope, heading, step, params):
    """Widens each river into its crossing and drops the road at each cliff; these floors have no
    free parameters."""
    out = [[], [], [], [], []]
    for i, kind in enumerate(kinds):
        block = WATER_BLOCKS.get(kind, [kind])
        water = kind in ("River", "MovableBridge", "Cliff")
        out[0] += block
        out[1] += [slope[i]] * len(block)
        out[2] += [heading[i]] * len(block)
        out[3] += [CLIFF_STEP if kind == "Cliff" else step[i]] * len(block)
        out[4] += [None if water else params[i]] * len(block)
    return out
# Level crossings: a railway across the road, and a lane laid on a railway whose trains run along
# the lane itself.
TRAIN_KINDS = ("Train", "TrainBilliards")
SPECIALS.update({
    "Train": {"first": 20, "before": 2, "after": 2},
    "TrainBilliards": {"first": 24, "before": 6, "after": 4},
})


def train_params(kind, level, gentle, rng):
    """A crossing's longest pause between trains (seconds); a train lane's angle, length and way.
    Lane trains always come up from behind the car (0): one running at it down the lane sweeps the
    whole lane within moments of its warning, which the shorter pauses leave no time to cross."""
    late = max(0.0, min(1.0, (level - 20) / 80))
    if kind == "Train":
        return (12, 0, 0.0) if gentle else (round(lerp(10, 7, late)), 0, 0.0)
    if gentle:
        return 30, 12, 0.0
    return rng.choice((-1, 1)) * rng.randint(25, 35), rng.randint(12, 14), 0.0


GIMMICK = "Collectable/Gimmick/"
# Rows laid over the road from a plain floor; each reaches this many floors ahead of it.
ROWS = {"CoinLine": 5, "CoinArc": 4, "BigCoinArc": 5, "CoinGround": 0, "ChipArc": 1, "KeyArc": 1}
# Rows also reach back: the ground row is laid toward the start from its floor.
ROWS_BACK = {"CoinGround": 6}


RATE_TUNED_TOP = 0.85


def lerp(a, b, t):
    return a + (b - a) * max(0.0, min(1.0, t))


class Curve:
    """Difficulty settings of one level; `span` is the level where the curve tops out."""

    def __init__(self, level, span):
        self.level = level
        late = (level - 20) / max(1, span - 20)  # 0 at level 20, 1 at the end of the list
        self.breather = level >= 9 and level % 5 == 4
        if level == 0:
            length = 10
        elif level <= 5:
            length = 12 + 2 * (level - 1)  # 12 .. 20
        elif level <= 20:
            length = round(lerp(17, 23, (level - 6) / 14))
        elif level <= EASED_UNTIL:
            # The first levels of a new player play a little shorter.
            length = round(lerp(21, 25, (level - 21) / (EASED_UNTIL - 21)))
        else:
            length = round(lerp(25, 40, late))
        # Share of floors that carry traffic.
        if level <= 5:
            hazard = lerp(0.18, 0.3, (level - 1) / 4)
        elif level <= 20:
            hazard = lerp(0.3, 0.4, (level - 6) / 14)
        else:
            hazard = lerp(0.4, 0.56, late)
        self.maxStreet = 1 if level < 6 else 2 if level <= EASED_UNTIL else 3 if level <= 80 else 4
        self.signals = level >= 6
        self.highwayShare = 0.0 if level < 8 else lerp(0.15, 0.35, (level - 8) / max(1, span - 8))
        self.hills = 0 if level < 10 else 1 if level <= 20 else round(lerp(1, 4, late))
        # Steeper hills than this had the car crash at their foot and top far more than anywhere else.
        self.hillAngle = 5 if level < 21 else round(lerp(6, 10, late))
        self.corners = 0 if level < 14 else 1 if level <= 20 else round(lerp(1, 4, late))
        self.cornerAngle = 15 if level < 21 else 30 if level < 60 else 45
        self.steps = 0 if level < 21 else round(lerp(1, 5, late))
        self.combined = level >= 60  # slopes, steps and corners may share floors
        if self.breather:
            length = max(12, round(length * 0.7))
            hazard *= 0.75
            self.maxStreet = max(1, self.maxStreet - 1)
            self.hills = min(self.hills, 1)
            self.corners = min(self.corners, 1)
            self.steps = 0
        self.length = length
        self.hazard = hazard
        # Street traffic: slow and sparse at first, then denser; never faster than the player can
        # see coming at top speed. The ramp keeps the top it was tuned with when the camera stood
        # lower; the higher camera would allow faster streets, which the autopilot has not been tried on.
        top = min(RATE_TUNED_TOP, fairness.fastest_safe_rate())
        self.rateRange = (round(lerp(0.55, 0.7, (level - 7) / 40), 2), round(lerp(0.7, top, (level - 7) / 30), 2))
        self.gapRange = (lerp(2.6, 1.4, (level - 7) / (span - 7)), lerp(3.8, 2.2, (level - 7) / (span - 7)))
        if self.breather:
            self.gapRange = (self.gapRange[0] + 0.4, self.gapRange[1] + 0.4)


def build_sequence(curve, rng):
    """Line types: plain gaps between groups of streets and highways; starts and ends plain."""
    floors = ["None"]
    hazards = max(1, round(curve.length * curve.hazard))
    while len(floors) < curve.length - 1:
        left = curve.length - 1 - len(floors)
        # A gap long enough to breathe, shorter as the level grows.
        gap_max = 4 if curve.level <= 5 else 3 if curve.level <= 40 else 2
        # From the paced levels on, a gap is either none or room to stop from top speed.
        gap = rng.randint(1, gap_max) if curve.level < FIRST_PACED else rng.randint(2, max(2, gap_max))
        floors += [rng.choice(PLAIN) for _ in range(min(gap, left))]
        left = curve.length - 1 - len(floors)
        if left <= 1 or hazards <= 0:
            continue
        if rng.random() < curve.highwayShare:
            run = 1 if curve.level < 40 else rng.randint(1, 2)
            group = ["Highway"] * run
        else:
            run = rng.randint(1, curve.maxStreet)
            group = ["Road"] * run
            if curve.signals and floors[-1] != "Signal" and rng.random() < 0.3:
                floors[-1] = "Signal"
        group = group[: max(1, min(len(group), left - 1))]
        floors += group
        hazards -= len(group)
    floors += ["None"] * (curve.length - len(floors))
    return floors[: curve.length]


def place_features(curve, floors, rng):
    """Slopes, corners and steps as per-floor values."""
    n = len(floors)
    slope = [0] * n
    heading = [0] * n
    step = [0] * n
    busy = [False] * n  # floors already shaped, kept apart until features may be combined

    def free(lo, hi):
        return 0 < lo and hi < n - 1 and (curve.combined or not any(busy[lo:hi + 1]))

    for _ in range(curve.hills):
        half = rng.randint(2, 3)
        for _ in range(20):
            start = rng.randint(1, max(1, n - 2 * half - 2))
            # The floors where the hill turns are plain: the car waits there for the street beyond.
            kinks = (start + half - 1, start + half)
            if free(start, start + 2 * half - 1) and all(floors[k] in PLAIN for k in kinks):
                for i in range(half):
                    slope[start + i] = -curve.hillAngle  # climb
                    slope[start + half + i] = curve.hillAngle  # and come down again
                for i in range(start, start + 2 * half):
                    busy[i] = True
                break

    for _ in range(curve.corners):
        for _ in range(20):
            a = rng.randint(1, max(1, n - 6))
            b = a + rng.randint(2, 5)
            if b >= n - 1 or floors[a] not in PLAIN or floors[b] not in PLAIN:
                continue
            # The camera does not turn with the road: a street round a corner shows one side's
            # traffic too late.
            if curve.level >= FIRST_PACED and any(floors[j] not in PLAIN for j in range(a, b + 1)):
                continue
            if not free(a, b) or any(heading[a:b + 1]):
                continue
            # The grass beside a turned floor runs along x: tilted sideways on a slope it would
            # rise through the floors next to it.
            if any(slope[max(0, a - 1):b + 2]):
                continue
            turn = rng.choice((-1, 1)) * curve.cornerAngle
            for i in range(a, b):
                heading[i] = turn
                busy[i] = True
                # A cross street runs square to its floor: on a turned floor it would cross the
                # streets of the straight road around the corner, so a corner turns on plain floors.
                if floors[i] not in PLAIN:
                    floors[i] = "Building"
            busy[b] = True
            break

    # Steps only ever drop the road: a step up is a kerb the car cannot climb.
    for _ in range(curve.steps):
        for _ in range(20):
            i = rng.randint(2, max(2, n - 3))
            # The car flies off a drop; it lands where it can steer again only on a straight,
            # level stretch.
            level_run = all(heading[j] == 0 and slope[j] == 0 for j in range(i - 1, min(n, i + 3)))
            # Nor can it stop before it lands: no street right after a drop.
            level_run = level_run and all(floors[j] in PLAIN for j in range(i + 1, min(n, i + 1 + LANDING)))
            if floors[i] in PLAIN and free(i, i) and step[i] == 0 and level_run:
                step[i] = -1
                busy[i] = True
                break
    return slope, heading, step


def special_params(kind, level, gentle, rng):
    """freeParam1-3 of a special floor: a lane's angle, length and traffic speed rate; a circle's
    entry and exit turns and traffic speed rate. The first of each kind is the gentle form."""
    if kind in TRAIN_KINDS:
        return train_params(kind, level, gentle, rng)
    late = max(0.0, min(1.0, (level - 20) / 80))
    if kind in ("Billiards", "Bridge"):
        if gentle:
            # A short lane; the bridge's first form is straight and empty.
            return (30, 12, 1.3) if kind == "Billiards" else (0, 12, 0.0)
        # Until level 30 lanes stay short and gently turned.
        early = level < 30
        angle = rng.choice((-1, 1)) * rng.randint(25, 35 if early else round(lerp(35, 55, late)))
        length = rng.randint(12, 14 if early else round(lerp(16, 24, late)))
        # Slow cars are seen coming and then followed; the fastest keep up with the car at its
        # top speed (6 a second for the quickest kinds, times the rate), so none can be outrun.
        rate = rng.choice((1.2, 1.3) if early else (1.2, 1.3, 1.4, 1.6) if late < 0.5 else (1.3, 1.5, 1.7, 1.8))
        return angle, length, rate
    if kind == "ThreeLine":
        # The middle of three lanes; cars come up both sides at their own pace.
        if gentle:
            return 40, 12, 0.0
        return rng.choice((-1, 1)) * rng.randint(32, 45), rng.randint(12, round(lerp(14, 20, late))), 0.0
    if kind == "Horizontal":
        # A swerve without traffic.
        if gentle:
            return 25, 9, 0.0
        return rng.choice((-1, 1)) * rng.randint(20, 40), rng.randint(8, 14), 0.0
    if kind == "RoundAbout":
        if gentle:
            return 0, 0, 1.0
        turn = round(lerp(15, 35, late))
        # Circle traffic no faster than can be seen coming round the island.
        top = min(lerp(1.4, 1.9, late), math.floor(fairness.fastest_circle_rate() * 10) / 10)
        return rng.randint(-turn, turn), rng.randint(-turn, turn), round(rng.uniform(1.0, top), 1)
    # The raised circle's roads stay clear of the road underneath.
    if gentle:
        return 0, 0, 1.0
    return rng.randint(-20, 20), rng.randint(-20, 20), round(rng.uniform(1.0, 1.6), 1)


def floors_long(kind, free):
    """How many ordinary floors' depth a special floor covers beyond its own."""
    if kind == "RoundAbout":
        return 14  # the circle and its two approaches
    if kind in ("Billiards", "Bridge", "ThreeLine", "Horizontal", "TrainBilliards"):
        return round(free[1] * math.cos(math.radians(free[0])) / 3)
    return 0


def trim_level(kinds, slope, heading, step, params, limit, rng):
    """Long levels give back ordinary floors, away from the special ones and from slopes, corners
    and steps, for the room the special ones took; False when there is not enough to give."""
    protected = set()
    for i, p in enumerate(params):
        if p is not None:
            reach = SPECIALS[kinds[i]]["before"] + (2 if kinds[i] in ("Billiards", "Bridge", "ThreeLine") else 0)
            protected.update(range(i - reach, i + SPECIALS[kinds[i]]["after"] + 1))
    while len(kinds) > limit:
        spare = [j for j in range(2, len(kinds) - 2) if j not in protected and kinds[j] not in SPECIALS
                 and not any(slope[g] or heading[g] or step[g] for g in range(j - 1, j + 2))]
        if not spare:
            return False
        j = rng.choice(spare)
        for seq in (kinds, slope, heading, step, params):
            del seq[j]
        protected = {g - 1 if g > j else g for g in protected}
    return True


def place_specials(level, kinds, slope, heading, step, rng):
    """Puts the special floors into the road, each with its run of plain floors before and after,
    between two floors that are level and straight; returns the new lists and the records' free
    parameters per floor (None for ordinary floors)."""
    original = len(kinds)
    kinds, slope, heading, step = list(kinds), list(slope), list(heading), list(step)
    params = [None] * len(kinds)
    # At most one special floor a level at first, later two or three; a kind's first level shows
    # that kind alone, in its gentle form.
    budget = 1 if level < 30 else 2 if level <= 80 else 3
    firsts = [k for k, r in SPECIALS.items() if r["first"] == level]
    if firsts:
        chosen = firsts[:1]
    else:
        known = [k for k, r in SPECIALS.items() if r["first"] < level]
        chosen = []
        for _ in range(budget):
            if known and rng.random() < (0.2 if level < 30 else lerp(0.4, 0.8, (level - 30) / 40)):
                chosen.append(rng.choice(known))
        if level >= 9 and level % 5 == 4:
            chosen = chosen[:1]  # breathers stay light
    for kind in chosen:
        rule = dict(SPECIALS[kind])
        gentle = rule["first"] == level
        free = special_params(kind, level, gentle, rng)
        if (kind in ("Billiards", "Bridge") and free[2] > 0) or kind == "ThreeLine":
            # The lane's cars come out a lane length behind its start: no street may cross there.
            rule["before"] = max(rule["before"], math.ceil((free[1] * math.cos(math.radians(free[0])) + 8) / 3))
        if kind == "TrainBilliards":
            # The trains come out 2.5 lane lengths behind the lane's middle.
            rule["before"] = max(rule["before"], math.ceil((2.5 * free[1] * math.cos(math.radians(free[0])) + 4) / 3))
        n = len(kinds)
        # The plain runs a special floor already placed keeps around itself take no other one: a
        # raised circle's pillars stand on the floors before it.
        taken = set()
        for k, p in enumerate(params):
            if p is not None and kinds[k] in SPECIALS:
                record = dict(zip(("freeParam1", "freeParam2", "freeParam3"), p), lineType=kinds[k])
                before = max(SPECIALS[kinds[k]]["before"], fairness.lane_spawn_run(record))
                taken.update(range(k - before, k + SPECIALS[kinds[k]]["after"] + 1))
        spots = [i for i in range(2, n - 1)
                 if not any(slope[j] or heading[j] or step[j] for j in (i - 1, i))
                 and params[i - 1] is None and params[i] is None
                 and not (kinds[i - 1] in SPECIALS or kinds[i] in SPECIALS)
                 and i - 1 not in taken and i not in taken]
        if not spots:
            continue
        # Where plain floors already surround the spot, only the special floor goes in.
        def quiet(i):
            lo, hi = i - rule["before"], i + rule["after"]
            return lo >= 1 and hi <= n - 1 and not taken.intersection(range(lo, hi)) and all(
                kinds[j] in PLAIN and params[j] is None and not (slope[j] or heading[j] or step[j])
                for j in range(lo, hi))
        calm = [i for i in spots if quiet(i)]
        if calm:
            i = rng.choice(calm)
            for j in range(i - rule["before"], i + rule["after"]):
                kinds[j] = "None"
            block = [kind]
            pads = (0, 0)
        else:
            i = rng.choice(spots)
            block = ["None"] * rule["before"] + [kind] + ["None"] * rule["after"]
            pads = (rule["before"], rule["after"])
        saved = [list(seq) for seq in (kinds, slope, heading, step, params)]
        kinds[i:i] = block
        slope[i:i] = [0] * len(block)
        heading[i:i] = [0] * len(block)
        step[i:i] = [0] * len(block)
        params[i:i] = [None] * pads[0] + [free] + [None] * pads[1]
        # A level keeps about its length: the special floor takes the place of ordinary ones (a
        # kind's first showing may lengthen its level).
        # Late levels may grow to the longest a level gets for their special floors.
        limit = min(MAX_LENGTH, original + 6) if level > EASED_UNTIL else min(MAX_LENGTH, original + 2) - floors_long(kind, free) // 2
        # Each river opens into its crossing later.
        limit -= sum(len(WATER_BLOCKS[k]) - 1 for k in kinds if k in WATER_BLOCKS)
        fits = trim_level(kinds, slope, heading, step, params, limit, rng)
        # A kind's first showing is placed even where the level has to grow for it.
        if not fits and gentle:
            fits = trim_level(kinds, slope, heading, step, params, MAX_LENGTH, rng)
        if not fits:
            # No room for it in this level.
            kinds, slope, heading, step, params = saved
    return kinds, slope, heading, step, params


def place_gimmicks(level, kinds, slope, heading, step, rng):
    """A gimmick path per floor (or None). Rows need flat straight road under their whole length;
    they grow in number with the level, coins ride traffic from level 8, chips and keys are rare."""
    n = len(kinds)
    out = [None] * n
    taken = [False] * n

    def flat(lo, hi, name):
        lo, hi = max(0, lo), min(n - 1, hi)
        # The ground row finds the road under each coin; the others are laid in straight lines.
        if name == "CoinGround":
            return all(heading[i] == 0 for i in range(lo, hi + 1))
        return all(slope[i] == 0 and heading[i] == 0 and step[i] == 0 for i in range(lo, hi + 1))

    def put_row(name, tries=30):
        ahead, back = ROWS[name], ROWS_BACK.get(name, 0)
        for _ in range(tries):
            i = rng.randint(2, max(2, n - 3 - ahead))
            if kinds[i] not in PLAIN or i + ahead >= n - 1 or i - back < 1:
                continue
            # Rows run straight: never over a lane or a circle.
            if any(kinds[j] in SPECIALS for j in range(max(0, i - back - 1), min(n, i + ahead + 3))):
                continue
            if not flat(i - back, i + ahead, name) or any(taken[max(0, i - back - 1):i + ahead + 2]):
                continue
            out[i] = GIMMICK + name
            for j in range(max(0, i - back - 1), min(n, i + ahead + 2)):
                taken[j] = True
            return True
        return False

    if level == 0:
        rows = ["CoinLine"]
    elif level <= 5:
        rows = ["CoinLine"] * (1 if level <= 3 else 2)
    elif level <= 20:
        rows = [rng.choice(("CoinLine", "CoinArc")), rng.choice(("CoinArc", "CoinGround"))]
    else:
        count = 2 + min(2, (level - 21) // 25)
        rows = [rng.choice(("CoinLine", "CoinArc", "CoinGround", "BigCoinArc")) for _ in range(count)]
    if level >= 6 and level % 4 == 2:
        rows.append("ChipArc")
    if level >= 12 and level % 9 == 3:
        rows.append("KeyArc")
    for name in rows:
        if not put_row(name) and (name.startswith("Coin") or name == "BigCoinArc"):
            put_row("CoinGround")

    if level >= 8:
        ride = lerp(0.25, 0.6, (level - 8) / 60)
        for i, kind in enumerate(kinds):
            if kind in TRAFFIC and out[i] is None and rng.random() < ride:
                roll = rng.random()
                name = "KeyOnTraffic" if roll < 0.04 else "ChipOnTraffic" if roll < 0.12 else "CoinOnTraffic"
                out[i] = GIMMICK + name
    return out


def make_level(list_name, level):
    span = LIST_SIZES[list_name] - 1
    rng = random.Random(f"{list_name}-{level}")
    params = None
    if level == 0:
        kinds = ["None", "None", "Building", "None", "Road", "None", "None", "Building", "None", "None"]
        slope = heading = step = [0] * len(kinds)
    else:
        curve = Curve(level, span)
        kinds = build_sequence(curve, rng)
        slope, heading, step = place_features(curve, kinds, rng)
        # Its own generator too: the road's other features stay as they were.
        kinds, slope, heading, step, params = place_specials(level, kinds, slope, heading, step,
                                                             random.Random(f"{list_name}-{level}-special"))
        kinds, slope, heading, step, params = open_water(kinds, slope, heading, step, params)
    if level >= FIRST_PACED:
        kinds, pace = pace_streets(Curve(level, span), kinds, params, random.Random(f"{list_name}-{level}-pace"))
        params = [p if p is not None else q for p, q in zip(params, pace)]
        kinds, params = clear_lane_runs(kinds, params)
        kinds, params = clear_landings(kinds, step, params)
    # Its own generator: placing collectables never reshuffles the road.
    gimmicks = place_gimmicks(level, kinds, slope, heading, step, random.Random(f"{list_name}-{level}-gimmick"))
    floors = []
    for i, kind in enumerate(kinds):
        f = {"lineType": kind}
        if slope[i]:
            f["slopeAngle"] = slope[i]
        if step[i]:
            f["step"] = step[i]
        if heading[i]:
            f["horizontalAngle"] = heading[i]
        if gimmicks[i]:
            f["myGimmick"] = gimmicks[i]
        if params and params[i]:
            f["freeParam1"], f["freeParam2"], f["freeParam3"] = params[i]
        floors.append(f)
    if level >= FIRST_PACED:
        faults = fairness.check(floors)
        if faults:
            i, rule, message = faults[0]
            raise SystemExit(f"make_levels: {list_name} level {level} floor {i}: {rule}: {message}")
    return {"name": f"Level_{list_name}_{level:03d}", "floorList": floors}


def pace_streets(curve, kinds, params, rng):
    """Each street's gap between vehicles (ms) and speed rate, from the level's ranges, as free
    parameters; a street that leaves no room to stop after the one before becomes plain road."""
    kinds = list(kinds)
    last_end = None
    exit_end = None  # past the last special floor, which the car may leave at top speed
    room = fairness.BRAKE_DISTANCE + fairness.CAR_LENGTH
    for i, kind in enumerate(kinds):
        if kind in TRAFFIC:
            if last_end is not None and last_end < i and (i - last_end) * fairness.FLOOR_DEPTH < room \
                    and params[i] is None:
                kinds[i] = "None"
                continue
            if exit_end is not None and (i - exit_end) * fairness.FLOOR_DEPTH < room and params[i] is None:
                kinds[i] = "None"
                continue
            last_end = i + 1
            exit_end = None
        elif kind not in fairness.PLAIN_KINDS:
            last_end = None
            exit_end = i + 1 if kind in fairness.EXIT_KINDS else None
    pace = [None] * len(kinds)
    for i, kind in enumerate(kinds):
        if kind in TRAFFIC and params[i] is None:
            gap = rng.uniform(*curve.gapRange) * (0.75 if kind == "Highway" else 1.0)
            # Dense traffic on a run crossed as one would never open a window wide enough.
            gap = max(gap, math.ceil(fairness.shortest_fair_gap(traffic_run(kinds, i)) * 1000) / 1000)
            pace[i] = (round(gap * 1000), 0, round(rng.uniform(*curve.rateRange), 2))
    return kinds, pace


def traffic_run(kinds, i):
    """How many streets side by side the street at `i` is crossed with."""
    lo = hi = i
    while lo > 0 and kinds[lo - 1] in TRAFFIC:
        lo -= 1
    while hi + 1 < len(kinds) and kinds[hi + 1] in TRAFFIC:
        hi += 1
    return hi - lo + 1


def clear_lane_runs(kinds, params):
    """A street on the run behind a lane, where the lane's traffic comes out, becomes plain road."""
    kinds, params = list(kinds), list(params)
    for i, kind in enumerate(kinds):
        if kind in fairness.LANE_KINDS and params[i] is not None:
            f = dict(zip(("freeParam1", "freeParam2", "freeParam3"), params[i]), lineType=kind)
            for j in range(max(0, i - fairness.lane_spawn_run(f)), i):
                if kinds[j] in TRAFFIC:
                    kinds[j], params[j] = "None", None
    return kinds, params


def clear_landings(kinds, step, params):
    """A street where the car is still landing from a drop becomes plain road."""
    kinds, params = list(kinds), list(params)
    for i, s in enumerate(step):
        if s < 0:
            for j in range(i + 1, min(len(kinds), i + 1 + LANDING)):
                if kinds[j] in TRAFFIC:
                    kinds[j], params[j] = "None", None
    return kinds, params


def tutorial():
    # Four plain floors lead to the stop street, so that the car is under way when it gets there.
    kinds = ["None", "None", "None", "None", "Tutorial_start", "None", "None", "None", "None", "Tutorial_end",
             "None", "Building", "Road", "None", "None", "Building", "None"]
    floors = [{"lineType": k} for k in kinds]
    # A row of coins to drive through once the way is clear.
    floors[10]["myGimmick"] = GIMMICK + "CoinLine"
    return {"name": "LT_tutorial", "floorList": floors}


def level_text(table):
    rows = ",\n".join("    " + json.dumps(f) for f in table["floorList"])
    return '{\n  "name": ' + json.dumps(table["name"]) + ',\n  "floorList": [\n' + rows + "\n  ]\n}\n"


def list_text(list_name):
    enemy = ",\n".join(
        "      " + json.dumps({"type": kind, "colorVariationList": [f"Traffic/Textures/{kind}_{c}" for c in colours]})
        for kind, colours in ENEMY_TABLE)
    entries = ",\n".join(
        "    " + json.dumps({"id": i, "levelTable": f"Level/{list_name}/Level_{i:03d}"})
        for i in range(LIST_SIZES[list_name]))
    return ('{\n  "stageType": "Classic",\n  "enemyTable": {\n    "infoList": [\n' + enemy +
            '\n    ]\n  },\n  "levelList": [\n' + entries + "\n  ]\n}\n")


def outputs():
    out = {LEVEL_DIR / "LT_tutorial.json": level_text(tutorial())}
    for name, size in LIST_SIZES.items():
        out[LEVEL_DIR / f"StageList_v6_{name}.json"] = list_text(name)
        for level in range(size):
            out[LEVEL_DIR / name / f"Level_{level:03d}.json"] = level_text(make_level(name, level))
    return out


def summary():
    for name, size in LIST_SIZES.items():
        for level in range(size):
            t = make_level(name, level)
            kinds = [f["lineType"] for f in t["floorList"]]
            print(f"{name} {level:3d}  floors {len(kinds):2d}  road {kinds.count('Road'):2d}  "
                  f"highway {kinds.count('Highway'):2d}  signal {kinds.count('Signal')}  "
                  f"slopes {sum(1 for f in t['floorList'] if 'slopeAngle' in f):2d}  "
                  f"corners {sum(1 for f in t['floorList'] if 'horizontalAngle' in f):2d}  "
                  f"steps {sum(1 for f in t['floorList'] if 'step' in f)}  "
                  f"rows {sum(1 for f in t['floorList'] if f.get('myGimmick', '').split('/')[-1] in ROWS)}  "
                  f"riding {sum(1 for f in t['floorList'] if f.get('myGimmick', '').endswith('OnTraffic'))}  "
                  + " ".join(f"{k} {kinds.count(k)}" for k in SPECIALS if k in kinds))


def ramp_figures(table):
    """Length, crossings, traffic speed and density and special kinds of one level."""
    import fairness as rules
    floors = table["floorList"]
    streets = [f for f in floors if f["lineType"] in TRAFFIC]
    drawn = {"Road": (sum(rules.STREET_RATE_RANGE) / 2, 2.75), "Highway": (sum(rules.HIGHWAY_RATE_RANGE) / 2, 2.5)}
    speeds = [rules.FASTEST_KIND * (f.get("freeParam3") or drawn[f["lineType"]][0]) for f in streets]
    gaps = [(f.get("freeParam1") or 1000 * drawn[f["lineType"]][1]) / 1000 for f in streets]
    return {"length": len(floors), "crossings": len(streets),
            "speed": sum(speeds) / len(speeds) if speeds else 0.0,
            "density": sum(1 / g for g in gaps) / len(gaps) if gaps else 0.0,
            "kinds": sorted({f["lineType"] for f in floors if f["lineType"] in SPECIALS})}


def plot(path):
    import ramp_plot
    lists = {name: [ramp_figures(make_level(name, n)) for n in range(size)] for name, size in LIST_SIZES.items()}
    Path(path).write_bytes(ramp_plot.draw(lists, list(SPECIALS)))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--summary", action="store_true")
    ap.add_argument("--plot", metavar="PNG")
    args = ap.parse_args()
    if args.plot:
        plot(args.plot)
        return 0
    if args.summary:
        summary()
        return 0
    changed = 0
    for path, text in outputs().items():
        if path.exists() and path.read_text() == text:
            continue
        changed += 1
        if args.check:
            print(f"would change {path.relative_to(ROOT)}")
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if args.check:
        return 1 if changed else 0
    print(f"{changed} files written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
