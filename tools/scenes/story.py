"""The story of a rescue or modern flight level: the "story" of its manifest entry, expanded into
the root "Story" (its goal and the set pieces along its course), the marker sensor every aircraft
carries and the HUD's story panels. A level with a story ends at its goal instead of on a runway.

Set pieces that react to the aircraft passing them (the storm, the city, the show stage) meet
the aircraft's "Sensor", a trigger child of each of the six aircraft holding their components;
their marker volumes stand on the course, tagged with the literals those components test.

story keys:
    finish    {"kind": KIND, "at": [x, y, z]}: the goal volume the aircraft flies into. KIND:
              "display" (the goal camera, the aircraft gives way to its own display model on a
              pedestal below; the rescue or modern mode's zone; with "waiting": true the
              chosen aircraft's model stands there from the start), "parachute" (the aircraft's
              load floats down under a parachute) or "instant" (the level completes on entry)
    fire      [x, z]: a burning house; flying over it shows the action button that drops the
              water, and only the drop opens the goal (the intro camera and the briefing
              come first)
    trigger   the class of the fire's trigger: "ButtonTrigger" (default) or "ButtonTrigger_Lvl1"
    storm     true: lightning along the course: the thunder markers at stars 1 to 3, the bolt
              markers between stars 0 to 4, thunderclouds at the first and last stars
    city      [[x, z], ...] four districts, hidden until the markers at stars 1 to 3 reveal them
    stage     [x, z]: the show stage; the seven costume markers stand on the line from star 1
              to star 2
    rollout   true: the level opens on a camera beside the runway, handed over to the
              aircraft's own view behind a fade early in the take-off roll
"""
import math

import course
import flight_template as ft
import places
from ui import FULL, CENTER, anchor_at, binding, box, button, image_c, label, mesh, obj, panel, rect

STORY = "Story"
GOAL_SIZE = (70, 50, 70)
FIRE_VOLUME = (130, 70, 130)
MARKER_SIZE = (40, 40, 40)
SENSOR_SIZE = (8, 4, 8)
STORY_CAMERA_DEPTH = 2      # over the aircraft's own cameras


def _r(v):
    return course._round(v)


