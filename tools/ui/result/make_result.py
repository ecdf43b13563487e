#!/usr/bin/env python3
"""Draws the sprites of the continue and level-clear windows (light rays, icons, gauge pieces)
into assets/UI/Result/Sprites and writes the templates UI/UIContinue, UI/UILevelClear and
UI/Parts/LevelGauge. Laid out against the 1080 x 1920 portrait reference.
Run from anywhere: python3 tools/ui/result/make_result.py"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import coverage, hex_color, rounded, rounded_box_distance, write_png  # noqa: E402
from make_ads import box, circle, paint, polygon, ring_shape, segment, subtract, union  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402
from card_nodes import SLICED, fit as FIT, localized  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "..", "assets")
UI = os.path.join(ASSETS, "UI")
SPRITES = os.path.join(UI, "Result", "Sprites")
SPRITE = "UI/Result/Sprites/"

WHITE = (1, 1, 1, 1)
NAVY = "#23305A"
GOLD = "#FFC531"


# Sprites.

def light_rays(size=512, count=14):
    """Soft rays from the centre, brightest near it; tinted by the image colour."""
    c = size / 2
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5 - c, py + 0.5 - c
            r = math.hypot(x, y) / c
            a = math.atan2(y, x) * count / (2 * math.pi)
            band = abs((a % 1.0) - 0.5) * 2  # 0 at a ray's edge, 1 at its middle
            ray = max(0.0, min(1.0, (band - 0.35) * 4))
            fade = max(0.0, 1 - r) ** 1.4
            glow = max(0.0, 1 - r * 2.2) ** 2 * 0.6
            row.append((1, 1, 1, min(1.0, ray * fade * 0.85 + glow)))
        rows.append(row)
    return rows


def pill(w=128, h=64):
    rows = []
    for py in range(h):
        rows.append([(1, 1, 1, coverage(rounded_box_distance(px + 0.5, py + 0.5, w, h, h / 2))) for px in range(w)])
    return rows


def icon_video(size=128):
    body = box(10, 30, 88, 98, 14)
    lens = polygon([(92, 52), (118, 36), (118, 92), (92, 76)])
    play = polygon([(38, 46), (66, 64), (38, 82)])
    return paint(size, [(subtract(union(body, lens), play), WHITE)])


def icon_coin(size=128):
    c = size / 2
    return paint(size, [
        (circle(c, c + 5, 56), hex_color("#C98A12")),
        (circle(c, c, 56), hex_color(GOLD)),
        (ring_shape(c, c, 42, 6), hex_color("#E9A91C")),
        (box(c - 9, c - 26, c + 9, c + 26, 6), hex_color("#E9A91C")),
        (circle(c - 22, c - 24, 9), (1, 1, 1, 0.7)),
    ])


def icon_chip(size=128):
    c = size / 2
    pins = []
    for i in range(4):
        off = -30 + i * 20
        pins += [box(c + off - 5, 6, c + off + 5, 30, 3), box(c + off - 5, 98, c + off + 5, 122, 3),
                 box(6, c + off - 5, 30, c + off + 5, 3), box(98, c + off - 5, 122, c + off + 5, 3)]
    return paint(size, [
        (union(*pins), hex_color("#1D9BB0")),
        (box(22, 22, 106, 106, 14), hex_color("#38D6EB")),
        (box(42, 42, 86, 86, 8), hex_color("#1D9BB0")),
        (box(50, 50, 78, 78, 5), hex_color("#B8F4FB")),
    ])


def icon_key(size=128):
    bow = subtract(circle(40, 64, 30), circle(40, 64, 13))
    shaft = box(60, 56, 120, 72, 5)
    teeth = union(box(92, 70, 104, 94, 3), box(108, 70, 120, 88, 3))
    return paint(size, [(union(bow, shaft, teeth), hex_color("#FF9B2F"))])


def icon_gift(size=128):
    return paint(size, [
        (box(14, 52, 114, 118, 10), hex_color("#E5484D")),
        (box(8, 36, 120, 60, 8), hex_color("#FF6B70")),
        (box(56, 36, 72, 118, 2), hex_color(GOLD)),
        (subtract(circle(46, 26, 18), circle(46, 26, 8)), hex_color(GOLD)),
        (subtract(circle(82, 26, 18), circle(82, 26, 8)), hex_color(GOLD)),
    ])


def icon_share(size=128):
    dots = union(circle(92, 28, 18), circle(34, 64, 18), circle(92, 100, 18))
    lines = union(segment(34, 64, 92, 28, 10), segment(34, 64, 92, 100, 10))
    return paint(size, [(union(dots, lines), WHITE)])


def icon_restart(size=128):
    c = size / 2

    def arc(x, y):
        a = math.degrees(math.atan2(c - y, x - c)) % 360
        return ring_shape(c, c, 38, 14)(x, y) if not (20 <= a <= 80) else 0.0
    head = polygon([(c + 22, 12), (c + 50, 44), (c + 8, 50)])
    return paint(size, [(union(arc, head), WHITE)])


def sparkle(size=64):
    c = size / 2
    star = union(polygon([(c, 2), (c + 8, c), (c, size - 2), (c - 8, c)]),
                 polygon([(2, c), (c, c - 8), (size - 2, c), (c, c + 8)]))
    return paint(size, [(star, WHITE)])


# Templates.

def stretch(inset=0, pos=(0, 0)):
    return rect((0, 0), (1, 1), (0.5, 0.5), pos, (-inset, -inset))


PILL = {"imageType": "Sliced", "border": [32, 32, 32, 32]}


def button(name, pos, size, sprite, children):
    return node(name, [centred(pos, size), image("UI/Sprites/" + sprite, raycast=True, **SLICED),
                       {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}], children)


def dim():
    return [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), image(color=[0.06, 0.08, 0.18, 0.62], raycast=True)]


def light(pos, size, color):
    return node("Light", [centred(pos, (size, size)), image(SPRITE + "light_rays", color=color)])


def number_block(name, pos, size, label_size, base=""):
    """A round block with a shadow under it and a number on it (level gauge ends). References
    are paths from the template's root, which `base` leads to."""
    path = base + name + "/"
    return node(name, [centred(pos, (size, size)), {"type": "GaugeBlock", "blockImage": path + "Block",
                                                   "shadowImage": path + "Shadow"}], [
        node("Shadow", [centred((0, -8), (size, size)), image("UI/Sprites/disc", color="#2A9E44"),
                        {"type": "ImageParts"}]),
        node("Block", [centred((0, 0), (size, size)), image("UI/Sprites/disc", color="#3CCB5A"),
                       {"type": "ImageParts"}]),
        node("Number", [centred((0, 2), (size, size)), text("1", label_size), {"type": "TextParts"}]),
    ])


