"""The classic game's menu scene: a display apron with the store's seven aircraft (the camera
orbits the chosen one, a seagull flies to it) under a canvas with the main panel, the aircraft
store, the two-page level pager, the settings panel and the quit, lives, video and alert dialogs.

The level texts (objective, place) and the fees come from the manifest's "classicGame" section.
"""
import settings_page
import theme
from ui import (CENTER, FULL, anchor_at, binding, button, image_c, label, mesh, obj, panel, rect,
                text_c)

MENU = "Main_Menu"   # carries Menu_Manager; the store broadcasts the level-button names to it
STORE = "Store"      # carries Store_Manager
PAGER = "Canvas/LevelsPanel/Pager"
AIRCRAFT = 7
# The store's seven aircraft: name, the model, its colour (the seventh is a repainted sixth),
# the cash price (aircraft 0 is always owned).
STORE_AIRCRAFT = [
    ("TRAINER", "aircraft_1", None, 0),
    ("CARGO", "aircraft_2", None, 15000),
    ("BUSH PLANE", "aircraft_3", None, 25000),
    ("JET", "aircraft_4", None, 40000),
    ("SEAPLANE", "aircraft_5", None, 60000),
    ("STUNT PLANE", "aircraft_6", None, 90000),
    ("AEROBAT", "aircraft_6", "#c23b3b", 150000),
]
BARS = ["SPEED", "ARMOUR", "HANDLING", "FUEL"]
FEES = [10000, 10000, 20000, 30000, 40000, 50000]
DISPLAY = (0, 1, 0)          # where the shown aircraft stands, on its wheels
STATIC_PLANE = (14, 1, 16)  # the parked aircraft behind the main panel, outside the orbit


def mm(method, arg=None):
    return binding(MENU, "Menu_Manager", method, arg)


def sm(method, arg=None):
    return binding(STORE, "Store_Manager", method, arg)


