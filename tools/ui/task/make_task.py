#!/usr/bin/env python3
"""Draws the task icons (assets/Icon/Task, one per counted statistic) and the claim button's
sprites (assets/UI/Task/Sprites), and writes the templates UI/UITask (the ACHIEVEMENT tab) and
UI/UIRecord (the lifetime statistics). Laid out against the 1080 x 1920 portrait reference.
Run from anywhere: python3 tools/ui/task/make_task.py"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import hex_color, rounded, write_png  # noqa: E402
from make_ads import box, circle, paint, polygon, ring_shape, segment, subtract, union  # noqa: E402
from card_nodes import CARD, SLICED, fill_parent, fit, localized, press  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "..", "assets")
UI = os.path.join(ASSETS, "UI")
SPRITES = os.path.join(UI, "Task", "Sprites")
ICONS = os.path.join(ASSETS, "Icon", "Task")
SPRITE = "UI/Task/Sprites/"
ICON = "Icon/Task/"

WHITE = (1, 1, 1, 1)
NAVY = "#23305A"
GOLD = "#FFC531"

# Text ids of the locale tables.
TASKS, RECORDS, CLOSE = 70, 73, 86
# The record window's line labels, one per counter, in the window's order.
COUNTERS = ["LoginGame", "HighestScore", "Smashup", "MagnetCoin", "PassBy", "OpenNormalTreasure",
            "OpenLuxuryTreasure", "Level", "CarAmount"]
RECORD_LABEL = {name: 1003301 + i for i, name in enumerate(COUNTERS)}


# Task icons: a round tile in the statistic's colour with a white picture on it. 160 x 160.

def tile(tint, glyph_layers, size=160):
    c = size / 2
    return paint(size, [(circle(c, c + 5, c - 4), hex_color(tint, 1.0)[:3] + (1,)),
                        (circle(c, c + 5, c - 4), (0, 0, 0, 0.22)),
                        (circle(c, c, c - 4), hex_color(tint))] + glyph_layers)


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    kites = []
    for i in range(points):
        a = math.radians(turn + i * 360 / points)
        half = math.radians(180 / points)
        kites.append(polygon([(cx + r_out * math.cos(a), cy + r_out * math.sin(a)),
                              (cx + r_in * math.cos(a + half), cy + r_in * math.sin(a + half)),
                              (cx, cy),
                              (cx + r_in * math.cos(a - half), cy + r_in * math.sin(a - half))]))
    return union(*kites)


def icon_login():
    page = subtract(box(38, 46, 122, 120, 12), box(48, 70, 112, 110, 4))
    rings = union(box(56, 34, 66, 56, 4), box(94, 34, 104, 56, 4))
    days = union(*[box(56 + i * 18, 76 + j * 16, 68 + i * 18, 86 + j * 16, 2) for i in range(3) for j in range(2)])
    return tile("#3B8BEB", [(page, WHITE), (rings, WHITE), (days, WHITE), (box(92, 92, 104, 102, 2), hex_color(GOLD))])


def icon_high_score():
    return tile("#F0A81C", [(star(80, 84, 50, 21), WHITE), (star(80, 84, 24, 10), hex_color(GOLD))])


def icon_smashup():
    burst = star(80, 82, 52, 26, points=8, turn=-67)
    return tile("#E5484D", [(burst, WHITE), (star(80, 82, 24, 12, points=8, turn=-67), hex_color("#FFB347"))])


def icon_magnet_coin():
    c = 80
    return tile("#17A38F", [(circle(c, c + 4, 44), hex_color("#D9961A")), (circle(c, c, 44), hex_color(GOLD)),
                            (ring_shape(c, c, 32, 6), hex_color("#D9961A")), (box(c - 7, c - 20, c + 7, c + 20, 5),
                                                                              hex_color("#D9961A"))])


def icon_pass_by():
    car = union(box(52, 62, 132, 94, 12), polygon([(70, 64), (80, 44), (112, 44), (122, 64)]))
    wheels = union(circle(72, 96, 11), circle(114, 96, 11))
    lines = union(segment(22, 58, 44, 58, 8), segment(16, 76, 42, 76, 8), segment(24, 94, 42, 94, 8))
    return tile("#3CCB5A", [(car, WHITE), (wheels, hex_color(NAVY)), (lines, (1, 1, 1, 0.85)),
                            (polygon([(84, 50), (90, 50), (90, 62), (78, 62)]), hex_color("#9FE3AE"))])


def chest(lid, body, band):
    lid_shape = box(30, 44, 130, 82, 16)
    body_shape = box(30, 74, 130, 124, 8)
    bands = union(box(48, 44, 60, 124, 2), box(100, 44, 112, 124, 2))
    lock = box(70, 68, 90, 94, 5)
    return [(body_shape, hex_color(body)), (lid_shape, hex_color(lid)), (bands, hex_color(band)),
            (box(30, 78, 130, 84, 1), (0, 0, 0, 0.25)), (lock, hex_color(band)),
            (circle(80, 80, 4), hex_color(NAVY))]


def icon_normal_chest():
    return tile("#8B5A2B", chest("#C98A4B", "#B0733A", "#F3D08A"))


def icon_luxury_chest():
    return tile("#6C4BC2", chest("#9B7BEA", "#7E5CD6", GOLD) + [(star(122, 38, 16, 6), WHITE)])


def icon_level():
    pole = box(44, 30, 54, 132, 4)
    cloth = box(52, 36, 124, 88, 6)
    checks = union(*[box(52 + i * 18, 36 + j * 17, 70 + i * 18, 53 + j * 17, 0)
                     for i in range(4) for j in range(3) if (i + j) % 2 == 0])
    return tile("#2AA7C9", [(pole, WHITE), (cloth, WHITE), (subtract(checks, subtract(checks, cloth)),
                                                            hex_color(NAVY))])


def icon_car_amount():
    def car(dx, dy, colour):
        body = union(box(30 + dx, 70 + dy, 120 + dx, 100 + dy, 12),
                     polygon([(50 + dx, 72 + dy), (62 + dx, 50 + dy), (96 + dx, 50 + dy), (108 + dx, 72 + dy)]))
        return [(body, colour), (union(circle(52 + dx, 102 + dy, 11), circle(100 + dx, 102 + dy, 11)),
                                 hex_color(NAVY))]
    return tile("#23305A", car(12, -16, hex_color("#8FA2D8")) + car(-4, 8, WHITE))


ICON_ART = {"LoginGame": icon_login, "HighestScore": icon_high_score, "Smashup": icon_smashup,
            "MagnetCoin": icon_magnet_coin, "PassBy": icon_pass_by, "OpenNormalTreasure": icon_normal_chest,
            "OpenLuxuryTreasure": icon_luxury_chest, "Level": icon_level, "CarAmount": icon_car_amount}


def sprites():
    return {
        # The claim button while the task is not done, and once claimed; 9-slice border 48.
        "button_grey": rounded(128, 36, hex_color("#B4BAC8"), bottom=hex_color("#9097A8"), bottom_height=16),
        "button_done": rounded(128, 36, hex_color("#7D8AB8"), bottom=hex_color("#5F6B98"), bottom_height=16),
        # A row's card: white with a warm lower edge; 9-slice border 40.
        "card": rounded(128, 30, hex_color("#FFFFFF"), bottom=hex_color("#EADFCB"), bottom_height=10),
        "pill": rounded(64, 31, WHITE),
    }


# Templates. References inside a template are paths from its root.

PILL = {"imageType": "Sliced", "border": [31, 31, 31, 31]}


def row_layout(name, rtl, active):
    """One row's children; the right-to-left layout is the mirror image of the other."""
    m = -1 if rtl else 1
    near, far = ("MiddleRight", "MiddleLeft") if rtl else ("MiddleLeft", "MiddleRight")

    def edge(x, y, w, h, anchor):
        # A rect anchored at the left (or, mirrored, the right) of its parent.
        ax = 1 - anchor if rtl else anchor
        return rect((ax, 0.5), (ax, 0.5), (ax, 0.5), (m * x, y), (w, h))

    tag = node("Tag", [centred((0, -72), (156, 56)), image(SPRITE + "pill", color=NAVY, **PILL)], [
        node("Kind", [centred((m * -46, 0), (48, 48)), image()]),
        node("Text", [centred((m * 18, 0), (100, 60)), text("0", 36, **fit(24, 36))]),
    ])
    return node(name, [fill_parent()], [
        node("Icon", [centred((m * -385, 14), (168, 168)), image(ICON + "LoginGame")], [tag]),
        node("TitlePanel", [centred((m * -40, 50), (470, 76))], [
            node("Title", [edge(0, 0, 310, 76, 0), text("Task", 48, NAVY, near, **fit(28, 48))]),
            node("Progress", [edge(0, 0, 160, 76, 1), text("(0/0)", 38, "#7A839F", far, **fit(22, 38))]),
        ]),
        node("Desc", [centred((m * -40, -38), (470, 64)), text("", 36, "#5A6485", near, **fit(22, 36))]),
        node("ReceiveBtn", [centred((m * 345, 0), (250, 132)),
                            image("UI/Sprites/button_green", raycast=True, **SLICED),
                            press(disabledColor=[1, 1, 1, 1])], [
            node("Text", [centred((0, 6), (226, 100)), text("Claim", 44, **fit(26, 44))]),
        ]),
    ], active)


