"""The player's settings rows on a settings panel (music and effects volume sliders, fullscreen
and invert-pitch switches, the render scale's choice, a CONTROLS button) and the controls page
they open.

The rows and the page are wired to one SettingsPage component on the panel. The page's three
columns are empty here: the component fills them from the game's table of bindings when the
page opens, so the page always lists the bindings the game reads.
"""
import theme
from ui import CENTER, FULL, anchor_at, binding, button, image_c, label, obj, panel, rect

COMPONENT = "SettingsPage"
# The rows are one narrow column, so a banner beside the panel leaves them free.
WIDTH = 360
# The bottom row's two buttons: CONTROLS at -CLOSE_X, the panel's own close button at CLOSE_X.
CLOSE_X = 95
BOTTOM_BUTTON = (170, 60)


def _sp(panel_path, method):
    return binding(panel_path, COMPONENT, method)


def _slider(name, caption, y, panel_path, method):
    """A caption over a slider; `y` is the caption's height, the slider sits below it."""
    path = panel_path + "/" + name
    return obj(name, [rect(CENTER, (0, y - 17), (WIDTH, 80))], [
        label("Caption", caption, (0, 17), (WIDTH, 36), 22, align="MiddleLeft"),
        obj("Track", [
            rect(CENTER, (0, -18), (WIDTH - 20, 28)), image_c(theme.BAR_BACK, sprite=theme.PILL),
            {"class": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
             "fillRect": path + "/Track/Fill", "handleRect": path + "/Track/Handle",
             "onValueChanged": [_sp(panel_path, method)]},
        ], [
            obj("Fill", [rect(FULL, (0, 0), (-8, -8)), image_c(theme.BAR_FILL, sprite=theme.PILL, raycastTarget=False)]),
            obj("Handle", [rect(([0, 0], [0, 1]), (0, 0), (26, 16)), image_c("#e8eef5", sprite="circle")]),
        ]),
    ])


def _switch(name, caption, x, y, panel_path, method):
    """Half a row wide: two switches share a row."""
    return button(name, caption, (x, y), (WIDTH // 2 - 5, 56), [_sp(panel_path, method)], "#2f6fb5", 22, children=[
        theme.icon("Lit", theme.CHECK, (-14, -14), (22, 22), theme.CASH, anchors=anchor_at(1, 1), active=False)])


def rows(panel_path, top):
    """The rows from `top` down; the CONTROLS button sits on the left of the bottom row at
    bottom_y(top), leaving its right half (x = CLOSE_X) to the panel's close button."""
    return [
        _slider("MusicVolume", "MUSIC VOLUME", top, panel_path, "MusicVolume"),
        _slider("EffectsVolume", "EFFECTS VOLUME", top - 80, panel_path, "EffectsVolume"),
        _switch("Fullscreen", "FULLSCREEN", -WIDTH // 4 - 1, top - 180, panel_path, "ToggleFullscreen"),
        _switch("InvertPitch", "INVERT PITCH", WIDTH // 4 + 1, top - 180, panel_path, "ToggleInvertPitch"),
        # The caption is the choice: the component writes it.
        button("RenderScale", "RENDER SCALE", (0, top - 245), (WIDTH, 56), [_sp(panel_path, "NextRenderScale")],
               "#2f6fb5", 22),
        button("Controls", "CONTROLS", (-CLOSE_X, bottom_y(top)), BOTTOM_BUTTON, [_sp(panel_path, "ShowControls")],
               "#5a4aa0", 22),
    ]


def bottom_y(top):
    return top - 320


def component(panel_path, page_path):
    """The SettingsPage component of the panel at `panel_path`, its page at `page_path`."""
    return {"class": COMPONENT,
            "musicSlider": panel_path + "/MusicVolume/Track",
            "effectsSlider": panel_path + "/EffectsVolume/Track",
            "fullscreenOn": panel_path + "/Fullscreen/Lit",
            "invertPitchOn": panel_path + "/InvertPitch/Lit",
            "renderScaleText": panel_path + "/RenderScale/Label",
            "controlsPage": page_path,
            "controlsActions": page_path + "/Actions",
            "controlsKeys": page_path + "/Keys",
            "controlsGamepad": page_path + "/Gamepad"}


def controls_page(name, panel_path):
    """A page over the whole canvas, hidden at start; it takes the panel's place while shown."""
    def column(col, x, color="#ffffff"):
        return label(col, "", (x, -185), (340, 470), 19, color, anchors=anchor_at(0.5, 1), align="UpperLeft",
                     pivot=(0, 1))
    return panel(name, [
        label("Title", "CONTROLS", (0, -135), (600, 60), 40, "#f2b33d", anchors=anchor_at(0.5, 1)),
        column("Actions", -560, "#f2b33d"),
        column("Keys", -200),
        column("Gamepad", 150),
        # The back key presses it too: the page has no other way out.
        button("Back", "BACK", (0, 50), (220, 64), [_sp(panel_path, "HideControls")], "#2f6fb5", 26,
               anchors=anchor_at(0.5, 0), extra=[{"class": "BackKeyButton"}]),
    ], active=False, color="#0d1f38f8")
