#!/usr/bin/env python3
"""Writes the airport-jam puzzle: its scene (scenes/CarEscapeGamePlay.json) with one level root
per puzzle level of the manifest, the solver's move list of every level
(scenes/CarEscapeGamePlay_moves.json, which the bot plays), and the puzzle's own selection
screen (scenes/SampleScene.json). Both scenes are portrait; each level root is expanded from the
level's board by puzzle_apron.py.

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import json
import os

import manifest
import puzzle_apron
import theme
from ui import CENTER, FULL, anchor_at, bar, binding, button, image_c, label, obj, panel, rect, write

SCENE = "CarEscapeGamePlay"
SELECTION = "SampleScene"
MODE = 9
MANAGER = "Manager"


def canvas(children):
    return obj("Canvas", [
        {"class": "Canvas", "referenceWidth": 720, "referenceHeight": 1280, "matchWidthOrHeight": 0.5},
        rect(FULL, (0, 0), (0, 0)),
    ], children)


def game(method):
    return binding(MANAGER, "CarEscapeGamePlay", method)


def switch(path, method):
    return binding(path, "ObjectSwitch", method)


def coins(name, pos, anchors):
    return obj(name + "Box", [rect(anchors, pos, (240, 56)), image_c(theme.BADGE_DARK, sprite=theme.PILL)], [
        theme.coin((-92, 0)),
        label("Caption", "COINS", (-35, 0), (90, 50), 20, theme.MUTED),
        label(name, "0", (55, 0), (120, 50), 30, "#ffe27a", align="MiddleRight"),
    ])


def sound_badges():
    """The sound-on and sound-off marks; the scene shows the one that "Sound" holds."""
    return [label(name, text, (-140, -106), (220, 40), 20, color, anchors=anchor_at(1, 1), active=False)
            for name, text, color in (("SoundOn", "SOUND ON", "#1d6b2a"), ("SoundOff", "SOUND OFF", "#8a2424"))]


def loading_overlay(path, start=0, speed=40):
    return panel("Loading", [
        label("Title", "LOADING", (0, 120), (600, 90), 60, "#f2b33d"),
        bar("Bar", (0, 0), (520, 36)),
        label("Percent", "0%", (0, -70), (300, 50), 30),
    ], active=False, color="#0b1a30", extra=[{
        "class": "CarEscapeLoadingSplash", "loadingbar": path + "/Bar/Fill", "textindicator": path + "/Percent",
        "currentamount": start, "speed": speed}])


def win_panel():
    path = "Canvas/WinPanel"
    return panel("WinPanel", [
        obj("Rays", [rect(CENTER, (0, 230), (420, 420)), image_c("#ffe27a40", raycastTarget=False),
                     {"class": "ShineRotate", "Speed": 40}]),
        label("Title", "APRON CLEAR!", (0, 230), (640, 100), 64, "#f2b33d"),
        label("Text", "Your vehicle is out.", (0, 140), (600, 60), 30),
        obj("Progress", [rect(CENTER, (0, 40), (480, 30)), image_c("#20304a")], [
            obj("Fill", [rect(FULL, (0, 0), (-6, -6)),
                         image_c("#3a9a4a", fillMethod="Horizontal", fillOrigin=0, fillAmount=0),
                         {"class": "Progressline", "Done": path + "/Done"}]),
        ]),
        label("Done", "WELL DONE", (0, -20), (400, 50), 30, "#9fe29a"),
        button("Next", "NEXT", (0, -140), (320, 100), [game("Next")], "#3a9a4a", 40),
        button("Replay", "REPLAY", (-120, -270), (220, 80), [game("Replay")], "#2f6fb5", 28),
        button("Home", "HOME", (120, -270), (220, 80), [game("Home")], "#7a3b3b", 28),
    ], active=False, color="#0d1f38e8", extra=[{"class": "Levelcomplete_AJ"}])


def pause_panel():
    path = "Canvas/PausePanel"
    return panel("PausePanel", [
        label("Title", "PAUSED", (0, 160), (500, 90), 60, "#f2b33d"),
        button("Resume", "RESUME", (0, 30), (320, 100), [game("Resume"), switch(path, "Hide")], "#3a9a4a", 36),
        button("Replay", "REPLAY", (0, -100), (320, 90), [game("Replay")], "#2f6fb5", 30),
        button("Home", "HOME", (0, -220), (320, 90), [game("Home")], "#7a3b3b", 30),
    ], active=False, color="#0d1f38e0", extra=[{"class": "ObjectSwitch"}])


def hud():
    return obj("HUD", [rect(FULL, (0, 0), (0, 0))], [
        label("Title", "AIRPORT JAM", (24, -50), (360, 60), 34, "#f2b33d", anchors=anchor_at(0, 1),
              align="MiddleLeft", pivot=(0, 0.5)),
        label("Hint", "Drag the vehicles aside, then tap yours when its lights come on.", (30, -168),
              (560, 64), 22, "#d6e4f5", anchors=anchor_at(0.5, 1)),
        coins("Coins", (-140, -50), anchor_at(1, 1)),
        button("Pause", "II", (60, -130), (80, 70), [switch("Canvas/PausePanel", "Show")], "#2f6fb5", 30,
               anchors=anchor_at(0, 1)),
        button("Levels", "LEVELS", (130, 60), (220, 80), [binding("Canvas/HUD/Levels", "RestartButtonScript",
                                                                  "Restart")],
               "#5a4aa0", 28, anchors=anchor_at(0, 0), extra=[{"class": "RestartButtonScript"},
                                                             {"class": "Restart"}]),
        button("Replay", "RETRY", (0, 60), (200, 80), [binding("GameManager", "GameManager", "Restart")],
               "#2f6fb5", 28, anchors=anchor_at(0.5, 0)),
        button("Home", "HOME", (-130, 60), (220, 80), [game("Home")], "#7a3b3b", 28, anchors=anchor_at(1, 0)),
    ] + sound_badges())


def camera(height):
    # Portrait: the board and the exit below it fill the middle of the screen.
    return obj("Main Camera", [
        {"class": "Camera", "orthographic": True, "orthographicSize": height * 0.5 + 3.4,
         "clearColor": "#2c3e50", "clearFlags": "SolidColor"},
        {"class": "AudioListener"},
    ], tag="MainCamera", position=(0, -1.0, -20))


def puzzle_scene(levels):
    mode = levels.mode(MODE)
    entries = list(enumerate(mode["levels"], 1))
    roots = [puzzle_apron.level_root(n, e) for n, e in entries]
    names = [r["name"] for r in roots]
    height = max(puzzle_apron.board(e)[1] for _, e in entries)
    analytics = [obj("Level%dAnalytics" % n, [], active=False) for n, _ in entries]
    return {"objects": [
        camera(height),
        obj("Directional Light", [{"class": "Light", "type": "Directional", "intensity": 1.0}],
            rotation=(-35, 20, 0)),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": "#8a94a6", "fog": False}]),
        obj(MANAGER, [
            {"class": "CarEscapeGamePlay", "Levels": names, "Loading": "Canvas/Loading",
             "CoinsText": "Canvas/HUD/CoinsBox/Coins", "SoundOnbtn": "Canvas/HUD/SoundOn",
             "SoundOFFbtn": "Canvas/HUD/SoundOff", "ClickSound": MANAGER},
            {"class": "AudioSource", "clip": "click", "playOnAwake": False},
        ]),
        obj("GameManager", [
            {"class": "GameManager", "Levels": names, "click": "GameManager"},
            {"class": "AudioSource", "clip": "buttonClickSound", "playOnAwake": False, "volume": 0.3},
        ]),
        obj("Music", [{"class": "AudioSource", "clip": "puzzle_music", "loop": True, "playOnAwake": True,
                       "volume": 0.4, "music": True}]),
        obj("Analytics", [{"class": "towChainAnalytics", "lvls": ["Analytics/" + a["name"] for a in analytics]}],
            analytics),
    ] + roots + [
        canvas([hud(), pause_panel(), win_panel(), loading_overlay("Canvas/Loading")]),
    ]}


def moves_file(levels):
    mode = levels.mode(MODE)
    return {"scene": SCENE, "levels": [{"root": e.get("root", "Level%d" % n), "moves": puzzle_apron.moves(n, e)}
                                       for n, e in enumerate(mode["levels"], 1)]}


# ---- the selection screen ----------------------------------------------------------------------

SEL = "Selection"  # the root object carrying LevelSelectionCarEscape


def sel(method, arg=None):
    return binding(SEL, "LevelSelectionCarEscape", method, arg)


def selection_scene(levels, links):
    count = levels.mode(MODE)["count"]
    cols = 3
    buttons = []
    for i in range(count):
        r, c = divmod(i, cols)
        padlock, lock_switch = theme.level_lock("Canvas/LevelsPanel/Grid/Level%d" % (i + 1), (160, 120))
        buttons.append(button("Level%d" % (i + 1), str(i + 1), ((c - 1) * 200, 330 - r * 150), (160, 120),
                              [sel("selectlevel", i + 1)], "#2f6fb5", 44, interactable=False,
                              children=[padlock], extra=[lock_switch]))
    level_panel = panel("LevelsPanel", [
        label("Title", "SELECT LEVEL", (0, -70), (600, 80), 48, "#f2b33d", anchors=anchor_at(0.5, 1)),
        obj("Grid", [rect(FULL, (0, 0), (0, 0))], buttons),
        obj("ScrollHint", [rect(CENTER, (0, -470), (460, 50)), {"class": "Animator", "clip": {
            "name": "hint", "wrap": "loop", "curves": [
                {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.5, 1.15], [1, 1]]},
                {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.5, 1.15], [1, 1]]}]}},
            {"class": "ScrollAnimScript", "ScrollAnim": "Canvas/LevelsPanel/ScrollHint"}],
            [label("Text", "win a level to open the next", size=(0, 0), font=22, anchors=FULL)]),
        coins("LevelsCoins", (-140, -150), anchor_at(1, 1)),
        button("Back", "BACK", (110, 60), (180, 70), [switch("Canvas/LevelsPanel", "Hide"),
                                                     switch("Canvas/ModePanel", "Show")],
               "#7a3b3b", 26, anchors=anchor_at(0, 0)),
    ], active=False, color="#143457", extra=[{"class": "ObjectSwitch"}, theme.opening()])
    mode_panel = panel("ModePanel", [
        label("Title", "AIRPORT\nJAM", (0, 360), (640, 260), 96, "#f2b33d"),
        label("Tagline", "Clear the apron, one vehicle at a time.", (0, 200), (620, 60), 28),
        button("Play", "PLAY", (0, 40), (360, 120), [switch("Canvas/ModePanel", "Hide"),
                                                    switch("Canvas/LevelsPanel", "Show")], "#3a9a4a", 48),
        button("SoundOn", "SOUND ON", (-130, -110), (230, 80), [sel("SoundOn")], "#3a9a4a", 26),
        button("SoundOff", "SOUND OFF", (130, -110), (230, 80), [sel("SoundOFF")], "#7a3b3b", 26),
        button("MoreGames", "MORE GAMES", (-130, -220), (230, 80), [sel("openURl")], "#5a4aa0", 24),
        button("RateUs", "RATE US", (130, -220), (230, 80), [sel("openRateUsUrl")], "#5a4aa0", 24),
        button("Portrait", "PORTRAIT MENU", (-130, -330), (230, 70), [binding(SEL, "MainMenuManager", "Potrait")],
               "#24446a", 20),
        button("Landscape", "LANDSCAPE MENU", (130, -330), (230, 70),
               [binding(SEL, "MainMenuManager", "LandScape")], "#24446a", 20),
        coins("Coins", (-140, -60), anchor_at(1, 1)),
        button("Back", "BACK", (110, 60), (180, 70), [sel("BackBtn")], "#7a3b3b", 26, anchors=anchor_at(0, 0)),
    ], color="#1b4f86", extra=[{"class": "ObjectSwitch"}, theme.opening()])
    return {"objects": [
        obj("Main Camera", [{"class": "Camera", "clearColor": "#143457", "clearFlags": "SolidColor"},
                            {"class": "AudioListener"}], tag="MainCamera"),
        obj(SEL, [
            {"class": "LevelSelectionCarEscape", "levelsPanel": "Canvas/LevelsPanel", "ModePanel": "Canvas/ModePanel",
             "loading": "Canvas/Loading", "Levels": ["Canvas/LevelsPanel/Grid/Level%d" % (i + 1) for i in range(count)],
             "MoreGameUrl": links["moreGames"], "RateUsUrl": links["rateUs"], "ClickSound": SEL,
             "Music": "Music", "CoinsText": "Canvas/ModePanel/CoinsBox/Coins",
             "LevelsSelectionCoinsText": "Canvas/LevelsPanel/LevelsCoinsBox/LevelsCoins"},
            {"class": "MainMenuManager"},
            {"class": "AudioSource", "clip": "buttonClickSound", "playOnAwake": False},
        ]),
        obj("Music", [{"class": "AudioSource", "clip": "puzzle_music", "loop": True, "playOnAwake": True,
                       "music": True}]),
        canvas([mode_panel, level_panel, loading_overlay("Canvas/Loading", 0, 70)]),
    ]}


def generate(levels, scenes_dir):
    """Writes the puzzle scene, its move lists and the selection screen into `scenes_dir` once
    every puzzle level is described."""
    mode = levels.mode(MODE)
    if len(mode["levels"]) != mode["count"]:
        return
    with open(os.path.join(manifest.ROOT, "config", "links.json")) as f:
        links = json.load(f)
    write(os.path.join(scenes_dir, SCENE + ".json"), puzzle_scene(levels))
    write(os.path.join(scenes_dir, SCENE + "_moves.json"), moves_file(levels))
    write(os.path.join(scenes_dir, SELECTION + ".json"), selection_scene(levels, links))


if __name__ == "__main__":
    generate(manifest.load(), os.path.join(manifest.ROOT, "scenes"))