def task_row(base):
    return node("Row", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 250)), image(SPRITE + "card", **CARD),
                        {"type": "TaskItemCell", "Ltr": base + "Row/Ltr", "Rtl": base + "Row/Rtl"}], [
        row_layout("Ltr", False, True),
        row_layout("Rtl", True, False),
    ])


def ui_task():
    base = "Panel/List/Content/"
    # Between the wallet at the top and the tab bar at the bottom of the main window.
    listing = node("List", [centred((0, -60), (980, 1260)), image(color=[1, 1, 1, 0], raycast=True),
                            {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": "Panel/List/Content", "horizontal": False,
                             "vertical": True},
                            {"type": "TableView", "cellTemplate": base + "Row", "cellHeight": 250, "spacing": 16}], [
        node("Content", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0))], [task_row(base)]),
    ])
    panel = node("Panel", [centred((0, 40), (1040, 1460)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 690), (560, 124)), image("UI/Sprites/button_blue", **SLICED)], [
            node("Title", [fill_parent(24), text("Tasks", 64, **fit(36, 64)), localized(TASKS)]),
        ]),
        listing,
    ])
    return node("UITask", [fill_parent(), {"type": "UITaskWindow", "tableView": "Panel/List",
                                           "rewardSound": "Sound/task_claim"}], [
        node("Shade", [fill_parent(), image(color=[0.06, 0.08, 0.18, 0.45], raycast=True)]),
        panel,
    ])


