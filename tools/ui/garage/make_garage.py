#!/usr/bin/env python3
"""Draws the garage's sprites (trophy cup, medals, padlock, frames) and writes the templates UI/UIGarage, UI/UITrophyAward and UI/UITaskProgress. Laid out against
the 1080 x 1920 portrait reference, between the title screen's wallet (top) and tab bar (bottom).
Run from anywhere: python3 tools/ui/garage/make_garage.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
sys.path.insert(0, os.path.join(HERE, "..", "play"))
from make_sprites import coverage, hex_color, rounded_box_distance, write_png  # noqa: E402
from make_ads import box, circle, paint, polygon, ring_shape, segment, subtract, union  # noqa: E402
from make_play import star_shape  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "..", "assets")
UI = os.path.join(ASSETS, "UI")
SPRITES = os.path.join(UI, "Garage", "Sprites")
SPRITE = "UI/Garage/Sprites/"

WHITE = (1, 1, 1, 1)
NAVY = "#23305A"
GOLD = hex_color("#FFC531")
GOLD_DARK = hex_color("#D9961A")
GREY = hex_color("#B9C0D4")
GREY_DARK = hex_color("#8E96AE")
GREEN = hex_color("#3CCB5A")

# Text ids of the locale tables.
TIP, UNLOCK, TROPHY_AWARD, TROPHY_ENOUGH, UNDONE, CLOSED = 29, 87, 74, 75, 80, 86


# Sprites.

def cup_shape(c=64):
    bowl = union(box(c - 38, 14, c + 38, 40, 8), polygon([(c - 38, 36), (c + 38, 36), (c + 22, 76), (c - 22, 76)]))
    handles = union(ring_shape(c - 38, 44, 16, 7), ring_shape(c + 38, 44, 16, 7))
    stem = union(box(c - 8, 70, c + 8, 96, 3), box(c - 26, 94, c + 26, 112, 6))
    return union(bowl, handles, stem)


def cup(full, size=128):
    body, dark = (GOLD, GOLD_DARK) if full else (GREY, GREY_DARK)
    c = size / 2
    return paint(size, [(cup_shape(c), dark), (subtract(cup_shape(c), box(0, 104, size, size, 0)), body),
                        (star_shape(c, 42, 16, 7), WHITE if full else hex_color("#DDE1EC"))])


def medal(full, size=96):
    c = size / 2
    body, dark = (GOLD, GOLD_DARK) if full else (GREY, GREY_DARK)
    return paint(size, [(circle(c, c, c - 4), dark), (circle(c, c - 2, c - 10), body),
                        (star_shape(c, c - 2, c - 24, (c - 24) * 0.42), WHITE)])


def padlock(size=128):
    shackle = subtract(ring_shape(64, 50, 30, 12), box(0, 50, size, size, 0))
    legs = union(box(28, 46, 40, 66, 2), box(88, 46, 100, 66, 2))
    body = box(18, 60, 110, 122, 14)
    hole = union(circle(64, 86, 10), box(59, 86, 69, 106, 3))
    return paint(size, [(union(shackle, legs), hex_color("#8E96AE")), (subtract(body, hole), GOLD)])


def frame(size=128, width=10, radius=36):
    """A rounded outline that nine-slices; the selected car's card."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            d = rounded_box_distance(px + 0.5, py + 0.5, size, size, radius)
            row.append((1, 1, 1, coverage(d) * (1 - coverage(d + width))))
        rows.append(row)
    return rows


def floor_shadow(w=256, h=96):
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            x, y = (px + 0.5 - w / 2) / (w / 2), (py + 0.5 - h / 2) / (h / 2)
            r = (x * x + y * y) ** 0.5
            row.append((0, 0, 0, max(0.0, 1 - r) ** 1.2 * 0.55))
        rows.append(row)
    return rows


def marker_open(size=64):
    return paint(size, [(polygon([(14, 10), (54, 32), (14, 54)]), hex_color("#8E96AE"))])


