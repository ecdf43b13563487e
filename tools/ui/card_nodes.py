"""The parts the card windows' templates (shop, tasks, props, services) are built of: stretched
backgrounds, localized and fitted texts, 9-sliced images and pressable buttons."""

from template_nodes import rect


def fill_parent(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset, -inset))


def localized(language_id):
    return {"type": "LocalizedText", "languageID": language_id}


def fit(smallest, largest):
    """Shrinks a text to one line of its rect instead of running over it."""
    return {"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": largest,
            "horizontalOverflow": "Wrap"}


# 9-slice borders: the buttons' and the cards'.
SLICED = {"imageType": "Sliced", "border": [48, 48, 48, 48]}
CARD = {"imageType": "Sliced", "border": [40, 40, 40, 40]}


def press(**extra):
    """A button that shrinks a little and darkens while held."""
    c = {"type": "Button", "pressScale": 0.94, "pressedColor": [0.86, 0.86, 0.86, 1]}
    c.update(extra)
    return c
