"""The menus' one look: colours, the procedural sprite names (src/platform/render/texture.cpp)
and the themed pieces built from them. ui.py's panel, button and bar builders take their look
from here, so every generated scene shares it; the icons, stars, coin and opening pop are for
the generators to place.
"""
import ui

# Sprites, by role.
CARD = "card"            # rounded panel over a soft shadow (sliced)
BACKDROP = "gradient"    # full-screen panels: a vertical shade instead of a card
BUTTON = "button"        # raised rounded button (sliced)
PILL = "rounded"         # bars, badges, the cash box (sliced)
FRAME = "frame"          # rounded outline: the highlight around a button (sliced)
PADLOCK = "lock"
STAR = "star"
STAR_EMPTY = "star_empty"
COIN = "coin"
TAG = "tag"
CHECK = "check"

# Colours.
GOLD = "#f2b33d"
CASH = "#ffe27a"
MUTED = "#d6e4f5"
BAR_BACK = "#0a1628c0"
BAR_FILL = "#f2b33d"
BADGE_DARK = "#0d1f38c0"
LOCKED = "#c23b3b"
OWNED = "#3ac23b"
NEW = "#e23b3b"

# The Button multiplies one of these into its image: pressed reads as pushed in, not
# pressable as greyed and see-through.
BUTTON_STATES = {"normalColor": "#ffffff", "pressedColor": "#9aa6b8", "disabledColor": "#8a94a4a8"}

OPENING_SECONDS = 0.22


def panel_image(color, anchors, size):
    """The Image of a panel of that colour: a card, or a shaded backdrop when it fills the
    screen (an opaque one; a see-through full-screen panel is a plain dimmer)."""
    fills_screen = tuple(map(tuple, anchors)) == tuple(map(tuple, ui.FULL)) and tuple(size) == (0, 0)
    if not fills_screen:
        return ui.image_c(color, sprite=CARD)
    opaque = len(color) == 7 or color[7:].lower() == "ff"
    return ui.image_c(color, sprite=BACKDROP) if opaque else ui.image_c(color)


def button_components(color, interactable, clicks):
    return [ui.image_c(color, sprite=BUTTON),
            dict({"class": "Button", "interactable": interactable, "onClick": clicks}, **BUTTON_STATES)]


def icon(name, sprite, pos, size, color="#ffffff", anchors=None, active=True, children=None):
    """A picture that takes no pointer hits: presses go to what lies under it."""
    return ui.obj(name, [ui.rect(anchors or ui.CENTER, pos, size),
                         ui.image_c(color, sprite=sprite, raycastTarget=False, preserveAspect=True)],
                  children, active)


def coin(pos, size=34, anchors=None, name="Coin"):
    return icon(name, COIN, pos, (size, size), anchors=anchors)


def stars(name, count, pos, size=22, gap=24, anchors=None, filled=None):
    """A row of `count` stars centred on `pos`; the first `filled` (default: all) are lit."""
    filled = count if filled is None else filled
    row = []
    for i in range(count):
        x = (i - (count - 1) / 2) * gap
        lit = i < filled
        row.append(icon("Star%d" % (i + 1), STAR if lit else STAR_EMPTY, (x, 0), (size, size),
                        GOLD if lit else MUTED))
    return ui.obj(name, [ui.rect(anchors or ui.CENTER, pos, (gap * count, size))], row)


def level_lock(path, size, open_parts=("Label",)):
    """A level button's padlock (shown while the button cannot be pressed) and the switch that
    shows it in place of the button's `open_parts` (its number label, ...); `path` is the
    button's scene path."""
    side = min(size) * 0.5
    padlock = icon("Padlock", PADLOCK, (0, 2), (side, side), MUTED, active=False)
    switch = {"class": "InteractableSwitch", "whenInteractable": [path + "/" + p for p in open_parts],
              "whenNotInteractable": [path + "/Padlock"]}
    return padlock, switch


# A level's pause dialog: its ads (an interstitial, and the large banner at the bottom left
# while it is up) and where it stands, right of that banner so no button lies under it.
PAUSE_SIZE = (600, 440)
PAUSE_POS = (300, 0)


def pause_ads():
    return {"class": "GamePlayAds"}


def opening():
    """The pop a menu panel plays each time it is shown: it grows into place from a little
    smaller. Hits still land during it (the panel is under the pointer at every scale)."""
    keys = [[0, 0.9], [OPENING_SECONDS * 0.7, 1.02], [OPENING_SECONDS, 1]]
    return {"class": "Animation", "playAutomatically": True, "clip": "open", "clips": [
        {"name": "open", "curves": [{"path": "", "property": "localScale.x", "keys": keys},
                                    {"path": "", "property": "localScale.y", "keys": keys}]}]}
