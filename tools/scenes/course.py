"""What a flight level asks of the player: the "course" and "task" of its manifest entry,
expanded into the "Course" root (the collectible chain, the ring chain and its guidance, the
volumes and hazards), the landing zone and the values the level sets on the flight template's
managers and aircraft.

Positions are [x, y, z] in metres; the aircraft starts on the main runway at START facing +z.

course keys:
    stars     [[x, y, z], ...]: the collectible chain, taken in order (at least five)
    rings     [[x, y, z], ...]: a trigger chain of rings flown through in order, before the
              stars; each ring faces the way from the one before (the first from the start),
              only the first is shown, and the level gets its guidance: the HUD pointer
              turning to the rings, arrows near the runway and a marked line between rings
    boost     [x, y, z]: a volume that makes the HUD's boost button usable (locked until
              then); the button then fires the nitro, its "x1" child ends it
    drag      [{"at": [x, y, z], "size": [w, h, d], "more": true|false}, ...]: volumes that
              set the aircraft's drag high (more) or low again
    seagull   [x, y, z]: a seagull on the course; flying into it strikes the aircraft
    masts     [[x, z, height], ...]: tall masts that fail the level when touched; they stand
              off the line between course points
task keys:
    fuel_rate seconds of game time per step of the fuel gauge
    timer     seconds of a timed mission: the HUD clock runs and the level fails at 0
    landing   {"runway": n, "length": metres, "auto": true|false}: the landing zone lies on
              runway n (0, the default, is the main runway at the origin along +z; n >= 1 is
              entry n - 1 of the place's "runways"), centred and `length` long (default 420,
              a short strip when less); "auto" makes the zone an auto-landing volume that
              completes the level on entry
"""
import math

import flight_template as ft
from ui import binding, box, mesh, obj

START = (0, 2, -370)          # on the runway, facing +z
MAIN_RUNWAY = {"at": [0, 0], "heading": 0, "length": 800}
LANDING_CENTRE = 60           # metres along the main runway from its centre
LANDING_LENGTH = 420          # covers z -150 .. 270 on the main runway
LANDING_WIDTH = 40
BOUNDARY = 900
RING_SIZE = (26, 26, 10)      # the trigger box of a ring, thin along its flight direction
RING_RADIUS = 11


def runway(level, number):
    """Runway `number` of the level: 0 the main one, n the place's entry n - 1."""
    if number == 0:
        return MAIN_RUNWAY
    return level["place"]["runways"][number - 1]


def _round(v):
    """Whole numbers stay integers in the scene files."""
    v = round(v, 2)
    return int(v) if v == int(v) else v


def _yaw(dx, dz):
    return round(math.degrees(math.atan2(dx, dz)), 2)


def landing_frame(level):
    """Where the landing zone lies: its centre (x, z), the heading of its runway and its length."""
    landing = level["task"].get("landing", {})
    strip = runway(level, landing.get("runway", 0))
    heading = strip["heading"]
    length = landing.get("length", LANDING_LENGTH)
    # The main runway's zone sits past its centre, where the bot touches down; others are centred.
    offset = LANDING_CENTRE if strip is MAIN_RUNWAY and length == LANDING_LENGTH else 0
    h = math.radians(heading)
    return (_round(strip["at"][0] + math.sin(h) * offset), _round(strip["at"][1] + math.cos(h) * offset)), heading, length


def on_landing_runway(level, along, across, height):
    """A point in the landing zone's frame: metres along its runway from the zone's centre and
    to its right, as world [x, y, z]."""
    (x, z), heading, _ = landing_frame(level)
    h = math.radians(heading)
    return (_round(x + math.sin(h) * along + math.cos(h) * across), height,
            _round(z + math.cos(h) * along - math.sin(h) * across))


