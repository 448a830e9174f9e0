"""Where a flight level is: the "place" and "terrain" of its manifest entry, expanded into the
sun, the render settings and the level's world root "Level" (the environment the flight managers
switch on): the ground, the runway, the airport buildings, trees, water and the mission centre.

place keys:
    setting   the kind of place, for the reader ("bay", "harbour", "lake", ...)
    airport   "east" or "west": the side of the runway the buildings stand on (the course keeps
              to the other side)
    sky       [top colour, horizon colour]
    water     [{"centre": [x, z], "size": [width, depth]}, ...]: solid water tagged "Water"
"""
import math

import terrain
from ui import box, mesh, obj

SIDES = {"east": 1, "west": -1}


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


def sky(level):
    """The sun and the render settings of the level's light and weather."""
    top, horizon = level["place"]["sky"]
    return [
        obj("Sun", [{"class": "Light", "type": "Directional", "intensity": 1.1}], rotation=(50, -30, 0)),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": "#7f8fa8", "fog": True,
                                 "fogColor": horizon, "fogMode": "Linear", "fogStart": 600, "fogEnd": 1900,
                                 "skyTopColor": top, "skyHorizonColor": horizon, "clouds": True}]),
    ]


def world(level, task_objects):
    """The "Level" root; `task_objects` are the course's own objects that stand in the world (the
    landing zone)."""
    place = level["place"]
    side = SIDES[place["airport"]]
    areas = [((w["centre"][0], 0, w["centre"][1]), tuple(w["size"])) for w in place.get("water", [])]
    water_boxes = [(x, z, sx, sz) for ((x, _, z), (sx, sz)) in areas]
    return obj("Level", [], [
        # The ground: flat under the airfield, hills rising towards the boundary; touching it
        # anywhere but on the gear is a crash.
        obj("Ground", [terrain.component(level.get("terrain", {})), {"class": "TerrainCollider"},
                       {"class": "MeshRenderer"}],
            tag="Environment"),
        mesh("Runway", "runway", (0, 0.03, 0)),
    ] + task_objects + [
        airport(side),
        trees(level["number"] * 7 + len(level["scene"]), 40, water_boxes + [(100 * side, 0, 60, 500)]),
        water(areas),
        obj("MissionCentre", [], position=(0, 0, 0)),
    ])