def marker_done(size=64):
    tick = union(segment(12, 34, 26, 48, 9), segment(26, 48, 54, 16, 9))
    return paint(size, [(circle(32, 32, 30), GREEN), (tick, WHITE)])


def clipboard(size=128):
    return paint(size, [(box(20, 14, 108, 120, 12), WHITE), (box(44, 6, 84, 26, 6), hex_color("#8E96AE")),
                        (box(36, 46, 92, 56, 4), hex_color("#3B8BEB")), (box(36, 70, 92, 80, 4), hex_color("#3B8BEB")),
                        (box(36, 94, 76, 104, 4), hex_color("#3B8BEB"))])


def sprites():
    return {
        "cup": cup(True), "cup_empty": cup(False), "medal": medal(True), "medal_empty": medal(False),
        "padlock": padlock(), "frame": frame(), "floor_shadow": floor_shadow(), "marker_open": marker_open(),
        "marker_done": marker_done(), "clipboard": clipboard(),
    }


# Templates.

def fill(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset, -inset))


def localized(key):
    return {"type": "LocalizedText", "languageID": key}


SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}
FRAME = {"imageType": "Sliced", "border": [40, 40, 40, 40]}
PILL = {"imageType": "Sliced", "border": [31, 31, 31, 31]}
SHADE = [0.08, 0.1, 0.22, 0.55]


def button_c(**extra):
    c = {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}
    c.update(extra)
    return c


def car_item(i, base):
    path = base + "Item%d/" % (i + 1)
    medals = [node("Medal%d" % (m + 1), [centred(((m - 1) * 62, 0), (56, 56)), image(SPRITE + "medal_empty"),
                                         {"type": "Toggle", "isOn": False, "interactable": False,
                                          "graphic": path + "Medals/Medal%d/Lit" % (m + 1)}], [
        node("Lit", [fill(), image(SPRITE + "medal")]),
    ]) for m in range(3)]
    return node("Item%d" % (i + 1), [centred(((i - 1) * 330, 0), (300, 250)),
                                     {"type": "UIGarageCarItem", "carToggle": path + "Card",
                                      "carImage": path + "Card/Car", "medal1": path + "Medals/Medal1",
                                      "medal2": path + "Medals/Medal2", "medal3": path + "Medals/Medal3",
                                      "medalContainer": path + "Medals", "chipContainer": path + "Chip",
                                      "priceTxt": path + "Chip/Price", "ItemIndex": i}], [
        node("Card", [fill(), image("UI/Sprites/panel", raycast=True, **SLICED),
                      {"type": "UIGarageCarToggle", "isOn": False, "graphic": path + "Card/Frame",
                       "pressedColor": [0.9, 0.9, 0.9, 1]}], [
            node("Frame", [fill(-8), image(SPRITE + "frame", color="#FFC531", **FRAME)]),
            node("Car", [centred((0, 30), (210, 150)), image(None, preserveAspect=True)]),
        ]),
        node("Medals", [centred((0, -80), (200, 60))], medals),
        node("Chip", [centred((0, -80), (220, 64)), image("UI/Play/Sprites/pill", color=SHADE, **PILL)], [
            node("Icon", [centred((-70, 0), (56, 56)), image("UI/Play/Sprites/icon_chip")]),
            node("Price", [centred((24, 0), (140, 60)), text("0", 40)]),
        ], active=False),
    ])


def page_cell():
    base = "Pages/Viewport/Content/PageTemplate/"
    return node("PageTemplate", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (1000, 0)),
                                 {"type": "UIGarageCarPageCell", "item1": base + "Cars/Item1",
                                  "item2": base + "Cars/Item2", "item3": base + "Cars/Item3",
                                  "carContainer": base + "Cars", "lockPanel": base + "Lock",
                                  "lockTxt": base + "Lock/Text"}], [
        node("Cars", [fill()], [car_item(i, base + "Cars/") for i in range(3)]),
        node("Lock", [centred((0, 0), (940, 240)), image("UI/Sprites/panel", color=[1, 1, 1, 0.85], **SLICED)], [
            node("Padlock", [centred((0, 40), (110, 110)), image(SPRITE + "padlock")]),
            node("Text", [centred((0, -64), (880, 70)), text("Own 3 cars to open", 44, NAVY)]),
        ], active=False),
    ], active=False)