def landing_zone(level):
    """The landing zone on the runway the task names; an auto-landing volume when it says so."""
    landing = level["task"].get("landing", {})
    (x, z), heading, length = landing_frame(level)
    markers = [mesh("MarkerNorth", "marker", (0, -3, length / 2)),
               mesh("MarkerSouth", "marker", (0, -3, -length / 2))]
    rotation = (0, heading, 0) if heading else None
    if landing.get("auto"):
        return [box("LandingZone", (x, 3, z), (LANDING_WIDTH, 6, length), tag="AutoLanding",
                    trigger=True, rotation=rotation, components=[{"class": "AutoLanding"}], children=markers)]
    return [box("LandingZone", (x, 3, z), (LANDING_WIDTH, 6, length), tag="landstay",
                trigger=True, rotation=rotation, children=markers)]


def stars(points):
    out = []
    for n, (x, y, z) in enumerate(points):
        out.append(obj("Star%d" % n, [
            {"class": "BoxCollider", "size": [14, 14, 14], "isTrigger": True},
            {"class": "SpriteRenderer", "sprite": "star", "size": [7, 7], "billboard": True,
             "color": "#ffd24a"},
            {"class": "destroy_this", "this_number": n},
        ], [mesh("Ring", "ring", scale=(6, 6, 6), color="#ffca28")],
            position=(x, y, z), active=(n == 0)))
    return out


def ring_headings(points):
    """Each ring faces the way from the point before it (the start for the first)."""
    out = []
    before = START
    for p in points:
        out.append(_yaw(p[0] - before[0], p[2] - before[2]))
        before = p
    return out


def rings(points):
    """The trigger chain: every ring holds the whole chain; only the first starts shown."""
    paths = ["/Course/Rings/Ring%d" % n for n in range(len(points))]
    out = []
    for n, (p, yaw) in enumerate(zip(points, ring_headings(points))):
        out.append(box("Ring%d" % n, p, RING_SIZE, trigger=True, rotation=(0, yaw, 0), active=(n == 0),
                       components=[{"class": "CheckpointController", "checkpoints": paths}],
                       children=[obj("Spin", [{"class": "MeshRenderer", "mesh": "ring", "color": "#4fc3f7"},
                                              {"class": "RotateCheckpoint", "rotateSpeed": 1.5, "rotateZ": True}],
                                     scale=(RING_RADIUS, RING_RADIUS, RING_RADIUS))]))
    return obj("Rings", [], out)


