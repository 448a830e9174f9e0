#!/usr/bin/env python3
"""Writes scenes/Boot.json and scenes/MainMenu.json: the boot bar and the main menu with
its mode selection, hangar, level pages, router panels, settings and promotion panels.

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import os

import flight_template
import manifest
import menu_3d
import settings_page
import theme
from ui import (CENTER, FULL, anchor_at, bar, binding, button, image_c, label, obj, panel,
                rect, text_c, write)

MENU = "Menu"  # the root object carrying MenuManager


def mm(method, arg=None):
    return binding(MENU, "MenuManager", method, arg)


def camera(clear="#7fb6e6", position=(0, 2.2, -9), rotation=(8, 0, 0)):
    return obj("Main Camera", [
        {"class": "Camera", "fieldOfView": 50, "clearColor": clear, "clearFlags": "Skybox"},
        {"class": "AudioListener"},
    ], tag="MainCamera", position=position, rotation=rotation)


def light():
    return obj("Directional Light", [{"class": "Light", "type": "Directional", "intensity": 1.1}],
               rotation=(50, -30, 0))


def canvas(name, children, width=1280, height=720, active=True, sort=0):
    return obj(name, [
        {"class": "Canvas", "referenceWidth": width, "referenceHeight": height,
         "matchWidthOrHeight": 0.5, "sortOrder": sort},
        rect(FULL, (0, 0), (0, 0)),
    ], children, active)


# ---- boot ----------------------------------------------------------------------------------

def boot_scene():
    return {"objects": [
        camera("#0e2340"),
        canvas("Canvas", [
            panel("Background", [], color="#10284a"),
            label("Title", "AERODROME", (0, 120), (900, 140), 96, "#f2b33d"),
            label("Tagline", "Fly. Tow. Clear the jam.", (0, 30), (900, 60), 32, "#d6e4f5"),
            bar("Bar", (0, -160), (700, 36)),
            label("Loading", "Loading...", (0, -210), (400, 40), 24, "#d6e4f5"),
        ]),
        obj("Boot", [{"class": "LoadingSplash", "loadingbar": "Canvas/Bar/Fill", "speed": 55}]),
        banner_art(),
    ]}


def banner_art():
    """The run's banner art holder: the boot scene's survives every load, the menu's (there for a
    start straight into the menu) removes itself when one came before it."""
    return obj("BannerPng", [{"class": "BannerPng"}])


# ---- main menu -----------------------------------------------------------------------------

# The landscape menu's mode buttons and level pages, by mode number: (button name, method, page
# field and object, page class, marker class, objectives class, level method). The label, the
# level count and the objective texts come from the level manifest.
MENU_MODES = [
    (1, "Training", "Trainning_Mode", "LevelSel_Trainy", "levelslect_trainny", "unlocking_trainny",
     "objectives_trainny", "Trainnig_Lvls"),
    (2, "Classic", "ClassicMode", "LevelSelectionPnl", "levelslect", "unlocking", "objectives", "Classic_Lvls"),
    (3, "Rescue", "Rescue_Mode", "LevelSel_Rescue", "levelslect_Rescue", "unlocking_Rescue", "objectives_Rescue",
     "Rescue_Lvls"),
    (6, "Modern", "Modern_Mode", "LevelSel_Modern", "levelslect_Modern", "unlocking_Modern", None, "Modern_Lvls"),
    (4, "TowChain", "TowChainMode", "LevelSel_TowChain", "levelslect_towChain", "unlocking_TowChain",
     "objectives_towchain", "TowChain_Lvls"),
    (8, "TowChainNight", "TowChainModeLightTrigger", "LevelSel_TowChainlight_trigger",
     "levelselect_towchain_light", "unlocking_TowChainLight", None, "TowChain_Light_Lvls"),
    (5, "Stunt", "AirPlaneStunt", "LevelSel_Stunt", "levelslect_stunt", "unlocking_StuntMode", None, "Stunt_Lvls"),
]
PUZZLE_MODE = 9


def menu_modes(levels):
    """The rows of MENU_MODES as (button name, label, method, page, page class, marker class,
    objectives class, count, level method, objective texts)."""
    out = []
    for number, name, method, page, page_class, marker, objectives, level_method in MENU_MODES:
        m = levels.mode(number)
        texts = [lv.get("objective", "") for lv in m["levels"]]
        out.append((name, m["title"], method, page, page_class, marker, objectives, m["count"], level_method,
                    texts))
    return out


PRICES = [None, 6000, 9000, 13000, 20000, 25000]
AIRCRAFT_NAMES = ["TRAINER", "CARGO", "BUSH PLANE", "JET", "SEAPLANE", "STUNT PLANE"]


def header(title, top=-45):
    # Top left: the top banner takes the middle of the top edge (all of it on a portrait
    # canvas, where the title goes below it). A dark pill keeps the title readable over a
    # bright 3D backdrop.
    # Capitals run about 0.6 em wide: long titles take a smaller size rather than lose a word.
    width = min(300, 17 * len(title) + 44)
    font = max(14, min(26, int((width - 40) / (0.62 * len(title)))))
    return obj("Title", [rect(anchor_at(0, 1), (14, top), (width, 52), (0, 0.5)),
                         image_c(theme.BADGE_DARK, sprite=theme.PILL, raycastTarget=False)], [
        label("Text", title, (18, 0), (width - 18, 0), font, theme.GOLD, anchors=([0, 0], [0, 1]),
              align="MiddleLeft", pivot=(0, 0.5)),
    ])


def back(method, name="Back"):
    return button(name, "BACK", (90, 50), (150, 60), [mm(method)], "#7a3b3b", anchors=anchor_at(0, 0))


def cash(name):
    return obj(name + "Box", [rect(anchor_at(1, 1), (-150, -45), (260, 50)),
                              image_c(theme.BADGE_DARK, sprite=theme.PILL)], [
        theme.coin((-100, 0)),
        label("Caption", "CASH", (-30, 0), (80, 50), 18, theme.MUTED, align="MiddleLeft"),
        label(name, "0", (40, 0), (150, 50), 30, theme.CASH, align="MiddleRight"),
    ])


def ring_clip():
    return {"name": "pulse", "wrap": "loop", "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.5, 1.12], [1, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.5, 1.12], [1, 1]]},
    ]}


def level_page(page, page_class, marker_class, obj_class, count, method, mode_label, path_root,
               cash_name=None, portrait=False, texts=()):
    cols = 5
    w, h = (120, 90) if not portrait else (120, 110)
    gap_x, gap_y = (150, 115) if not portrait else (130, 150)
    rows = (count + cols - 1) // cols
    buttons, rings, markers, objectives = [], [], [], []
    top = (rows - 1) * gap_y / 2 + (60 if not portrait else 150)
    for i in range(count):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * gap_x - (0 if portrait else 190)
        y = top - r * gap_y
        name = "Level%d" % (i + 1)
        clicks = [binding(MENU, "MenuManager", method, i + 1)]
        if obj_class:
            clicks.append(binding(path_root, obj_class, "ShowObjective"))
        if portrait:
            pass  # AJ_Lvls shows the router panel itself
        base = path_root + "/Grid/" + name
        # Locked: a padlock. Open: the number over the stars of a flown level; the newest
        # open level's marker covers the stars with "NEW".
        padlock, lock_switch = theme.level_lock(base, (w, h), ("Label", "Stars"))
        buttons.append(button(name, str(i + 1), (x, y), (w, h), clicks, "#2f6fb5", 34,
                              interactable=False, extra=[lock_switch], children=[
                                  obj("Ring", [rect(FULL, (0, 0), (16, 16)),
                                               image_c(theme.CASH, sprite=theme.FRAME, raycastTarget=False),
                                               {"class": "Animator", "clip": ring_clip()}]),
                                  padlock,
                                  theme.stars("Stars", 3, (0, 14), anchors=anchor_at(0.5, 0)),
                                  obj("Marker", [rect(([0, 0], [1, 0]), (0, 15), (-20, 22)),
                                                 image_c(theme.NEW, sprite=theme.PILL, raycastTarget=False)],
                                      [label("Text", "NEW", size=(0, 0), font=16, anchors=FULL)], active=False),
                              ]))
        rings.append(base + "/Ring")
        markers.append(base + "/Marker")
    children = [header(mode_label, -150 if portrait else -45),
                obj("Grid", [rect(FULL, (0, 0), (0, 0))], buttons)]
    comps = [{"class": page_class, "lvlss": [path_root + "/Grid/Level%d" % (i + 1) for i in range(count)],
              "Rings": rings},
             {"class": marker_class, "RedBox": markers}]
    if obj_class:
        for i in range(min(count, len(texts))):
            objectives.append(panel("Objective%d" % (i + 1), [
                label("Heading", "LEVEL %d" % (i + 1), (0, 70), (380, 50), 30, "#f2b33d"),
                label("Text", texts[i], (0, -10), (380, 160), 24),
            ], active=False, anchors=FULL))
        children.append(panel("Objectives", objectives, color="#0d1f38c0",
                              anchors=anchor_at(1, 0.5), pos=(-230, 20), size=(420, 360)))
        comps.append({"class": obj_class,
                      "Objctive": [path_root + "/Objectives/Objective%d" % (i + 1)
                                   for i in range(len(objectives))]})
    if not portrait:
        children.append(button("Play", "PLAY", (-230, 70), (260, 80), [mm("PlayLvlBtn")], "#3a9a4a", 34,
                               anchors=anchor_at(1, 0)))
        children.append(back("LevelBackBtn"))
    else:
        children.append(back("_2dBackLvl"))
    if cash_name:
        children.append(cash(cash_name))
    return panel(page, children, active=False, color="#143457e0", extra=comps + [theme.opening()])


def router_panel(name, portrait=False):
    alerts = []
    for n in range(1, 7):
        alerts.append(panel("Alertpnl_%d" % n, [
            label("Text", "This level needs aircraft %d.\nPick it in the hangar." % n, (0, 40),
                  (560, 120), 30),
            button("OK", "OK", (0, -70), (180, 70), [binding(("Canvas/" if not portrait else "Canvas2D/") + name,
                                                             "Loadings", "OkBtn")], "#3a9a4a"),
        ], active=False, color="#3a1414f0", anchors=CENTER, size=(640, 300)))
    root = name if not portrait else "Canvas2D/" + name
    path = ("Canvas/" + name) if not portrait else root
    comps = [{"class": "Loadings", "loadingbar": path + "/Bar/Fill", "speed": 45}]
    for n in range(1, 7):
        comps[0]["Alertpnl_%d" % n] = path + "/Alertpnl_%d" % n
    kids = [label("Title", "LOADING", (0, 120), (600, 80), 52, "#f2b33d"),
            bar("Bar", (0, 0), (600 if not portrait else 560, 34)),
            label("Tip", "Tip: hold the throttle back to land gently.", (0, -80), (800, 50), 24,
                  "#d6e4f5")]
    if not portrait:
        # The panel that shows an interstitial while it loads carries the marker.
        comps += [{"class": "LoadingADs"}, {"class": "ShowInterstitial"}]
        kids.append(button("Promo1", "MORE GAMES", (-160, -200), (260, 60),
                           [binding(path, "LoadingADs", "crossPromo1_ads")], "#5a4aa0", 22))
        kids.append(button("Promo2", "NEW: CITY PILOT", (160, -200), (260, 60),
                           [binding(path, "LoadingADs", "crossPromo2_ads")], "#5a4aa0", 22))
    kids.extend(alerts)
    return panel(name, kids, active=False, color="#0b1a30", extra=comps + [theme.opening()])


def flight_values(i):
    """What the card of aircraft i (0-based) shows, read from that aircraft's controller in the
    flight template: forward speed at full throttle (units a second), the pitch it bends to at
    full stick (degrees) and its fuel gauge's cells."""
    heli = next(c for c in flight_template.aircraft(i)["components"] if c["class"] == "HeliController")
    motion = 5 if heli["isPlane_Max"] else 1
    return {"Speed": 10 * heli["speedBoost"] * motion, "Handling": heli["bend_yAxis"] + 5,
            "Fuel": flight_template.FUEL_STEPS}


