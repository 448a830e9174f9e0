"""The level roots of the airport-jam scene, expanded from each level's board (the manifest
entry's "place"; the board format is tools/puzzle/solve.py's):

    "place": {"rows": ["..A...", ...], "player": "tug", "apron": "#59606b"}

rows     the board, top row first; "P" is the player's vehicle, the exit lies below the bottom
         row in its column
player   the player's vehicle: "tug", "car", "fuel truck" or "bus" (default "tug")
apron    the colour of the apron's concrete (default a mid grey)

One cell is one world unit; the board is centred on the origin of the x/y plane that the 2D
physics uses, seen by an orthographic camera looking along +z. Blockers of length 2 are cars
and tugs, of length 3 fuel trucks and buses, by letter, never of the player's kind. Every vehicle is held to its axis by its
body's constraints and is a little shorter and narrower than its cells, so resting neighbours
never touch.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "puzzle"))
import solve  # noqa: E402
from ui import obj  # noqa: E402

GAP = 0.14        # between a vehicle's collider and its cells' outline, along its axis
WIDTH = 0.8       # a vehicle's collider across its axis
KERB = 0.3        # the apron's edge walls
PLAYER_LAYER = 256  # RaycastChecker's mask value: the clear-path ray is this long
DRIVE_SPEED = 6   # units per second of the drive-out

# Mesh extents (width across, rear and nose along +z) of the vehicle models.
MESHES = {
    "tug": ("tow_truck", 2.1, -1.8, 3.4),
    "car": ("car", 1.8, -2.11, 2.11),
    "fuel truck": ("fuel_truck", 2.45, -4.01, 4.01),
    "bus": ("bus", 2.62, -5.51, 5.51),
}
BLOCKERS = {2: ["car", "tug"], 3: ["fuel truck", "bus"]}
TINTS = ["#ffffff", "#c9ddff", "#ffd9b0", "#d8ffd0", "#f0d0ff", "#fff4a0"]
# The long vehicles' roofs are pale: they take stronger colours.
LONG_TINTS = ["#7fb2ff", "#ffb070", "#9ee08a", "#d59cff"]


def board(entry):
    """(width, height, vehicles) of a level entry's board."""
    return solve.parse(entry["place"]["rows"])


def cell_centre(width, height, col, row):
    """World x, y of a cell's centre (rows count from the top)."""
    return col - width / 2 + 0.5, height / 2 - row - 0.5


def vehicle_centre(width, height, v):
    x, y = cell_centre(width, height, v.col, v.row)
    if v.vertical:
        return x, y - (v.length - 1) / 2
    return x + (v.length - 1) / 2, y


def vehicle_name(v):
    return "Player" if v.name == solve.PLAYER else "Vehicle_" + v.name


def model(kind, length, heading, tint=None):
    """The vehicle's model, nose along `heading` degrees (0 = +y) in the x/y plane, its roof
    towards the camera, fitted to `length` cells."""
    mesh, across, rear, nose = MESHES[kind]
    along = (length - GAP) / (nose - rear)
    wide = min(along, (WIDTH + 0.05) / across)
    comp = {"class": "MeshRenderer", "mesh": mesh, "castShadow": True}
    if tint:
        comp["color"] = tint
    shift = -(nose + rear) / 2 * along
    return obj("Body", [], [
        obj("Model", [comp], position=(0, shift, 0), rotation=(-90, 0, 0), scale=(wide, along, along)),
    ], rotation=(0, 0, heading))


def body(vertical):
    return {"class": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True,
            "freezePositionX": vertical, "freezePositionY": not vertical}


def collider(v):
    along = v.length - GAP
    return {"class": "BoxCollider2D", "size": [WIDTH, along] if v.vertical else [along, WIDTH]}


def sound(name, clip):
    return obj(name, [{"class": "AudioSource", "clip": clip, "playOnAwake": False}])


def sprite(name, color, size, position=(0, 0, 0), rotation=None, active=True, extra=None, order=0):
    comps = [{"class": "SpriteRenderer", "sprite": color, "size": list(size), "sortingOrder": order}]
    return obj(name, comps + (extra or []), position=position, rotation=rotation, active=active)


def player(root, width, height, v, kind):
    here = root + "/Player"
    half = (v.length - GAP) / 2
    lights = [sprite("Beam%d" % i, "#fff3b0c0", (0.22, 0.9), (s * 0.22, -half - 0.45, -0.3), order=2)
              for i, s in enumerate((-1, 1))]
    arrows = [sprite("Arrow%d" % i, "#7dff7ae0", (0.35, 0.35), (0, -half - 0.5 - 0.8 * i, -0.25),
                     rotation=(0, 0, 45), order=1) for i in range(3)]
    return obj("Player", [
        body(True), collider(v),
        {"class": "TouchDrag"},
        {"class": "RaycastChecker", "Headlights": here + "/Headlights", "Arrows": here + "/Arrows",
         "FinishShine": root + "/Finish/Shine", "Playerlayer": PLAYER_LAYER},
        {"class": "CarWiningAnimation", "enabled": False, "Speed": DRIVE_SPEED,
         "HornSound": here + "/Horn", "CarCrossSound": here + "/Cross", "WinSound": here + "/Win",
         "WinParticle": here + "/Sparkle"},
    ], [
        model(kind, v.length, 180),
        sprite("Marker", "#35d0ff", (WIDTH + 0.12, v.length - GAP + 0.12), (0, 0, -0.01)),
        obj("Headlights", [], lights, active=False),
        obj("Arrows", [], arrows, active=False),
        sound("Horn", "car_horn"), sound("Cross", "car_cross"), sound("Win", "win_sound"),
        obj("Sparkle", [{"class": "ParticleSystem", "playOnAwake": False, "color": "#ffe27a",
                         "size": 0.25, "speed": 2, "lifetime": 0.8, "emissionRate": 0,
                         "burstCount": 40}], position=(0, 0, -0.5)),
    ], position=vehicle_centre(width, height, v) + (0,))


