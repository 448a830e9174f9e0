"""The solid and decorative pieces of the ground modes' places: the ground itself, the pieces a
level entry names by kind (obstacles, buildings, lamps, ramps, turning barriers), the checkpoint
gates of a course and the parking bay at its end.

Every solid obstacle is a box collider with a trigger shell a little larger, tagged with the
obstacle's tag ("fail", "fail1", "Hurdle" or "Crash"): the vehicle bumps into the solid and the
shell reports the contact. A piece stands on the ground (y = 0) at "at": [x, z], turned by
"heading" degrees about the vertical (0 faces +z).
"""
import math

from ui import box, mesh, obj

SHELL = 0.6  # metres the trigger shell stands out of its solid on each side

# kind: (model, scale, solid (width, height, depth), tag). A model of None is drawn as a cube
# of the solid's size in `color`.
OBSTACLES = {
    "truck": ("fuel_truck", 1, (2.6, 3.0, 7.2), "fail"),
    "car": ("car", 1, (1.9, 1.5, 4.3), "fail"),
    "bus": ("bus", 1, (2.7, 3.2, 11.0), "fail"),
    "tug": ("tow_truck", 1, (2.1, 2.1, 3.8), "fail"),
    "plane": ("aircraft_3", 0.8, (8.0, 2.6, 7.2), "fail1"),
    "jet": ("aircraft_4", 0.6, (8.4, 2.6, 6.9), "fail1"),
    "cone": (None, 1, (0.6, 0.9, 0.6), "Hurdle"),
    "barrier": (None, 1, (4.0, 1.1, 0.5), "Hurdle"),
    "crate": (None, 1, (1.6, 1.6, 1.6), "Hurdle"),
    "wall": (None, 1, (12.0, 2.0, 0.8), "Crash"),
    "block": (None, 1, (3.0, 2.4, 3.0), "Crash"),
    "drum": (None, 1, (1.0, 1.2, 1.0), "Hurdle"),
}
COLORS = {"cone": "#ff6d00", "barrier": "#e53935", "crate": "#a1887f", "wall": "#90a4ae",
          "block": "#ffb300", "drum": "#1e88e5"}

# Buildings round a course: solid, tagged like an obstacle ("fail": driving into a hangar ends
# the level as any other hit does).
BUILDINGS = {
    "hangar": ("hangar", (40, 16, 30)),
    "terminal": ("terminal", (80, 10, 24)),
    "tower": ("control_tower", (12, 32, 12)),
}


def r2(v):
    return round(v, 3)


def rotate(dx, dz, heading):
    h = math.radians(heading)
    return dx * math.cos(h) + dz * math.sin(h), -dx * math.sin(h) + dz * math.cos(h)


def yaw(dx, dz):
    return r2(math.degrees(math.atan2(dx, dz)))


def ground(size, color):
    """The flat ground: a solid box whose top is at y = 0."""
    return obj("Ground", [{"class": "BoxCollider", "size": [size, 1, size]}], [
        mesh("Surface", "cube", (0, 0, 0), scale=(size, 1, size), color=color)], position=(0, -0.5, 0))