def pop_clip(name):
    """A panel growing into place; played reversed it shrinks away before the panel switches."""
    return {"name": name, "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 0.6], [0.35, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 0.6], [0.35, 1]]}]}


def animated(clip):
    return {"class": "Animation", "playAutomatically": True, "clip": clip, "clips": [pop_clip(clip)]}


def header(title):
    return label("Title", title, (30, -48), (520, 64), 40, "#f2b33d", anchors=anchor_at(0, 1),
                 align="MiddleLeft", pivot=(0, 0.5))


def balances(cash_name, lives_name, lives_button=False):
    """Cash and lives at the top right; the store's own row has a button for more lives."""
    kids = [
        theme.coin((-172, 18), 28),
        label("CashCaption", "CASH", (-100, 18), (100, 34), 20, "#d6e4f5", align="MiddleLeft"),
        label(cash_name, "0", (30, 18), (200, 34), 28, "#ffe27a", align="MiddleRight"),
        label("LivesCaption", "LIVES", (-100, -20), (100, 34), 20, "#d6e4f5", align="MiddleLeft"),
        label(lives_name, "0", (30, -20), (200, 34), 28, "#8fe38f", align="MiddleRight"),
    ]
    if lives_button:
        kids.append(button("MoreLives", "+", (165, -20), (44, 34), [sm("Show_ad_life_dialogue")], "#3a9a4a", 26))
    return obj("Balances", [rect(anchor_at(1, 1), (-215, -60), (400, 90)), image_c("#0d1f38c0", sprite=theme.PILL)],
               kids)


def dialog(name, title, children, size=(620, 380), color="#0d1f38f4", active=False, extra=None):
    kids = [label("Title", title, (0, size[1] / 2 - 45), (size[0] - 40, 60), 36, "#f2b33d")] + children
    return panel(name, kids, active=active, color=color, anchors=CENTER, size=size, extra=extra)


# ---- world ---------------------------------------------------------------------------------

def apron():
    models, perches = [], []
    for n, (_, model, colour, _) in enumerate(STORE_AIRCRAFT):
        c = {"class": "MeshRenderer", "mesh": model, "castShadow": True}
        if colour:
            c["color"] = colour
        models.append(obj("Aircraft%d" % n, [c, {"class": "BlobShadow"}], [
            obj("Perch", [], position=(2.5, 3.5, 1)),
        ], active=(n == 0), position=DISPLAY, rotation=(0, 200, 0), scale=(0.9, 0.9, 0.9)))
    lamps = [obj("Lamp%d" % i, [], [
        mesh("Pole", "cylinder", (0, 2.5, 0), scale=(0.25, 5, 0.25), color="#3b4454"),
        mesh("Head", "cube", (0, 5.1, 0), scale=(0.8, 0.3, 0.8), color="#ffe9a8"),
    ], position=p) for i, p in enumerate([(-14, 0, -13), (14, 0, -13), (-14, 0, 13), (-20, 0, 2)])]
    return obj("Apron", [], [
        mesh("Ground", "plane", scale=(40, 1, 40), color="#6f8a4e"),
        mesh("Concrete", "plane", (0, 0.02, 0), scale=(4, 1, 4), color="#8a8f98"),
        mesh("Pad", "cylinder", (0, 0.06, 0), scale=(9, 0.1, 9), color="#3b4454"),
        mesh("PadRing", "cylinder", (0, 0.04, 0), scale=(10, 0.06, 10), color="#f2b33d"),
        # The door faces the pad; the camera's orbit stays outside the hangar.
        obj("Hangar", [{"class": "MeshRenderer", "mesh": "hangar"}], position=(-30, 0, 62), rotation=(0, 160, 0)),
        mesh("Tower", "cube", (-24, 7, 14), scale=(4, 14, 4), color="#c9ced6"),
        mesh("TowerCab", "cube", (-24, 15, 14), scale=(6, 2.5, 6), color="#35506e"),
        obj("StaticPlane", [{"class": "MeshRenderer", "mesh": "aircraft_2", "castShadow": True},
                            {"class": "BlobShadow"}], position=STATIC_PLANE, rotation=(0, 230, 0)),
        obj("Display", [], models),
    ] + lamps)


def camera():
    return obj("Main Camera", [
        {"class": "Camera", "fieldOfView": 45, "clearColor": "#8dbfe8", "clearFlags": "Skybox"},
        {"class": "AudioListener"},
        # Circles the aircraft chosen in the store.
        {"class": "Smooth_Look_At", "target2": ["Apron/Display/Aircraft%d" % n for n in range(AIRCRAFT)],
         "smooth": True, "OrbitDegrees": 6},
    ], tag="MainCamera", position=(4, 3.2, -13), rotation=(10, -17, 0))


def seagull():
    return obj("Seagull", [{"class": "segal_mov",
                            "target_obj": ["Apron/Display/Aircraft%d/Perch" % n for n in range(AIRCRAFT)]}], [
        mesh("Body", "cube", scale=(0.22, 0.2, 0.6), color="#f4f4f4"),
        mesh("Head", "cube", (0, 0.08, 0.34), scale=(0.14, 0.14, 0.16), color="#f4f4f4"),
        mesh("WingLeft", "cube", (-0.5, 0.1, 0), rotation=(0, 0, 18), scale=(0.9, 0.04, 0.3), color="#9aa3ad"),
        mesh("WingRight", "cube", (0.5, 0.1, 0), rotation=(0, 0, -18), scale=(0.9, 0.04, 0.3), color="#9aa3ad"),
    ], position=(-26, 14, 30))


def sounds():
    return obj("Sounds", [
        {"class": "PlaySound", "main_camera": "Main Camera", "awakeAudioSources": ["Sounds/Music"],
         "buttonClickSound": "buttonClickSound", "typing_Sound": "typing_Sound"},
        {"class": "MyAudioSettings"},
    ], [obj("Music", [{"class": "AudioSource", "clip": "menu_music", "loop": True, "playOnAwake": True,
                       "volume": 0.5, "music": True}])])


# ---- panels --------------------------------------------------------------------------------

def main_panel():
    entries = [("Play", "PLAY", "play", "#3a9a4a", 40), ("StoreBtn", "STORE", "store_View", "#c98a1e", 30),
               ("Settings", "SETTINGS", "setting", "#2f6fb5", 26), ("More", "MORE GAMES", "more", "#2f6fb5", 26),
               ("Share", "SHARE", "fbShare", "#2f6fb5", 26), ("Home", "MAIN MENU", "startLevel", "#7a3b3b", 26)]
    buttons = []
    y = 120
    for name, text, method, colour, font in entries:
        h = 90 if name == "Play" else 62
        buttons.append(button(name, text, (230, y), (320, h), [mm(method)], colour, font, anchors=anchor_at(0, 0.5)))
        y -= h / 2 + 45 if name == "Play" else 76
    return panel("MenuPanel", [
        panel("Column", [], color="#0d1f38b0", anchors=([0, 0], [0, 1]), pos=(230, 0), size=(460, 0)),
        label("Title", "CLASSIC", (230, 250), (420, 80), 64, "#f2b33d", anchors=anchor_at(0, 0.5)),
        label("Tagline", "Six levels, seven aircraft", (230, 195), (420, 40), 24, "#d6e4f5",
              anchors=anchor_at(0, 0.5)),
    ] + buttons + [
        balances("Cash", "Lives"),
        button("Promo1", "CITY PILOT", (-150, 120), (240, 56), [mm("promo_link1")], "#5a4aa0", 20, anchors=anchor_at(1, 0)),
        button("Promo2", "HARBOUR TUG", (-150, 50), (240, 56), [mm("promo_link2")], "#5a4aa0", 20, anchors=anchor_at(1, 0)),
    ], extra=[animated("menu_anim")])


def store_panel():
    thumbs = []
    for n, (name, _, _, _) in enumerate(STORE_AIRCRAFT):
        thumbs.append(button("Plane%d" % n, name, ((n - 3) * 128 - 120, 150), (120, 58),
                             [sm("plane%d_click" % n)], "#24446a", 16, anchors=anchor_at(0.5, 0)))
    bars = []
    for i, caption in enumerate(BARS):
        y = 110 - i * 80
        bars.append(label("Caption%d" % (i + 1), caption, (-45, y + 22), (190, 30), 20, "#d6e4f5", align="MiddleLeft"))
        bars.append(obj("Bar%d" % (i + 1), [
            rect(CENTER, (-20, y - 6), (190, 22)), image_c(theme.BAR_BACK, sprite=theme.PILL),
            {"class": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 0,
             "fillRect": "Canvas/StorePanel/Specs/Bar%d/Fill" % (i + 1)},
        ], [obj("Fill", [rect(FULL, (0, 0), (-6, -6)),
                         image_c(theme.BAR_FILL, sprite=theme.PILL, raycastTarget=False)])]))
        bars.append(label("Percent%d" % (i + 1), "0 %", (105, y - 6), (80, 30), 22, "#ffe27a", align="MiddleRight"))
    return panel("StorePanel", [
        header("AIRCRAFT STORE"),
        balances("Cash", "Lives", lives_button=True),
        panel("Specs", [label("Heading", "PERFORMANCE", (0, 170), (300, 40), 26, "#f2b33d")] + bars,
              color="#0d1f38c0", anchors=anchor_at(1, 0.5), pos=(-175, 10), size=(310, 400)),
        button("Previous", "<", (-330, 40), (70, 90), [sm("Previous_player")], "#2f6fb5", 48),
        button("Next", ">", (200, 40), (70, 90), [sm("Next_player")], "#2f6fb5", 48),
        obj("Thumbnails", [rect(FULL, (0, 0), (0, 0))], thumbs),
        panel("PriceContainer", [
            label("Caption", "PRICE", (-150, 0), (100, 40), 22, "#d6e4f5"),
            label("Price", "0", (-40, 0), (140, 40), 30, "#ffe27a"),
            button("Buy", "BUY", (110, 0), (140, 56), [sm("buy_plane")], "#c98a1e", 30),
        ], color="#0d1f38c0", anchors=anchor_at(0.5, 0), pos=(-120, 60), size=(400, 70)),
        panel("Owned", [label("Text", "OWNED", size=(0, 0), font=30, color="#8fe38f", anchors=FULL)],
              color="#0d1f38c0", anchors=anchor_at(0.5, 0), pos=(-120, 60), size=(240, 64)),
        button("SelectLevel", "SELECT LEVEL", (-170, 60), (280, 76), [sm("select_level_dialogue")], "#3a9a4a", 28,
               anchors=anchor_at(1, 0)),
        button("Back", "BACK", (90, 60), (150, 60), [mm("storeToMenu")], "#7a3b3b", 26, anchors=anchor_at(0, 0)),
    ], active=False, extra=[animated("store_anim")])


def level_card(k, entry):
    name = "Level%d" % k
    # Three cards fit the page at the middle page's 1.2 scale.
    return button(name, None, ((((k - 1) % 3) - 1) * 180, 0), (165, 230), [mm("level%d_Button" % k)],
                  "#00000000", children=[
                      obj("Off", [rect(FULL, (0, 0), (0, 0)),
                                  image_c("#24446a", sprite=theme.CARD, raycastTarget=False)]),
                      obj("On", [rect(FULL, (0, 0), (0, 0)), image_c("#3f7fc0", sprite=theme.CARD, raycastTarget=False)], [
                          obj("Edge", [rect(([0, 0], [1, 0]), (0, 22), (-40, 8)),
                                       image_c(theme.CASH, sprite=theme.PILL, raycastTarget=False)]),
                      ], active=False),
                      label("Number", str(k), (0, 45), (160, 100), 80, "#f2b33d"),
                      label("Name", entry["place"]["setting"].upper(), (0, -30), (160, 50), 17),
                      label("Fee", "FEE %d" % FEES[k - 1], (0, -85), (170, 30), 16, "#d6e4f5"),
                  ])


def pager(entries):
    pages = []
    for p in range(2):
        cards = [level_card(k, entries[k - 1]) for k in range(3 * p + 1, 3 * p + 4)]
        if p == 1:
            cards.append(panel("Lock", [
                theme.icon("Padlock", theme.PADLOCK, (0, 70), (64, 64), theme.GOLD),
                label("Text", "FINISH LEVEL 3\nTO OPEN", (0, -30), (600, 140), 40, "#f2b33d"),
            ], color="#0b1628d8"))
            cards.append(obj("Open", [rect(([0, 1], [1, 1]), (0, 12), (0, 24)),
                                      image_c("#3a9a4a", sprite=theme.PILL, raycastTarget=False)], active=False))
        pages.append(obj("Page%d" % (p + 1), [rect(([0, 0.5], [0, 0.5]), (330 + 660 * p, 0), (660, 300))], cards))
    return obj("Pager", [
        rect(CENTER, (-210, 30), (660, 300)), image_c("#0b1628a0", sprite=theme.CARD),
        {"class": "Mask", "showMaskGraphic": True},
        {"class": "ScrollRect", "content": PAGER + "/Content", "horizontal": True, "vertical": False,
         "movementType": "Elastic", "elasticity": 0.1, "inertia": False,
         "onBeginDrag": [binding(PAGER, "ScrollRectSnap", "OnDrag")],
         "onEndDrag": [binding(PAGER, "ScrollRectSnap", "DragEnd")]},
        # items: entry 0 is the page at the right end.
        {"class": "ScrollRectSnap", "screens": 2, "scrollSpeed": 2,
         "items": [PAGER + "/Content/Page2", PAGER + "/Content/Page1"],
         "next_btn": "Canvas/LevelsPanel/PagerNext", "previous_btn": "Canvas/LevelsPanel/PagerPrevious"},
    ], [obj("Content", [rect(([0, 0], [0, 1]), (0, 0), (1320, 0), pivot=(0, 0.5))], pages)])


def level_info(entries):
    objectives = [label("Objective%d" % k, "", (0, 40), (330, 150), 22, align="UpperLeft")
                  for k in range(1, 7)]
    planes = [obj("Plane%d" % n, [rect(CENTER, (-120 + 40 * n, -40), (34, 20)),
                                  image_c(c, sprite="plane", raycastTarget=False, preserveAspect=True)],
                      active=(n == 1))
              for n, c in ((1, "#f2b33d"), (2, "#8fe38f"), (3, "#e38f8f"))]
    stats = []
    for i, caption in enumerate(BARS):
        x = -120 + i * 82
        stats.append(label("StatCaption%d" % (i + 1), caption, (x + 30, -90), (84, 26), 13, "#d6e4f5"))
        stats.append(label("Stat%d" % (i + 1), "0 %", (x + 30, -118), (84, 30), 20, "#ffe27a"))
    return panel("Info", [
        label("LevelCaption", "LEVEL", (-110, 180), (120, 40), 24, "#d6e4f5"),
        label("LevelNumber", "1", (-30, 180), (80, 60), 48, "#f2b33d"),
        label("Price", "", (0, 135), (330, 36), 22, "#ffe27a"),
        obj("Objectives", [rect(FULL, (0, 0), (0, 0))], objectives),
        label("RouteCaption", "ROUTE", (-120, -40), (90, 26), 16, "#d6e4f5", align="MiddleLeft"),
    ] + planes + stats, color="#0d1f38c0", anchors=anchor_at(1, 0.5), pos=(-215, 10), size=(390, 440))


def levels_panel(entries):
    return panel("LevelsPanel", [
        header("SELECT LEVEL"),
        balances("Cash", "Lives"),
        pager(entries),
        button("PagerPrevious", "<", (-575, 30), (60, 110), [binding(PAGER, "ScrollRectSnap", "PreviousItem")],
               "#2f6fb5", 44),
        button("PagerNext", ">", (155, 30), (60, 110), [binding(PAGER, "ScrollRectSnap", "NextItem")],
               "#2f6fb5", 44),
        obj("Tabs", [rect(CENTER, (-210, -150), (200, 30))], [
            label("Tab1", "LEVELS 1-3", (-60, 0), (120, 30), 16, "#d6e4f5"),
            label("Tab2", "LEVELS 4-6", (60, 0), (120, 30), 16, "#d6e4f5"),
            theme.icon("Tab2Lock", theme.PADLOCK, (130, 0), (18, 18), theme.LOCKED),
            theme.icon("Tab2Open", theme.CHECK, (130, 0), (18, 18), theme.OWNED, active=False),
        ]),
        level_info(entries),
        button("Start", "START", (-215, 70), (300, 80), [mm("load_level")], "#3a9a4a", 36, anchors=anchor_at(1, 0)),
        button("StartDisabled", "LOCKED", (-215, 70), (300, 80), [], "#4a5568", 30, anchors=anchor_at(1, 0),
               active=False, interactable=False),
        button("Back", "BACK", (90, 60), (150, 60), [mm("levelToMenu")], "#7a3b3b", 26, anchors=anchor_at(0, 0)),
        dialog("VideoPanel", "UNLOCK THIS LEVEL", [
            label("Text", "Watch a short video to open the next level.", (0, 20), (520, 90), 26),
            button("Watch", "WATCH", (-110, -100), (180, 64), [mm("watch_video")], "#3a9a4a", 26),
            button("Close", "CLOSE", (110, -100), (180, 64), [mm("close_videoPanel")], "#7a3b3b", 26),
        ]),
    ], active=False, color="#102a4ae8", extra=[animated("levels_anim")])


def switch_row(name, caption, y, method, on_name, off_name):
    return obj(name, [rect(CENTER, (0, y), (520, 80))], [
        label("Caption", caption, (-170, 0), (160, 60), 28, align="MiddleLeft"),
        button("On", "ON", (30, 0), (130, 60), [mm(method, True)], "#3a9a4a", 24, children=[
            theme.icon(on_name, theme.CHECK, (-10, -10), (22, 22), theme.CASH, anchors=anchor_at(1, 1))]),
        button("Off", "OFF", (180, 0), (130, 60), [mm(method, False)], "#7a3b3b", 24, children=[
            theme.icon(off_name, theme.CHECK, (-10, -10), (22, 22), theme.CASH, anchors=anchor_at(1, 1),
                       active=False)]),
    ])


def dialogs():
    return [
        dialog("SettingsPanel", "SETTINGS", [
            switch_row("Sound", "SOUND", 195, "MenuSound_click", "SoundOn", "SoundOff"),
            switch_row("Music", "MUSIC", 120, "MenuMusic_click", "MusicOn", "MusicOff"),
            button("Close", "CLOSE", (settings_page.CLOSE_X, settings_page.bottom_y(55)), settings_page.BOTTOM_BUTTON,
                   [mm("backToMenu")], "#2f6fb5", 22),
        ] + settings_page.rows("Canvas/SettingsPanel", 55), size=(620, 620),
            extra=[animated("setting_anim"),
                   settings_page.component("Canvas/SettingsPanel", "Canvas/ControlsPage")]),
        settings_page.controls_page("ControlsPage", "Canvas/SettingsPanel"),
        dialog("QuitDialog", "LEAVE THE GAME?", [
            button("Yes", "YES", (-110, -60), (180, 70), [mm("yesButton")], "#7a3b3b", 28),
            button("No", "NO", (110, -60), (180, 70), [mm("noButton")], "#3a9a4a", 28),
        ], size=(560, 300), extra=[animated("quit_anim")]),
        dialog("LivesDialog", "MORE LIVES", [
            label("Text", "Your lives pay each level's entry fee.", (0, 80), (560, 50), 24),
            button("Free", "+10000  FREE", (0, 15), (360, 60), [sm("reward_life")], "#3a9a4a", 24),
            button("Bundle1", "+50000  BUNDLE", (0, -55), (360, 60), [sm("reward_life_Bundle1")], "#c98a1e", 24),
            button("Bundle2", "+100000  BUNDLE", (0, -125), (360, 60), [sm("reward_life_Bundle2")], "#c98a1e", 24),
            button("Close", "X", (270, 170), (56, 56), [sm("close_ad_life_dialogue")], "#7a3b3b", 28),
        ], size=(620, 420)),
        panel("Alert", [label("Text", "Not Enough Cash !", size=(0, 0), font=30, anchors=FULL)],
              active=False, color="#b5452fe8", anchors=CENTER, pos=(0, 120), size=(460, 80)),
        panel("Loading", [label("Text", "Loading...", (0, 0), (400, 60), 36)], active=False, color="#0e2340"),
        panel("TempLoading", [label("Text", "Opening the store...", (0, 0), (500, 60), 30, "#d6e4f5")],
              active=False, color="#0e2340f0"),
    ]


def canvas(entries):
    return obj("Canvas", [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5},
        rect(FULL, (0, 0), (0, 0)),
    ], [
        panel("BgMenu", [], color="#0d1f3890", anchors=([0, 1], [1, 1]), pos=(0, -60), size=(0, 120)),
        panel("BgStore", [], active=False, color="#0d1f3870", anchors=([0, 0], [1, 0]), pos=(0, 110), size=(0, 220)),
        main_panel(),
        store_panel(),
        levels_panel(entries),
    ] + dialogs())


