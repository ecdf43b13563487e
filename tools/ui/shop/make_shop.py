#!/usr/bin/env python3
"""Draws the shop's sprites (chests, the open chest, the board's highlight and marks) into
assets/UI/Shop/Sprites, the prize and offer icons into assets/Icon, and writes the templates
UI/UIShop, UI/UIOpenBox, UI/UIMysteryAward and UI/Purchase/PurchaseSheet. Laid out against the
1080 x 1920 portrait reference. Run from anywhere: python3 tools/ui/shop/make_shop.py"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ads"))
sys.path.insert(0, os.path.join(HERE, "..", "play"))
sys.path.insert(0, os.path.join(HERE, "..", "result"))
from make_sprites import hex_color, write_png  # noqa: E402
from make_ads import box, circle, paint, polygon, ring_shape, segment, subtract, union  # noqa: E402
import make_play  # noqa: E402
import make_result  # noqa: E402
from card_nodes import CARD, SLICED, fill_parent, fit, localized, press  # noqa: E402
from template_nodes import centred, display_order_text as text, image, node, rect  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "..", "assets")
UI = os.path.join(ASSETS, "UI")
SPRITES = os.path.join(UI, "Shop", "Sprites")
ICONS = os.path.join(ASSETS, "Icon")
SPRITE = "UI/Shop/Sprites/"
RESULT = "UI/Result/Sprites/"

WHITE = (1, 1, 1, 1)
NAVY = "#23305A"
GOLD = "#FFC531"
CREAM = "#FFF8EE"

# Text ids of the locale tables.
TREASURE_CHEST, GOLD_TEXT, OTHER, FREE_LOTTERY, OPEN_CHEST = 38, 39, 40, 41, 42
OPEN_LUXURY_BOX_FEE, REWARD, LUCK_BOX, NORMAL_BOX, GIVE_UP_REWARD, AGAIN, CLOSED = 54, 71, 81, 82, 83, 85, 86
CANCEL = 28
LUXURY_BOX, TAP_TO_CONTINUE, YOU_GOT, PURCHASE_CONFIRM_TITLE, PURCHASE_BUY, COIN_PACKS = 4201, 4202, 4203, 4204, 4205, 4209


# Sprites.

def chest(size=256, body="#B0713A", dark="#7A4A22", band="#3B8BEB", lock=GOLD, open_lid=False):
    """A toy chest seen from the front; open, its lid stands up behind a glow."""
    s = size / 256
    b, d, bd, lk = hex_color(body), hex_color(dark), hex_color(band), hex_color(lock)
    layers = []
    if open_lid:
        layers += [(circle(128 * s, 96 * s, 92 * s), (1, 0.92, 0.55, 0.55)),
                   (box(34 * s, 22 * s, 222 * s, 92 * s, 18 * s), d),
                   (box(44 * s, 30 * s, 212 * s, 84 * s, 14 * s), b),
                   (box(112 * s, 22 * s, 144 * s, 92 * s, 4 * s), bd),
                   (box(40 * s, 92 * s, 216 * s, 118 * s, 8 * s), (0.16, 0.1, 0.06, 1))]
    else:
        layers += [(box(30 * s, 40 * s, 226 * s, 124 * s, 34 * s), d),
                   (box(38 * s, 46 * s, 218 * s, 118 * s, 28 * s), b),
                   (box(112 * s, 40 * s, 144 * s, 124 * s, 4 * s), bd)]
    layers += [(box(30 * s, 112 * s, 226 * s, 232 * s, 16 * s), d),
               (box(38 * s, 118 * s, 218 * s, 224 * s, 12 * s), b),
               (box(38 * s, 200 * s, 218 * s, 224 * s, 12 * s), d),
               (box(112 * s, 112 * s, 144 * s, 232 * s, 4 * s), bd),
               (box(106 * s, 118 * s, 150 * s, 168 * s, 10 * s), lk),
               (circle(128 * s, 138 * s, 7 * s), d)]
    if open_lid:
        # Sparks over the opening.
        for (x, y, r) in [(80, 70, 10), (176, 58, 12), (128, 44, 8), (60, 40, 6), (198, 96, 7)]:
            layers.append((star(x * s, y * s, r * 1.8 * s, r * 0.6 * s), (1, 1, 1, 0.95)))
    return paint(size, layers)


def star(cx, cy, r_out, r_in):
    import math
    pts = []
    for i in range(8):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / 4
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return polygon(pts)


def highlight(size=256):
    """The board's running light: a bright rounded frame with a soft glow inside."""
    outer = box(4, 4, size - 4, size - 4, 44)
    inner = box(22, 22, size - 22, size - 22, 32)
    glow = box(22, 22, size - 22, size - 22, 32)
    return paint(size, [(glow, (1, 0.86, 0.3, 0.28)), (subtract(outer, inner), hex_color(GOLD)),
                        (subtract(box(12, 12, size - 12, size - 12, 38), box(18, 18, size - 18, size - 18, 34)),
                         (1, 1, 1, 0.9))])