def strip(name, a, b, width, color, y=0.02):
    """A flat painted strip from a to b (taxiway, lane, line), no collider."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    m = mesh(name, "cube", (r2((a[0] + b[0]) / 2), y, r2((a[1] + b[1]) / 2)), (0, yaw(dx, dz), 0),
             scale=(width, 0.02, r2(length)), color=color)
    return m


def obstacle(name, piece):
    kind = piece["kind"]
    model, scale, size, tag = OBSTACLES[kind]
    tag = piece.get("tag", tag)
    w, h, d = piece.get("size", size)
    if model:
        visual = mesh("Model", model, (0, -h / 2, 0), scale=(scale, scale, scale))
    elif kind in ("cone", "drum"):
        visual = mesh("Model", "cone" if kind == "cone" else "cylinder", (0, 0, 0),
                      scale=(w, h if kind == "cone" else h / 2, d), color=COLORS[kind])
    else:
        visual = mesh("Model", "cube", (0, 0, 0), scale=(w, h, d), color=COLORS[kind])
    shell = box("Zone", (0, 0, 0), (w + 2 * SHELL, h + SHELL, d + 2 * SHELL), tag=tag, trigger=True)
    x, z = piece["at"]
    return box(name, (x, h / 2, z), (w, h, d), rotation=(0, piece.get("heading", 0), 0),
               children=[visual, shell])


def building(name, piece, lit=False):
    """At night a floodlight over the front shows the building to the driver."""
    model, (w, h, d) = BUILDINGS[piece["kind"]]
    x, z = piece["at"]
    heading = piece.get("heading", 0)
    shell = box("Zone", (0, 0, 0), (w + 2 * SHELL, h, d + 2 * SHELL), tag="fail", trigger=True)
    kids = [mesh("Model", model, (0, -h / 2, 0)), shell]
    if lit:
        kids.append(obj("Flood", [{"class": "Light", "type": "Point", "range": max(w, d) * 1.2, "intensity": 1.6,
                                   "color": "#ffe6b0"}], position=(0, 0, r2(d / 2 + 8))))
    return box(name, (x, h / 2, z), (w, h, d), rotation=(0, heading, 0), children=kids)


def lamp(name, at, lit):
    """A lamp post; lit at night with a point light that pools on the apron."""
    x, z = at
    kids = [mesh("Pole", "cylinder", (0, 4, 0), scale=(0.2, 4, 0.2), color="#9e9e9e"),
            mesh("Head", "cube", (0, 8.1, 0), scale=(1.4, 0.3, 0.6), color="#fff3c4" if lit else "#cfd8dc")]
    kids[1]["components"][0]["unlit"] = lit
    if lit:
        kids.append(obj("Glow", [{"class": "Light", "type": "Point", "range": 26, "intensity": 1.8,
                                  "color": "#ffe0a0"}], position=(0, 7.5, 0)))
    return obj(name, [], kids, position=(x, 0, z))


def edge_lamps(name, a, b, spacing, color):
    """Small unlit-bright lamps along a taxiway's edge: the night's runway and apron lights."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    n = max(1, int(length // spacing))
    out = []
    for i in range(n + 1):
        t = i / n
        m = mesh("L%d" % i, "cube", (r2(a[0] + dx * t), 0.25, r2(a[1] + dz * t)), scale=(0.35, 0.5, 0.35), color=color)
        m["components"][0]["unlit"] = True
        out.append(m)
    return obj(name, [], out)


def turnstile(name, piece):
    """A barrier arm turning about a post beside the lane: its tip sweeps the lane's edge."""
    x, z = piece["at"]
    arm = piece.get("arm", 5.0)
    speed = piece.get("speed", 40)
    return obj(name, [], [
        mesh("Post", "cylinder", (0, 0.6, 0), scale=(0.5, 0.6, 0.5), color="#424242"),
        obj("Arm", [{"class": "Rotator", "speed": speed, "ForwardY": True}], [
            box("Bar", (r2(arm / 2), 0, 0), (arm, 0.4, 0.4), tag="Hurdle", trigger=True, children=[
                mesh("Model", "cube", scale=(arm, 0.4, 0.4), color="#e53935")]),
        ], position=(0, 1.1, 0)),
        obj("Beacon", [{"class": "SpriteRenderer", "sprite": "circle", "size": [0.8, 0.8], "billboard": True,
                        "color": "#ffab00"}, {"class": "blink"}], position=(0, 1.7, 0)),
    ], position=(x, 0, z))