def skin_toggle(i):
    path = "SkinPanel/Skin%d/" % (i + 1)
    return node("Skin%d" % (i + 1), [centred(((i - 1.5) * 180, 0), (150, 150)),
                                     image("UI/Sprites/disc", color="#FFFFFF", raycast=True),
                                     {"type": "UICarSkinToggle", "isOn": False, "graphic": path + "On",
                                      "background": path + "Background", "adIcon": path + "Background/AdIcon",
                                      "ID": 0, "Index": i}], [
        node("On", [centred((0, 0), (170, 170)), image(SPRITE + "frame", color="#FFC531", **FRAME)]),
        node("Background", [centred((0, 0), (122, 122)), image("UI/Sprites/disc")], [
            node("AdIcon", [centred((42, -42), (64, 64)), image("UI/Sprites/disc", color="#23305A")], [
                node("Video", [centred((0, 0), (40, 40)), image("UI/Result/Sprites/icon_video")]),
            ], active=False),
        ]),
    ], active=False)


def counter(name, pos, icon, value):
    return node(name, [centred(pos, (330, 110)), image(color=[1, 1, 1, 0], raycast=True),
                       button_c(normalColor=[1, 1, 1, 0], pressedColor=[1, 1, 1, 0.15])], [
        node("Back", [fill(), image("UI/Play/Sprites/pill", color=SHADE, **PILL)]),
        node("Icon", [centred((-110, 0), (90, 90)), image(icon)]),
        node("Count", [centred((40, 0), (200, 90)), text(value, 52)]),
    ])


