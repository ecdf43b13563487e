#!/usr/bin/env python3
"""Draws the advert layer's sprites (two made-up adverts, the close and countdown marks) and the
settings icons into assets/UI/Ads/Sprites, and writes the advert panel templates
(assets/UI/Ads/AdRewarded, AdInterstitial, AdBanner). Shapes are signed-distance fields with one
pixel of anti-aliasing. Run from anywhere: python3 tools/ui/ads/make_ads.py"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_sprites import coverage, hex_color, over, rounded, rounded_box_distance, write_png  # noqa: E402
from template_nodes import centred, display_order_text, image, node, rect, text  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "UI", "Ads")
SPRITES = os.path.join(ROOT, "Sprites")


# Shapes: each returns the coverage (0..1) of a pixel centre.

def circle(cx, cy, r):
    return lambda x, y: coverage(math.hypot(x - cx, y - cy) - r)


def ring_shape(cx, cy, r, width):
    return lambda x, y: coverage(abs(math.hypot(x - cx, y - cy) - r) - width / 2)


def segment(ax, ay, bx, by, width):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return coverage(math.hypot(px - dx * t, py - dy * t) - width / 2)
    return f


def box(x0, y0, x1, y1, radius):
    w, h = x1 - x0, y1 - y0
    return lambda x, y: coverage(rounded_box_distance(x - x0, y - y0, w, h, radius))


def polygon(points):
    """Convex polygon, points clockwise in image coordinates."""
    def f(x, y):
        d = -1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            # Outward normal of a clockwise edge (y down).
            nx, ny = ey / length, -ex / length
            d = max(d, (x - ax) * nx + (y - ay) * ny)
        return coverage(d)
    return f


def arc(cx, cy, r, width, a0, a1):
    """A ring piece between two angles (degrees, 0 = right, counter-clockwise on screen)."""
    ring = ring_shape(cx, cy, r, width)

    def f(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        inside = a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
        return ring(x, y) if inside else 0.0
    return f


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: a(x, y) * (1 - b(x, y))


def paint(size, layers, background=(0, 0, 0, 0)):
    """layers: (shape, colour) pairs drawn in order; colour may be a function of (x, y)."""
    w, h = size if isinstance(size, tuple) else (size, size)
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            c = background(x, y) if callable(background) else background
            for shape, colour in layers:
                cov = shape(x, y)
                if cov <= 0:
                    continue
                col = colour(x, y) if callable(colour) else colour
                c = over(c, col[:3] + (col[3] * cov,))
            row.append(c)
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(top, bottom, height):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, y / height)))


WHITE = (1, 1, 1, 1)


def bubble_orchard(size=512):
    """A made-up puzzle game: shiny coloured bubbles over a dusk garden."""
    sky = vertical(hex_color("#5B3FD1"), hex_color("#FF8F6B"), size)
    layers = [
        (lambda x, y: 1.0 if y > size * 0.72 + 18 * math.sin(x / 45) else 0.0, hex_color("#2E9B57")),
        (lambda x, y: 1.0 if y > size * 0.8 + 14 * math.sin(x / 30 + 1) else 0.0, hex_color("#23804A")),
    ]
    bubbles = [(120, 150, 70, "#FF5C8A"), (260, 110, 58, "#FFC531"), (390, 180, 76, "#3BD6C6"),
               (190, 280, 62, "#3B8BEB"), (330, 300, 54, "#A86BFF"), (440, 350, 40, "#FF8F3B"),
               (80, 330, 44, "#7CE05A")]
    for cx, cy, r, col in bubbles:
        layers.append((circle(cx, cy + 6, r), (0.1, 0.05, 0.2, 0.25)))
        layers.append((circle(cx, cy, r), hex_color(col)))
        layers.append((circle(cx - r * 0.35, cy - r * 0.35, r * 0.22), (1, 1, 1, 0.75)))
    return paint(size, layers, sky)


def starlight_skies(size=512):
    """A made-up flying game: a paper plane over night clouds and stars."""
    sky = vertical(hex_color("#0B1E4A"), hex_color("#2F6FD6"), size)
    layers = []
    for i, (sx, sy) in enumerate([(60, 70), (150, 40), (300, 90), (420, 50), (470, 150), (90, 200), (360, 210)]):
        layers.append((circle(sx, sy, 5 + (i % 3) * 2), (1, 0.95, 0.7, 1)))
    layers.append((circle(400, 110, 46), hex_color("#FFE9A8")))
    layers.append((circle(420, 96, 40), hex_color("#143070")))  # crescent
    for cx, cy, r in [(90, 430, 80), (190, 450, 95), (320, 440, 85), (440, 460, 90), (0, 470, 70)]:
        layers.append((circle(cx, cy, r), (1, 1, 1, 0.92)))
    layers.append((polygon([(130, 330), (380, 230), (250, 330)]), WHITE))
    layers.append((polygon([(250, 330), (380, 230), (270, 380)]), hex_color("#D8E2F5")))
    layers.append((segment(60, 360, 125, 335, 6), (1, 1, 1, 0.5)))
    layers.append((segment(40, 300, 110, 290, 6), (1, 1, 1, 0.35)))
    return paint(size, layers, sky)


def close_mark(size=96):
    c = size / 2
    return paint(size, [
        (circle(c, c, c - 2), (0.05, 0.06, 0.12, 0.72)),
        (ring_shape(c, c, c - 4, 3), (1, 1, 1, 0.5)),
        (segment(c - 17, c - 17, c + 17, c + 17, 8), WHITE),
        (segment(c - 17, c + 17, c + 17, c - 17, 8), WHITE),
    ])


def solid_ring(size=128, width=12):
    c = size / 2
    return paint(size, [(ring_shape(c, c, c - width / 2 - 1, width), WHITE)])


def speaker(size=128):
    body = union(box(22, 48, 50, 80, 6), polygon([(40, 48), (72, 22), (72, 106), (40, 80)]))
    return body


def icon_sound_on(size=128):
    return paint(size, [(speaker(), WHITE), (arc(70, 64, 22, 9, 300, 60), WHITE), (arc(70, 64, 40, 9, 305, 55), WHITE)])


def icon_sound_off(size=128):
    return paint(size, [(speaker(), WHITE), (segment(84, 46, 114, 82, 9), WHITE), (segment(84, 82, 114, 46, 9), WHITE)])


def phone():
    return subtract(box(40, 16, 88, 112, 10), box(47, 28, 81, 96, 3))


def icon_vibration_on(size=128):
    waves = []
    for side in (-1, 1):
        x0 = 64 + side * 36
        x1 = 64 + side * 48
        waves.append(segment(x0, 40, x1, 52, 7))
        waves.append(segment(x1, 52, x0, 64, 7))
        waves.append(segment(x0, 64, x1, 76, 7))
        waves.append(segment(x1, 76, x0, 88, 7))
    return paint(size, [(phone(), WHITE), (union(*waves), WHITE)])


def icon_vibration_off(size=128):
    return paint(size, [(phone(), WHITE), (segment(22, 22, 106, 106, 10), WHITE)])


def icon_gear(size=128):
    c = size / 2
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append(segment(c + math.cos(a) * 30, c + math.sin(a) * 30, c + math.cos(a) * 52, c + math.sin(a) * 52, 18))
    gear = subtract(union(circle(c, c, 38), *teeth), circle(c, c, 16))
    return paint(size, [(gear, WHITE)])


def badge(w=96, h=56):
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            d = rounded_box_distance(px + 0.5, py + 0.5, w, h, 14)
            row.append(hex_color("#FFC531")[:3] + (coverage(d),))
        rows.append(row)
    return rows


# Templates.

SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}


def advert_body(art, headline, tagline, action, action_sprite):
    return [
        node("Art", [centred((0, 230), (860, 860)), image("UI/Ads/Sprites/" + art, preserveAspect=True)]),
        node("Headline", [centred((0, -300), (960, 140)), text(headline, 88)]),
        node("Tagline", [centred((0, -395), (960, 80)), text(tagline, 46, "#C9D2F0")]),
        node("Action", [centred((0, -560), (560, 160)), image("UI/Sprites/" + action_sprite, **SLICED)],
             [node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-20, -20)), text(action, 60)])]),
    ]


def top_corner(name, right, size, children_components, children=None):
    anchor = (1, 1) if right else (0, 1)
    pos = (-110, -110) if right else (110, -110)
    return node(name, [rect(anchor, anchor, (0.5, 0.5), pos, size)] + children_components, children)


def close_button():
    return top_corner("Close", True, (150, 150),
                      [image("UI/Ads/Sprites/ad_close", raycast=True),
                       {"type": "Button", "pressScale": 0.9, "pressedColor": [0.8, 0.8, 0.8, 1]}])


def ad_badge(pos):
    return node("AdBadge", [rect((0, 1), (0, 1), (0.5, 0.5), pos, (96, 56)), image("UI/Ads/Sprites/ad_badge")],
                [node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), text("Ad", 34, "#23305A")])])


def rewarded():
    countdown = top_corner("Countdown", False, (140, 140), [image("UI/Sprites/disc", color=[0.05, 0.06, 0.12, 0.72])], [
        node("Ring", [centred((0, 0), (128, 128)),
                      image("UI/Ads/Sprites/ad_ring", color="#FFC531", imageType="Filled", fillMethod="Radial360",
                            fillOrigin=2, fillClockwise=False, fillAmount=1)]),
        node("Seconds", [centred((0, 2), (130, 130)), text("5", 64)]),
    ])
    bottom = (0.5, 0)
    progress = node("Progress", [rect(bottom, bottom, (0.5, 0.5), (0, 170), (900, 28)),
                                 image("UI/Sprites/white", color=[1, 1, 1, 0.18])], [
        node("Fill", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                      image("UI/Sprites/white", color="#FFC531", imageType="Filled", fillMethod="Horizontal",
                            fillOrigin=0, fillAmount=0)]),
    ])
    # Filled from the locale tables, which give Arabic already in display order.
    status = node("Status", [rect(bottom, bottom, (0.5, 0.5), (0, 260), (960, 90)),
                             display_order_text("Reward in 5 s", 54)])
    children = advert_body("ad_bubble_orchard", "Bubble Orchard", "Pop, match and grow your garden!",
                           "Play free", "button_green")
    children += [countdown, ad_badge((250, -110)), close_button(), progress, status]
    return node("AdRewarded", [
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
        image(color="#0E1430", raycast=True),
        {"type": "AdPanel", "closeBtn": "Close", "countdownTxt": "Countdown/Seconds", "statusTxt": "Status",
         "progressImg": "Progress/Fill", "countdownRing": "Countdown/Ring",
         "countdown": "Countdown"},
    ], children)


AD_CLOSE_TO_GO_ON = 4303  # game/localization/Language.h


def interstitial():
    bottom = (0.5, 0)
    children = advert_body("ad_starlight_skies", "Starlight Skies", "Fly through the night, collect the stars",
                           "Get it now", "button_blue")
    children += [ad_badge((110, -110)), close_button(),
                 node("Status", [rect(bottom, bottom, (0.5, 0.5), (0, 220), (960, 80)),
                                 text("Close the advert to go on", 46, "#C9D2F0"),
                                 {"type": "LocalizedText", "languageID": AD_CLOSE_TO_GO_ON}])]
    return node("AdInterstitial", [
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
        image(color="#0B1634", raycast=True),
        {"type": "AdPanel", "closeBtn": "Close", "statusTxt": "Status"},
    ], children)


def banner():
    left = (0, 0.5)
    return node("AdBanner", [
        rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 170)),
        image("UI/Sprites/white", color="#FFF8EE", raycast=True),
    ], [
        node("Edge", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 6)), image("UI/Sprites/white", color="#23305A")]),
        node("Icon", [rect(left, left, (0.5, 0.5), (100, -3), (130, 130)),
                      image("UI/Ads/Sprites/ad_bubble_orchard_icon")]),
        node("Title", [rect(left, left, (0, 0.5), (190, 25), (560, 70)),
                       text("Bubble Orchard", 50, "#23305A", "MiddleLeft")]),
        node("Line", [rect(left, left, (0, 0.5), (190, -35), (560, 56)),
                      text("Pop bubbles, grow a garden", 36, "#5A6485", "MiddleLeft")]),
        node("AdBadge", [rect((0, 1), (0, 1), (0, 1), (12, -14), (72, 42)), image("UI/Ads/Sprites/ad_badge")],
             [node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), text("Ad", 26, "#23305A")])]),
        node("Action", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-40, -10), (250, 110)),
                        image("UI/Sprites/button_green", **SLICED)],
             [node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (-10, -10)), text("Play", 46)])]),
    ])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    art = bubble_orchard()
    small = [row[::4] for row in art[::4]]  # 128 × 128 icon of the same advert
    sprites = {
        "ad_bubble_orchard": art,
        "ad_bubble_orchard_icon": small,
        "ad_starlight_skies": starlight_skies(),
        "ad_close": close_mark(),
        "ad_ring": solid_ring(),
        "ad_badge": badge(),
        "settings_sound_on": icon_sound_on(),
        "settings_sound_off": icon_sound_off(),
        "settings_vibration_on": icon_vibration_on(),
        "settings_vibration_off": icon_vibration_off(),
        "settings_gear": icon_gear(),
    }
    for name, rows in sprites.items():
        write_png(os.path.join(SPRITES, name + ".png"), len(rows[0]), len(rows), rows)
        print("wrote", name)
    for name, tree in {"AdRewarded": rewarded(), "AdInterstitial": interstitial(), "AdBanner": banner()}.items():
        with open(os.path.join(ROOT, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
