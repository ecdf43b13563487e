#!/usr/bin/env python3
"""Draws the title screen's and the in-play display's sprites (wallet icons, tab icons, prop icons,
the press-and-hold finger) into assets/UI/Play/Sprites and writes the window templates
assets/UI/UIMain, assets/UI/UIGame and assets/UI/PropCountdown. Layouts are for the 1080 × 1920
portrait reference. Run from anywhere: python3 tools/ui/play/make_play.py"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import coverage, hex_color, rounded, rounded_box_distance, write_png  # noqa: E402
from make_ads import arc, box, circle, paint, polygon, ring_shape, segment, subtract, union  # noqa: E402
from stars import star_shape  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

UI = os.path.join(HERE, "..", "..", "..", "assets", "UI")
SPRITES = os.path.join(UI, "Play", "Sprites")
SPRITE = "UI/Play/Sprites/"

NAVY = hex_color("#23305A")
GOLD = hex_color("#FFC531")
GOLD_DARK = hex_color("#D9961A")
GREEN = hex_color("#3CCB5A")
BLUE = hex_color("#3B8BEB")
RED = hex_color("#E5484D")
WHITE = (1, 1, 1, 1)


# Sprites: 128 × 128 unless said otherwise, drawn as signed-distance shapes.

def coin(size=128):
    c = size / 2
    return paint(size, [
        (circle(c, c, c - 2), GOLD_DARK),
        (circle(c, c - 3, c - 9), GOLD),
        (ring_shape(c, c - 3, c - 24, 6), GOLD_DARK),
        (box(c - 7, c - 30, c + 7, c + 24, 6), GOLD_DARK),
        (arc(c, c - 3, c - 16, 5, 100, 160), (1, 1, 1, 0.7)),
    ])


def chip(size=128):
    teal, dark = hex_color("#29C4B5"), hex_color("#17877D")
    layers = []
    for i in range(4):
        t = 34 + i * 20
        layers += [(box(t - 5, 6, t + 5, 30, 3), dark), (box(t - 5, size - 30, t + 5, size - 6, 3), dark),
                   (box(6, t - 5, 30, t + 5, 3), dark), (box(size - 30, t - 5, size - 6, t + 5, 3), dark)]
    layers += [(box(20, 20, size - 20, size - 20, 16), teal), (box(40, 40, size - 40, size - 40, 8), dark),
               (box(48, 48, size - 48, size - 48, 5), hex_color("#A6F0E8"))]
    return paint(size, layers)


def oil_drop(size=128):
    c = size / 2
    body = union(circle(c, 78, 38), polygon([(c, 8), (c + 33, 58), (c - 33, 58)]))
    return paint(size, [
        (body, hex_color("#1E2440")),
        (subtract(circle(c, 78, 30), circle(c + 8, 70, 30)), hex_color("#5B6B9E")),
        (circle(c - 14, 72, 7), (1, 1, 1, 0.8)),
    ])


def plus_badge(size=96):
    c = size / 2
    return paint(size, [
        (circle(c, c, c - 2), hex_color("#2A9E44")),
        (circle(c, c - 3, c - 6), GREEN),
        (segment(c, 26, c, size - 32, 12), WHITE),
        (segment(26, c - 3, size - 26, c - 3, 12), WHITE),
    ])


def gear(size=128):
    c = size / 2
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        dx, dy = math.cos(a), math.sin(a)
        teeth.append(segment(c + dx * 30, c + dy * 30, c + dx * 54, c + dy * 54, 22))
    shape = subtract(union(circle(c, c, 42), *teeth), circle(c, c, 17))
    return paint(size, [(shape, NAVY)])


def clipboard(size=128):
    board = subtract(box(18, 16, 110, 120, 16), box(30, 30, 98, 108, 6))
    lines = [segment(44, 56 + i * 18, 84, 56 + i * 18, 8) for i in range(3)]
    clip = box(44, 6, 84, 28, 8)
    tick = union(segment(40, 92, 54, 104, 9), segment(54, 104, 90, 70, 9))
    return paint(size, [(board, NAVY), (clip, NAVY), (union(*lines[:2]), NAVY), (tick, GREEN)])


def wheel(size=128):
    c = size / 2
    spokes = union(segment(c, c, 18, c - 6, 14), segment(c, c, size - 18, c - 6, 14), segment(c, c, c, size - 16, 14))
    return paint(size, [(ring_shape(c, c, 50, 14), WHITE), (spokes, WHITE), (circle(c, c, 16), WHITE)])


def car_side(size=128):
    body = box(6, 58, 122, 94, 14)
    cabin = polygon([(34, 62), (44, 30), (88, 30), (104, 62)])
    window = polygon([(46, 58), (53, 38), (72, 38), (72, 58)])
    window2 = polygon([(78, 58), (78, 38), (86, 38), (96, 58)])
    wheels = union(circle(34, 96, 17), circle(96, 96, 17))
    shape = subtract(subtract(subtract(union(body, cabin), window), window2), union(circle(34, 96, 22), circle(96, 96, 22)))
    return paint(size, [(shape, NAVY), (wheels, NAVY)])


def bag(size=128):
    handle = arc(64, 46, 24, 9, 0, 180)
    body = box(16, 44, 112, 118, 14)
    return paint(size, [(handle, NAVY), (body, NAVY), (circle(44, 62, 6), GOLD), (circle(84, 62, 6), GOLD)])


def medal(size=128):
    ribbon_l = polygon([(34, 4), (58, 4), (72, 50), (48, 50)])
    ribbon_r = polygon([(70, 4), (94, 4), (80, 50), (56, 50)])
    star = star_shape(64, 84, 24, 10)
    return paint(size, [(ribbon_l, BLUE), (ribbon_r, hex_color("#2B6CB8")), (circle(64, 84, 40), GOLD_DARK),
                        (circle(64, 84, 33), GOLD), (star, WHITE)])


def podium(size=128):
    return paint(size, [(box(8, 60, 46, 118, 6), WHITE), (box(46, 30, 82, 118, 6), WHITE),
                        (box(82, 76, 120, 118, 6), WHITE), (star_shape(64, 16, 14, 6), GOLD)])


def magnet(size=128):
    u = subtract(arc(64, 58, 34, 26, 180, 360), box(0, 0, 0, 0, 0))
    legs = union(box(17, 16, 43, 60, 2), box(85, 16, 111, 60, 2))
    tips = union(box(17, 8, 43, 28, 4), box(85, 8, 111, 28, 4))
    return paint(size, [(union(u, legs), RED), (tips, hex_color("#DDE3F0"))])


def double_coin(size=128):
    back = union(circle(48, 56, 34))
    return paint(size, [(back, GOLD_DARK), (circle(48, 53, 28), GOLD),
                        (circle(80, 76, 40), NAVY), (circle(80, 76, 34), GOLD_DARK), (circle(80, 73, 28), GOLD),
                        (box(74, 56, 86, 90, 5), GOLD_DARK)])


def shield(size=128):
    outline = polygon([(64, 6), (116, 24), (108, 78), (64, 122), (20, 78), (12, 24)])
    inner = polygon([(64, 18), (104, 32), (98, 74), (64, 108), (30, 74), (24, 32)])
    return paint(size, [(outline, hex_color("#1F5FAF")), (inner, BLUE), (star_shape(64, 62, 26, 11), WHITE)])


def finger(size=160):
    """A fingertip pressing, with the ripple of the press around it."""
    ripple = union(ring_shape(80, 46, 34, 6), arc(80, 46, 52, 5, 20, 160))
    index = box(64, 34, 96, 120, 16)
    palm = box(46, 86, 128, 156, 26)
    knuckles = union(box(96, 78, 116, 118, 10), box(112, 88, 130, 124, 9))
    thumb = segment(50, 112, 30, 92, 20)
    hand = union(index, palm, knuckles, thumb)
    return paint(size, [(ripple, (1, 1, 1, 0.85)),
                        (hand, NAVY),
                        (subtract(hand, union(box(68, 38, 92, 116, 12), box(50, 90, 124, 152, 22),
                                              box(100, 82, 112, 114, 6), box(116, 92, 126, 120, 5),
                                              segment(50, 112, 32, 94, 12))), NAVY),
                        (union(box(68, 38, 92, 116, 12), box(50, 90, 124, 152, 22), box(100, 82, 112, 114, 6),
                               box(116, 92, 126, 120, 5), segment(50, 112, 32, 94, 12)), hex_color("#FFE2C4"))])


def guide_ring(size=192):
    """The highlight the guide lays over a control: a bright double ring."""
    c = size / 2
    return paint(size, [(ring_shape(c, c, c - 12, 20), (1, 0.9, 0.4, 0.4)), (ring_shape(c, c, c - 16, 9), GOLD),
                        (ring_shape(c, c, c - 16, 3), WHITE)])


def pill(size=64):
    return rounded(size, size / 2 - 1, WHITE)


def track(size=64):
    """The progress bar's rounded track: navy with a light rim."""
    return rounded(size, size / 2 - 1, hex_color("#1A2240", 0.85), hex_color("#FFFFFF", 0.9), 4)