def garage_window():
    pages = node("Pages", [centred((0, -480), (1000, 270)), image(color=[1, 1, 1, 0], raycast=True),
                           {"type": "KorvanePageView", "content": "Pages/Viewport/Content"}], [
        node("Viewport", [fill(), {"type": "RectMask2D"}], [
            node("Content", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0))], [page_cell()]),
        ]),
    ])
    indicators = node("Indicators", [centred((0, -660), (400, 40)), {"type": "ToggleGroup"}], [
        node("Dot", [centred((0, 0), (30, 30)), image("UI/Sprites/disc", color=[1, 1, 1, 0.35]),
                     {"type": "Toggle", "isOn": False, "graphic": "Indicators/Dot/On", "interactable": False}], [
            node("On", [fill(), image("UI/Sprites/disc")]),
        ], active=False),
    ])
    stage = node("Stage", [centred((0, 220), (880, 880))], [
        node("Floor", [centred((0, -250), (700, 220)), image(SPRITE + "floor_shadow")]),
        node("Car", [fill(), {"type": "RawImage", "raycastTarget": True}, {"type": "UIDragHandler"}]),
    ])
    trophy = counter("Trophies", (-330, 730), SPRITE + "cup", "0/27")
    trophy["children"].append(node("RewardDot", [centred((150, 42), (44, 44)), image("UI/Sprites/disc",
                                                                                     color="#E5484D")], active=False))
    cars = node("Cars", [centred((330, 730), (330, 110)), image("UI/Play/Sprites/pill", color=SHADE, **PILL)], [
        node("Icon", [centred((-110, 0), (96, 96)), image("UI/Play/Sprites/tab_garage")]),
        node("Count", [centred((40, 0), (200, 90)), text("1/9", 52)]),
    ])
    task = node("TaskBtn", [centred((420, 560), (140, 140)), image("UI/Sprites/button_blue", raycast=True, **SLICED),
                            button_c()], [node("Icon", [centred((0, 6), (90, 90)), image(SPRITE + "clipboard")])])
    skins = node("SkinPanel", [centred((0, -250), (760, 190)),
                               {"type": "UIGarageSkinPanel", "toggle1": "SkinPanel/Skin1", "toggle2": "SkinPanel/Skin2",
                                "toggle3": "SkinPanel/Skin3", "toggle4": "SkinPanel/Skin4"}],
                 [skin_toggle(i) for i in range(4)], active=False)
    lock = node("LockPanel", [centred((0, -250), (520, 170))], [
        node("UnlockBtn", [fill(), image("UI/Sprites/button_green", raycast=True, **SLICED), button_c()], [
            node("Label", [centred((-90, 8), (260, 100)), text("Unlock", 56, resizeTextForBestFit=True,
                                                              resizeTextMinSize=32, resizeTextMaxSize=56),
                           localized(UNLOCK)]),
            node("Chip", [centred((90, 8), (60, 60)), image("UI/Play/Sprites/icon_chip")]),
            node("Price", [centred((180, 8), (140, 90)), text("0", 52)]),
        ]),
    ], active=False)
    name = node("CarName", [centred((0, 610), (700, 90)), text("", 60, "#FFFFFF")])
    # The wall and the floor below 0.45 of the height are camera clears (the window sets them up),
    # so that the software renderer fills the screen once rather than blending a backdrop over it.
    # The counters and the achievement button change sides for a right-to-left language.
    top = node("Top", [fill(), {"type": "UIMirrorLayout"}], [trophy, cars, task])
    return node("UIGarage", [fill(), {
        "type": "UIGarageWindow", "topBar": "Top", "floorColor": "#3C4E8C", "wallColor": "#4A5FA3",
        "floorTop": 0.45, "pageView": "Pages", "pageTemplate": "Pages/Viewport/Content/PageTemplate",
        "indicatorGroup": "Indicators", "indicatorTemplate": "Indicators/Dot", "lockPanel": "LockPanel",
        "unlockBtn": "LockPanel/UnlockBtn", "chipPriceTxt": "LockPanel/UnlockBtn/Price", "skinPanel": "SkinPanel",
        "trophyBtn": "Top/Trophies", "taskBtn": "Top/TaskBtn", "carCountTxt": "Top/Cars/Count",
        "trophyCountTxt": "Top/Trophies/Count", "carNameTxt": "CarName", "rewardDot": "Top/Trophies/RewardDot",
        "carImage": "Stage/Car", "dragHandler": "Stage/Car"}],
        [stage, name, top, skins, lock, pages, indicators])


def dim():
    return [fill(), image(color=[0.06, 0.08, 0.18, 0.7], raycast=True)]


def close_button(pos):
    return node("Close", [centred(pos, (120, 120)), image("UI/Sprites/button_red", raycast=True, **SLICED),
                          button_c()], [
        node("X", [centred((0, 4), (70, 70)), image("UI/Ads/Sprites/ad_close")]),
    ])


def trophy_row():
    return node("Row", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 185)), {"type": "UIMirrorLayout"}], [
        node("Back", [centred((0, 0), (860, 165)), image("UI/Sprites/panel", color="#F3EBDD", **SLICED)]),
        node("Image", [centred((-345, 0), (100, 100)), image(SPRITE + "cup")], [
            node("Text", [centred((80, 0), (70, 60)), text("3", 44, NAVY)]),
        ]),
        node("RewardPanel", [centred((-80, 0), (260, 150))], [
            node("Image", [fill(), image("UI/Play/Sprites/pill", color=[0.14, 0.19, 0.35, 0.1], **PILL)], [
                node("Icon", [centred((-60, 0), (100, 100)), image(None, preserveAspect=True)]),
                node("Image", [centred((60, 0), (130, 70))], [node("Text", [fill(), text("0", 44, NAVY)])]),
            ]),
        ]),
        node("ReceiveBtn", [centred((270, 0), (280, 120)), image("UI/Sprites/button_green", raycast=True, **SLICED),
                            button_c(disabledColor=[0.7, 0.7, 0.7, 1])], [
            node("Text", [centred((0, 6), (250, 90)), text("Claim", 44, resizeTextForBestFit=True,
                                                           resizeTextMinSize=28, resizeTextMaxSize=44)]),
        ]),
        node("UnableReceive", [centred((270, 0), (280, 100)), text("Not done", 40, "#8E96AE"), localized(UNDONE)],
             active=False),
    ], active=False)


