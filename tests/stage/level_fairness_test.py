#!/usr/bin/env python3
"""The fairness rules of the level tool: small levels that break each rule are caught, and every
shipped level from the first paced one on keeps them."""

import json
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "levels"))

import fairness  # noqa: E402
import make_levels  # noqa: E402


def level(*floors):
    return [f if isinstance(f, dict) else {"lineType": f} for f in floors]


def street(kind="Road", rate=0.7, gap=2000, **extra):
    return {"lineType": kind, "freeParam1": gap, "freeParam2": 0, "freeParam3": rate, **extra}


def lane(kind="Billiards", rate=1.3, angle=30, length=12):
    return {"lineType": kind, "freeParam1": angle, "freeParam2": length, "freeParam3": rate}


def circle(kind="RoundAbout", rate=1.0):
    return {"lineType": kind, "freeParam1": 0, "freeParam2": 0, "freeParam3": rate}


def railway(**extra):
    return {"lineType": "Train", "freeParam1": 10, "freeParam2": 0, "freeParam3": 0.0, **extra}


class FixtureLevels(unittest.TestCase):
    CASES = [
        # (name, floors, rules broken)
        ("slow streets with room between", level("None", street(), "None", "None", street(), "None"), set()),
        ("streets side by side are crossed as one", level("None", street(), street(), "None"), set()),
        ("a signal and a building are room to stop", level("None", street(), "Signal", "Building", street()), set()),
        ("traffic too fast to see coming", level("None", street(rate=1.4), "None"), {"sight"}),
        ("a street with the drawn rate may be as fast as 1.4", level("None", "Road", "None"), {"sight"}),
        ("a highway at its own pace is too fast", level("None", street("Highway", rate=2.2), "None"), {"sight"}),
        ("a street round a corner", level("None", street(horizontalAngle=30), "None"), {"sight"}),
        ("one floor between streets is no room to stop", level("None", street(), "None", street(), "None"),
         {"brake"}),
        ("a street right after a drop", level("None", {"lineType": "None", "step": -1}, "None", street(), "None"),
         {"brake"}),
        ("a street two floors on from a drop", level("None", {"lineType": "None", "step": -1}, "None", "None",
                                                     street(), "None"), set()),
        ("both at once", level("None", street(rate=1.5), "Building", street(), "None"), {"sight", "brake"}),
        ("a highway whose vehicles come too close together",
         level("None", street("Highway", gap=1100), "None"), {"window"}),
        ("two highways crossed as one need a wider window than one",
         level("None", street("Highway", gap=1400), street("Highway", gap=1400), "None"), {"window"}),
        ("the same highway alone opens wide enough", level("None", street("Highway", gap=1400), "None"), set()),
        ("a highway left to draw its own gaps may draw them too close", level("None", "Highway", "None"),
         {"window", "sight"}),
    ]

    # The other floors that can reach the car's road or stop it.
    PLAIN_RUN = ("None",) * 8
    OTHER_CASES = [
        ("a slow lane with a clear run behind it", level(*PLAIN_RUN, lane(rate=1.3), "None"), set()),
        ("lane traffic faster than the car", level(*PLAIN_RUN, lane(rate=2.2), "None"), {"lane"}),
        ("a street where the lane's cars come out", level("None", street(), *PLAIN_RUN[:4], lane(), "None"),
         {"lane"}),
        ("a train lane's trains come out further back",
         level(street(), *PLAIN_RUN, lane("TrainBilliards", rate=0.0), "None"), {"lane"}),
        ("a circle at a pace that is seen coming", level("None", circle(rate=1.0), "None"), set()),
        ("circle traffic too fast to see coming round", level("None", circle(rate=1.8), "None"), {"circle"}),
        ("a raised circle's traffic never comes down", level("None", circle("UpRoundAbout", 1.8), "None"), set()),
        ("a crossing with room before it", level("None", street(), "None", "None", railway(), "None"), set()),
        ("a railway round a corner", level("None", railway(horizontalAngle=30), "None"), {"train"}),
        ("no room to stop for the train after a street", level("None", street(), "None", railway(), "None"),
         {"train"}),
        ("a drawbridge with room before it", level("None", street(), "None", "None", "MovableBridge", "River",
                                                   "MovableBridge", "None"), set()),
        ("no room to stop for a drawbridge after a street",
         level("None", street(), "None", "MovableBridge", "River", "MovableBridge", "None"), {"water"}),
        ("a drawbridge just round a corner", level("None", *[{"lineType": "None", "horizontalAngle": 45}] * 5,
                                                   "MovableBridge", "None"), {"water"}),
        ("a street just past a circle, left at speed", level("None", circle(), "None", street(), "None"),
         {"brake"}),
        ("a street right at a swerve's end",
         level("None", {"lineType": "Horizontal", "freeParam1": 25, "freeParam2": 9}, street(), "None"), {"brake"}),
        ("a street with room to stop after a lane", level(*PLAIN_RUN, lane(), "None", "None", street(), "None"),
         set()),
        ("a cliff with a run-up after the last street", level("None", street(), "None", "None", "None", "Cliff",
                                                              "None"), set()),
        ("a cliff too soon after a street to take it at speed",
         level("None", street(), "None", "None", "Cliff", "None"), {"water"}),
    ]

    def test_each_rule_catches_its_fixture(self):
        for name, floors, broken in self.CASES + self.OTHER_CASES:
            with self.subTest(name):
                self.assertEqual({rule for _, rule, _ in fairness.check(floors)}, broken)

    def test_a_fault_names_its_floor(self):
        faults = fairness.check(level("None", "None", street(rate=1.4)))
        self.assertEqual([(i, rule) for i, rule, _ in faults], [(2, "sight")])

    def test_the_safe_rate_is_the_edge_of_the_sight_rule(self):
        top = fairness.fastest_safe_rate()
        self.assertTrue(0.3 < top < 1.4)
        self.assertTrue(fairness.street_seen(fairness.FASTEST_KIND * top * 0.99))
        self.assertFalse(fairness.street_seen(fairness.FASTEST_KIND * top * 1.05))

    def test_the_circle_and_train_figures_leave_room_to_play(self):
        # A circle rate below the gentle one would leave circles nothing to ramp; a warning under a
        # second would make every crossing unfair.
        self.assertGreaterEqual(fairness.fastest_circle_rate(), 1.0)
        self.assertFalse(fairness.circle_seen(fairness.FASTEST_KIND * fairness.fastest_circle_rate() * 1.1))
        self.assertGreaterEqual(fairness.train_warning_lead(), fairness.SIGHT_SECONDS)

    def test_the_stage_is_in_sight_at_the_rest_of_the_car(self):
        # The camera shows the road ahead and the car itself, not what is behind it.
        self.assertTrue(fairness.on_screen((0.0, 0.0), (0.0, 0.0)))
        self.assertTrue(fairness.on_screen((0.0, 15.0), (0.0, 0.0)))
        self.assertFalse(fairness.on_screen((0.0, -12.0), (0.0, 0.0)))
        self.assertFalse(fairness.on_screen((15.0, 3.0), (0.0, 0.0)))


class ShippedLevels(unittest.TestCase):
    def test_every_paced_level_of_both_lists_is_fair(self):
        for name, size in make_levels.LIST_SIZES.items():
            for n in range(make_levels.FIRST_PACED, size):
                path = ROOT / "assets" / "Level" / name / f"Level_{n:03d}.json"
                floors = json.loads(path.read_text())["floorList"]
                with self.subTest(list=name, level=n):
                    self.assertEqual(fairness.check(floors), [])

    def test_the_tool_refuses_to_write_an_unfair_level(self):
        original = make_levels.pace_streets
        try:
            # Streets left at the drawn pace break the sight rule.
            make_levels.pace_streets = lambda curve, kinds, params, rng: (kinds, [None] * len(kinds))
            with self.assertRaises(SystemExit) as raised:
                make_levels.make_level("A", 40)
            self.assertIn("sight", str(raised.exception))
        finally:
            make_levels.pace_streets = original


if __name__ == "__main__":
    unittest.main()