def guidance(points):
    """Arrows near the runway pointing the way to the first ring, volumes that switch them on
    the climb-out and at the first ring, and a dashed line between the rings."""
    first = points[0]
    yaw = _yaw(first[0] - START[0], first[2] - START[2])
    side = 1 if first[0] >= 0 else -1
    # Lit in turn beside the runway's far end, pointing at the first ring.
    lit_parts = ["Layer2", "Layer3", "Fill1", "Fill2", "Fill3"]
    lit = obj("LitArrow", [{"class": "ArrowMoving", "arowlayer2": "/Course/Guide/LitArrow/Layer2",
                            "arowlayer3": "/Course/Guide/LitArrow/Layer3",
                            "arrowfill1": "/Course/Guide/LitArrow/Fill1",
                            "arrowfill2": "/Course/Guide/LitArrow/Fill2",
                            "arrowfill3": "/Course/Guide/LitArrow/Fill3"}],
              [obj(name, [{"class": "MeshRenderer", "mesh": "arrow", "color": "#ffca28"}], active=False,
                   position=(0, 0, k * 9), scale=(8, 8, 8)) for k, name in enumerate(lit_parts)],
              position=(side * 45, 6, 330), rotation=(0, yaw, 0))
    # A pair blinking in turn beside the start.
    blink = obj("BlinkArrows", [{"class": "animateArrow", "Arrow1": "/Course/Guide/BlinkArrows/A",
                                 "Arrow2": "/Course/Guide/BlinkArrows/B"}], [
        mesh("A", "arrow", (0, 0, 0), scale=(10, 10, 10), color="#ffffff"),
        mesh("B", "arrow", (0, 0, 12), scale=(10, 10, 10), color="#ffca28"),
    ], position=(side * 40, 4, -300))
    # An arrow sliding across the runway's end towards the course's side; whole metres along
    # world x so that it meets its end point exactly.
    slide = obj("SlideArrow", [{"class": "Arrowmovement", "Arrows": ["/Course/Guide/SlideArrow/Still",
                                                                     "/Course/Guide/SlideArrow/Moving"],
                                "trnsfrm": "/Course/Guide/SlideArrow/From",
                                "trnsfrmend": "/Course/Guide/SlideArrow/To"}], [
        obj("From", position=(0, 0, 0)),
        obj("To", position=(side * 60, 0, 0)),
        mesh("Still", "arrow", rotation=(0, 90 * side, 0), scale=(8, 8, 8), color="#ffffff"),
        mesh("Moving", "arrow", rotation=(0, 0, 0), scale=(8, 8, 8), color="#ffca28"),
    ], position=(0, 1, 430))
    # Shown when the aircraft climbs out: a pair of arrows under the first ring.
    under = [mesh("Near%d" % n, "arrow", (first[0], first[1] - 14 - n * 6, first[2]), (0, yaw, 0),
                  scale=(9, 9, 9), color="#4fc3f7") for n in range(2)]
    for a in under:
        a["active"] = False
    show = box("ShowArrows", (0, 10, -100), (80, 20, 10), trigger=True,
               components=[{"class": "ArrowLine1", "Arrow1": "/Course/Guide/Near0", "Arrow2": "/Course/Guide/Near1"}])
    # The lit arrow has done its job once the first ring is reached.
    h = math.radians(yaw)
    hide = box("HideArrow", (round(first[0] - math.sin(h) * 20, 2), first[1], round(first[2] - math.cos(h) * 20, 2)),
               (60, 40, 10), trigger=True, rotation=(0, yaw, 0),
               components=[{"class": "ArrowTrigger", "ArrowOf": "/Course/Guide/LitArrow"}])
    return obj("Guide", [], [lit, blink, slide, show, hide] + under + [line(points)])


