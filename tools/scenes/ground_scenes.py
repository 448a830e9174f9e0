#!/usr/bin/env python3
"""Writes the scenes of the ground modes from the level manifest (scenes/levels.json): one scene
per mode holding every level of the mode as an inactive root under "Levels", which the mode's
manager switches on.

- "tow" modes (tow chain by day and at night): a tug with a tow hitch joined to a towed aircraft
  body, parked on the scene's stand at the origin facing +z; each level root holds its own
  place (buildings, lamps, obstacles), its checkpoint gates and the parking bay tagged "Finish".
- "stunt": the aircraft chosen in the hangar, driven on its own wheels; each level root places it
  on its own start and holds its lanes, ramps, turning barriers and finish.

A level entry of these modes (see the modes 4, 5 and 8 of the manifest):
    "root"       the level root's name ("L1" ...)
    "objective"  the level's banner text
    "place"      what stands round the course:
                   "buildings": [{"kind": "hangar"|"terminal"|"tower", "at": [x, z], "heading": h}]
                   "lamps": [[x, z], ...]  lamp posts (lit at night)
                   "dress": [{"kind": OBSTACLE, "at": [x, z], "heading": h}]  parked vehicles
                            well off the course (they still count as obstacles)
    "course"     [[x, z], ...]: the points the vehicle drives through in order (gates)
    "start"      stunt: [x, z, heading] where the aircraft starts (tow: always the stand)
    "lane"       {"width": w, "kind": OBSTACLE, "spacing": s}: the course lined on both sides
    "obstacles"  [{"kind": OBSTACLE, "at": [x, z], "heading": h}, ...] near the course
    "finish"     {"at": [x, z], "heading": h, "kind": "finish"|"complete"}
    "extras"     "twoPoints": {"at": [x, z]}  a first parking bay that holds the vehicle 2 s
                 "boxes": [[x, z], ...]        loose crates ("Rbox") the tug knocks away
                 "ramps": [{"at": [x, z], "heading": h, "length": l, "rise": r, "width": w}]
                 "turnstiles": [{"at": [x, z], "arm": a, "speed": s}]
                 "swap": {"gate": k, "at": [x, z], "heading": h}  driving into course gate
                            k swaps the tug behind a fade for a second tug and aircraft waiting
                            at "at", which drive on through the gates after k
A piece (building, dress, obstacle, ramp, turnstile) may stand by the course instead of at
"at": "along" metres along the course line, "off" metres to its right (left when negative),
turned with the course plus "turn" degrees. OBSTACLE is a kind of ground_world.OBSTACLES. The
generator refuses a level where something solid stands on the course (see check_clear).

Run through tools/scenes/generate.py, which writes every generated scene.
"""
import math
import os

import ground_ui
import ground_world as gw
import manifest
from ui import box, mesh, obj, write

TOW_KIND, STUNT_KIND = "tow", "stunt"

# Per scene: the look of its place.
LOOKS = {
    "TowChainMode": {"sky": ["#6fa8dc", "#dbe9f6"], "sun": ((50, -30, 0), "#fff4e0", 1.1), "ambient": "#8090a8",
                     "fog": (200, 900), "ground": "#6d7a5a", "apron": "#8f969c", "lines": "#f5c518",
                     "night": False, "towed": "aircraft_1", "clouds": True},
    "TowChainMode_Night": {"sky": ["#02040c", "#14203a"], "sun": ((40, 30, 0), "#8fa4ff", 0.25),
                           "ambient": "#28324a", "fog": (60, 420), "ground": "#262c24", "apron": "#3b4148",
                           "lines": "#ffd54f", "night": True, "towed": "aircraft_5", "clouds": False},
    "AirPlaneStuntMode": {"sky": ["#4f8fd8", "#f3e3c3"], "sun": ((35, -60, 0), "#ffe6c0", 1.15),
                          "ambient": "#8a8c98", "fog": (250, 1100), "ground": "#7a8a55", "apron": "#9aa0a6",
                          "lines": "#ffffff", "night": False, "clouds": True},
}