def trophy_window():
    panel = node("Panel", [centred((0, -20), (940, 1560)), image("UI/Sprites/panel", **SLICED)], [
        node("Title", [centred((0, 700), (700, 90)), text("Trophy rewards", 64, NAVY), localized(TROPHY_AWARD)]),
        node("Total", [centred((0, 590), (400, 110)), image("UI/Play/Sprites/pill", color=SHADE, **PILL)], [
            node("Cup", [centred((-100, 0), (90, 90)), image(SPRITE + "cup")]),
            node("Text", [centred((40, 0), (200, 90)), text("0", 60)]),
        ]),
        node("Hint", [centred((0, 490), (860, 60)), text("Collect trophies to claim rewards", 38, "#5A6485"),
                      localized(TROPHY_ENOUGH)]),
        node("List", [centred((0, -150), (880, 1200)), image(color=[1, 1, 1, 0], raycast=True),
                      {"type": "ScrollRect", "content": "Panel/List/Content", "viewport": "Panel/List",
                       "horizontal": False, "vertical": True},
                      {"type": "TableView", "cellTemplate": "Row", "cellHeight": 185},
                      {"type": "RectMask2D"}], [
            node("Content", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0))]),
        ]),
    ])
    panel["children"].append(close_button((400, 710)))
    return node("UITrophyAward", dim() + [{"type": "UITrophyAwardWindow", "closeBtn": "Panel/Close",
                                           "totalTxt": "Panel/Total/Text", "table": "Panel/List"}],
                [panel, trophy_row()])


def task_window():
    children = []
    cups = ["TopCupImage", "MiddleCupImage", "BottomCupImage"]
    for i in range(3):
        y = 230 - i * 230
        n = str(i + 1)
        children += [
            node("Line" + n, [centred((0, y), (860, 200)), image("UI/Sprites/panel", color="#F3EBDD", **SLICED)]),
            node("Task%sTriangle" % n, [centred((-370, y), (56, 56)), image(SPRITE + "marker_open")]),
            node("Task" + n, [centred((-60, y + 30), (560, 70)), text("", 42, NAVY)]),
            node("Progress" + n, [centred((-60, y - 40), (560, 60)), text("(0/0)", 40, "#8E96AE")]),
            node(cups[i], [centred((340, y), (130, 130)), image(SPRITE + "cup_empty")]),
        ]
    layout = node("Layout", [centred((0, 0), (900, 760)), {"type": "UIMirrorLayout"}], children)
    panel = node("Panel", [centred((0, 0), (940, 980)), image("UI/Sprites/panel", **SLICED)], [
        node("Medals", [centred((0, 400), (120, 120)), image(SPRITE + "medal")]),
        layout,
        close_button((400, 420)),
    ])
    return node("UITaskProgress", dim() + [{"type": "UITaskProgressWindow", "closeBtn": "Panel/Close",
                                            "layout": "Panel/Layout", "completeImage": SPRITE + "marker_open",
                                            "inCompleteImage": SPRITE + "marker_done",
                                            "completeCup": SPRITE + "cup"}], [panel])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for name, rows in sprites().items():
        write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)
    # The reward rows show the prize icons under Icon/, which the shop's tool draws.
    templates = {"UIGarage": garage_window(), "UITrophyAward": trophy_window(), "UITaskProgress": task_window()}
    for name, tree in templates.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
