#!/usr/bin/env python3
"""Writes the flight templates (scenes/templates/flight.json, flight_loading.json) and the
scene of every built level of the flight modes in the level manifest (scenes/levels.json).

Every level has the runway along +z through the origin, the landing zone on it, the airport
buildings beside it, its own landscape and water, a collectible chain along its own course
and a mission boundary around the airfield.

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import os

import flight_template as ft
import manifest
import course
import extras
import places
import story
from ui import obj, write

def flight_level(mode, number, entry):
    """A manifest entry of a flight mode with what its mode adds: number, title, completion."""
    return dict(entry, mode=mode["number"], number=number, title="%s %d" % (mode["title"], number), complete=mode["completion"],
                terrain=entry.get("terrain", {}), extras=entry.get("extras", {}))


def merge(into, more):
    """Template overrides of two builders in one: the values of one object path's component of
    one class together."""
    for path, change in more.items():
        target = into.setdefault(path, {})
        for key, value in change.items():
            if key == "children":
                target[key] = target.get(key, []) + value
                continue
            if key != "components":
                target[key] = value
                continue
            comps = target.setdefault("components", [])
            for comp in value:
                same = next((c for c in comps if c["class"] == comp["class"]), None)
                if same:
                    same.update(comp)
                else:
                    comps.append(comp)
    return into


def level_scene(level):
    overrides = {
        "GameManager": {"components": [{
            "class": "Game_Manager", "current_Level": 1, "isPlaying": True, "menuLevelNumber": 1,
            "isDemo_level": bool(level["extras"].get("demo"))}]},
        "HUD/Objective/Text": {"components": [{"class": "Text", "text": level["objective"]}]},
        "HUD/GamePlay/LevelName": {"components": [{"class": "Text", "text": level["title"]}]},
        "HUD/CompleteDialog": {"components": [{"class": level["complete"]}]},
    }
    for i in range(ft.AIRCRAFT):
        overrides["Aircraft/Plane%d" % (i + 1)] = {"components": [{
            "class": "HeliController", "center_object": "/Level/MissionCentre", "boundry_val": course.BOUNDARY}]}
    merge(overrides, course.overrides(level))
    merge(overrides, story.overrides(level))
    return {"objects": [
        {"template": "flight", "overrides": overrides},
        {"template": "flight_loading"},
    ] + places.sky(level) + [
        # A level with a story ends at its goal, not on a runway.
        places.world(level, [] if "story" in level else course.landing_zone(level)),
        course.course(level),
    ] + story.objects(level) + extras.objects(level)}


def generate(levels, scenes_dir):
    """Writes the flight templates and the scene of every built flight level into `scenes_dir`."""
    os.makedirs(os.path.join(scenes_dir, "templates"), exist_ok=True)
    write(os.path.join(scenes_dir, "templates", "flight.json"), ft.flight_template())
    write(os.path.join(scenes_dir, "templates", "flight_loading.json"), ft.loading_template())
    for mode, number, entry in levels.levels(kind="flight"):
        lv = flight_level(mode, number, entry)
        write(os.path.join(scenes_dir, lv["scene"] + ".json"), level_scene(lv))


if __name__ == "__main__":
    generate(manifest.load(), os.path.join(manifest.ROOT, "scenes"))