def line(points):
    """Dashes every 40 m between consecutive rings: the marked line."""
    dashes = []
    for a, b in zip(points, points[1:]):
        d = [b[i] - a[i] for i in range(3)]
        length = math.sqrt(sum(c * c for c in d))
        yaw = _yaw(d[0], d[2])
        for k in range(1, int(length // 40)):
            t = k * 40 / length
            at = tuple(round(a[i] + d[i] * t, 2) for i in range(3))
            dashes.append(mesh("Dash%d" % len(dashes), "cube", at, (0, yaw, 0), scale=(0.6, 0.6, 6), color="#4fc3f7"))
    return obj("Line", [{"class": "followLines"}], dashes)


def drag_volumes(volumes):
    return [box("Drag%d" % n, v["at"], v["size"], trigger=True,
                components=[{"class": "DragIncrease" if v["more"] else "Dragdecrease"}],
                children=[mesh("Marker", "ring", scale=(min(v["size"][:2]) / 2,) * 3,
                               color="#90a4ae" if v["more"] else "#e0f7fa")])
            for n, v in enumerate(volumes)]


def masts(entries):
    """Failure solids: a mast touched fails the level."""
    return [obj("Mast%d" % n, [{"class": "CapsuleCollider", "radius": 2, "height": height, "direction": 1},
                               {"class": "FAilScript"}],
                [mesh("Pole", "cylinder", (0, 0, 0), scale=(4, height / 2, 4), color="#d84315")],
                position=(x, height / 2, z))
            for n, (x, z, height) in enumerate(entries)]


def booster_volume(at):
    return box("BoosterZone", at, (80, 50, 20), trigger=True,
               components=[{"class": "BoosterENabler", "booster_btn": "/Flight/" + ft.GAMEPLAY + "/Boost"}],
               children=[mesh("Gate", "ring", scale=(20, 20, 20), color="#ff7043")])


def seagull(at):
    """The bird in the air; the aircraft's strike volume (see strike_volume) meets it."""
    return obj("Seagull", [{"class": "SphereCollider", "radius": 7.5, "isTrigger": True}],
               [mesh("Body", "sphere", scale=(1.2, 0.8, 2), color="#f5f5f5"),
                mesh("Wings", "cube", scale=(5, 0.2, 1), color="#e0e0e0")], tag="segull", position=at)


def course(level):
    c = level["course"]
    children = stars(c["stars"])
    if c.get("rings"):
        children += [rings(c["rings"]), guidance(c["rings"])]
    if "boost" in c:
        children.append(booster_volume(c["boost"]))
    children += drag_volumes(c.get("drag", [])) + masts(c.get("masts", []))
    if "seagull" in c:
        children.append(seagull(c["seagull"]))
    return obj("Course", [{"class": "Follow_Checkpoints",
                           "checkpoints": ["Course/Star%d" % n for n in range(len(c["stars"]))]}], children)


def strike_volume(me):
    """On the flying aircraft: the volume a seagull flies into, the smoke trail it starts and
    the bird's feathers it leaves behind."""
    return [
        box("BirdStrike", (0, 0, 2), (10, 6, 10), trigger=True, components=[{
            "class": "triggerEnterRing", "activate_SmokeTrail": "/Flight/" + me + "/SmokeTrail",
            "segull_obj": "/Flight/" + me + "/BirdStrike/Feathers", "game_play": "/Flight/" + ft.GAMEPLAY,
            "joystick": "/Flight/" + ft.CONTROLS, "main_camera": "/Flight/" + me + "/BirdStrike/View"}], children=[
            obj("Feathers", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True,
                              "color": "#ffffffc0", "size": 2, "emissionRate": 20, "lifetime": 1}]),
            # The view the strike hands back to once it is over: a still follower.
            obj("View", [{"class": "Camera", "enabled": False, "fieldOfView": 60},
                         {"class": "SmoothFollowBB1", "enabled": False, "target": "/Flight/" + me, "distance": -20}],
                position=(0, 5, -20)),
        ]),
        obj("SmokeTrail", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True,
                            "color": "#5a5a5aa0", "size": 3, "emissionRate": 12, "lifetime": 2}],
            active=False, position=(0, 0, -4)),
    ]


def overrides(level):
    """The template values the task and course set: the fuel gauge's rate, the clock, the
    aircraft's start, the HUD pointer, the boost button and the strike volume."""
    c, task = level["course"], level["task"]
    me = ft.plane(max(level.get("aircraft", 0), 0))
    out = {
        "GameManager": {"components": [{"class": "Game_Manager", "fuel_decrease_rate": task["fuel_rate"]}]},
        "Aircraft": {"position": list(START)},
    }
    if "timer" in task:
        out[ft.ACTIVATOR] = {"components": [{"class": "plane_activator", "isTime_Based": True,
                                             "missionTime": task["timer"]}]}
    if c.get("rings"):
        out[ft.GAMEPLAY + "/Pointer"] = {"active": True, "components": [{
            "class": "indictorDir", "player_obj": "/Flight/" + me,
            "targets": ["/Course/Rings/Ring%d" % n for n in range(len(c["rings"]))]}]}
    if "boost" in c:
        boost = "/Flight/" + ft.GAMEPLAY + "/Boost"
        out[ft.GAMEPLAY + "/Boost"] = {"components": [
            {"class": "Button", "interactable": False,
             "onClick": [binding(boost, "SpeedBooster", "NitroSpeed_Down")]},
            {"class": "SpeedBooster", "x1_btn": boost + "/Normal", "x2_btn": boost + "/Nitro",
             "ParticalEffect": "/Flight/" + me + "/SpeedStreaks", "myCam": "/Flight/" + me + "/Cameras/Chase"}]}
        out[ft.GAMEPLAY + "/Boost/Nitro"] = {"components": [{
            "class": "Button", "onClick": [binding(boost, "SpeedBooster", "NitroSpeed_Up")]}]}
    if "seagull" in c:
        out[me] = {"children": strike_volume(me)}
    return out