def solid_ring(size=128, width=14):
    c = size / 2
    return paint(size, [(ring_shape(c, c, c - width / 2 - 1, width), WHITE)])


def sprites():
    return {
        "icon_gold": coin(),
        "icon_chip": chip(),
        "icon_oil": oil_drop(),
        "plus": plus_badge(),
        "tab_setting": gear(),
        "tab_task": clipboard(),
        "tab_game": wheel(),
        "tab_garage": car_side(),
        "tab_shop": bag(),
        "btn_record": medal(),
        "btn_rank": podium(),
        "prop_magnet": magnet(),
        "prop_double": double_coin(),
        "prop_invincible": shield(),
        "finger": finger(),
        "guide_main": guide_ring(),
        "pill": pill(),
        "track": track(),
        "ring": solid_ring(),
    }


# Templates. References inside a template are paths from its root.

def at(anchor, pos, size, pivot=(0.5, 0.5)):
    return rect(anchor, anchor, pivot, pos, size)


def fill_parent(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset, -inset))


def localized(language_id):
    return {"type": "LocalizedText", "languageID": language_id}


def button(**extra):
    c = {"type": "Button", "pressScale": 0.92, "pressedColor": [0.85, 0.85, 0.85, 1]}
    c.update(extra)
    return c


PILL = {"imageType": "Sliced", "border": [31, 31, 31, 31]}
SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}
SHADE = [0.08, 0.1, 0.22, 0.62]