def check(size=128):
    c = size / 2
    tick = union(segment(34, 66, 56, 88, 16), segment(56, 88, 96, 42, 16))
    return paint(size, [(circle(c, c, c - 4), hex_color("#3CCB5A")), (tick, WHITE)])


def tile(size=128):
    return paint(size, [(box(2, 2, size - 2, size - 2, 30), WHITE)])


def coin_pile(count, size=128):
    """Gold coins stacked in `count` columns (four: a bag of gold)."""
    gold, dark = hex_color(GOLD), hex_color("#C98A12")
    if count >= 4:
        bag = union(circle(64, 80, 44), polygon([(40, 40), (88, 40), (100, 70), (28, 70)]))
        return paint(size, [(bag, hex_color("#B0713A")), (box(44, 30, 84, 42, 5), hex_color("#7A4A22")),
                            (circle(64, 84, 24), gold), (ring_shape(64, 84, 17, 4), dark),
                            (circle(32, 108, 14), gold), (circle(98, 110, 12), gold)])
    layers = []
    xs = {1: [64], 2: [46, 82], 3: [30, 64, 98]}[count]
    for i, x in enumerate(xs):
        h = 4 + (len(xs) - abs(i - (len(xs) - 1) / 2)) * 1.5
        for k in range(int(h)):
            y = 112 - k * 10
            layers += [(box(x - 22, y - 8, x + 22, y + 6, 6), dark), (box(x - 22, y - 10, x + 22, y + 2, 6), gold)]
    return paint(size, layers)


def oil_can(count, size=128):
    red, dark = hex_color("#E5484D"), hex_color("#A8282D")

    def can(x, y, w, h):
        return [(box(x, y, x + w, y + h, 8), dark), (box(x + 4, y + 4, x + w - 4, y + h - 4, 6), red),
                (box(x + w * 0.3, y - 10, x + w * 0.7, y + 4, 3), dark),
                (box(x + 8, y + h * 0.45, x + w - 8, y + h * 0.6, 3), (1, 1, 1, 0.8))]
    if count == 1:
        return paint(size, can(34, 24, 60, 92))
    return paint(size, can(8, 40, 50, 78) + can(70, 40, 50, 78) + can(38, 18, 52, 92))


def keys(count, size=128):
    orange = hex_color("#FF9B2F")

    def key(dx, dy):
        bow = subtract(circle(40 + dx, 64 + dy, 26), circle(40 + dx, 64 + dy, 11))
        shaft = box(58 + dx, 57 + dy, 114 + dx, 71 + dy, 5)
        teeth = union(box(88 + dx, 68 + dy, 98 + dx, 88 + dy, 3), box(102 + dx, 68 + dy, 112 + dx, 84 + dy, 3))
        return union(bow, shaft, teeth)
    if count == 1:
        return paint(size, [(key(0, 0), orange)])
    return paint(size, [(key(-6, -22), hex_color("#D97B18")), (key(2, 0), orange), (key(8, 22), hex_color("#FFB95C"))])


