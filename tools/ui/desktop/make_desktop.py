#!/usr/bin/env python3
"""Writes the template of the pause window, assets/UI/UIPause, opened by the P and Escape keys
during a run. Laid out against the 1080 x 1920 portrait reference, in the look of the other
windows (dimmed scene, warm white panel, green main action).
Run from anywhere: python3 tools/ui/desktop/make_desktop.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

UI = os.path.join(HERE, "..", "..", "..", "assets", "UI")
NAVY = "#23305A"
SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}

# Text ids of the locale tables.
PAUSED, RESUME, KEY_HINT_PLAY = 3501, 3502, 3504


def localized(language_id):
    return {"type": "LocalizedText", "languageID": language_id}


def fit(smallest, largest):
    return {"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": largest,
            "horizontalOverflow": "Wrap"}


def pause_window():
    panel = node("Panel", [centred((0, 120), (820, 560)), image("UI/Sprites/panel", **SLICED)], [
        node("Title", [centred((0, 150), (720, 130)), text("Paused", 96, NAVY, **fit(60, 96)), localized(PAUSED)]),
        node("Keys", [centred((0, 20), (720, 80)), text("Space: drive · Esc: back · P: pause", 34, "#5A6485",
                                                        **fit(24, 34)), localized(KEY_HINT_PLAY)]),
        node("Resume", [centred((0, -150), (620, 170)), image("UI/Sprites/button_green", raycast=True, **SLICED),
                        {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}], [
            node("Label", [centred((0, 8), (560, 130)), text("Resume", 64, **fit(40, 64)), localized(RESUME)]),
        ]),
    ])
    return node("UIPause", [
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
        image(color=[0.06, 0.08, 0.18, 0.62], raycast=True),
        {"type": "UIPauseWindow", "resumeBtn": "Panel/Resume"},
    ], [panel])


def main():
    for name, tree in {"UIPause": pause_window()}.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