def look_at(frm, to):
    """The rotation (pitch, yaw, 0) that looks from `frm` at `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (_r(pitch), _r(yaw), 0)


def story_camera(name, at, target, follow=False, active=False):
    comps = [dict(ft.camera_c(50, enabled=True), depth=STORY_CAMERA_DEPTH)]
    if follow:
        comps.append({"class": "LookatAirplan"})
    return obj(name, comps, position=at, rotation=look_at(at, target), active=active)


def path(*parts):
    return "/" + "/".join((STORY,) + parts)


def stars(level):
    return level["course"]["stars"]


def between(a, b, t):
    return tuple(_r(a[i] + (b[i] - a[i]) * t) for i in range(3))


def marker(name, at, tag, children=None, size=MARKER_SIZE, rotation=None):
    return box(name, at, size, tag=tag, trigger=True, children=children, rotation=rotation)


# ---- the goal --------------------------------------------------------------------------------

def display_models(base):
    """The six hangar aircraft as display models on the pedestal, all hidden."""
    out = []
    for i in range(ft.AIRCRAFT):
        model = "aircraft_%d" % (i + 1)
        out.append(obj("Display%d" % i, [{"class": "MeshRenderer", "mesh": model + "_body"}],
                       [obj("Gear", [{"class": "MeshRenderer", "mesh": model + "_gear"}])],
                       rotation=(0, 140, 0), active=False))
    # The models turn slowly on the stand, as a showroom's do.
    return obj("Pedestal", [], [mesh("Stand", "cylinder", (0, 1.5, 0), scale=(12, 1.5, 12), color="#d8dde6"),
                                mesh("Ring", "cylinder", (0, 3.05, 0), scale=(13, 0.05, 13), color="#66bb6a"),
                                obj("Turntable", [{"class": "Rotator", "speed": 20, "ForwardY": True}], out,
                                    position=(0, 4.5, 0))], position=base)


def parachute_drop(at):
    return obj("Parachute", [], [
        mesh("Canopy", "sphere", (0, 9, 0), scale=(9, 3.5, 9), color="#ff7043"),
        mesh("Crate", "cube", (0, 0, 0), scale=(2.5, 2.5, 2.5), color="#8d6e63"),
    ] + [mesh("Line%d" % k, "cube", (dx * 3.2, 4.5, dz * 3.2), (dz * 20, 0, -dx * 20), scale=(0.08, 8.5, 0.08),
              color="#eeeeee") for k, (dx, dz) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1)])],
        position=(at[0], at[1] - 18, at[2]), active=False)


def goal(level, mode):
    """The goal volume, what it shows, and its camera, as children of "Story/Goal"."""
    finish = level["story"]["finish"]
    kind, at = finish["kind"], finish["at"]
    ground = (at[0], 0, at[2])
    shown = []
    if kind == "display":
        cls = "ModernLvl_Comp" if mode == 6 else "RescueLvl_Comp"
        comp = {"class": cls, "Ena_Cam": {"path": path("Goal", "Camera"), "component": "Camera"}}
        for i in range(ft.AIRCRAFT):
            comp["player_%d" % i] = path("Goal", "Pedestal", "Turntable", "Display%d" % i)
        shown.append(display_models(ground))
        if finish.get("waiting"):
            # The chosen aircraft's model already waits on the stand, put on its spot there.
            place = {"class": "PlayerPosition", "playerPositionInLevel": path("Goal", "Pedestal", "Spot")}
            place.update({k: v for k, v in comp.items() if k.startswith("player_")})
            shown[-1]["components"] = [place]
            shown[-1]["children"].append(obj("Spot", [], position=(0, 4.5, 0), rotation=(0, 140, 0)))
        cam_at, target = (at[0] + 28, 14, at[2] - 30), (at[0], 5, at[2])
    elif kind == "parachute":
        comp = {"class": "RescueLvl3_Comp", "Ena_Cam": {"path": path("Goal", "Camera"), "component": "Camera"},
                "parachute": path("Goal", "Parachute")}
        shown.append(parachute_drop(at))
        shown.append(mesh("Field", "cylinder", (at[0], 0.05, at[2]), scale=(30, 0.05, 30), color="#c5e1a5"))
        shown.append(mesh("Cross", "cube", (at[0], 0.12, at[2]), scale=(24, 0.05, 4), color="#ffffff"))
        cam_at, target = (at[0] + 35, 8, at[2] - 40), (at[0], at[1] - 18, at[2])
    else:
        comp = {"class": "Lvl5Scripts"}
        cam_at, target = None, None
    # A goal opened by the water drop waits hidden; the others stand from the start.
    zone = box("Zone", at, GOAL_SIZE, trigger=True, components=[comp], active="fire" not in level["story"],
               children=[mesh("Beacon", "ring", scale=(22, 22, 22), color="#66bb6a")])
    children = [zone] + shown
    if cam_at:
        cam = obj("Camera", [dict(ft.camera_c(45), depth=STORY_CAMERA_DEPTH)], position=cam_at,
                  rotation=look_at(cam_at, target))
        children.append(cam)
    # The goal's flag, seen from afar.
    children.append(obj("Mast", [], [mesh("Pole", "cylinder", (0, 12, 0), scale=(0.6, 12, 0.6), color="#eceff1"),
                                     mesh("Flag", "cube", (3.5, 21, 0), scale=(6, 3.5, 0.2), color="#66bb6a"),
                                     # A blinking lamp on top, seen from the course.
                                     obj("Lamp", [{"class": "SpriteRenderer", "sprite": "circle", "size": [3, 3],
                                                   "billboard": True, "color": "#fff59d"}, {"class": "blink"}],
                                         position=(0, 25, 0))],
                        position=(at[0] + 40, 0, at[2])))
    return obj("Goal", [], children)


# ---- the fire and the water drop --------------------------------------------------------------

def fire(level):
    x, z = level["story"]["fire"]
    me = path("Fire")
    drop = {"class": level["story"].get("trigger", "ButtonTrigger"), "Button": "/Flight/HUD/Story/Drop", "Water_Supply": me + "/Volume/Water",
            "Checkpoint": path("Goal", "Zone"), "gameplay": "/Flight/" + ft.GAMEPLAY, "CompCam": me + "/Camera",
            "Fire": me + "/Flames", "startCAm": me + "/Intro", "ObjectivePannal": "/Flight/HUD/Story/Brief",
            "AirplanSound": {"path": me + "/Radio", "component": "AudioSource"}}
    # The start camera watches the aircraft on the runway from beside it.
    intro_at = (30, 8, course.START[2] + 30)
    return obj("Fire", [], [
        box("Volume", (x, 30, z), FIRE_VOLUME, trigger=True, components=[drop], children=[
            # A curtain of water falling from the drop height to the roof.
            obj("Water", [{"class": "ParticleSystem", "preset": "Rain", "playOnAwake": True, "color": "#c8ecff",
                           "emissionRate": 600, "size": 0.2, "lifetime": 0.9}], position=(0, -6, 0), active=False)]),
        obj("House", [], [mesh("Walls", "cube", (0, 4, 0), scale=(14, 8, 10), color="#bcaaa4"),
                          mesh("Roof", "cube", (0, 8, 0), (0, 0, 45), scale=(10, 10, 10.6), color="#5d4037")],
            position=(x, 0, z)),
        obj("Flames", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True, "color": "#ff8a30e0",
                        "size": 6, "emissionRate": 30, "lifetime": 2.5}],
            [obj("Smoke", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True, "color": "#3a3a3ac0",
                            "size": 10, "emissionRate": 10, "lifetime": 5}], position=(0, 10, 0)),
             obj("Glow", [{"class": "Light", "type": "Point", "range": 60, "intensity": 2.5, "color": "#ff8a30"}],
                 position=(0, 6, 0))],
            position=(x, 10, z)),
        story_camera("Camera", (x + 45, 22, z - 55), (x, 8, z), follow=True),
        story_camera("Intro", intro_at, (0, 2, course.START[2])),
        obj("Radio", [{"class": "AudioSource", "clip": "airplane_sound", "playOnAwake": False, "volume": 0.5}]),
    ])


# ---- the roll-out ------------------------------------------------------------------------------

ROLLOUT_AT = (0, 3, course.START[2] + 40)   # across the runway, early in the take-off roll
ROLLOUT_SIZE = (60, 8, 10)


def rollout(level):
    """The level opens on a camera beside the runway; early in the take-off roll a fade hands
    over to the aircraft's own view, and the chosen aircraft is shown (it is already). The
    volume stands where the roll still meets a trigger on the runway (see the report of the
    roll-out's volume in the level tests)."""
    show = {"class": "PlayerActive_Anim", "fade": "/Flight/HUD/Story/Fade",
            "_driveCam": {"path": path("Rollout", "Apron"), "component": "Camera"},
            "CamComp": {"path": path("Rollout", "Handover"), "component": "Camera"}}
    for i in range(ft.AIRCRAFT):
        show["player_%d" % i] = "/Flight/" + ft.plane(i)
    apron = (-45, 6, course.START[2] + 70)
    return obj("Rollout", [], [
        box("Volume", ROLLOUT_AT, ROLLOUT_SIZE, trigger=True, components=[show]),
        story_camera("Apron", apron, (0, 2, course.START[2]), follow=True, active=True),
        # The view handed over to: under the aircraft's own cameras, which show over it, so
        # that the player's camera cycle stays the aircraft's.
        obj("Handover", [dict(ft.camera_c(60), depth=-1), {"class": "LookatAirplan"}],
            position=(45, 10, course.START[2] + 120)),
    ])


# ---- weather set pieces -----------------------------------------------------------------------

def bolt(name, at):
    """A lightning bolt from the cloud base to the ground, hidden until a marker sets it off."""
    x, _, z = at
    parts = [mesh("Seg%d" % k, "cube", (((-1) ** k) * 3, 15 + k * 30, 0), (0, 0, ((-1) ** k) * 12),
                  scale=(0.9, 16, 0.9), color="#f5f9ff") for k in range(4)]
    return obj(name, [{"class": "Light", "type": "Point", "range": 300, "intensity": 3, "color": "#dfe8ff"}],
               parts, position=(x + 40, 0, z), active=False)


def storm(level):
    s = stars(level)
    out = [
        marker("Planecol", s[1], "Planecol"),
        marker("FireMarker", s[2], "fire"),
        marker("Clear", s[3], "time2"),
        story_camera("StormView", (s[1][0] - 60, s[1][1] + 45, s[1][2] - 60), s[1], follow=True),
        story_camera("FireView", (s[2][0] + 70, 25, s[2][2] - 40), s[2], follow=True),
        obj("Struck", [], [mesh("Trunk", "cylinder", (0, 5, 0), scale=(1.2, 5, 1.2), color="#4e342e"),
                           mesh("Crown", "sphere", (0, 13, 0), scale=(6, 6, 6), color="#2e4d2a")],
            position=(s[2][0] + 35, 0, s[2][2])),
        obj("TreeFire", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True, "color": "#ff7a1ad0",
                          "size": 5, "emissionRate": 25, "lifetime": 2}], position=(s[2][0] + 35, 12, s[2][2]),
            active=False),
        bolt("Strike", (s[2][0] - 5, 0, s[2][2])),
    ]
    for k in range(4):
        mid = between(s[k], s[k + 1], 0.5)
        out.append(marker("Bolt%dMarker" % (k + 3), mid, "active%d" % (k + 3)))
        out.append(bolt("Bolt%d" % (k + 3), mid))
    # Thunderclouds the aircraft flies into: each flashes once.
    for n, at in enumerate([between(s[0], s[1], 0.25), between(s[-2], s[-1], 0.5)]):
        out.append(obj("Cloud%d" % n, [
            {"class": "SpriteRenderer", "sprite": "circle", "size": [34, 20], "billboard": True, "color": "#4a4f5a"},
            {"class": "BoxCollider", "size": [30, 20, 30], "isTrigger": True},
            {"class": "LightingSlab"}], [
            obj("Lamp", [{"class": "Light", "type": "Point", "range": 200, "intensity": 4, "color": "#e8eeff",
                          "enabled": False}])], position=at))
    sounds = obj("LightSounds", [], [obj("Clap%d" % k, [{"class": "AudioSource", "clip": "thunder_audio",
                                                         "playOnAwake": False, "volume": 0.6 + 0.08 * k}])
                                     for k in range(5)])
    return [obj("Storm", [], out), sounds]