# Text ids of the locale tables.
HOLD_TO_DRIVE, GARAGE, SHOP, SETTINGS, TASKS, PLAY = 1, 4, 18, 20, 70, 3000
RELEASE_TO_STOP = 2


def wallet_item(name, icon, x, with_cooldown=False, root="ResourcePanel/"):
    children = [
        node("Icon", [at((0, 0.5), (54, 0), (96, 96)), image(SPRITE + icon)]),
        # Six digits must fit between the icon and the add button.
        node("Count", [rect((0, 0), (1, 1), (0, 0.5), (106, 0), (-196, 0)),
                       text("0", 52, align="MiddleLeft", horizontalOverflow="Wrap", resizeTextForBestFit=True,
                            resizeTextMinSize=30, resizeTextMaxSize=52)]),
        node("AddBtn", [fill_parent(), image(color=[1, 1, 1, 0], raycast=True),
                        button(pressScale=1, normalColor=[1, 1, 1, 0], pressedColor=[1, 1, 1, 0.15])], [
            node("Plus", [at((1, 0.5), (-46, 0), (72, 72)), image(SPRITE + "plus")]),
        ]),
    ]
    if with_cooldown:
        children.append(node("OilCoolDown", [at((0.5, 0), (30, -20), (150, 48)),
                                             {"type": "UIOilCoolDown", "text": root + name + "/OilCoolDown/Content/Text",
                                              "content": root + name + "/OilCoolDown/Content"}], [
            node("Content", [fill_parent(), image(SPRITE + "pill", color=SHADE, **PILL)], [
                node("Text", [fill_parent(), text("00:00", 36, "#FFE9A8")]),
            ]),
        ]))
    return node(name, [at((0.5, 1), (x, -96), (336, 112)), image(SPRITE + "pill", color=SHADE, **PILL)], children)