TOWED_OFFSET = -6.6   # the towed aircraft's centre behind the tug's
TOWED_SCALE = 0.7
TOWED_BOX = (6.3, 1.5, 5.2)
TUG_HITCH = (0, 0.3, -2.3)
SPANS = [9.0, 14.0, 11.0, 9.5, 13.0, 8.0]  # the hangar aircraft's wingspans
STUNT_SPAN = 7.0
STUNT_BOX = (7.0, 1.6, 6.2)
CLEARANCE = {TOW_KIND: 5.0, STUNT_KIND: 4.2}  # metres from the course line to any solid


def r2(v):
    return round(v, 3)


# ---- checks -------------------------------------------------------------------------------------

def seg_distance(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / L))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dz)


def segments(paths):
    return [(a, b) for path in paths for a, b in zip(path, path[1:])]


def path_distance(p, paths):
    return min(seg_distance(p, a, b) for a, b in segments(paths))


def extent(piece):
    """Half the width and depth of a piece's solid."""
    if piece["kind"] in gw.OBSTACLES:
        w, _, d = piece.get("size", gw.OBSTACLES[piece["kind"]][2])
    else:
        w, _, d = gw.BUILDINGS[piece["kind"]][1]
    return w / 2, d / 2


def gap_to_path(piece, path):
    """The least distance from the course line to the piece's solid (its turned rectangle)."""
    hw, hd = extent(piece)
    h = math.radians(piece.get("heading", 0))
    cx, cz = piece["at"]
    best = float("inf")
    for a, b in segments(path):
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        for i in range(int(L // 0.5) + 1):
            t = i * 0.5 / L if L else 0
            px, pz = a[0] + (b[0] - a[0]) * t - cx, a[1] + (b[1] - a[1]) * t - cz
            lx = px * math.cos(h) - pz * math.sin(h)
            lz = px * math.sin(h) + pz * math.cos(h)
            best = min(best, math.hypot(max(abs(lx) - hw, 0), max(abs(lz) - hd, 0)))
    return best


def check_clear(where, pieces, path, clearance, faults):
    for p in pieces:
        gap = gap_to_path(p, path)
        if gap < clearance:
            faults.append("%s: %s at %s stands %.1f m from the course (needs %.1f)" %
                          (where, p["kind"], p["at"], gap, clearance))


def along_path(path, metres):
    """The point `metres` along the course line and the heading there."""
    for a, b in zip(path, path[1:]):
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        if metres <= L or b == path[-1]:
            t = min(metres / L, 1) if L else 0
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), gw.yaw(b[0] - a[0], b[1] - a[1])
        metres -= L
    raise ValueError("empty course")


def placed(piece, path):
    """A piece given by "along" (metres along the course) and "off" (metres to the right, or
    left when negative) is put beside the course, turned with it."""
    if "along" not in piece:
        return piece
    (x, z), heading = along_path(path, piece["along"])
    dx, dz = gw.rotate(piece.get("off", 0), 0, heading)
    out = {k: v for k, v in piece.items() if k not in ("along", "off")}
    out["at"] = [r2(x + dx), r2(z + dz)]
    out["heading"] = r2(heading + piece.get("turn", 0))
    return out


# ---- pieces of a level --------------------------------------------------------------------------

def lane_pieces(path, lane):
    """Both edges of the course lined every `spacing` metres; pieces that would stand inside the
    lane of another stretch (inside a corner) are left out."""
    width, kind, spacing = lane["width"], lane.get("kind", "cone"), lane.get("spacing", 6)
    half = width / 2
    out = []
    for a, b in zip(path, path[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        n = max(1, int(length // spacing))
        nx, nz = dz / length, -dx / length
        for i in range(n + 1):
            t = i / n
            for side in (-1, 1):
                at = [r2(a[0] + dx * t + side * nx * half), r2(a[1] + dz * t + side * nz * half)]
                if path_distance(at, [path]) < half - 0.01:
                    continue
                if any(math.hypot(at[0] - q["at"][0], at[1] - q["at"][1]) < spacing * 0.6 for q in out):
                    continue
                # Long pieces run along the lane.
                turn = 90 if kind in ("barrier", "wall") else 0
                out.append({"kind": kind, "at": at, "heading": r2(gw.yaw(dx, dz) + turn)})
    return out


def course_line(path, color, night, number):
    """The painted centre line along the course, and at night lamps along both edges."""
    out = [gw.strip("Line%d" % n, a, b, 0.35, color, 0.03) for n, (a, b) in enumerate(zip(path, path[1:]))]
    for m in out:
        m["components"][0]["unlit"] = True
    kids = out
    if night:
        for n, (a, b) in enumerate(zip(path, path[1:])):
            dx, dz = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dz)
            nx, nz = dz / L * 7, -dx / L * 7
            for side, color2 in ((-1, "#4fc3f7"), (1, "#4fc3f7")):
                kids.append(gw.edge_lamps("Edge%d%s" % (n, "LR"[side > 0]), (a[0] + side * nx, a[1] + side * nz),
                                          (b[0] + side * nx, b[1] + side * nz), 10, color2))
    return obj("Lane%d" % number, [], kids)


def finish_heading(entry, path):
    f = entry["finish"]
    if "heading" in f:
        return f["heading"]
    a, b = path[-2], path[-1]
    return gw.yaw(b[0] - a[0], b[1] - a[1])


def level_root(scene, mode, number, entry):
    kind = mode["kind"]
    look = LOOKS[scene]
    me = "/Levels/" + entry["root"]
    start = (0, 0) if kind == TOW_KIND else tuple(entry["start"][:2])
    extras = entry.get("extras", {})
    course = [tuple(p) for p in entry["course"]]
    two = extras.get("twoPoints")
    finish_at = tuple(entry["finish"]["at"])
    path = [start] + course + ([tuple(two["at"])] if two else []) + [finish_at]
    paths = [path]
    if "swap" in extras:
        # The first tug drives to the swap gate; the second from where it waits.
        k = extras["swap"]["gate"]
        paths = [path[:k + 2], [tuple(extras["swap"]["at"])] + path[k + 2:]]
    where = "%s level %d" % (scene, number)

    place = dict(entry.get("place", {}))
    for key in ("dress", "buildings"):
        place[key] = [placed(p, path) for p in place.get(key, [])]
    own = [placed(p, path) for p in entry.get("obstacles", [])]
    lined = [q for line in paths for q in lane_pieces(line, entry["lane"])] if "lane" in entry else []
    obstacles = own + lined
    turnstiles = [placed(t, path) for t in extras.get("turnstiles", [])]
    faults = []
    check_clear(where, place["dress"] + place["buildings"], paths, CLEARANCE[kind] + 3, faults)
    check_clear(where, own, paths, CLEARANCE[kind], faults)
    check_clear(where, lined, paths, entry.get("lane", {}).get("width", 0) / 2 - 0.8, faults)
    for t in turnstiles:
        gap = path_distance(t["at"], paths) - t.get("arm", 5) - 0.5
        if gap < CLEARANCE[kind] - 1:
            faults.append("%s: the turnstile at %s sweeps %.1f m from the course" % (where, t["at"], gap))
    if faults:
        raise ValueError("\n".join(faults))

    kids = []
    if kind == STUNT_KIND:
        # The chosen aircraft is shown and the aircraft body put on this level's start.
        sx, sz, sh = entry["start"]
        kids.append(obj("Start", position=(sx, 0.6, sz), rotation=(0, sh, 0)))
        setup = {"class": "PlayerPosition", "playerPositionInLevel": me + "/Start", "player_0": "/Player"}
        for k in range(1, 6):
            setup["player_%d" % k] = "/Player/Models/Aircraft%d" % (k + 1)
        kids.append(obj("Setup", [setup]))
    place_kids = [gw.building("Building%d" % n, b, look["night"]) for n, b in enumerate(place.get("buildings", []))]
    place_kids += [gw.obstacle("Parked%d" % n, p) for n, p in enumerate(place.get("dress", []))]
    place_kids += [gw.lamp("Lamp%d" % n, at, look["night"]) for n, at in enumerate(place.get("lamps", []))]
    kids.append(obj("Place", [], place_kids))
    kids.append(obj("Lanes", [], [course_line(line, look["lines"], look["night"], n) for n, line in enumerate(paths)]))
    kids.append(obj("Obstacles", [], [gw.obstacle("O%d" % n, p) for n, p in enumerate(obstacles)]
                    + [gw.turnstile("Turnstile%d" % n, t) for n, t in enumerate(turnstiles)]))
    kids.append(obj("Ramps", [], [gw.ramp("Ramp%d" % n, placed(r, path)) for n, r in enumerate(extras.get("ramps", []))]))
    course_kids = gw.gates(me, course, start, 9 if kind == TOW_KIND else 11, "#ffb300" if look["night"] else "#1565c0",
                           "#ffca28")
    if kind == STUNT_KIND:
        # The stunt gates mark the way only: a checkpoint chain's count would carry over a replay.
        for g in course_kids:
            g["components"] = []
            g["active"] = True
    kids.append(obj("Course", [], course_kids))
    kids += finish(me, entry, path, kind, two)
    for n, at in enumerate(extras.get("boxes", [])):
        kids.append(box("Crate%d" % n, (at[0], 0.6, at[1]), (1.2, 1.2, 1.2), tag="Rbox", trigger=True,
                        children=[mesh("Model", "cube", scale=(1.2, 1.2, 1.2), color="#c8a165")]))
    if "swap" in extras:
        kids += swap(me, extras["swap"], course[extras["swap"]["gate"]], look)
    return obj(entry["root"], [], kids, active=False)


def finish(me, entry, path, kind, two):
    heading = finish_heading(entry, path)
    tag = "Complete" if entry["finish"].get("kind") == "complete" else "Finish"
    marker = obj("Arrived", [], [
        mesh("Pin", "marker", scale=(1.5, 1.5, 1.5)),
        obj("Confetti", [{"class": "ParticleSystem", "preset": "Confetti", "playOnAwake": True}], position=(0, 4, 0)),
    ], active=False)
    size = (10, 14) if kind == TOW_KIND else (12, 14)
    out = []
    if two:
        # The first bay holds the vehicle, then gives way to the finish.
        a, b = path[-3], path[-2]
        h1 = gw.yaw(b[0] - a[0], b[1] - a[1])
        out.append(gw.bay("Parking1", two["at"], h1, size, None, "#4fc3f7", None, components=[{
            "class": "Parking2Points_Mode", "NPI": me + "/Hold", "parking1": me + "/Parking1",
            "parking2": me + "/Finish", "Finish1stArrow": me + "/FirstArrow"}]))
        out.append(mesh("FirstArrow", "arrow", (two["at"][0], 6, two["at"][1]), (90, h1, 0), (2, 2, 2), "#4fc3f7"))
        out.append(obj("Hold", [{"class": "SpriteRenderer", "sprite": "circle", "size": [2, 2], "billboard": True,
                                 "color": "#ff1744"}, {"class": "blink"}],
                       position=(two["at"][0], 5, two["at"][1]), active=False))
    out.append(gw.bay("Finish", entry["finish"]["at"], heading, size, tag, "#ffffff", marker, active=not two,
                      painted="FINISH"))
    return out


# ---- the vehicles -------------------------------------------------------------------------------

def tug(name, at, heading, towed, look, camera=None):
    """The tug: its own wheels, the hitch behind, the hit counter and the crate steadier."""
    kids = [mesh("Model", "tow_truck", (0, -0.4, 0), (0, 180, 0))]
    if look["night"]:
        for side in (-1, 1):
            kids.append(obj("Headlight%s" % "LR"[side > 0], [
                {"class": "Light", "type": "Spot", "range": 40, "intensity": 2.6, "spotAngle": 50, "color": "#fff2d0"}],
                position=(side * 0.7, 0.6, 1.9), rotation=(8, 0, 0)))
    if camera:
        kids.append(camera)
    return obj(name, [
        {"class": "Rigidbody", "mass": 1500, "drag": 0.05, "angularDrag": 0.5},
        {"class": "BoxCollider", "size": [2.0, 0.9, 3.6], "center": [0, 0.4, 0]},
        {"class": "VehicleController", "motorTorque": 1400, "brakeTorque": 3000, "maxSpeed": 7.5,
         "maxReverseSpeed": 3, "maxSteerAngle": 36, "steerSpeed": 3, "driveWheels": 0,
         "wheelOffsets": [[-0.95, 0, 1.1], [0.95, 0, 1.1], [-0.95, 0, -1.1], [0.95, 0, -1.1]],
         "wheelRadius": 0.4, "rollInfluence": 0.05, **ground_ui.style_controls()},
        {"class": "Parking_TowChain"},
        {"class": "playerscript1"},
        {"class": "TowHitch", "target": towed, "anchor": list(TUG_HITCH)},
        {"class": "AudioSource", "clip": "engine_loop", "loop": True, "playOnAwake": True, "volume": 0.35},
    ], kids, tag="Player", position=(at[0], 0.45, at[1]), rotation=(0, heading, 0))


def towed_aircraft(name, at, heading, look):
    """The towed aircraft: a body that slides behind the hitch and counts its own hits."""
    w, h, d = TOWED_BOX
    return obj(name, [
        {"class": "Rigidbody", "mass": 300, "drag": 0.1, "angularDrag": 1.5},
        {"class": "BoxCollider", "size": [w, h, d], "center": [0, h / 2, 0]},
        {"class": "Parking_TowChain"},
    ], [mesh("Model", look["towed"], (0, 0, 0), scale=(TOWED_SCALE,) * 3)],
        position=(at[0], 0.02, at[1]), rotation=(0, heading, 0))


def swap(me, s, zone, look):
    """The swap of BoattriggerLvl_2: the zone, and the second tug and aircraft waiting beyond."""
    x, z = s["at"]
    h = s.get("heading", 0)
    bx, bz = gw.rotate(0, TOWED_OFFSET, h)
    cam = obj("Camera", [{"class": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1500, "depth": 1},
                         {"class": "VehicleCamera", "target": me + "/Tug2", "distance": 22, "height": 4,
                          "pitch": 24, "rotationDamping": 3}])
    return [
        box("SwapZone", (zone[0], 1.5, zone[1]), (8, 3, 3), trigger=True, components=[{
            "class": "BoattriggerLvl_2", "fadeScreen": "/HUD/BlackScreen", "car2": me + "/Tug2", "hurdlesoff": "/Towed"}],
            children=[mesh("Mark", "cube", (0, -1.47, 0), scale=(8, 0.04, 3), color="#ab47bc")]),
        dict(tug("Tug2", (x, z), h, me + "/Towed2", look, cam), active=False),
        towed_aircraft("Towed2", (r2(x + bx), r2(z + bz)), h, look),
    ]


def stunt_aircraft():
    models = []
    for k, span in enumerate(SPANS):
        s = r2(STUNT_SPAN / span)
        models.append(obj("Aircraft%d" % (k + 1), [], [mesh("Body", "aircraft_%d" % (k + 1), (0, -0.4, 0), scale=(s, s, s))],
                          active=False))
    w, h, d = STUNT_BOX
    return obj("Player", [
        {"class": "Rigidbody", "mass": 1200, "drag": 0.05, "angularDrag": 0.6},
        {"class": "BoxCollider", "size": [w, h, d], "center": [0, h / 2 - 0.1, 0]},
        {"class": "VehicleController", "motorTorque": 1600, "brakeTorque": 3500, "maxSpeed": 10,
         "maxReverseSpeed": 3, "maxSteerAngle": 32, "steerSpeed": 3, "driveWheels": 2,
         "wheelOffsets": [[-1.4, 0, 1.6], [1.4, 0, 1.6], [-1.4, 0, -1.6], [1.4, 0, -1.6]],
         "wheelRadius": 0.4, "rollInfluence": 0.05, **ground_ui.style_controls()},
        {"class": "Parking_StuntMode"},
        {"class": "AudioSource", "clip": "engine_loop", "loop": True, "playOnAwake": True, "volume": 0.35},
    ], [obj("Models", [], models)], tag="Player", position=(0, 0.6, 0))


# ---- the scene ----------------------------------------------------------------------------------

def sky(look):
    rot, color, intensity = look["sun"]
    start, end = look["fog"]
    return [
        obj("Sun", [{"class": "Light", "type": "Directional", "intensity": intensity, "color": color}], rotation=rot),
        obj("Sky", [{"class": "RenderSettings", "ambientColor": look["ambient"], "fog": True,
                     "fogColor": look["sky"][1], "fogMode": "Linear", "fogStart": start, "fogEnd": end,
                     "skyTopColor": look["sky"][0], "skyHorizonColor": look["sky"][1],
                     "clouds": look["clouds"]}]),
    ]


def environment(look):
    """What stands round every level of the scene, far from the courses: the runway, the
    terminal and its tower, a row of hangars; and the airport's own moving props."""
    lit = look["night"]
    kids = [mesh("Runway", "runway", (-170, 0.03, 0), scale=(1, 1, 1)),
            gw.strip("Apron", (0, -40), (0, 150), 150, look["apron"], 0.01),
            gw.strip("Taxiway", (-100, 0), (-60, 0), 18, look["apron"], 0.012)]
    kids += [mesh("Terminal", "terminal", (150, 0, 60), (0, -90, 0)),
             mesh("Tower", "control_tower", (140, 0, -60)),
             mesh("HangarA", "hangar", (60, 0, 230), (0, 180, 0)),
             mesh("HangarB", "hangar", (-40, 0, 230), (0, 180, 0))]
    kids.append(obj("Windsock", [{"class": "lockRot", "av": 0, "bv": 0, "cv": 0}], [
        mesh("Pole", "cylinder", (0, 3, 0), scale=(0.25, 3, 0.25), color="#d0d0d0"),
        obj("Sock", [{"class": "Rotator", "speed": 14, "ForwardY": True}], [
            mesh("Cloth", "cone", (0, 0, 1.6), (-90, 0, 0), scale=(1.1, 3.2, 1.1), color="#ff7a1a")],
            position=(0, 6, 0))], position=(-120, 0, -80)))
    kids.append(obj("Beacon", [{"class": "SpriteRenderer", "sprite": "circle", "size": [3, 3], "billboard": True,
                                "color": "#ff3b30"}, {"class": "blink"}], position=(140, 36, -60)))
    if lit:
        kids.append(gw.edge_lamps("RunwayLightsL", (-191, -400), (-191, 400), 25, "#ffd98a"))
        kids.append(gw.edge_lamps("RunwayLightsR", (-149, -400), (-149, 400), 25, "#ffd98a"))
        kids.append(gw.edge_lamps("ApronLights", (-75, -40), (75, -40), 12, "#4cff6a"))
        kids += [obj("Flood%d" % n, [{"class": "Light", "type": "Point", "range": 70, "intensity": 1.2,
                                       "color": "#ffd9a0"}], position=(x, 14, z))
                 for n, (x, z) in enumerate([(0, 20), (60, 120), (-60, 120), (0, 200)])]
    return kids


def scanner():
    """A probe sliding along the hangar front that jumps back at the arrow ending its rail."""
    return obj("Scanner", [], [
        mesh("Rail", "cube", (20, 0.1, 0), scale=(40, 0.2, 0.5), color="#546e7a"),
        obj("From", position=(0, 0.6, 0)),
        obj("Probe", [{"class": "Rigidbody", "useGravity": False, "mass": 5},
                      {"class": "BoxCollider", "size": [1, 1, 1]}, {"class": "chk_collider", "trnsfrm": "/Airport/Scanner/From"}],
            [mesh("Model", "sphere", scale=(0.8, 0.8, 0.8), color="#ffeb3b")], position=(0, 0.6, 0)),
        box("Stop", (40.5, 0.6, 0), (1, 1.2, 1.2), tag="Arrow",
            children=[mesh("Model", "arrow", rotation=(0, 90, 0), scale=(1.2, 1.2, 1.2), color="#e53935")]),
    ], position=(-20, 0, 215))


def cut_scene(env, focus):
    """The opening cut-scene's set (two cameras over the apron) and its component; the level
    starts on the drive camera when "CutScene" does not hold 1."""
    fx, fz = focus
    set_ = obj("CutSceneSet", [], [
        obj("Cam1", [{"class": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 1500, "enabled": False,
                      "depth": 2}], position=(fx + 30, 18, fz - 30), rotation=(22, -45, 0)),
        obj("Cam2", [{"class": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 1500, "enabled": False,
                      "depth": 2}], position=(fx - 12, 6, fz - 16), rotation=(14, 37, 0)),
    ])
    comp = obj("CutScene", [{"class": "Cut_Scene", "EnvScene": "/CutSceneSet", "GameMange": "/Manager",
                             "Env": env, "BlackScreen": "/HUD/BlackScreen", "Cam1": "/CutSceneSet/Cam1",
                             "Cam2": "/CutSceneSet/Cam2", "_drivecam": "/DriveCamera",
                             "_DriveCanvas": "/DriveCanvas"}])
    return [set_, comp]


def drive_camera(target, distance, height, pitch):
    return obj("DriveCamera", [
        {"class": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1500, "clearFlags": "Skybox",
         "enabled": False},
        {"class": "VehicleCamera", "target": target, "distance": distance, "height": height, "pitch": pitch,
         "rotationDamping": 3},
        {"class": "AudioListener"},
    ], tag="MainCamera", position=(0, 5, -14))


def mode_scene(mode):
    scene = mode["scene"]
    kind = mode["kind"]
    look = LOOKS[scene]
    entries = mode["levels"]
    roots = [level_root(scene, mode, n, e) for n, e in enumerate(entries, 1)]
    tow = kind == TOW_KIND
    manager = "TowChainParking" if tow else "StuntParking"
    fields = ground_ui.manager_fields(len(entries))
    fields["class"] = manager
    if tow:
        fields.update({"Env": "/Env", "popup": "HUD/Popup"})
    else:
        fields["skySpeed"] = 1.5
    banners = [e["objective"] for e in entries] + [""] * (15 - len(entries))
    vehicles = ["/Tug"] if tow else ["/Player"]
    vehicles += ["/Levels/%s/Tug2" % e["root"] for e in entries if "swap" in e.get("extras", {})]
    objects = sky(look) + [
        gw.ground(1400, look["ground"]),
        obj("Env", [], environment(look), active=False) if tow else
        obj("Airport", [], environment(look) + [scanner()], active=False),
        # The level's banner is switched on with the manager, once the level key is set.
        obj("Manager", [fields], [
            obj("Analytics", [{"class": "towChainAnalytics" if tow else "StuntAnalytics",
                               "lvls": ["HUD/Objectives/L%d" % (n + 1) for n in range(15)]}])], active=False),
        obj("Hints", [{"class": "HandScripts", "Hand1": "HUD/Hand1", "Hand2": "HUD/Hand2"}]),
        obj("Sound", [{"class": "AudioSource", "clip": "background_music", "loop": True, "playOnAwake": True,
                       "volume": 0.3, "music": True}]),
    ]
    if tow:
        objects += [tug("Tug", (0, 0), 0, "/Towed", look), towed_aircraft("Towed", (0, TOWED_OFFSET), 0, look),
                    drive_camera("/Tug", 22, 4, 24)]
    else:
        players = {"player_%d" % k: "/Player/Models/Aircraft%d" % (k + 1) for k in range(6)}
        objects += [obj("Stunt", [dict({"class": "PlayerPositionStuntMode", "Airport": "/Airport"}, **players)]),
                    stunt_aircraft(), drive_camera("/Player", 20, 3, 20)]
    objects += cut_scene("/Env" if tow else "/Airport", (0, 0))
    objects.append(obj("Levels", [], roots))
    objects.append(ground_ui.drive_canvas(vehicles))
    objects.append(ground_ui.hud(manager, mode["completion"], mode["title"], banners, popup=tow))
    return {"objects": objects}


def generate(levels, scenes_dir):
    """Writes the scene of every ground mode whose levels are all built."""
    for mode in levels.modes:
        if mode["kind"] not in (TOW_KIND, STUNT_KIND):
            continue
        entries = mode["levels"]
        if not entries or not all("place" in e for e in entries):
            continue
        write(os.path.join(scenes_dir, mode["scene"] + ".json"), mode_scene(mode))


if __name__ == "__main__":
    generate(manifest.load(), os.path.join(manifest.ROOT, "scenes"))
