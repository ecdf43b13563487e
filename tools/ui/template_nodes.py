"""Building blocks of UI templates (the JSON the game's asset loader reads), shared by the tools
that write window templates."""


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centred(pos, size, pivot=(0.5, 0.5)):
    return rect((0.5, 0.5), (0.5, 0.5), pivot, pos, size)


def node(name, components, children=None, active=True):
    n = {"name": name, "layer": "UI", "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, color="#FFFFFF", raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    c = {"type": "UIText", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    c.update(extra)
    return c


def display_order_text(value, size, color="#FFFFFF", align="MiddleCenter", **extra):
    """A localized text: the locale tables give it in display order (Arabic already shaped and
    turned), so it is drawn as it stands and may run past its box."""
    options = {"horizontalOverflow": "Overflow", "direction": "Visual"}
    options.update(extra)
    return text(value, size, color, align, **options)
