#!/usr/bin/env python3
"""Writes the tutorial's stop street, assets/Stage/Floor/Tutorial_start: a street floor with dense
cross traffic, the marked stop point just before it, the stretch before that in which a player who
holds and lifts skips the stop, and the flashing hints ("1. Tap & Hold", "2. Release") as localized
text over the road. Run from anywhere: python3 tools/levels/make_tutorial.py"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FLOOR = os.path.join(HERE, "..", "..", "assets", "Stage", "Floor", "Tutorial_start.prefab.json")

TAP_HOLD, RELEASE = 1803, 1804
SPRITES = "UI/Play/Sprites/"


def trigger(name, z, depth, components):
    return {"name": name, "position": [0, 1.0, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3.0, 3.0, depth]}] + components}


def ui(name, pos, size, components, children=None):
    n = {"name": name, "layer": "UI",
         "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                         "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}] + components}
    if children:
        n["children"] = children
    return n


def text(value, language_id):
    return [{"type": "UIText", "text": value, "fontSize": 72, "color": "#FFFFFF", "alignment": "MiddleCenter",
             "raycastTarget": False, "horizontalOverflow": "Overflow", "direction": "Visual"},
            {"type": "LocalizedText", "languageID": language_id}]


def hints():
    """Over the road ahead of the stop: the hold pair (0, 2) and the release pair (1, 3)."""
    pictures = [
        ui("HoldText", (60, 120), (760, 110), text("1. Tap & Hold", TAP_HOLD)),
        ui("ReleaseText", (60, -30), (760, 110), text("2. Release", RELEASE)),
        ui("HoldFinger", (-330, 120), (130, 130), [{"type": "Image", "sprite": SPRITES + "finger",
                                                    "raycastTarget": False}]),
        ui("ReleaseRing", (-330, -30), (110, 110), [{"type": "Image", "sprite": SPRITES + "ring",
                                                     "raycastTarget": False}]),
    ]
    # Drawn under every window (their canvases stand at camera depths 1 and 2).
    canvas = {"name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": -9995000},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0, "referencePixelsPerUnit": 100}],
        "children": [ui("Anchor", (0, 0), (900, 420), [{"type": "ScreenAnchor"}],
                        [ui("Lines", (0, 300), (900, 420), [], pictures)])]}
    # Painted on the road short of the stop point; the lines stand above it on screen.
    return {"name": "Hint", "position": [0, 0.2, -8.0], "children": [canvas]}


def floor():
    base = "Hint/Canvas/Anchor/Lines/"
    images = [base + "HoldText", base + "ReleaseText", base + "HoldFinger", base + "ReleaseRing"]
    return {
        "name": "Tutorial_start", "layer": "Floor",
        "components": [{"type": "TutorialStop", "sideType": "Road", "centerFloor": "Model"}],
        "children": [
            {"name": "Model", "position": [0, -0.05, 0], "scale": [3.2, 0.12, 3.0], "tag": "PlayerRoad",
             "layer": "Floor",
             "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "color": "#6B6F78"},
                            {"type": "MapModel", "size": [3.2, 0.12, 3.0]}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
            # The stop point lies a braking distance short of the street.
            trigger("TimeStop", -6.5, 0.6, [{"type": "TutorialTimeStop", "spot": "Spot"}]),
            # Both gestures shown on the way: no stop needed.
            trigger("PrevCover", -10.0, 6.0, [{"type": "PrevCover", "timerStop": "TimeStop"}]),
            trigger("Spot", -9.5, 7.0, [{"type": "TutorialSpot", "imageList": images}]),
            hints(),
        ],
    }


def main():
    with open(FLOOR, "w") as f:
        json.dump(floor(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(FLOOR))


if __name__ == "__main__":
    main()