def icon_video(size=128):
    return make_result.icon_video(size)


# Templates.

def button(name, pos, size, sprite, children, extra=None):
    return node(name, [centred(pos, size), image("UI/Sprites/" + sprite, raycast=True, **SLICED),
                       press(**(extra or {}))], children)


def dim(alpha=0.62):
    return [fill_parent(), image(color=[0.06, 0.08, 0.18, alpha], raycast=True)]


def title(name, pos, key, value, size=56, color=NAVY, width=900):
    return node(name, [centred(pos, (width, 84)), text(value, size, color, **fit(32, size)), localized(key)])


def shop_item(name, pos, base, price_icon):
    """An offer card; the whole card is the button."""
    path = base + name + "/"
    price_children = [node("Price", [centred((24 if price_icon else 0, 4), (180, 64)), text("0", 44, **fit(26, 44))])]
    if price_icon:
        price_children.insert(0, node("Coin", [centred((-62, 4), (52, 52)), image(RESULT + "icon_coin")]))
    return node(name, [centred(pos, (236, 300)), image(SPRITE + "tile", color=WHITE, raycast=True, **CARD),
                       press(targetGraphic=path.rstrip("/")),
                       {"type": "UIShopItem", "button": path.rstrip("/"), "iconImg": path + "Icon",
                        "numTxt": path + "Num", "priceTxt": path + "PriceTag/Price"}], [
        node("Icon", [centred((0, 70), (130, 130)), image(RESULT + "icon_coin")]),
        node("Num", [centred((0, -20), (220, 60)), text("0", 46, NAVY, **fit(28, 46))]),
        node("PriceTag", [centred((0, -100), (212, 76)), image("UI/Sprites/button_green", **SLICED)], price_children),
    ])


def chest_card(name, pos, chest_sprite, label_key, label):
    return node(name, [centred(pos, (480, 470)), image(SPRITE + "tile", color=WHITE, **CARD)], [
        node("Label", [centred((0, 190), (440, 64)), text(label, 46, NAVY, **fit(28, 46)), localized(label_key)]),
        node("Chest", [centred((0, 40), (250, 250)), image(SPRITE + chest_sprite)]),
    ])


