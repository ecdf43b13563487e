#!/usr/bin/env python3
"""Draws the sprites of the prop window and the hint window (toggle backs, check and lock marks,
the close button, the hint's pulsing area) into assets/UI/Prop/Sprites and writes the templates
UI/UIProp and UI/UIGuide, laid out against the 1080 x 1920 portrait reference.
Run from anywhere: python3 tools/ui/prop/make_prop.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import hex_color, rounded, write_png  # noqa: E402
from make_ads import box, circle, paint, ring_shape, segment, subtract, union  # noqa: E402
from card_nodes import SLICED, fill_parent, fit, localized  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node  # noqa: E402

UI = os.path.join(HERE, "..", "..", "..", "assets", "UI")
SPRITES = os.path.join(UI, "Prop", "Sprites")
SPRITE = "UI/Prop/Sprites/"
PLAY = "UI/Play/Sprites/"

NAVY = "#23305A"
WHITE = (1, 1, 1, 1)

# Text ids of the locale tables.
TITLE, AUTO_SHOW, CLOSE = 58, 59, 86
BUY, USE = 1800, 1801
NAMES = [1000201, 1000202, 1000203]
DESCRIPTIONS = [1000401, 1000402, 1000403]
ICONS = ["prop_magnet", "prop_double", "prop_invincible"]
ROWS = ["Magnet", "Double", "Invincible"]


# Sprites.

def toggle_back(on, size=96):
    """The use toggle's back: a slate button when off, green when on, with a darker bottom edge."""
    fill, edge = (hex_color("#3CCB5A"), hex_color("#2A9E44")) if on else (hex_color("#8D97B5"), hex_color("#6B7594"))
    return rounded(size, 24, fill, bottom=edge, bottom_height=12)


def check(size=96):
    tick = union(segment(22, 50, 40, 68, 13), segment(40, 68, 76, 30, 13))
    return paint(size, [(tick, WHITE)])


def checkbox(size=96):
    return paint(size, [(box(8, 8, size - 8, size - 8, 18), hex_color(NAVY)),
                        (box(16, 16, size - 16, size - 16, 12), hex_color("#FFF8EE"))])


def lock(size=96):
    """Covers a toggle that cannot be switched: the prop is on, used, or out of stock."""
    shackle = subtract(box(28, 10, 68, 54, 20), box(38, 20, 58, 54, 10))
    body = box(20, 42, 76, 88, 10)
    hole = union(circle(48, 60, 7), box(45, 60, 51, 76, 2))
    return paint(size, [(shackle, WHITE), (subtract(body, hole), WHITE)])


def close(size=96):
    c = size / 2
    return paint(size, [
        (circle(c, c, c - 2), hex_color("#C0363B")),
        (circle(c, c - 3, c - 6), hex_color("#E5484D")),
        (segment(c - 16, c - 19, c + 16, c + 13, 10), WHITE),
        (segment(c - 16, c + 13, c + 16, c - 19, 10), WHITE),
    ])


def guide_area(size=192):
    """The hint's pulsing area: a bright ring with a soft halo."""
    c = size / 2
    return paint(size, [
        (ring_shape(c, c, c - 14, 22), (1, 0.9, 0.4, 0.35)),
        (ring_shape(c, c, c - 18, 10), hex_color("#FFC531")),
        (ring_shape(c, c, c - 18, 4), WHITE),
    ])


def sprites():
    return {"toggle_off": toggle_back(False), "toggle_on": toggle_back(True), "check": check(),
            "checkbox": checkbox(), "lock": lock(), "close": close(), "guide_area": guide_area()}


# Templates. References inside a template are paths from its root.

BACK = {"imageType": "Sliced", "border": [30, 30, 30, 30]}


# A hit area that is not drawn: its button keeps the image clear instead of tinting it white.
CLEAR = {"normalColor": [1, 1, 1, 0], "pressedColor": [1, 1, 1, 0.15]}


def button(**extra):
    c = {"type": "Button", "pressScale": 0.92, "pressedColor": [0.85, 0.85, 0.85, 1]}
    c.update(extra)
    return c