def storm_sensor():
    me = path("Storm")
    return [
        {"class": "Thunder", "cam1": me + "/StormView", "cam2": me + "/FireView", "fire": me + "/TreeFire",
         "plane_col_2": me + "/Planecol", "plane_col_3": me + "/Strike"},
        {"class": "Thunder2", "thunder3": me + "/Bolt3", "thunder4": me + "/Bolt4", "thunder5": me + "/Bolt5",
         "thunder6": me + "/Bolt6"},
    ]


def district(name, at, seed, lit):
    """Five towers round a centre, solid as the airport's buildings are; lit windows at night."""
    x, z = at
    towers = []
    for k in range(5):
        a = (seed * 37 + k * 72) % 360
        r = 0 if k == 0 else 26
        h = 22 + ((seed * 13 + k * 17) % 30)
        tx, tz = _r(math.sin(math.radians(a)) * r), _r(math.cos(math.radians(a)) * r)
        towers.append(obj("Tower%d" % k, [{"class": "BoxCollider", "size": [14, h, 14], "center": [0, h / 2, 0]}],
                          places.tower(14, h, 14, lit), tag="Environment", position=(tx, 0, tz)))
    return obj(name, [], towers, position=(x, 0, z), active=False)


def city(level):
    s = stars(level)
    parts = level["story"]["city"]
    lit = places.night(level["place"])
    return obj("City", [], [
        marker("DabbaMarker", s[1], "Dabba"),
        marker("City3Marker", s[2], "city3"),
        marker("City2Marker", s[3], "City2"),
    ] + [district("city%d" % (k + 2), at, k, lit) for k, at in enumerate(parts)])