def ui_shop():
    base = "Content/"
    normal = chest_card("NormalCard", (-260, 0), "chest_normal", NORMAL_BOX, "Normal chest")
    normal["children"] += [
        node("Times", [centred((0, -98), (440, 50)), text("10 left today", 36, "#5A6485", **fit(24, 36))]),
        button("NormalBox", (0, -172), (400, 110), "button_green", [
            node("Video", [centred((-130, 4), (76, 76)), image(RESULT + "icon_video")]),
            node("Label", [centred((40, 6), (260, 90)), text("Open chest", 44, **fit(26, 44)), localized(OPEN_CHEST)]),
        ], {"disabledColor": [0.62, 0.66, 0.74, 1]}),
        node("LotteryTip", [centred((200, 200), (56, 56)), image("UI/Sprites/disc", color="#E5484D")]),
        node("Progress", [centred((0, -98), (360, 56)), image("UI/Sprites/white", color=[0.14, 0.19, 0.35, 0.85])], [
            node("Bar", [rect((0, 0.5), (0, 0.5), (0, 0.5), (12, 0), (44, 32)),
                         image("UI/Sprites/white", color=GOLD)]),
            node("Text", [fill_parent(), text("60s", 36)]),
        ]),
    ]
    normal["children"][-1]["active"] = False
    luxury = chest_card("LuxuryCard", (260, 0), "chest_luxury", LUXURY_BOX, "Luxury chest")
    luxury["children"] += [
        node("Open", [centred((0, -98), (440, 50)), text("Open with gold", 36, "#5A6485", **fit(24, 36)),
                      localized(OPEN_LUXURY_BOX_FEE)]),
        button("LuxuryBox", (0, -172), (400, 110), "button_blue", [
            node("Coin", [centred((-80, 4), (70, 70)), image(RESULT + "icon_coin")]),
            node("Fee", [centred((40, 6), (200, 90)), text("300", 52, **fit(30, 52))]),
        ]),
    ]
    packs = node("CoinPacks", [centred((0, 0), (1080, 300))],
                 [shop_item("CoinPack%d" % (i + 1), (-390 + i * 260, 0), base + "CoinPacks/", False) for i in range(4)])
    golds = node("GoldItems", [centred((0, 0), (1080, 300))],
                 [shop_item("GoldItem%d" % (i + 1), (-390 + i * 260, 0), base + "GoldItems/", True) for i in range(4)])
    packs["components"][0]["anchoredPosition"] = [0, 25]
    golds["components"][0]["anchoredPosition"] = [0, -375]
    chests = node("Chests", [centred((0, 500), (1080, 470))], [normal, luxury])
    content = node("Content", [fill_parent()], [
        title("ChestTitle", (0, 775), TREASURE_CHEST, "Treasure chests"),
        chests,
        title("PackTitle", (0, 215), COIN_PACKS, "Coin packs"),
        packs,
        title("GoldTitle", (0, -195), OTHER, "Other"),
        golds,
    ])
    chest_base = base + "Chests/"
    return node("UIShop", [
        fill_parent(), image("UI/Sprites/white", color="#D6E9FF", raycast=True),
        {"type": "UIShopWindow", "coinPackRoot": base + "CoinPacks", "goldItemRoot": base + "GoldItems",
         "chestRoot": base + "Chests",
         "normalBoxBtn": chest_base + "NormalCard/NormalBox", "luxuryBoxBtn": chest_base + "LuxuryCard/LuxuryBox",
         "lotteryTimesTxt": chest_base + "NormalCard/Times", "lotteryTip": chest_base + "NormalCard/LotteryTip",
         "progressObj": chest_base + "NormalCard/Progress", "progressBar": chest_base + "NormalCard/Progress/Bar",
         "progressTxt": chest_base + "NormalCard/Progress/Text", "luxuryFeeTxt": chest_base + "LuxuryCard/LuxuryBox/Fee",
         "boxSound": "Sound/box_open"},
    ], [content])


def ui_open_box():
    prize = node("Prize", [centred((0, 250), (340, 340))], [
        node("Icon", [fill_parent(), image(RESULT + "icon_coin")]),
    ])
    return node("UIOpenBox", [
        fill_parent(),
        {"type": "UIOpenBoxWindow", "backgroundBtn": "Background", "iconImg": "Prize/Icon", "nameTxt": "Name",
         "prizeTrans": "Prize", "lightTrans": "Light", "openSound": "Sound/reward"},
    ], [
        node("Background", [fill_parent(), image(color=[0.06, 0.08, 0.18, 0.86], raycast=True),
                            press(pressScale=1, normalColor=[0.06, 0.08, 0.18, 0.86],
                                  pressedColor=[0.06, 0.08, 0.18, 0.86])]),
        node("Light", [centred((0, 120), (1300, 1300)), image(RESULT + "light_rays", color=[1.0, 0.84, 0.35, 0.7])]),
        node("Title", [centred((0, 600), (1000, 120)), text("You got", 84, GOLD, **fit(48, 84)), localized(YOU_GOT)]),
        node("Chest", [centred((0, -190), (460, 460)), image(SPRITE + "chest_open")]),
        prize,
        node("Name", [centred((0, -490), (1000, 110)), text("Gold x100", 72, **fit(40, 72))]),
        node("Hint", [centred((0, -640), (1000, 70)), text("Tap to continue", 42, "#C8D0E8", **fit(28, 42)),
                      localized(TAP_TO_CONTINUE)]),
    ])