def prop_row(i, y):
    base = "Panel/Rows/" + ROWS[i] + "/"
    return node(ROWS[i], [centred((0, y), (880, 270)), image("UI/Sprites/white", color=[0.14, 0.19, 0.35, 0.07])], [
        node("Icon", [centred((-340, 10), (170, 170)), image("UI/Sprites/disc", color="#23305A")], [
            node("Face", [centred((0, 0), (150, 150)), image("UI/Sprites/disc", color="#FFFFFF")]),
            node("Image", [centred((0, 0), (112, 112)), image(PLAY + ICONS[i])]),
            node("Stock", [centred((58, -58), (76, 76)), image("UI/Sprites/disc", color="#E5484D")], [
                node("Text", [fill_parent(), text("0", 40)]),
            ]),
        ]),
        node("Name", [centred((-70, 50), (330, 70)), text("", 50, NAVY, align="MiddleLeft", **fit(32, 50)),
                      localized(NAMES[i])]),
        node("Desc", [centred((-70, -30), (330, 90)), text("", 34, "#5A6485", align="MiddleLeft", **fit(24, 34)),
                      localized(DESCRIPTIONS[i])]),
        node("Buy", [centred((195, 0), (180, 120)), image("UI/Sprites/button_blue", raycast=True, **SLICED),
                     button()], [
            node("Label", [centred((0, 28), (160, 44)), text("Buy", 34, **fit(22, 34)), localized(BUY)]),
            node("Coin", [centred((-40, -20), (48, 48)), image(PLAY + "icon_gold")]),
            node("Price", [centred((22, -20), (90, 50)), text("0", 38, "#FFE08A", **fit(24, 38))]),
        ]),
        node("Use", [centred((370, 0), (140, 120)), image(color=[1, 1, 1, 0], raycast=True),
                     {"type": "Toggle", "isOn": False, "targetGraphic": base + "Use/Background",
                      "pressScale": 0.92}], [
            node("Background", [fill_parent(), image(SPRITE + "toggle_off", **BACK)]),
            node("Label", [centred((0, 2), (130, 60)), text("Use", 38, **fit(22, 38)), localized(USE)]),
        ]),
        node("Selected", [centred((420, 50), (64, 64)), image("UI/Sprites/disc", color="#2A9E44")], [
            node("Check", [fill_parent(8), image(SPRITE + "check")]),
        ], active=False),
        node("Mask", [centred((370, 0), (140, 120)), image(SPRITE + "toggle_off", color=[0.16, 0.19, 0.3, 0.78],
                                                           raycast=True, **BACK),
                      button(pressScale=1, normalColor=[0.16, 0.19, 0.3, 0.78], pressedColor=[0.1, 0.12, 0.2, 0.85])], [
            node("Lock", [centred((0, 0), (64, 64)), image(SPRITE + "lock")]),
        ], active=False),
    ])


def ui_prop():
    rows = [prop_row(i, y) for i, y in enumerate([300, 10, -280])]
    p = "Panel/Rows/"
    panel = node("Panel", [centred((0, 40), (960, 1260)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 600), (720, 140)), image("UI/Sprites/button_blue", **SLICED)], [
            node("Title", [fill_parent(30), text("Pick items for the next run", 48, **fit(30, 48)), localized(TITLE)]),
        ]),
        node("Rows", [centred((0, 0), (880, 900))], rows),
        node("AutoShow", [centred((0, -520), (760, 110)), image(color=[1, 1, 1, 0], raycast=True),
                          {"type": "Toggle", "isOn": False, "graphic": "Panel/AutoShow/Box/Check", **CLEAR}], [
            node("Box", [centred((-330, 0), (84, 84)), image(SPRITE + "checkbox")], [
                node("Check", [fill_parent(6), image(SPRITE + "check", color="#3CCB5A")]),
            ]),
            node("Label", [centred((50, 0), (640, 90)), text("", 40, NAVY, align="MiddleLeft", **fit(26, 40)),
                           localized(AUTO_SHOW)]),
        ]),
        node("Close", [centred((430, 600), (130, 130)), image(color=[1, 1, 1, 0], raycast=True), button(**CLEAR)], [
            node("Icon", [centred((0, 0), (100, 100)), image(SPRITE + "close")]),
        ]),
    ])
    lists = lambda suffix: [p + r + suffix for r in ROWS]  # noqa: E731
    return node("UIProp", [
        fill_parent(), image(color=[0.06, 0.08, 0.18, 0.62], raycast=True),
        {"type": "UIPropWindow", "stockTxtList": lists("/Icon/Stock/Text"), "priceTxtList": lists("/Buy/Price"),
         "buyBtnList": lists("/Buy"), "useToggleList": lists("/Use"), "selectedList": lists("/Selected"),
         "maskList": lists("/Mask"), "closeBtn": "Panel/Close", "autoShowToggle": "Panel/AutoShow",
         "rowList": lists("") + ["Panel/AutoShow"], "normalBg": SPRITE + "toggle_off", "chooseBg": SPRITE + "toggle_on"},
    ], [panel])


def ui_guide():
    return node("UIGuide", [
        fill_parent(),
        {"type": "UIGuideWindow", "fingerArea": "FingerArea", "finger": "FingerArea/Finger", "BG": "BG",
         "mask": "Mask", "tipWordText": "TipBack/Tip"},
    ], [
        node("BG", [fill_parent(), image(color=[0.06, 0.08, 0.18, 0.45], raycast=True),
                    button(pressScale=1, normalColor=[0.06, 0.08, 0.18, 0.45], pressedColor=[0.06, 0.08, 0.18, 0.45])]),
        node("Mask", [centred((0, 0), (260, 260)), image(SPRITE + "guide_area", color=[1, 1, 1, 0.6])], active=False),
        node("FingerArea", [centred((0, 0), (190, 190)), image(SPRITE + "guide_area", raycast=True),
                            button(pressScale=1)], [
            node("Finger", [centred((47, -54), (150, 150), pivot=(0.3, 0.75)), image(PLAY + "finger")]),
        ]),
        node("TipBack", [centred((0, -520), (900, 130)),
                         image(PLAY + "pill", color=[0.08, 0.1, 0.22, 0.8], imageType="Sliced",
                               border=[31, 31, 31, 31])], [
            node("Tip", [fill_parent(30), text("", 48, **fit(30, 48))]),
        ]),
    ])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    if "--templates" not in sys.argv[1:]:
        for name, rows in sprites().items():
            write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
            print("wrote", name)
    for name, tree in {"UIProp": ui_prop(), "UIGuide": ui_guide()}.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