def progress_slider(name, pos, width, height, fill_color, track_color, base="", direction="LeftToRight"):
    return node(name, [centred(pos, (width, height)), image(SPRITE + "pill", color=track_color, **PILL),
                       {"type": "Slider", "interactable": False, "fillRect": base + name + "/Fill",
                        "direction": direction,
                        "value": 0}], [
        node("Fill", [rect((0, 0), (0, 1), (0.5, 0.5), (0, 0), (0, 0)),
                      image(SPRITE + "pill", color=fill_color, **PILL)]),
    ])


def continue_window():
    panel = node("Panel", [centred((0, 220), (920, 980)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 490), (560, 130)), image("UI/Sprites/button_blue", **SLICED)], [
            node("LevelText", [stretch(20, (0, 6)), text("Level 1", 64)]),
        ]),
        number_block("CurLevel", (-330, 260), 140, 64, "Panel/"),
        progress_slider("Progress", (0, 260), 440, 52, "#3CCB5A", [0.14, 0.19, 0.35, 0.18], "Panel/"),
        number_block("NextLevel", (330, 260), 140, 64, "Panel/"),
        node("Percent", [centred((0, 140), (820, 80)), text("0% done", 52, "#5A6485")]),
        node("Divider", [centred((0, -20), (760, 6)), image(SPRITE + "pill", color=[0.14, 0.19, 0.35, 0.12])]),
        node("Score", [centred((0, -120), (820, 130)), text("Score 0", 96, NAVY, **FIT(60, 96))]),
        node("Tip", [centred((0, -330), (800, 150)),
                     text("", 40, "#7A839F", resizeTextForBestFit=True, resizeTextMinSize=28,
                          resizeTextMaxSize=40, horizontalOverflow="Wrap"),
                     {"type": "UIWarnTip"}]),
    ])
    revive = button("Revive", (0, -430), (820, 210), "button_green", [
        node("Gauge", [centred((-300, 8), (150, 150)),
                       image("UI/Sprites/disc", color=[1, 1, 1, 0.25], imageType="Filled", fillMethod="Radial360",
                             fillOrigin=2, fillAmount=1),
                       {"type": "ReviveGauge"}]),
        node("Video", [centred((-300, 8), (104, 104)), image(SPRITE + "icon_video")]),
        node("Label", [centred((70, 10), (560, 150)), text("Revive", 64, resizeTextForBestFit=True,
                                                           resizeTextMinSize=40, resizeTextMaxSize=64,
                                                           horizontalOverflow="Wrap"), localized(9)]),
    ])
    restart = button("Restart", (0, -640), (520, 140), "button_blue", [
        node("Icon", [centred((-180, 6), (76, 76)), image(SPRITE + "icon_restart")]),
        node("Label", [centred((40, 8), (340, 110)), text("Restart", 52, resizeTextForBestFit=True,
                                                          resizeTextMinSize=32, resizeTextMaxSize=52),
                       localized(10)]),
    ])
    # Share to revive: shown by the window when the rewarded-share cool-down allows it.
    share = button("Share", (0, -840), (200, 140), "button_blue", [
        node("Icon", [centred((0, 6), (84, 84)), image(SPRITE + "icon_share")]),
    ])
    share["active"] = False
    return node("UIContinue", dim() + [{
        "type": "UIContinueWindow", "progressSlider": "Panel/Progress", "progressTxt": "Panel/Percent",
        "curLevelTxt": "Panel/CurLevel/Number", "nextLevelTxt": "Panel/NextLevel/Number",
        "scoreTxt": "Panel/Score", "levelTxt": "Panel/Ribbon/LevelText", "tipTxt": "Panel/Tip",
        "reviveBtn": "Revive", "restartBtn": "Restart", "shareBtn": "Share", "lightTrans": "Light"}],
        [light((0, 560), 1500, [1.0, 0.86, 0.45, 0.55]), panel, revive, restart, share])