def blocker(width, height, v, index, player_kind):
    # Never the player's kind: the vehicle to free stands out at a glance.
    kinds = [k for k in BLOCKERS[min(v.length, 3)] if k != player_kind]
    kind = kinds[ord(v.name) % len(kinds)]
    heading = (0 if ord(v.name) % 2 else 180) if v.vertical else (90 if ord(v.name) % 2 else -90)
    return obj(vehicle_name(v), [body(v.vertical), collider(v), {"class": "TouchDrag"}],
               [model(kind, v.length, heading, (LONG_TINTS if v.length > 2 else TINTS)[index % 4])],
               position=vehicle_centre(width, height, v) + (0,))


def kerb(name, x, y, w, h):
    """A wall of the apron's edge: stops a dragged vehicle, seen as a low kerb."""
    return obj(name, [{"class": "BoxCollider2D", "size": [w, h]}], [
        obj("Model", [{"class": "MeshRenderer", "mesh": "cube", "color": "#c9a93a"}],
            position=(0, 0, -0.12), scale=(w, h, 0.24)),
    ], position=(x, y, 0))


def apron(width, height, exit_x, color):
    """The concrete, its cell markings and the kerbs, open below the exit's column."""
    bottom = -height / 2
    lines = []
    for c in range(1, width):
        lines.append(sprite("Col%d" % c, "#ffffff30", (0.04, height), (c - width / 2, 0, -0.005)))
    for r in range(1, height):
        lines.append(sprite("Row%d" % r, "#ffffff30", (width, 0.04), (0, r - height / 2, -0.005)))
    left_w = exit_x - 0.5 + width / 2 + KERB
    right_w = width / 2 - (exit_x + 0.5) + KERB
    k = KERB / 2
    return obj("Apron", [], [
        obj("Concrete", [{"class": "MeshRenderer", "mesh": "cube", "color": color}],
            position=(0, -1.2, 0.06), scale=(width + 3, height + 5.4, 0.1)),
        obj("Stand", [{"class": "MeshRenderer", "mesh": "cube", "color": "#3e434b"}],
            position=(0, 0, 0.005), scale=(width, height, 0.01)),
        obj("Markings", [], lines),
        kerb("KerbLeft", -width / 2 - k, 0, KERB, height + 2 * KERB),
        kerb("KerbRight", width / 2 + k, 0, KERB, height + 2 * KERB),
        kerb("KerbTop", 0, height / 2 + k, width + 2 * KERB, KERB),
        kerb("KerbBottomLeft", -width / 2 - KERB + left_w / 2, bottom - k, left_w, KERB),
        kerb("KerbBottomRight", width / 2 + KERB - right_w / 2, bottom - k, right_w, KERB),
        obj("ExitLane", [{"class": "MeshRenderer", "mesh": "cube", "color": "#2f3338"}],
            position=(exit_x, bottom - 1.6, 0.004), scale=(1.0, 3.2, 0.01)),
    ])


def level_root(number, entry):
    """Level `number`'s root object, inactive, as its board describes it."""
    place = entry["place"]
    width, height, vehicles = board(entry)
    root = entry.get("root", "Level%d" % number)
    p = next(v for v in vehicles if v.name == solve.PLAYER)
    exit_x, _ = cell_centre(width, height, p.col, 0)
    bottom = -height / 2
    kind = place.get("player", "tug")
    others = [blocker(width, height, v, i, kind)
              for i, v in enumerate(v for v in vehicles if v.name != solve.PLAYER)]
    shine = sprite("Shine", "#ffe27a90", (1.4, 1.4), (0, 0, -0.05), active=False,
                   extra=[{"class": "FinishShineRotate", "Speed": 120}], order=3)
    return obj(root, [], [
        apron(width, height, exit_x, place.get("apron", "#8a8f96")),
        player(root, width, height, p, kind),
        obj("Vehicles", [], others),
        obj("Finish", [{"class": "BoxCollider2D", "size": [0.9, 0.4], "isTrigger": True}], [
            sprite("Stripe", "#f2b33d", (1.0, 0.4), (0, 0, -0.01)),
            shine,
        ], position=(exit_x, bottom - 0.55, 0)),
        # Round: the vehicle driving out down the exit's column meets it however it is turned.
        obj("WinZone", [{"class": "CircleCollider2D", "radius": 0.8, "isTrigger": True},
                        {"class": "WinZone", "WinPanel": "Canvas/WinPanel"}],
            position=(exit_x, bottom - 3.2, 0)),
        obj("Rules", [{"class": "OnClickWinPlayerAnimation", "rayCastChecker": root + "/Player",
                       "touchDrag": root + "/Player", "Player": root + "/Player"}]),
    ], active=False)


def moves(number, entry):
    """The solver's fewest moves for the level as drags: each vehicle's path in the scene and
    the world point its centre goes to."""
    width, height, vehicles = board(entry)
    root = entry.get("root", "Level%d" % number)
    by_name = {v.name: v for v in vehicles}
    out = []
    for name, cells in solve.solve(entry["place"]["rows"]):
        v = by_name[name]
        if v.vertical:
            v.row += cells
        else:
            v.col += cells
        x, y = vehicle_centre(width, height, v)
        path = root + ("/Player" if name == solve.PLAYER else "/Vehicles/" + vehicle_name(v))
        out.append({"vehicle": path, "to": [x, y]})
    return out