# ---- managers ------------------------------------------------------------------------------

def menu_manager(entries):
    c = "Canvas/"
    lv = c + "LevelsPanel/"
    cards = [lv + "Pager/Content/Page%d/Level%d" % ((k - 1) // 3 + 1, k) for k in range(1, 7)]
    return {
        "class": "Menu_Manager",
        "menu": c + "MenuPanel", "store_obj": c + "StorePanel", "levelsDialogue": c + "LevelsPanel",
        "settingDialogue": c + "SettingsPanel", "quitDialogue": c + "QuitDialog",
        "video_panel": lv + "VideoPanel", "ad_life_dialogue": c + "LivesDialog",
        "loading": c + "Loading", "temploading": c + "TempLoading",
        "container_Slider": c + "StorePanel/Specs", "static_plane": "Apron/StaticPlane",
        "bg_Menu_Sprite": c + "BgMenu", "bg_Store_Sprite": c + "BgStore",
        "soundOn": c + "SettingsPanel/Sound/On/SoundOn", "soundOff": c + "SettingsPanel/Sound/Off/SoundOff",
        "musicOn": c + "SettingsPanel/Music/On/MusicOn", "musicOff": c + "SettingsPanel/Music/Off/MusicOff",
        "levels_buttons": [p + "/On" for p in cards], "levels_disable_buttons": [p + "/Off" for p in cards],
        "plane_images": [lv + "Info/Plane%d" % n for n in (1, 2, 3)],
        "missions_Text": lv + "Info/Price", "level_Number_Text": lv + "Info/LevelNumber",
        "start": lv + "Start", "start_disable": lv + "StartDisabled",
        "locked_levels": lv + "Pager/Content/Page2/Lock", "locked_levels_temp": lv + "Pager/Content/Page2/Open",
        "locked_levels_other": [lv + "Tabs/Tab2Lock"], "locked_levels_other_temp": [lv + "Tabs/Tab2Open"],
        "all_objective_text": [e["objective"] for e in entries],
        "mission": [lv + "Info/Objectives/Objective%d" % k for k in range(1, 7)],
        "letterPause": 0.03,
    }


def store_manager():
    c = "Canvas/"
    st = c + "StorePanel/"
    return {
        "class": "Store_Manager",
        "players": ["Apron/Display/Aircraft%d" % n for n in range(AIRCRAFT)],
        "prices_Val": [a[3] for a in STORE_AIRCRAFT],
        "plane_Price": st + "PriceContainer/Price", "owned": st + "Owned",
        "price_container": st + "PriceContainer", "select_to_level": st + "SelectLevel",
        "Accessories_slider": [st + "Specs/Bar%d" % i for i in range(1, 5)],
        "Accessories_percent": [st + "Specs/Percent%d" % i for i in range(1, 5)],
        "level_Accessories_percent": [c + "LevelsPanel/Info/Stat%d" % i for i in range(1, 5)],
        "cash_Menu": [c + p + "/Balances/Cash" for p in ("MenuPanel", "StorePanel", "LevelsPanel")],
        "life_cash_menu": c + "MenuPanel/Balances/Lives", "life_cash_Store": st + "Balances/Lives",
        "life_cash_Levels": c + "LevelsPanel/Balances/Lives",
        "ad_life_dialogue": c + "LivesDialog", "alert_cash": c + "Alert", "cash_not_enough": c + "Alert/Text",
        "next": st + "Next", "previous": st + "Previous",
        "store_dialogue": c + "StorePanel", "level": c + "LevelsPanel",
    }


def menu_scene(levels, game):
    entries = game["levels"]
    return {"objects": [
        camera(),
        obj("Directional Light", [{"class": "Light", "type": "Directional", "intensity": 1.1}],
            rotation=(50, -30, 0)),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": "#7f8fa8", "fog": False}]),
        obj(MENU, [menu_manager(entries)]),
        obj(STORE, [store_manager()]),
        sounds(),
        obj("SliderMgr", [{"class": "sliderMgr", "loadingSlider": "LoadingCanvas/Overlay"}]),
        {"template": "flight_loading"},
        apron(),
        seagull(),
        canvas(entries),
    ]}