def badge(name, with_count=True, x=46, y=44):
    children = [node("Text", [fill_parent(), text("0", 38)])] if with_count else None
    return node(name, [centred((x, y), (64, 64)), image("UI/Sprites/disc", color="#E5484D")], children, active=False)


def tab(name, icon, label_id, label, x, badge_node=None, main=False):
    icon_size = 120 if main else 96
    children = []
    if main:
        children.append(node("Disc", [centred((0, 26), (178, 178)), image("UI/Sprites/disc", color="#2A9E44")]))
        children.append(node("DiscTop", [centred((0, 32), (166, 166)), image("UI/Sprites/disc", color="#3CCB5A")]))
    children.append(node("Icon", [centred((0, 34 if main else 22), (icon_size, icon_size)),
                                  image(SPRITE + icon)]))
    children.append(node("Label", [centred((0, -78 if main else -62), (210, 50)), text(label, 34, "#23305A"),
                                   localized(label_id)]))
    if badge_node:
        children.append(badge_node)
    return node(name, [centred((x, 0), (206, 200)), image(color=[1, 1, 1, 0], raycast=True),
                       button(disabledColor=[1, 1, 1, 1], targetGraphic="ToolBar/Tabs/" + name + "/Icon")], children)


def ui_main():
    panel = node("ResourcePanel", [fill_parent(),
                                   {"type": "UIResourcePanel", "goldTxt": "ResourcePanel/Gold/Count",
                                    "chipTxt": "ResourcePanel/Chip/Count", "oilTxt": "ResourcePanel/Oil/Count",
                                    "goldAddBtn": "ResourcePanel/Gold/AddBtn", "chipAddBtn": "ResourcePanel/Chip/AddBtn",
                                    "oilAddBtn": "ResourcePanel/Oil/AddBtn"}], [
        wallet_item("Gold", "icon_gold", -360),
        wallet_item("Chip", "icon_chip", 0),
        wallet_item("Oil", "icon_oil", 360, with_cooldown=True),
    ])
    tabs = [
        tab("Setting", "tab_setting", SETTINGS, "Settings", -432),
        tab("Achievement", "tab_task", TASKS, "Tasks", -216, badge("TaskTip")),
        tab("Game", "tab_game", PLAY, "Play", 0, main=True),
        tab("Garage", "tab_garage", GARAGE, "Garage", 216, badge("GarageTip")),
        tab("Shop", "tab_shop", SHOP, "Shop", 432, badge("ShopTip")),
    ]
    # The new-car mark sits on the garage tab beside its reward count.
    tabs[3]["children"].append(badge("NewCarTip", with_count=False, x=-46, y=44))
    tool_bar = node("ToolBar", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 230))], [
        node("Back", [rect((0, 0), (1, 1), (0.5, 0), (0, 0), (0, 0)), image("UI/Sprites/white", color="#FFF8EE",
                                                                              raycast=True)]),
        node("Edge", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 8)), image("UI/Sprites/white", color="#23305A")]),
        node("Tabs", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 112), (1080, 200))], tabs),
    ])
    return node("UIMain", [
        fill_parent(),
        {"type": "UIMainWindow", "settingBtn": "ToolBar/Tabs/Setting", "achievementBtn": "ToolBar/Tabs/Achievement",
         "gameBtn": "ToolBar/Tabs/Game", "garageBtn": "ToolBar/Tabs/Garage", "shopBtn": "ToolBar/Tabs/Shop",
         "resourcePanel": "ResourcePanel", "toolBar": "ToolBar",
         "taskTipTxt": "ToolBar/Tabs/Achievement/TaskTip/Text", "garageTipTxt": "ToolBar/Tabs/Garage/GarageTip/Text",
         "shopTipTxt": "ToolBar/Tabs/Shop/ShopTip/Text", "newCarUnlockTip": "ToolBar/Tabs/Garage/NewCarTip",
         "clickSound": "Sound/button_click"},
    ], [panel, tool_bar])