def spec_rows(i):
    """The card's bars: each fills by the aircraft's value against the best of the six."""
    values = [flight_values(n) for n in range(6)]
    rows = []
    for k, (key, caption, unit) in enumerate([("Speed", "SPEED", "%.0f u/s"), ("Handling", "HANDLING", "%.0f deg"),
                                               ("Fuel", "FUEL", "%d")]):
        y = 40 - k * 40
        best = max(v[key] for v in values)
        rows.append(label(key, caption, (-85, y), (120, 36), 20, theme.MUTED, align="MiddleLeft"))
        rows.append(bar(key + "Bar", (30, y), (100, 16), fill=values[i][key] / best, back_color=theme.BAR_BACK))
        rows.append(label(key + "Value", unit % values[i][key], (110, y), (64, 36), 16, align="MiddleRight"))
    return rows


def hangar_ui():
    thumbs = []
    for n in range(1, 7):
        x = (n - 3.5) * 150
        kids = [obj("Glow", [rect(([0, 0], [1, 0]), (0, -8), (0, 8)),
                             image_c(theme.CASH, sprite=theme.PILL, raycastTarget=False)], active=(n == 1))]
        if n > 1:
            kids.append(theme.icon("Lock", theme.PADLOCK, (-14, -14), (26, 26), theme.LOCKED,
                                   anchors=anchor_at(1, 1), active=False))
            kids.append(theme.icon("Unlock", theme.CHECK, (-14, -14), (26, 26), theme.OWNED,
                                   anchors=anchor_at(1, 1)))
        thumbs.append(button("Airplane%d" % n, AIRCRAFT_NAMES[n - 1], (x, 80), (136, 70),
                             [mm("Airplane%d" % n)], "#2f6fb5", 17, anchors=anchor_at(0.5, 0),
                             children=kids))
    cards = []
    for n in range(1, 7):
        price = "FREE" if PRICES[n - 1] is None else "%d" % PRICES[n - 1]
        cards.append(panel("Heli%d_Specs" % n, [
            label("Name", AIRCRAFT_NAMES[n - 1], (0, 100), (300, 50), 34, theme.GOLD),
        ] + spec_rows(n - 1) + [
            obj("PriceBadge", [rect(CENTER, (0, -96), (200, 44)), image_c(theme.BADGE_DARK, sprite=theme.PILL)],
                [theme.icon("Tag", theme.TAG, (-70, 0), (30, 30), theme.CASH)]
                + ([theme.coin((-36, 0), 24)] if PRICES[n - 1] else [])
                + [label("Price", price, (22, 0), (120, 40), 26, theme.CASH)]),
        ], active=(n == 1), color="#0d1f38c0", anchors=anchor_at(1, 0.5), pos=(-190, 60), size=(330, 290)))
    return panel("HeliSelection", [
        header("HANGAR"),
        obj("Thumbnails", [rect(FULL, (0, 0), (0, 0))], thumbs),
        obj("Cards", [rect(FULL, (0, 0), (0, 0))], cards),
        button("BuyBtn", "BUY", (-190, -128), (200, 64), [mm("Buyplane")], "#c98a1e", 30,
               anchors=anchor_at(1, 0.5), active=False),
        button("Start", "SELECT", (-190, -200), (200, 70), [mm("Heli_StartBtn")], "#3a9a4a", 30,
               anchors=anchor_at(1, 0.5)),
        back("HeliBackBtn"),
        cash("Cash"),
    ], active=False, extra=[theme.opening()])