def award_item(i, pos):
    path = "Panel/Board/Gift%d/" % (i + 1)
    return node("Gift%d" % (i + 1), [centred(pos, (260, 260)),
                                     {"type": "UIMysteryAwardItem", "iconImg": path + "Icon", "numTxt": path + "Num",
                                      "highlight": path + "Highlight", "gotten": path + "Gotten"}], [
        node("Tile", [fill_parent(), image(SPRITE + "tile", color="#EEF3FF", **CARD)]),
        node("Icon", [centred((0, 26), (140, 140)), image(RESULT + "icon_coin")]),
        node("Num", [centred((0, -84), (240, 60)), text("x100", 44, NAVY, **fit(26, 44))]),
        node("Highlight", [centred((0, 0), (290, 290)), image(SPRITE + "highlight")], active=False),
        node("Gotten", [fill_parent()], [
            node("Shade", [fill_parent(), image(SPRITE + "tile", color=[0.14, 0.19, 0.35, 0.55], **CARD)]),
            node("Check", [centred((70, 70), (90, 90)), image(SPRITE + "check")]),
        ], active=False),
    ])


def ui_mystery_award():
    xs, ys = (-300, 0, 300), (150, -150)
    gifts = [award_item(r * 3 + c, (xs[c], ys[r])) for r in range(2) for c in range(3)]
    panel = node("Panel", [centred((0, 60), (980, 1120)), image("UI/Sprites/panel", **SLICED)], [
        node("Ribbon", [centred((0, 560), (620, 140)), image("UI/Sprites/button_blue", **SLICED)], [
            node("Title", [fill_parent(20), text("Mystery prize", 64, **fit(36, 64)), localized(LUCK_BOX)]),
        ]),
        node("Board", [centred((0, 40), (920, 640))], gifts),
        button("FreeDraw", (0, -400), (700, 170), "button_green", [
            node("Label", [fill_parent(20), text("Free draw", 64, **fit(36, 64)), localized(FREE_LOTTERY)]),
        ]),
        button("VideoDraw", (0, -400), (700, 170), "button_green", [
            node("Video", [centred((-240, 6), (100, 100)), image(RESULT + "icon_video")]),
            node("Label", [centred((50, 8), (480, 130)), text("Once more", 60, **fit(34, 60)), localized(AGAIN)]),
        ]),
        button("Close", (0, -400), (560, 150), "button_blue", [
            node("Label", [fill_parent(20), text("Close", 58, **fit(34, 58)), localized(CLOSED)]),
        ]),
        # A share pays a draw too, while the rewarded-share cool-down allows it; the window moves
        # the video button aside for it.
        button("Share", (350, -400), (170, 170), "button_blue", [
            node("Icon", [centred((0, 6), (96, 96)), image(RESULT + "icon_share")]),
        ]),
    ])
    for b in panel["children"][3:]:
        b["active"] = False
    skip = node("AwardSkip", [centred((0, -620), (520, 110)), image(color=[1, 1, 1, 0], raycast=True),
                              press(normalColor=[1, 1, 1, 0], pressedColor=[1, 1, 1, 0.1])], [
        node("Label", [fill_parent(), text("No thanks", 46, "#E6EBF7", **fit(28, 46)), localized(GIVE_UP_REWARD)]),
    ])
    return node("UIMysteryAward", dim(0.7) + [{
        "type": "UIMysteryAwardWindow", "itemRoot": "Panel/Board", "freeDrawBtn": "Panel/FreeDraw",
        "videoDrawBtn": "Panel/VideoDraw", "closeBtn": "Panel/Close", "skipBtn": "AwardSkip",
        "shareBtn": "Panel/Share", "lightTrans": "Light", "drawSound": "Sound/draw_tick"}],
        [node("Light", [centred((0, 100), (1500, 1500)), image(RESULT + "light_rays", color=[1.0, 0.86, 0.45, 0.55])]),
         panel, skip])