def earn_panel(name, pos, icon):
    return node(name, [centred(pos, (250, 220)), image(SPRITE + "pill", color=[0.14, 0.19, 0.35, 0.07], **PILL)], [
        node("Icon", [centred((0, 40), (110, 110)), image(SPRITE + icon)]),
        node("Text", [centred((0, -60), (240, 80)), text("0", 60, NAVY)]),
    ])


def earn_layout(name, order, active):
    xs = (-300, 0, 300)
    panels = {"gold": ("EarnGoldPanel", "icon_coin"), "chip": ("EarnChipPanel", "icon_chip")}
    children = [earn_panel(panels[k][0], (xs[i], 0), panels[k][1]) for i, k in enumerate(order) if k in panels]
    return node(name, [centred((0, 130), (900, 240))], children, active)


def level_clear_window():
    sparkles = [node("Sparkle%d" % i, [centred(p, (s, s)), image(SPRITE + "sparkle", color=c)])
                for i, (p, s, c) in enumerate([((-380, 760), 70, GOLD), ((400, 690), 56, "#FFFFFF"),
                                                ((-300, 520), 40, "#FFFFFF"), ((340, 860), 44, GOLD)])]
    panel = node("Panel", [centred((0, -60), (920, 900)), image("UI/Sprites/panel", **SLICED)], [
        node("Score", [centred((0, 345), (820, 130)), text("Score 0", 96, NAVY, **FIT(60, 96))]),
        earn_layout("Ltr", ["gold", "key", "chip"], True),
        earn_layout("Rtl", ["chip", "key", "gold"], False),
        earn_panel("EarnKeyPanel", (0, 130), "icon_key"),
        node("Divider", [centred((0, 0), (760, 6)), image(SPRITE + "pill", color=[0.14, 0.19, 0.35, 0.12])]),
        node("Level", [centred((0, -80), (820, 70)), text("Level 1", 46, "#5A6485", **FIT(30, 46))]),
        node("AwardText", [centred((0, -160), (820, 80)),
                           text("5 more levels to the mystery prize", 48, NAVY, **FIT(30, 48))]),
        progress_slider("Award", (-50, -270), 620, 56, GOLD, [0.14, 0.19, 0.35, 0.16], "Panel/"),
        node("Gift", [centred((320, -262), (130, 130)), image(SPRITE + "icon_gift")]),
    ])
    # Two lines of the tallest faces (CJK, Arabic) shrink to the box rather than run past it.
    headline = node("Headline", [centred((0, 630), (1000, 340)),
                                 text("Level 1\nPassed!", 120, lineSpacing=1.05, resizeTextForBestFit=True,
                                      resizeTextMinSize=72, resizeTextMaxSize=120),
                                 {"type": "LevelClearPhrase"}])
    nxt = button("NextLevel", (0, -640), (820, 210), "button_green", [
        node("Label", [centred((0, 10), (760, 150)), text("Next level", 72, resizeTextForBestFit=True,
                                                          resizeTextMinSize=44, resizeTextMaxSize=72),
                       localized(13)]),
    ])
    share = button("Share", (0, -880), (200, 140), "button_blue", [
        node("Icon", [centred((0, 6), (84, 84)), image(SPRITE + "icon_share")]),
    ])
    share["active"] = False
    return node("UILevelClear", dim() + [{
        "type": "UILevelClearWindow", "nextLevelBtn": "NextLevel", "shareBtn": "Share",
        "levelTxt": "Panel/Level", "scoreTxt": "Panel/Score", "keyTxt": "Panel/EarnKeyPanel/Text",
        "awardSlider": "Panel/Award", "awardTxt": "Panel/AwardText", "lightTrans": "Light",
        "Ltr": "Panel/Ltr", "Rtl": "Panel/Rtl"}],
        [light((0, 620), 1500, [1.0, 0.84, 0.35, 0.7])] + sparkles + [headline, panel, nxt, share])