def city_sensor():
    me = path("City")
    return [{"class": "city", "city2": me + "/city2", "city3": me + "/city3", "city4": me + "/city4",
             "city5": me + "/city5"}]


# ---- the show stage ---------------------------------------------------------------------------

DANCES = 7
COSTUME_GATE = (90, 50, 8)
COSTUMES = ["#e53935", "#3949ab", "#43a047", "#fdd835"]


def dance_clips():
    out = []
    for n in range(DANCES):
        turns = 360 * (1 + n % 3)
        out.append({"name": "Dance%d" % (n + 1), "wrap": "loop", "curves": [
            {"path": "Body", "property": "localEulerAngles.y", "keys": [[0, 0], [1.5, turns]]},
            {"path": "Body", "property": "localPosition.y", "keys": [[0, 3], [0.4, 3.6 + 0.2 * n], [0.8, 3]]}]})
    return out


def stage(level):
    x, z = level["story"]["stage"]
    s = stars(level)
    me = path("Stage")
    markers = []
    # Gates across the line, wide enough for the curve an aircraft flies from star to star and
    # thin along it, so that they are passed one after the other.
    yaw = course._yaw(s[2][0] - s[1][0], s[2][2] - s[1][2])
    for n in range(DANCES):
        at = between(s[1], s[2], (n + 0.5) / DANCES)
        tag = "superhero" if n == 0 else "superhero%d" % n
        # A balloon pair on each marker: lit once the aircraft passes.
        markers.append(marker("Costume%d" % n, at, tag, size=COSTUME_GATE, rotation=(0, yaw, 0), children=[
            mesh("Lit", "sphere", (0, 12, 0), scale=(3, 3.6, 3), color=COSTUMES[n % 4]),
            mesh("Unlit", "sphere", (0, 12, 0), scale=(3, 3.6, 3), color="#9e9e9e")]))
        markers[-1]["children"][0]["active"] = False
    dancer = obj("Dancer", [{"class": "Animation", "playAutomatically": False, "clips": dance_clips()}], [
        obj("Body", [{"class": "SkinnedMeshRenderer", "mesh": "capsule", "color": "#f5f5f5"}],
            [mesh("Head", "sphere", (0, 1.4, 0), scale=(0.6, 0.6, 0.6), color="#ffcc80")],
            position=(0, 3, 0), scale=(1.6, 1.6, 1.6)),
    ], position=(0, 0, 0))
    show = {"class": "superheroEnable", "AnimDance": {"path": me + "/Dancer", "component": "Animation"},
            "Effect": me + "/Effect", "Superhero": me + "/Superhero", "_herosoper": me + "/Dancer/Body"}
    for n, c in enumerate(COSTUMES):
        show["hero%d" % (n + 1)] = {"color": c}
    return obj("Stage", [], [
        mesh("Floor", "cylinder", (0, 0.6, 0), scale=(16, 0.6, 16), color="#37474f"),
        mesh("Back", "cube", (0, 8, 14), scale=(32, 16, 1), color="#263238"),
        dancer,
        obj("Superhero", [], [mesh("Body", "capsule", (6, 3.5, 0), scale=(1.8, 1.8, 1.8), color="#1565c0"),
                              mesh("Cape", "cube", (6, 3.6, 1.4), scale=(2.4, 3.4, 0.2), color="#c62828")],
            active=False),
        obj("Effect", [{"class": "ParticleSystem", "preset": "Confetti", "playOnAwake": True}], position=(0, 6, 0),
            active=False),
        obj("Spot", [{"class": "Light", "type": "Point", "range": 50, "intensity": 2, "color": "#ffe0f0"}],
            position=(0, 16, -8)),
    ], position=(x, 0, z)), obj("Costumes", [], markers), show


