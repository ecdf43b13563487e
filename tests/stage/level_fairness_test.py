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


def street(kind="Road", rate=0.7, **extra):
    return {"lineType": kind, "freeParam1": 2000, "freeParam2": 0, "freeParam3": rate, **extra}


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
        ("both at once", level("None", street(rate=1.5), "Building", street(), "None"), {"sight", "brake"}),
    ]

    def test_each_rule_catches_its_fixture(self):
        for name, floors, broken in self.CASES:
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