def level_gauge():
    """The in-play gauge: current level, a bar, next level. 760 x 120; the owner activates it."""
    bar = node("Bar", [rect((0.5, 0.5), (0.5, 0.5), (0, 0.5), (-250, 0), (500, 40)),
                       {"type": "GaugeBlock", "blockImage": "Bar/Fill", "shadowImage": "Bar/Shadow"}], [
        node("Shadow", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -6), (0, 0)),
                        image(SPRITE + "pill", color="#2A9E44", **PILL), {"type": "ImageParts"}]),
        node("Fill", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                      image(SPRITE + "pill", color="#3CCB5A", **PILL), {"type": "ImageParts"}]),
    ])
    return node("LevelGauge", [
        centred((0, 0), (760, 120)),
        image(SPRITE + "pill", color=[0.06, 0.08, 0.18, 0.35], **PILL),
        {"type": "LevelGauge", "gaugeBlock": "Bar", "currentLevelBlock": "CurrentLevel",
         "nextLevelBlock": "NextLevel"},
    ], [bar, number_block("CurrentLevel", (-310, 0), 110, 52), number_block("NextLevel", (310, 0), 110, 52)])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    os.makedirs(os.path.join(UI, "Parts"), exist_ok=True)
    sprites = {
        "light_rays": light_rays(),
        "pill": pill(),
        "icon_video": icon_video(),
        "icon_coin": icon_coin(),
        "icon_chip": icon_chip(),
        "icon_key": icon_key(),
        "icon_gift": icon_gift(),
        "icon_share": icon_share(),
        "icon_restart": icon_restart(),
        "sparkle": sparkle(),
    }
    for name, rows in sprites.items():
        write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)
    templates = {"UIContinue": continue_window(), "UILevelClear": level_clear_window(),
                 "Parts/LevelGauge": level_gauge()}
    for name, tree in templates.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