def purchase_sheet():
    sheet = node("Sheet", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 820)),
                           image("UI/Sprites/panel", raycast=True, **SLICED)], [
        node("Handle", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -24), (140, 14)),
                        image("UI/Sprites/white", color=[0.14, 0.19, 0.35, 0.25])]),
        node("Heading", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -70), (960, 80)),
                         text("Confirm purchase", 56, NAVY, **fit(32, 56)), localized(PURCHASE_CONFIRM_TITLE)]),
        node("Icon", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -170), (150, 150)), image(RESULT + "icon_coin")]),
        node("Product", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -340), (960, 80)),
                         text("1,000 gold", 60, NAVY, **fit(32, 60))]),
        node("Price", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -420), (960, 70)), text("$0.99", 52, "#3B8BEB")]),
        node("Confirm", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 250), (780, 150)),
                         image("UI/Sprites/button_green", raycast=True, **SLICED), press()], [
            node("Label", [fill_parent(20), text("Buy", 60, **fit(34, 60)), localized(PURCHASE_BUY)]),
        ]),
        node("Cancel", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 90), (480, 120)),
                        image("UI/Sprites/button_blue", raycast=True, **SLICED), press()], [
            node("Label", [fill_parent(16), text("Cancel", 48, **fit(30, 48)), localized(CANCEL)]),
        ]),
        node("Status", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 200), (960, 90)),
                        text("Processing your purchase...", 46, "#5A6485", **fit(28, 46))]),
    ])
    return node("PurchaseSheet", dim(0.55) + [{
        "type": "PurchaseSheet", "confirmBtn": "Sheet/Confirm", "cancelBtn": "Sheet/Cancel",
        "titleTxt": "Sheet/Product", "priceTxt": "Sheet/Price", "statusTxt": "Sheet/Status"}], [sheet])


def main():
    os.makedirs(SPRITES, exist_ok=True)
    os.makedirs(os.path.join(ICONS, "Shop"), exist_ok=True)
    os.makedirs(os.path.join(UI, "Purchase"), exist_ok=True)
    sprites = {
        os.path.join(SPRITES, "chest_normal"): chest(),
        os.path.join(SPRITES, "chest_luxury"): chest(body="#7B4FD6", dark="#4E2E99", band=GOLD, lock="#FFFFFF"),
        os.path.join(SPRITES, "chest_open"): chest(open_lid=True),
        os.path.join(SPRITES, "highlight"): highlight(),
        os.path.join(SPRITES, "check"): check(),
        os.path.join(SPRITES, "tile"): tile(),
        # Prize icons, named by the bonus pool and prop tables.
        os.path.join(ICONS, "Coin"): make_result.icon_coin(),
        os.path.join(ICONS, "Chip"): make_result.icon_chip(),
        os.path.join(ICONS, "Key"): make_result.icon_key(),
        os.path.join(ICONS, "Oil"): oil_can(1),
        os.path.join(ICONS, "CoinMagnet"): make_play.magnet(),
        os.path.join(ICONS, "DoubleCoin"): make_play.double_coin(),
        os.path.join(ICONS, "Invincible"): make_play.shield(),
        # Offer pictures of the shop table.
        os.path.join(ICONS, "Shop", "Coins1"): coin_pile(1),
        os.path.join(ICONS, "Shop", "Coins2"): coin_pile(2),
        os.path.join(ICONS, "Shop", "Coins3"): coin_pile(3),
        os.path.join(ICONS, "Shop", "Coins4"): coin_pile(4),
        os.path.join(ICONS, "Shop", "Oil1"): oil_can(1),
        os.path.join(ICONS, "Shop", "Oil2"): oil_can(3),
        os.path.join(ICONS, "Shop", "Key1"): keys(1),
        os.path.join(ICONS, "Shop", "Key2"): keys(3),
    }
    for path, rows in sprites.items():
        write_png(path + ".png", len(rows[0]), len(rows), rows)
        print("wrote", os.path.relpath(path, ASSETS))
    templates = {"UIShop": ui_shop(), "UIOpenBox": ui_open_box(), "UIMysteryAward": ui_mystery_award(),
                 "Purchase/PurchaseSheet": purchase_sheet()}
    for name, tree in templates.items():
        with open(os.path.join(UI, name + ".prefab.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
