#!/usr/bin/env python3
"""Draws the game-service windows' sprites (stars, podium, link, close mark) into
assets/UI/Services/Sprites and writes the templates UI/Services/UILeaderboard, UIShareSheet,
UIRate and AchievementToast. Laid out against the 1080 x 1920 portrait reference.
Run from anywhere: python3 tools/ui/services/make_services.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import hex_color, rounded, write_png  # noqa: E402
from make_ads import box, circle, paint, polygon, segment, subtract, union  # noqa: E402
from card_nodes import SLICED, fill_parent, fit, localized  # noqa: E402
from stars import star_shape  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

UI = os.path.join(HERE, "..", "..", "..", "assets", "UI")
OUT = os.path.join(UI, "Services")
SPRITES = os.path.join(OUT, "Sprites")
SPRITE = "UI/Services/Sprites/"

NAVY = "#23305A"
WHITE = (1, 1, 1, 1)

# Text ids of the locale tables.
CANCEL, CONFIRM = 28, 27
LEADERBOARD, NO_SCORES, SHARE_TITLE, COPY_LINK, SUBMIT, LATER = 3223, 3225, 3226, 3227, 3236, 3237


# Sprites.

def star_lit(size=128):
    return paint(size, [(star_shape(64, 70, 60, 25), hex_color("#D9961A")), (star_shape(64, 66, 56, 23), WHITE)])


def star_unlit(size=128):
    return paint(size, [(star_shape(64, 66, 56, 23), WHITE)])


def podium(size=128):
    return paint(size, [(box(8, 60, 46, 118, 6), WHITE), (box(46, 30, 82, 118, 6), WHITE),
                        (box(82, 76, 120, 118, 6), WHITE), (star_shape(64, 16, 14, 6), WHITE)])


def link(size=128):
    ring_a = subtract(box(14, 44, 78, 84, 20), box(26, 56, 66, 72, 8))
    ring_b = subtract(box(50, 44, 114, 84, 20), box(62, 56, 102, 72, 8))
    return paint(size, [(union(ring_a, ring_b), WHITE)])


def close_mark(size=96):
    c = size / 2
    return paint(size, [(circle(c, c, c - 2), hex_color(NAVY)),
                        (union(segment(30, 30, 66, 66, 10), segment(66, 30, 30, 66, 10)), WHITE)])


def trophy(size=128):
    cup = union(box(34, 14, 94, 62, 22), polygon([(34, 30), (94, 30), (80, 74), (48, 74)]))
    handles = union(subtract(circle(30, 40, 18), circle(30, 40, 9)), subtract(circle(98, 40, 18), circle(98, 40, 9)))
    stand = union(box(56, 72, 72, 96, 3), box(38, 96, 90, 116, 6))
    return paint(size, [(union(handles, cup, stand), hex_color("#FFC531"))])


def sprites():
    return {
        "star_lit": star_lit(),
        "star_unlit": star_unlit(),
        "podium": podium(),
        "link": link(),
        "close": close_mark(),
        "trophy": trophy(),
        "row": rounded(64, 24, WHITE),
    }


# Templates. References are paths from the template's root.

ROW = {"imageType": "Sliced", "border": [24, 24, 24, 24]}


def dim():
    return [fill_parent(), image(color=[0.06, 0.08, 0.18, 0.62], raycast=True)]


def button(name, pos, size, sprite, label, key, label_size=56):
    return node(name, [centred(pos, size), image("UI/Sprites/" + sprite, raycast=True, **SLICED),
                       {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}], [
        node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-40, -24)), text(label, label_size, **fit(30, label_size)),
                       localized(key)]),
    ])


def ribbon(y, label, key):
    return node("Ribbon", [centred((0, y), (640, 136)), image("UI/Sprites/button_blue", **SLICED)], [
        node("Title", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-40, -6)), text(label, 62, **fit(36, 62)),
                       localized(key)]),
    ])


def close_button(pos):
    return node("Close", [centred(pos, (120, 120)), image(SPRITE + "close", raycast=True),
                          {"type": "Button", "pressScale": 0.9, "pressedColor": [0.86, 0.86, 0.86, 1]}])


def leaderboard():
    rows = []
    for i in range(10):
        y = 340 - i * 96
        shade = [0.14, 0.19, 0.35, 0.10 if i % 2 == 0 else 0.05]
        rows.append(node("Row%d" % i, [centred((0, y), (800, 88)), image(SPRITE + "row", color=shade, **ROW)], [
            node("Rank", [centred((-330, 0), (100, 86)), text(str(i + 1), 48, NAVY)]),
            node("Name", [centred((-80, 0), (360, 86)), text("You", 44, NAVY, align="MiddleLeft", **fit(26, 44))]),
            node("Score", [centred((240, 0), (300, 86)), text("0", 48, NAVY, align="MiddleRight", **fit(26, 48))]),
        ], active=False))
    panel = node("Panel", [centred((0, 40), (920, 1240)), image("UI/Sprites/panel", **SLICED)], [
        ribbon(620, "Leaderboard", LEADERBOARD),
        node("Podium", [centred((0, 460), (150, 150)), image(SPRITE + "podium", color="#3B8BEB")]),
        node("Rows", [centred((0, -60), (900, 940))], rows),
        node("Empty", [centred((0, 0), (800, 120)), text("No scores yet", 50, "#5A6485", **fit(30, 50)),
                       localized(NO_SCORES)]),
        close_button((420, 600)),
    ])
    return node("UILeaderboard", dim() + [{
        "type": "UILeaderboardWindow", "closeBtn": "Panel/Close", "rows": "Panel/Rows",
        "emptyTxt": "Panel/Empty"}], [panel])


def share_sheet():
    sheet = node("Sheet", [rect((0, 0), (1, 0), (0.5, 0), (0, -40), (0, 760)), image("UI/Sprites/panel", **SLICED)], [
        node("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -60), (-120, 110)), text("Share Crossway", 60, NAVY, **fit(36, 60)),
                       localized(SHARE_TITLE)]),
        node("LinkBack", [rect((0, 1), (1, 1), (0.5, 1), (0, -210), (-140, 130)),
                          image(SPRITE + "row", color=[0.14, 0.19, 0.35, 0.08], **ROW)], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (80, 0), (84, 84)), image(SPRITE + "link", color="#3B8BEB")]),
            node("Link", [rect((0, 0), (1, 1), (0.5, 0.5), (50, 0), (-180, -20)),
                          {"type": "Text", "text": "https://crossway.example/store", "fontSize": 40, "color": NAVY,
                           "alignment": "MiddleLeft", "raycastTarget": False, "direction": "LeftToRight",
                           **fit(24, 40)}]),
        ]),
        button("Copy", (0, 0), (820, 170), "button_green", "Copy link", COPY_LINK, 60),
        button("Cancel", (0, 0), (520, 130), "button_blue", "Cancel", CANCEL, 50),
    ])
    # The sheet is anchored to the bottom; its buttons sit at fixed heights in it.
    sheet["children"][2]["components"][0] = rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 320), (820, 170))
    sheet["children"][3]["components"][0] = rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 135), (520, 130))
    return node("UIShareSheet", dim() + [{
        "type": "UIShareSheetWindow", "copyBtn": "Sheet/Copy", "cancelBtn": "Sheet/Cancel",
        "linkTxt": "Sheet/LinkBack/Link"}], [sheet])


def rate_dialog():
    stars = [node("Star%d" % i, [centred((-300 + i * 150, 0), (136, 136)), image(SPRITE + "star_unlit", raycast=True,
                                                                                   color=[0.72, 0.75, 0.82, 1]),
                                 {"type": "RateStar", "index": i, "sprite": "Panel/Stars/Star%d" % i}])
             for i in range(5)]
    panel = node("Panel", [centred((0, 60), (920, 900)), image("UI/Sprites/panel", **SLICED)], [
        node("Trophy", [centred((0, 330), (170, 170)), image(SPRITE + "trophy")]),
        node("Question", [centred((0, 170), (820, 110)), text("Like our game?", 62, NAVY, **fit(36, 62))]),
        node("Ask", [centred((0, 60), (820, 110)), text("Please rate us.", 46, "#5A6485", **fit(28, 46))]),
        node("Stars", [centred((0, -90), (800, 160))], stars),
        button("Submit", (0, -270), (640, 160), "button_green", "Submit", SUBMIT, 60),
    ])
    later = button("Later", (0, -520), (480, 130), "button_blue", "Later", LATER, 50)
    return node("UIRate", dim() + [{
        "type": "UIRateWindow", "stars": "Panel/Stars", "questionTxt": "Panel/Question", "askTxt": "Panel/Ask",
        "submitBtn": "Panel/Submit", "laterBtn": "Later"}], [panel, later])


def toast():
    return node("AchievementToast", [
        rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -190), (900, 190)),
        image("UI/Sprites/panel", **SLICED),
        {"type": "UIAchievementToast", "titleTxt": "Title", "descriptionTxt": "Description"},
    ], [
        node("Trophy", [centred((-350, 0), (130, 130)), image(SPRITE + "trophy")]),
        node("Title", [centred((70, 36), (660, 80)), text("Achievement unlocked!", 50, NAVY, **fit(30, 50))]),
        node("Description", [centred((70, -40), (660, 70)), text("Reach level 10", 40, "#5A6485", **fit(24, 40))]),
    ])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for name, rows in sprites().items():
        write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)
    templates = {"UILeaderboard": leaderboard(), "UIShareSheet": share_sheet(), "UIRate": rate_dialog(),
                 "AchievementToast": toast()}
    for name, tree in templates.items():
        with open(os.path.join(OUT, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