def side_button(name, sprite, anchor, pos):
    return node(name, [at(anchor, pos, (150, 150)), image("UI/Sprites/button_blue", raycast=True, **SLICED),
                       button()], [
        node("Icon", [centred((0, 6), (100, 100)), image(SPRITE + sprite)]),
    ])


# The desktop's keys, over the road ahead, clear of the car and the finger.
KEY_HINT_PLAY, KEY_HINT_WINDOW = 3504, 3505


def key_hint():
    # Narrow enough to clear the record button on the right.
    return node("KeyHint", [centred((0, 312), (720, 104)), image(SPRITE + "pill", color=SHADE, **PILL)], [
        node("Play", [centred((0, 22), (680, 44)),
                      text("Space: drive · Esc: back · P: pause", 30, resizeTextForBestFit=True, resizeTextMinSize=20,
                           resizeTextMaxSize=30, horizontalOverflow="Wrap"), localized(KEY_HINT_PLAY)]),
        node("Window", [centred((0, -22), (680, 44)),
                        text("M: sound on/off · F11: full screen", 30, resizeTextForBestFit=True, resizeTextMinSize=20,
                             resizeTextMaxSize=30, horizontalOverflow="Wrap"), localized(KEY_HINT_WINDOW)]),
    ])


def title_logo():
    """The word mark (tools/ui/play/make_logo.py) between the score and the key hint, narrow
    enough to clear the record button; it leaves with the title's tap area."""
    return node("Logo", [centred((0, 470), (720, 180)), image(SPRITE + "logo")])


def pause_button():
    """The pause button, on the right over the roadside; it shows once the run starts."""
    return node("Pause", [at((1, 0.5), (-100, -200), (130, 130)), {"type": "PauseButton", "button": "Pause/Button"}], [
        node("Button", [fill_parent(), image("UI/Sprites/button_blue", raycast=True, **SLICED), button()], [
            node("Left", [centred((-17, 6), (22, 64)), image("UI/Sprites/white")]),
            node("Right", [centred((17, 6), (22, 64)), image("UI/Sprites/white")]),
        ], active=False),
    ])