def hangar_world():
    models = []
    for n in range(1, 7):
        models.append(obj("Heli%d" % n, [
            {"class": "MeshRenderer", "mesh": "aircraft_%d" % n, "castShadow": True},
            {"class": "BlobShadow"},
        ], active=(n == 1), position=(0, 0.9, 0), rotation=(0, 150, 0), scale=(0.9, 0.9, 0.9)))
    return obj("HeliEnvoirment", [], [
        obj("Hangar", [{"class": "MeshRenderer", "mesh": "hangar", "color": "#c4cad4"}], position=(0, 0, 6),
            rotation=(0, 180, 0),
            scale=(1.6, 1.3, 1.4)),
        obj("Floor", [{"class": "MeshRenderer", "mesh": "plane", "color": "#6d7480"}], scale=(8, 1, 8)),
    ] + menu_3d.hangar_display(models), active=False)


def promo_panel(path, klass, slides, **place):
    """A promotion slideshow at `path`: slides "AD1".."ADn", each a button calling the panel
    component's StaticAdN, shown one at a time by `klass` (a StaticAds family member)."""
    name = path.rsplit("/", 1)[1]
    slides_objs = []
    for n in range(1, slides + 1):
        slides_objs.append(menu_3d.promo_slide(n, klass, path))
    fields = {"AD%d" % n: "%s/AD%d" % (path, n) for n in range(1, slides + 1)}
    return panel(name, slides_objs, extra=[{"class": klass, **fields, "urlPanel": "Canvas/urlPanel"}], **place)