def ramp(name, piece):
    """A hump the wheels climb and roll down: two wedges with a flat top between them, each
    a box tilted about its cross axis with its low edge on the ground."""
    x, z = piece["at"]
    length, width, rise = piece.get("length", 10), piece.get("width", 10), piece.get("rise", 0.8)
    top = piece.get("top", 4)
    pitch = math.degrees(math.atan2(rise, length))
    slope = math.hypot(length, rise)
    t = 0.4
    kids = []
    for side, label in ((-1, "Up"), (1, "Down")):
        cz = side * (top / 2 + length / 2)
        kids.append(box(label, (0, r2(rise / 2 - t / 2), r2(cz)), (width, t, r2(slope)), rotation=(r2(side * pitch), 0, 0),
                        children=[mesh("Model", "cube", scale=(width, t, r2(slope)), color="#8d6e63")]))
    kids.append(box("Top", (0, r2(rise - t / 2), 0), (width, t, top),
                    children=[mesh("Model", "cube", scale=(width, t, top), color="#a1887f")]))
    return obj(name, [], kids, position=(x, 0, z), rotation=(0, piece.get("heading", 0), 0))


def gates(level_path, points, heading_from, width, post_color, arrow_color):
    """The course's trigger chain: a gate at each point, facing the way from the point before;
    only the first is shown. Each gate's arrows blink in turn, pointing on to the next point."""
    chain = ["%s/Course/Gate%d" % (level_path, n) for n in range(len(points))]
    out = []
    before = heading_from
    for n, p in enumerate(points):
        after = points[n + 1] if n + 1 < len(points) else None
        face = yaw(p[0] - before[0], p[1] - before[1])
        on = yaw(after[0] - p[0], after[1] - p[1]) if after else face
        me = chain[n]
        half = width / 2
        kids = [
            mesh("PostL", "cube", (-half, 1.5, 0), scale=(0.4, 3, 0.4), color=post_color),
            mesh("PostR", "cube", (half, 1.5, 0), scale=(0.4, 3, 0.4), color=post_color),
            mesh("Banner", "cube", (0, 3.1, 0), scale=(width + 0.4, 0.5, 0.3), color=post_color),
            obj("Arrows", [{"class": "animateArrow", "Arrow1": me + "/Arrows/A", "Arrow2": me + "/Arrows/B"}], [
                mesh("A", "arrow", (0, 0, -1.5), scale=(1.6, 1.6, 1.6), color="#ffffff"),
                mesh("B", "arrow", (0, 0, 1.5), scale=(1.6, 1.6, 1.6), color=arrow_color),
            ], position=(0, 5, 0), rotation=(0, r2(on - face), 0)),
        ]
        for k in kids[:3]:
            k["components"][0]["unlit"] = True
        out.append(box("Gate%d" % n, (p[0], 1.5, p[1]), (width, 3, 2), trigger=True, rotation=(0, face, 0),
                       active=(n == 0), components=[{"class": "CheckpointController", "checkpoints": chain}],
                       children=kids))
        before = p
    return out


def bay(name, at, heading, size, tag, color, first_child, active=True, components=None, painted=None):
    """A parking bay painted on the ground, with the trigger the vehicle must reach at its
    centre (small, so the vehicle has to drive well in); `first_child` is shown on arrival
    where the mode asks for it. `painted` is a word painted across its mouth, read by the driver
    coming in."""
    w, d = size
    x, z = at
    lines = [mesh("Left", "cube", (-w / 2, 0.03, 0), scale=(0.3, 0.04, d), color=color),
             mesh("Right", "cube", (w / 2, 0.03, 0), scale=(0.3, 0.04, d), color=color),
             mesh("Back", "cube", (0, 0.03, d / 2), scale=(w, 0.04, 0.3), color=color),
             mesh("Fill", "cube", (0, 0.015, 0), scale=(w, 0.02, d), color="#2e3b2e")]
    for m in lines[:3]:
        m["components"][0]["unlit"] = True
    if painted:
        lines.append(obj("Word", [{"class": "TextMesh", "text": painted, "characterSize": 3, "color": color,
                                   "anchor": "MiddleCenter"}], position=(0, 0.06, -d / 2 + 2.5), rotation=(90, 0, 0)))
    kids = ([first_child] if first_child else []) + lines
    return box(name, (x, 1, z), (2.2, 2, 2.2), tag=tag, trigger=True, rotation=(0, heading, 0),
               active=active, components=components, children=kids)