def ui_game():
    top = (0.5, 1)
    # Two compact rows under the wallet, so the road ahead stays in view.
    hud = node("HUD", [at(top, (0, -322), (1000, 240))], [
        node("Level", [centred((-420, 70), (136, 136)), image("UI/Sprites/disc", color="#23305A")], [
            node("Face", [centred((0, 0), (118, 118)), image("UI/Sprites/disc", color="#FFC531")]),
            node("Text", [centred((0, 2), (130, 100)), text("1", 58, "#23305A")]),
        ]),
        node("Track", [centred((70, 70), (800, 64)), image(SPRITE + "track", **PILL)], [
            node("Fill", [fill_parent(16), image("UI/Sprites/white", color="#3CCB5A", imageType="Filled",
                                                  fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
            node("Rate", [fill_parent(), text("0% done", 36)]),
        ]),
        node("ScoreBack", [centred((0, -40), (860, 104)), image(SPRITE + "pill", color=SHADE, **PILL)], [
            node("Score", [rect((0, 0), (1, 1), (0, 0.5), (50, 0), (-480, 0)), text("Score: 0", 60, align="MiddleLeft")]),
            node("Best", [rect((1, 0), (1, 1), (1, 0.5), (-50, 0), (380, 0)),
                          text("Best: 0", 44, "#FFE08A", align="MiddleRight")]),
        ]),
    ])
    press = node("Press", [rect((0, 0), (1, 1), (0.5, 0.5), (0, -40), (0, -760)), image(color=[1, 1, 1, 0], raycast=True),
                           {"type": "GameTransfer"}], [
        node("Finger", [centred((0, 150), (200, 200)), image(SPRITE + "finger"), {"type": "UIPulse"}]),
        node("HintBack", [centred((0, -20), (640, 120)), image(SPRITE + "pill", color=SHADE, **PILL)], [
            node("Hint", [fill_parent(), text("Hold to drive", 64), localized(HOLD_TO_DRIVE)]),
        ]),
        key_hint(),
        title_logo(),
    ])
    right = (1, 0.5)
    return node("UIGame", [
        fill_parent(),
        {"type": "UIGameWindow", "propBtn": "PropBtn", "achievementBtn": "AchievementBtn", "rankBtn": "RankBtn",
         "progressGraphic": "HUD/Track/Fill", "progressTxt": "HUD/ScoreBack/Score", "levelTxt": "HUD/Level/Text",
         "maxScoreTxt": "HUD/ScoreBack/Best", "progressRateTxt": "HUD/Track/Rate",
         "holdGauge": "HoldGauge", "operationViewer": "OperationViewer"},
    ], [
        press,
        hold_gauge(),
        operation_viewer(),
        hud,
        node("Prop", [at((0, 1), (110, -590), (130, 130))]),
        side_button("AchievementBtn", "btn_record", right, (-100, 380)),
        side_button("RankBtn", "btn_rank", right, (-100, 210)),
        node("PropBtn", [at((0, 0), (110, 360), (150, 150)), image("UI/Sprites/button_green", raycast=True, **SLICED),
                         button()], [
            node("Icon", [centred((0, 6), (100, 100)), image(SPRITE + "prop_magnet")]),
        ]),
        pause_button(),
    ])


def hold_gauge():
    """The bar that follows the car and charges while the finger is held; full, it powers the car up."""
    return node("HoldGauge", [centred((0, -300), (240, 44)), image(SPRITE + "track", **PILL),
                              {"type": "HoldGauge", "fillArea": "HoldGauge/Fill"}], [
        node("Fill", [fill_parent(12), image("UI/Sprites/white", color="#FFC531", imageType="Filled",
                                              fillMethod="Horizontal", fillOrigin=0, fillAmount=0.1),
                      {"type": "ImageParts"}]),
    ], active=False)


def operation_viewer():
    """The press-and-lift hint of a run's first seconds, below the car and above the advert banner."""
    def phrase(name, value, y, language_id):
        return node(name, [centred((0, y), (760, 80)), text(value, 54), localized(language_id),
                           {"type": "TextParts"}])
    return node("OperationViewer", [at((0.5, 0), (0, 190), (800, 420)),
                                    {"type": "TapAndHoldOperationViewer", "repeatCount": 2}], [
        node("Circle", [centred((0, 230), (170, 170)), image(SPRITE + "ring", color=[1, 1, 1, 0.9]),
                        {"type": "ImageParts"}]),
        node("Finger", [centred((26, 190), (170, 170)), image(SPRITE + "finger"), {"type": "ImageParts"}]),
        phrase("TapAndHoldText", "Hold to drive", 105, HOLD_TO_DRIVE),
        phrase("ReleaseText", "Release to stop", 35, RELEASE_TO_STOP),
    ], active=False)


def prop_countdown():
    return node("PropCountdown", [
        at((0.5, 0.5), (0, 0), (130, 130)),
        {"type": "UIPropCountdown", "icon": "Icon", "countdownImage": "Ring",
         "coinMagnet": SPRITE + "prop_magnet", "doubleCoin": SPRITE + "prop_double",
         "invincible": SPRITE + "prop_invincible"},
    ], [
        node("Back", [fill_parent(), image("UI/Sprites/disc", color=SHADE)]),
        node("Ring", [fill_parent(4), image(SPRITE + "ring", color="#FFC531", imageType="Filled",
                                            fillMethod="Radial360", fillOrigin=2, fillClockwise=False,
                                            fillAmount=1)]),
        node("Icon", [centred((0, 0), (84, 84)), image(SPRITE + "prop_magnet")]),
    ])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    only = set(sys.argv[1:])
    if "--templates" not in only:
        for name, rows in sprites().items():
            write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
            print("wrote", name)
    for name, tree in {"UIMain": ui_main(), "UIGame": ui_game(), "PropCountdown": prop_countdown()}.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