def main_menu_scene(levels):
    modes = menu_modes(levels)
    mode_buttons = []
    for i, m in enumerate(modes):
        r, c = divmod(i, 4)
        mode_buttons.append(menu_3d.with_icon(button(m[0], m[1], ((c - 1.5) * 280, 90 - r * 140), (250, 110),
                                                     [mm(m[2])], "#2f6fb5", 26), m[2]))
    mode_buttons.append(menu_3d.with_icon(button("AirPortJam", "AIRPORT JAM", ((3 - 1.5) * 280, 90 - 140), (250, 110),
                                                 [mm("AirPortJam")], "#a0522d", 26), "AirPortJam"))
    # The six-level classic game has its own menu scene.
    mode_buttons.append(button("ClassicGame", "CLASSIC GAME: 6 LEVELS", (0, 90 - 280), (530, 90),
                               [mm("ClassicGame", levels.build_list().index(levels.doc["classicGame"]["menu"]))],
                               "#8a5a1e", 26))

    pages = []
    cash_names = iter(["cointextLvls", "cointextLvls2", "cointextLvls3", "cointextLvls4"])
    for m in modes:
        pages.append(level_page(m[3], m[4], m[5], m[6], m[7], m[8], m[1] + " - SELECT LEVEL",
                                "Canvas/" + m[3], next(cash_names, None), texts=m[9]))

    stars = []
    for n in range(1, 6):
        x = (n - 3) * 90
        if n <= 2:
            stars.append(obj("star%d" % n, [rect(CENTER, (x, 20), (70, 70)), image_c(theme.GOLD, sprite=theme.STAR)]))
        else:
            stars.append(button("Star%dBtn" % n, None, (x, 20), (70, 70), [mm("rate%d" % n)], "#00000000",
                                children=[
                                    obj("dull", [rect(FULL, (0, 0), (0, 0)),
                                                 image_c(theme.MUTED, sprite=theme.STAR_EMPTY, raycastTarget=False)]),
                                    obj("lit", [rect(FULL, (0, 0), (0, 0)),
                                                image_c(theme.GOLD, sprite=theme.STAR, raycastTarget=False)],
                                        active=False)]))

    menu_fields = {
        "_3dCanvas": "Canvas", "_2dCanvas": "Canvas2D", "_2Mod_Selct": "Canvas2D/_2Mod_Selct",
        "_2dLoading": "Canvas2D/_2dLoading", "MainMenuPnl": "Canvas/MainMenuPnl",
        "Mode_selection": "Canvas/Mode_selection", "SettingPnl": "Canvas/SettingPnl",
        "QuitPnl": "Canvas/QuitPnl", "MoreGames_pnl": "Canvas/MoreGames_pnl",
        "RateUs_Pnl": "Canvas/RateUs_Pnl", "urlPanel": "Canvas/urlPanel",
        "loading_pnl1": "Canvas/loading_pnl1", "LevelSel_AJ": "Canvas2D/LevelSel_AJ",
        "HeliSelection": "Canvas/HeliSelection", "HeliEnvoirment": "HeliEnvoirment",
        "Sound": "Canvas/SettingPnl/SoundOn/Badge", "BuyBtn": "Canvas/HeliSelection/BuyBtn",
        "cointext": "Canvas/HeliSelection/CashBox/Cash", "cointextMenu": "Canvas/MainMenuPnl/CashBox/Cash",
        "btnsound": "Menu",
    }
    for m in modes:
        menu_fields[m[3]] = "Canvas/" + m[3]
    for m, name in zip(modes, ["cointextLvls", "cointextLvls2", "cointextLvls3", "cointextLvls4"]):
        menu_fields[name] = "Canvas/%s/%sBox/%s" % (m[3], name, name)
    for n in range(1, 7):
        menu_fields["Heli%d" % n] = "HeliEnvoirment/Display/Heli%d" % n
        menu_fields["Heli%d_Specs" % n] = "Canvas/HeliSelection/Cards/Heli%d_Specs" % n
        menu_fields["plan%d_GLow" % n] = "Canvas/HeliSelection/Thumbnails/Airplane%d/Glow" % n
        if n > 1:
            menu_fields["plan%dlock" % n] = "Canvas/HeliSelection/Thumbnails/Airplane%d/Lock" % n
            menu_fields["plan%dunlock" % n] = "Canvas/HeliSelection/Thumbnails/Airplane%d/Unlock" % n
    for n in (3, 4, 5):
        menu_fields["star%d" % n] = "Canvas/RateUs_Pnl/Stars/Star%dBtn/lit" % n
        menu_fields["dull%d" % n] = "Canvas/RateUs_Pnl/Stars/Star%dBtn/dull" % n
    for n in range(1, 7):
        for k in ("lit", "dull"):
            pass
    menu_comp = {"class": "MenuManager"}
    menu_comp.update(menu_fields)

    landscape = canvas("Canvas", [
        panel("MainMenuPnl", [
            label("Title", "AERODROME", (0, 160), (1000, 150), 110, "#f2b33d"),
            label("Tagline", "Take off, tow, and clear the airport jam", (0, 75), (900, 50), 30, "#d6e4f5"),
            button("StartBtn", "START", (0, -20), (300, 100), [mm("StartBtn")], "#3a9a4a", 44),
            button("Settings", "SETTINGS", (-345, -160), (210, 70), [mm("Setting_Btn")], "#2f6fb5", 24),
            button("MoreGames", "MORE GAMES", (-115, -160), (210, 70), [mm("More_PnlActive")], "#2f6fb5", 24),
            button("RateUs", "RATE US", (115, -160), (210, 70), [mm("Rate_PnlActive")], "#2f6fb5", 24),
            button("Quit", "QUIT", (345, -160), (210, 70), [mm("QuitBtn")], "#7a3b3b", 24),
            button("Privacy", "PRIVACY POLICY", (130, 40), (220, 44), [mm("PrivacyPolicy")], "#24446a", 18,
                   anchors=anchor_at(0, 0)),
            promo_panel("Canvas/MainMenuPnl/Promo", "StaticAds", 6, anchors=anchor_at(1, 0), pos=(-160, 100),
                        size=(280, 120)),
            cash("Cash"),
        ], color="#1b4f86", extra=[theme.opening()]),
        panel("Mode_selection", [header("SELECT MODE")] + mode_buttons + [
            promo_panel("Canvas/Mode_selection/Promo", "StaticAdsModes", 5, anchors=CENTER,
                        pos=((3 - 1.5) * 280, 90 - 280),
                        size=(250, 90)),
            back("Mode_Back")], active=False, color="#143457e0", extra=[theme.opening()]),
        hangar_ui(),
    ] + pages + [
        router_panel("loading_pnl1"),
        panel("SettingPnl", [
            label("Title", "SETTINGS", (0, 240), (400, 70), 44, "#f2b33d"),
            button("SoundOn", "SOUND ON", (-95, 165), (170, 70), [mm("SoundOn")], "#3a9a4a", 22, children=[
                obj("Badge", [rect(anchor_at(1, 1), (-12, -12), (28, 28)), image_c("#ffe27a", raycastTarget=False)])]),
            button("SoundOff", "SOUND OFF", (95, 165), (170, 70), [mm("SoundOff")], "#7a3b3b", 22),
            button("Close", "CLOSE", (settings_page.CLOSE_X, settings_page.bottom_y(95)), settings_page.BOTTOM_BUTTON,
                   [mm("SettingBackBtn")], "#2f6fb5", 22),
        ] + settings_page.rows("Canvas/SettingPnl", 95), active=False, color="#0d1f38f0", anchors=anchor_at(0, 0.5),
            pos=(215, 0), size=(410, 600), extra=[{"class": "MediumBanner"},
                                                  settings_page.component("Canvas/SettingPnl", "Canvas/ControlsPnl")]),
        settings_page.controls_page("ControlsPnl", "Canvas/SettingPnl"),
        panel("QuitPnl", [
            label("Title", "Leave the airfield?", (0, 60), (500, 70), 36),
            button("Yes", "YES", (-110, -60), (180, 70), [mm("YesBtn")], "#7a3b3b", 28),
            button("No", "NO", (110, -60), (180, 70), [mm("NoBtn")], "#3a9a4a", 28),
        ], active=False, color="#0d1f38f0", anchors=CENTER, size=(560, 300), extra=[{"class": "QuitAds"}, theme.opening()]),
        panel("MoreGames_pnl", [
            label("Title", "MORE GAMES", (0, 120), (500, 70), 40, "#f2b33d"),
            button("Store", "OPEN THE STORE", (0, 30), (320, 70), [mm("MoreGames")], "#3a9a4a", 26),
            button("Promo1", "CITY PILOT", (-130, -60), (240, 64), [mm("CrossPromo1_StaticAd")], "#5a4aa0", 22),
            button("Promo2", "HARBOUR TUG", (130, -60), (240, 64), [mm("CrossPromo2_StaticAd")], "#5a4aa0", 22),
            button("Close", "CLOSE", (0, -150), (200, 60), [mm("CrossMore_Games")], "#2f6fb5", 24),
        ], active=False, color="#0d1f38f0", anchors=CENTER, size=(620, 400), extra=[theme.opening()]),
        panel("RateUs_Pnl", [
            label("Title", "ENJOYING AERODROME?", (0, 120), (560, 60), 36, "#f2b33d"),
            obj("Stars", [rect(FULL, (0, 0), (0, 0))], stars),
            button("Rate", "RATE", (-110, -110), (180, 64), [mm("RateUs")], "#3a9a4a", 26),
            button("Close", "LATER", (110, -110), (180, 64), [mm("CrossRateUs")], "#2f6fb5", 26),
        ], active=False, color="#0d1f38f0", anchors=CENTER, size=(620, 380), extra=[theme.opening()]),
        panel("urlPanel", [
            label("Text", "No connection.\nCheck your network and try again.", (0, 30), (520, 120), 28),
            button("OK", "OK", (0, -90), (160, 60), [binding("Canvas/urlPanel", "ObjectSwitch", "Hide")],
                   "#2f6fb5", 26),
        ], active=False, color="#3a1414f0", anchors=CENTER, size=(580, 300), extra=[{"class": "ObjectSwitch"}, theme.opening()]),
    ])

    aj_page = level_page("LevelSel_AJ", "levelslect_AJ", "unlocking_AJ", None, levels.mode(PUZZLE_MODE)["count"], "AJ_Lvls",
                         "AIRPORT JAM", "Canvas2D/LevelSel_AJ", portrait=True)
    portrait = canvas("Canvas2D", [
        panel("Background", [], color="#23406b"),
        panel("_2Mod_Selct", [
            label("Title", "AIRPORT\nJAM", (0, 330), (640, 260), 96, "#f2b33d"),
            label("Tagline", "Slide the vehicles aside and let yours out.", (0, 150), (620, 100), 30),
            button("Novice", "PLAY", (0, -60), (360, 120), [mm("Novice")], "#3a9a4a", 48),
            back("_2dBackMode"),
        ], extra=[theme.opening()]),
        aj_page,
        router_panel("_2dLoading", portrait=True),
    ], width=720, height=1280, active=False)

    menu_3d.see_through(landscape, "MainMenuPnl")
    return {"objects": [
        menu_3d.backdrop_camera(camera()),
        light(),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": "#6f7f99", "fog": False}]),
        obj(MENU, [menu_comp,
                   {"class": "AudioSource", "clip": "buttonClickSound", "playOnAwake": False},
                   ]),
        obj("Music", [{"class": "AudioSource", "clip": "menu_music", "loop": True, "playOnAwake": True,
                       "volume": 0.5, "music": True}]),
        banner_art(),
        hangar_world(),
        menu_3d.backdrop(),
        menu_3d.stages(),
        landscape,
        portrait,
    ]}


def generate(levels, scenes_dir):
    """Writes the boot scene and the main menu into `scenes_dir`."""
    write(os.path.join(scenes_dir, "Boot.json"), boot_scene())
    write(os.path.join(scenes_dir, "MainMenu.json"), main_menu_scene(levels))


if __name__ == "__main__":
    generate(manifest.load(), os.path.join(manifest.ROOT, "scenes"))
