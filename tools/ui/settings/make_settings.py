#!/usr/bin/env python3
"""Draws the settings window's sprites (option icons, switch pieces, language button faces) into
assets/UI/Settings/Sprites and writes the template UI/UISetting. Laid out against the 1080 x 1920
portrait reference, between the title screen's wallet and its tab bar.
Run from anywhere: python3 tools/ui/settings/make_settings.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
from make_sprites import hex_color, rounded, write_png  # noqa: E402
from make_ads import arc, box, circle, paint, polygon, segment, subtract, union  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

UI = os.path.join(HERE, "..", "..", "..", "assets", "UI")
SPRITES = os.path.join(UI, "Settings", "Sprites")
SPRITE = "UI/Settings/Sprites/"

NAVY = hex_color("#23305A")
GREEN = hex_color("#3CCB5A")
WHITE = (1, 1, 1, 1)

# Text ids of the locale tables.
LANGUAGE, SETTING, SOUND, MUSIC, VIBRATION, RATE_US = 19, 20, 3220, 3221, 3222, 3232
BATTERY_SAVER = 4302

# Each locale's name in its own script, drawn with a face that has it whatever the locale in use.
LOCALES = [
    ("zhCN", "简体中文", "HYXiaoBoHuaBaoHeiW"),
    ("zhTW", "繁體中文", "HYXiaoBoHuaBaoHeiW"),
    ("enUS", "English", "HYXiaoBoHuaBaoHeiW"),
    ("arSA", "العربية", "STC-Regular"),
    ("jaJP", "日本語", "FOT-NewRodinProN-B"),
]


# Sprites: 128 x 128 unless said otherwise; icons white, tinted by their image colour.

def icon_sound(size=128):
    speaker = union(box(16, 48, 46, 80, 6), polygon([(36, 48), (70, 20), (70, 108), (36, 80)]))
    return paint(size, [(speaker, WHITE), (arc(68, 64, 24, 9, 300, 60), WHITE), (arc(68, 64, 44, 9, 305, 55), WHITE)])


def icon_music(size=128):
    stems = union(box(44, 22, 56, 94, 3), box(96, 12, 108, 84, 3))
    beam = polygon([(44, 22), (108, 8), (108, 30), (44, 44)])
    heads = union(circle(38, 96, 18), circle(90, 86, 18))
    return paint(size, [(union(stems, beam, heads), WHITE)])


def icon_vibration(size=128):
    phone = subtract(box(40, 16, 88, 112, 10), box(47, 28, 81, 96, 3))
    waves = []
    for side in (-1, 1):
        x0, x1 = 64 + side * 36, 64 + side * 50
        for y in (36, 60):
            waves += [segment(x0, y, x1, y + 12, 7), segment(x1, y + 12, x0, y + 24, 7)]
    return paint(size, [(phone, WHITE), (union(*waves), WHITE)])


def icon_battery(size=128):
    """A battery on its side, half full, with a leaf cut out of the charge."""
    shell = subtract(box(10, 34, 108, 94, 12), box(20, 44, 98, 84, 5))
    cap = box(108, 52, 120, 76, 4)
    charge = subtract(box(26, 50, 66, 78, 3), polygon([(36, 72), (50, 54), (58, 58), (44, 76)]))
    return paint(size, [(union(shell, cap), WHITE), (charge, WHITE)])


def check_on(size=96):
    c = size / 2
    tick = union(segment(26, 50, 42, 66, 11), segment(42, 66, 72, 32, 11))
    return paint(size, [(circle(c, c, c - 2), hex_color("#2A9E44")), (circle(c, c - 2, c - 6), GREEN), (tick, WHITE)])


def check_off(size=96):
    c = size / 2
    return paint(size, [(subtract(circle(c, c, c - 4), circle(c, c, c - 12)), hex_color("#23305A", 0.35))])


def knob(size=96):
    c = size / 2
    return paint(size, [(circle(c, c + 3, c - 4), hex_color("#23305A", 0.25)), (circle(c, c, c - 6), WHITE)])


def pill(size=64):
    return rounded(size, size / 2 - 1, WHITE)


def lang_plain():
    return rounded(128, 36, hex_color("#FFFFFF"), hex_color("#23305A", 0.55), 5)


def lang_selected():
    return rounded(128, 36, GREEN, bottom=hex_color("#2A9E44"), bottom_height=16)


def sprites():
    return {
        "icon_sound": icon_sound(),
        "icon_music": icon_music(),
        "icon_vibration": icon_vibration(),
        "icon_battery": icon_battery(),
        "check_on": check_on(),
        "check_off": check_off(),
        "knob": knob(),
        "pill": pill(),
        "switch_pill": rounded(100, 49, WHITE),
        "lang_plain": lang_plain(),
        "lang_selected": lang_selected(),
        "plate_on": rounded(64, 31, (1, 1, 1, 0.45)),
        "plate_off": rounded(64, 31, (1, 1, 1, 0)),
    }


# Template. References are paths from the window's root.

SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}
PILL = {"imageType": "Sliced", "border": [31, 31, 31, 31]}
SWITCH = {"imageType": "Sliced", "border": [49, 49, 49, 49]}


def fill_parent():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def localized(key):
    return {"type": "LocalizedText", "languageID": key}


def fit(smallest, largest):
    return {"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": largest,
            "horizontalOverflow": "Wrap"}


def switch(path):
    """A toggle drawn as a sliding pill: "On" shows green with the knob right, "Off" grey with it left."""
    return node("Switch", [centred((300, 0), (190, 100)), image(color=[1, 1, 1, 0], raycast=True),
                           {"type": "Toggle", "isOn": True, "normalColor": [1, 1, 1, 0], "pressedColor": [1, 1, 1, 0],
                            "pressScale": 0.95},
                           {"type": "SwitchImage", "onObj": path + "/On", "offObj": path + "/Off"}], [
        node("On", [fill_parent(), image(SPRITE + "switch_pill", color="#3CCB5A", **SWITCH)], [
            node("Knob", [centred((45, 0), (86, 86)), image(SPRITE + "knob")]),
        ]),
        node("Off", [fill_parent(), image(SPRITE + "switch_pill", color="#B7BDCC", **SWITCH)], [
            node("Knob", [centred((-45, 0), (86, 86)), image(SPRITE + "knob")]),
        ], active=False),
    ])


def option_row(name, y, icon, key, label):
    path = "Panel/Options/" + name
    return node(name, [centred((0, y), (840, 116)), image(SPRITE + "pill", color=[0.14, 0.19, 0.35, 0.07], **PILL)], [
        node("Icon", [centred((-340, 0), (96, 96)), image(SPRITE + icon, color="#23305A")]),
        node("Label", [centred((-40, 0), (420, 118)), text(label, 52, "#23305A", align="MiddleLeft", **fit(30, 52)),
                       localized(key)]),
        switch(path + "/Switch"),
    ])


def language_button(name, native, font, pos):
    path = "Panel/Languages/" + name
    label = {"type": "Text", "text": native, "font": font, "fontSize": 50, "color": "#23305A",
             "alignment": "MiddleCenter", "raycastTarget": False, "direction": "Auto"}
    return node(name, [centred(pos, (400, 136)), image(SPRITE + "lang_plain", raycast=True, **SLICED),
                       {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]},
                       {"type": "SwitchImage", "onSprite": SPRITE + "lang_selected",
                        "offSprite": SPRITE + "lang_plain"}], [
        node("TextBg", [centred((30, 4), (280, 92)), image(SPRITE + "plate_off", **PILL),
                        {"type": "SwitchImage", "onSprite": SPRITE + "plate_on", "offSprite": SPRITE + "plate_off"}]),
        node("Label", [centred((30, 4), (270, 86)), label]),
        node("Choose", [centred((-150, 4), (64, 64)), image(SPRITE + "check_off"),
                        {"type": "SwitchImage", "onSprite": SPRITE + "check_on", "offSprite": SPRITE + "check_off"}]),
    ])


def ui_setting():
    spots = [(-215, 0), (215, 0), (-215, -150), (215, -150), (0, -300)]
    languages = [language_button(name + "Btn", native, font, spots[i])
                 for i, (name, native, font) in enumerate(LOCALES)]
    panel = node("Panel", [centred((0, 110), (940, 1280)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 640), (600, 136)), image("UI/Sprites/button_blue", **SLICED)], [
            node("Title", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-40, -6)), text("Settings", 66, **fit(40, 66)),
                           localized(SETTING)]),
        ]),
        node("Options", [centred((0, 0), (940, 1280))], [
            option_row("Sound", 455, "icon_sound", SOUND, "Sound"),
            option_row("Music", 325, "icon_music", MUSIC, "Music"),
            option_row("Vibration", 195, "icon_vibration", VIBRATION, "Vibration"),
            option_row("BatterySaver", 65, "icon_battery", BATTERY_SAVER, "Battery saver"),
        ]),
        node("Divider", [centred((0, -20), (760, 6)), image(SPRITE + "pill", color=[0.14, 0.19, 0.35, 0.12])]),
        node("LanguageTitle", [centred((0, -85), (820, 100)), text("Language", 56, "#23305A", **fit(34, 56)),
                               localized(LANGUAGE)]),
        node("Languages", [centred((0, -225), (940, 580))], languages),
    ])
    rate = node("Rate", [centred((0, -610), (560, 130)), image("UI/Sprites/button_blue", raycast=True, **SLICED),
                         {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}], [
        node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-40, -12)), text("Rate us", 52, **fit(30, 52)),
                       localized(RATE_US)]),
    ])
    return node("UISetting", [
        fill_parent(),
        {"type": "UISettingWindow", "zhCNBtn": "Panel/Languages/zhCNBtn", "zhTWBtn": "Panel/Languages/zhTWBtn",
         "enUSBtn": "Panel/Languages/enUSBtn", "arSABtn": "Panel/Languages/arSABtn",
         "jaJPBtn": "Panel/Languages/jaJPBtn", "soundToggle": "Panel/Options/Sound/Switch",
         "musicToggle": "Panel/Options/Music/Switch", "vibrationToggle": "Panel/Options/Vibration/Switch",
         "batterySaverToggle": "Panel/Options/BatterySaver/Switch",
         "optionRows": "Panel/Options", "rateBtn": "Rate"},
    ], [panel, rate])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for name, rows in sprites().items():
        write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)
    with open(os.path.join(UI, "UISetting.prefab.json"), "w") as f:
        json.dump(ui_setting(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote UISetting")


if __name__ == "__main__":
    main()