def record_layout(name, rtl, active):
    m = -1 if rtl else 1
    near, far = ("MiddleRight", "MiddleLeft") if rtl else ("MiddleLeft", "MiddleRight")
    lines = []
    for i, counter in enumerate(COUNTERS):
        y = 540 - i * 112
        shade = [0.14, 0.19, 0.35, 0.06 if i % 2 == 0 else 0.0]
        lines.append(node(counter, [centred((0, y), (820, 108)), image(SPRITE + "pill", color=shade, **PILL)], [
            node("Icon", [centred((m * -350, 0), (92, 92)), image(ICON + counter)]),
            node("Label", [centred((m * -70, 0), (440, 80)), text(counter, 42, NAVY, near, **fit(24, 42)),
                           localized(RECORD_LABEL[counter])]),
            node("Value", [centred((m * 290, 0), (220, 80)), text("0", 52, "#D9961A", far, **fit(28, 52))]),
        ]))
    return node(name, [fill_parent()], [node("Contents", [fill_parent()], lines)], active)


def ui_record():
    close = node("CloseBtn", [centred((0, -580), (460, 140)), image("UI/Sprites/button_blue", raycast=True, **SLICED),
                              press()], [
        node("Label", [centred((0, 8), (400, 110)), text("Close", 56, **fit(32, 56)), localized(CLOSE)]),
    ])
    panel = node("Panel", [centred((0, 20), (920, 1440)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 700), (560, 124)), image("UI/Sprites/button_blue", **SLICED)], [
            node("Title", [fill_parent(24), text("Records", 64, **fit(36, 64)), localized(RECORDS)]),
        ]),
        record_layout("Ltr", False, True),
        record_layout("Rtl", True, False),
        close,
    ])
    return node("UIRecord", [fill_parent(), {"type": "UIRecordWindow", "closeBtn": "Panel/CloseBtn",
                                             "Ltr": "Panel/Ltr", "Rtl": "Panel/Rtl"}], [
        node("Shade", [fill_parent(), image(color=[0.06, 0.08, 0.18, 0.62], raycast=True)]),
        panel,
    ])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    only = set(sys.argv[1:])
    if "--templates" not in only:
        for name, rows in sprites().items():
            write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
            print("wrote", name)
        for name, art in ICON_ART.items():
            rows = art()
            write_png(os.path.join(ICONS, name + ".png"), len(rows[0]), len(rows), rows)
            print("wrote", ICON + name)
    for name, tree in {"UITask": ui_task(), "UIRecord": ui_record()}.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