# ---- the whole story --------------------------------------------------------------------------

def sensor(components):
    return box("Sensor", (0, 0, 0), SENSOR_SIZE, trigger=True, components=components)


def hud(level):
    """The briefing card, the action button and the two hint hands."""
    story = level["story"]
    children = [
        panel("Brief", [label("Title", "MISSION", (0, 60), (600, 60), 40, "#f2b33d"),
                        label("Text", level["objective"], (0, -20), (640, 120), 30)],
              active=False, color="#0d1f38e0", anchors=CENTER, size=(700, 260)),
        obj("Hints", [{"class": "HandScripts", "Hand1": "/Flight/HUD/Story/Hints/Throttle",
                       "Hand2": "/Flight/HUD/Story/Hints/Stick"}], [
            obj("Throttle", [rect(anchor_at(0, 0), (140, 330), (70, 70)), image_c("#ffe0b2d0", sprite="circle")],
                [label("Text", "THROTTLE", (0, 55), (200, 34), 20)], active=False),
            obj("Stick", [rect(anchor_at(1, 0), (-220, 330), (70, 70)), image_c("#ffe0b2d0", sprite="circle")],
                [label("Text", "STEER", (0, 55), (200, 34), 20)], active=False),
        ]),
    ]
    if story.get("rollout"):
        # Only a veil: the controls under it still take the player's presses.
        children.append(obj("Fade", [rect(FULL, (0, 0), (0, 0)), image_c("#000000", raycastTarget=False)],
                            active=False))
    if "fire" in story:
        # Beside the stick, clear of the fire's view of the aircraft in the middle.
        drop = button("Drop", "DROP WATER", (-200, 40), (260, 90),
                      [binding(path("Fire", "Volume"), story.get("trigger", "ButtonTrigger"), "PerformWork")], "#1e88e5", 30,
                      anchors=anchor_at(1, 0.5))
        drop["active"] = False
        children.append(drop)
    return obj("Story", [rect(FULL, (0, 0), (0, 0))], children)


def objects(level):
    """The level's "Story" root and its sounds, as scene roots (none without a story)."""
    story = level.get("story")
    if not story:
        return []
    out = [goal(level, level["mode"])]
    extra = []
    if "fire" in story:
        out.append(fire(level))
    if story.get("rollout"):
        out.append(rollout(level))
    if story.get("storm"):
        s, sounds = storm(level)
        out.append(s)
        extra.append(sounds)
    if "city" in story:
        out.append(city(level))
    if "stage" in story:
        out += stage(level)[:2]
    return [obj(STORY, [], out)] + extra


def overrides(level):
    """The sensor on every aircraft and the story HUD."""
    story = level.get("story")
    if not story:
        return {}
    comps = []
    if story.get("storm"):
        comps += storm_sensor()
    if "city" in story:
        comps += city_sensor()
    if "stage" in story:
        comps.append(stage(level)[2])
    out = {"HUD": {"children": [hud(level)]}}
    if comps:
        for i in range(ft.AIRCRAFT):
            out[ft.plane(i)] = {"children": [sensor(comps)]}
    return out
