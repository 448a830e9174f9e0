#!/usr/bin/env python3
"""Writes the flight templates (scenes/templates/flight.json, flight_loading.json) and the
scene of every built level of the flight modes in the level manifest (scenes/levels.json).

Every level has the runway along +z through the origin, the landing zone on it, the airport
buildings beside it, its own landscape and water, a collectible chain along its own course
and a mission boundary around the airfield.

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import math
import os

import flight_template as ft
import manifest
import terrain
from ui import obj, write

START = (0, 2, -370)          # on the runway, facing +z
LANDING_ZONE = (0, 3, 60)     # centre of the "landstay" volume
LANDING_SIZE = (40, 6, 420)   # covers z -150 .. 270
BOUNDARY = 900

SIDES = {"east": 1, "west": -1}


def flight_level(mode, number, entry):
    """A manifest entry of a flight mode as the builders below read it."""
    place, course, task = entry["place"], entry["course"], entry["task"]
    return {
        "scene": entry["scene"], "number": number, "title": "%s %d" % (mode["title"], number),
        "objective": entry["objective"], "complete": mode["completion"],
        "airport": SIDES[place["airport"]],
        "water": [((w["centre"][0], 0, w["centre"][1]), tuple(w["size"])) for w in place.get("water", [])],
        "sky": tuple(place["sky"]),
        "terrain": entry.get("terrain", {}),
        "stars": [tuple(s) for s in course["stars"]],
        "fuel_rate": task["fuel_rate"],
        "demo": entry.get("extras", {}).get("demo", False),
    }


def box(name, position, size, tag=None, trigger=False, rotation=None, components=None, children=None,
        active=True):
    comps = [{"class": "BoxCollider", "size": list(size), "isTrigger": trigger}] + (components or [])
    return obj(name, comps, children, tag=tag, position=position, rotation=rotation, active=active)


def mesh(name, mesh_name, position=(0, 0, 0), rotation=None, scale=None, color=None):
    c = {"class": "MeshRenderer", "mesh": mesh_name}
    if color:
        c["color"] = color
    return obj(name, [c], position=position, rotation=rotation, scale=scale)


def airport(side):
    """The buildings beside the runway, on the side the course keeps away from (+1 east, -1
    west); each solid is tagged "Environment" (a crash)."""
    face = -90 * side
    parts = [
        ("Terminal", "terminal", (110 * side, 0, 40), (0, face, 0), (24, 10, 80)),
        ("Hangar", "hangar", (100 * side, 0, -230), (0, face, 0), (30, 16, 40)),
        ("Tower", "control_tower", (80 * side, 0, 180), None, (12, 32, 12)),
    ]
    out = []
    for name, m, pos, rot, size in parts:
        out.append(box(name, pos, size, tag="Environment", rotation=rot, children=[
            mesh("Model", m, (0, -size[1] / 2, 0))]))
        out[-1]["position"] = [pos[0], size[1] / 2, pos[2]]
        out[-1]["components"][0]["size"] = [size[2], size[1], size[0]] if rot else list(size)
    for n, z in enumerate((-60, 20, 100)):
        out.append(mesh("FuelTruck%d" % n, "fuel_truck", (70 * side, 0, z), (0, 90 * side, 0)))
    return obj("Airport", [], out)


def trees(seed, count, avoid):
    """Trees scattered outside the flight path (a deterministic pattern per level)."""
    out = []
    k = 0
    i = 0
    while len(out) < count and i < count * 20:
        i += 1
        a = (seed * 37 + i * 137.508) % 360
        r = 180 + ((seed * 53 + i * 61) % 260)
        x, z = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
        if abs(x) < 40 or any(abs(x - ax) < aw / 2 + 20 and abs(z - az) < ad / 2 + 20 for (ax, az, aw, ad) in avoid):
            continue
        out.append(mesh("Tree%d" % k, "tree", (round(x, 1), 0, round(z, 1)), (0, (i * 47) % 360, 0)))
        k += 1
    return obj("Trees", [], out)


def water(areas):
    out = []
    for n, ((x, y, z), (sx, sz)) in enumerate(areas):
        out.append(obj("Water%d" % n, [
            {"class": "BoxCollider", "size": [sx, 1, sz], "center": [0, -0.45, 0]},
        ], [mesh("Surface", "water", (0, 0, 0), scale=(sx / 2000, 1, sz / 2000))],
            tag="Water", position=(x, 0.1, z)))
    return obj("Sea", [], out)


def level_world(level):
    water_boxes = [(x, z, sx, sz) for ((x, _, z), (sx, sz)) in level["water"]]
    return obj("Level", [], [
        # The ground: flat under the airfield, hills rising towards the boundary; touching it
        # anywhere but on the gear is a crash.
        obj("Ground", [terrain.component(level.get("terrain", {})), {"class": "TerrainCollider"},
                       {"class": "MeshRenderer"}],
            tag="Environment"),
        mesh("Runway", "runway", (0, 0.03, 0)),
        box("LandingZone", LANDING_ZONE, LANDING_SIZE, tag="landstay", trigger=True, children=[
            mesh("MarkerNorth", "marker", (0, -3, LANDING_SIZE[2] / 2)),
            mesh("MarkerSouth", "marker", (0, -3, -LANDING_SIZE[2] / 2)),
        ]),
        airport(level["airport"]),
        trees(level["number"] * 7 + len(level["scene"]), 40, water_boxes + [(100 * level["airport"], 0, 60, 500)]),
        water(level["water"]),
        obj("MissionCentre", [], position=(0, 0, 0)),
    ])


def course(level):
    stars = []
    for n, (x, y, z) in enumerate(level["stars"]):
        stars.append(obj("Star%d" % n, [
            {"class": "BoxCollider", "size": [14, 14, 14], "isTrigger": True},
            {"class": "SpriteRenderer", "sprite": "star", "size": [7, 7], "billboard": True,
             "color": "#ffd24a"},
            {"class": "destroy_this", "this_number": n},
        ], [mesh("Ring", "ring", scale=(6, 6, 6), color="#ffca28")],
            position=(x, y, z), active=(n == 0)))
    return obj("Course", [{"class": "Follow_Checkpoints",
                           "checkpoints": ["Course/Star%d" % n for n in range(len(stars))]}], stars)


def level_scene(level):
    overrides = {
        "GameManager": {"components": [{
            "class": "Game_Manager", "current_Level": 1, "isPlaying": True, "menuLevelNumber": 1,
            "isDemo_level": bool(level.get("demo")), "fuel_decrease_rate": level["fuel_rate"]}]},
        "HUD/Objective/Text": {"components": [{"class": "Text", "text": level["objective"]}]},
        "HUD/GamePlay/LevelName": {"components": [{"class": "Text", "text": level["title"]}]},
        "HUD/CompleteDialog": {"components": [{"class": level["complete"]}]},
        "Aircraft": {"position": list(START)},
    }
    for i in range(ft.AIRCRAFT):
        overrides["Aircraft/Plane%d" % (i + 1)] = {"components": [{
            "class": "HeliController", "center_object": "/Level/MissionCentre", "boundry_val": BOUNDARY}]}
    top, horizon = level["sky"]
    return {"objects": [
        {"template": "flight", "overrides": overrides},
        {"template": "flight_loading"},
        obj("Sun", [{"class": "Light", "type": "Directional", "intensity": 1.1}], rotation=(50, -30, 0)),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": "#7f8fa8", "fog": True,
                                 "fogColor": horizon, "fogMode": "Linear", "fogStart": 600, "fogEnd": 1900,
                                 "skyTopColor": top, "skyHorizonColor": horizon, "clouds": True}]),
        level_world(level),
        course(level),
    ]}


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
