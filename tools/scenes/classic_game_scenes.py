#!/usr/bin/env python3
"""Writes the six-level classic game: its menu scene (scenes/Menu.json: main panel, aircraft
store, level pager, settings, quit, lives and video dialogs over a display apron) and its six
flight levels from the manifest's "classicGame" section, on the flight template.

A classic-game level is a flight level whose number (`current_Level` 2 ... 7) picks its entry fee
row, whose menu, next and continue buttons load the menu scene's build index, and whose
completion dialog takes the continue path back into the menu's store.

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import os

import classic_menu
import flight_scenes
import flight_template as ft
import manifest
from ui import write

TITLE = "CLASSIC"


def game(levels):
    return levels.doc["classicGame"]


def level_entry(levels, number, entry):
    """A classic-game entry as the flight generator reads a mode's level."""
    return dict(entry, number=number, title="%s %d" % (TITLE, number), complete=None,
                terrain=entry.get("terrain", {}), extras=entry.get("extras", {}))


def level_scene(levels, number, entry):
    scene = flight_scenes.level_scene(level_entry(levels, number, entry))
    overrides = scene["objects"][0]["overrides"]
    # No mode's level counter moves: the menu's own "level_Unlocked" does, from current_Level.
    del overrides["HUD/CompleteDialog"]
    overrides["GameManager"]["components"][0].update(
        current_Level=number + 1, isPlaying=False,
        menuLevelNumber=levels.build_list().index(game(levels)["menu"]))
    # The completion dialog's next button is the continue path into the menu's store.
    overrides["HUD/CompleteDialog/Next"] = {"components": [{
        "class": "Button", "onClick": [dict(ft.gm("Continue"), target="Flight/" + ft.MANAGER)]}]}
    overrides["HUD/CompleteDialog/Next/Label"] = {"components": [{"class": "Text", "text": "CONTINUE"}]}
    return scene


def generate(levels, scenes_dir):
    """Writes the classic menu and every built level of the classic game into `scenes_dir`."""
    g = game(levels)
    for number, entry in enumerate(g["levels"], 1):
        if "place" in entry:
            write(os.path.join(scenes_dir, entry["scene"] + ".json"), level_scene(levels, number, entry))
    write(os.path.join(scenes_dir, g["menu"] + ".json"), classic_menu.menu_scene(levels, g))


if __name__ == "__main__":
    generate(manifest.load(), os.path.join(manifest.ROOT, "scenes"))
