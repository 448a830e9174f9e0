"""The flight template (scenes/templates/flight.json) and the loading overlay template
(scenes/templates/flight_loading.json) that every flight level scene instantiates.

"flight" is one root, "Flight": the level manager, the aircraft activator, the sound manager,
the six hangar aircraft with their cameras, effects and controllers, and the HUD canvas with
every control, dialog and panel of a flight. A level scene adds its world under a root named
"Level" (the environment the managers switch on) and a "MissionCentre" under it, and sets its
own values through the template instance's overrides.

"flight_loading" is the root "LoadingCanvas": the loading overlay travels across the scene load
with the root it hangs under, so it has a root of its own.
"""

import math

import theme
from ui import CENTER, FULL, anchor_at, binding, button, image_c, label, mesh, obj, panel, rect, text_c

AIRCRAFT = 6
# Per aircraft: the collider (width, height, length) around the model, the engine clip.
AIRCRAFT_BOXES = [(9.0, 2.2, 7.5), (14.0, 3.0, 12.0), (11.0, 2.6, 9.0), (9.5, 2.6, 11.5),
                  (13.0, 3.0, 10.5), (8.0, 2.2, 7.0)]
ENGINE_CLIPS = ["engine_loop", "airplane_sound", "engine_loop", "jet_engine_loop", "airplane_sound",
                "engine_loop"]

FUEL_STEPS = 12
HUD = "HUD"
GAMEPLAY = HUD + "/GamePlay"
CONTROLS = HUD + "/Controls"
ACTIVATOR = "PlaneActivator"
MANAGER = "GameManager"


def plane(i):
    return "Aircraft/Plane%d" % (i + 1)


def gm(method, arg=None):
    return binding(MANAGER, "Game_Manager", method, arg)


def act(method):
    return binding(ACTIVATOR, "plane_activator", method)


def stick(method):
    return binding(CONTROLS + "/Stick", "Aircraft_Handle", method)


# The cockpit's insides (the yoke) are drawn by the cockpit camera only: from outside they
# would poke through the airframe.
COCKPIT_LAYER = 8
OUTSIDE = ~(1 << COCKPIT_LAYER)


def camera_c(fov=60, enabled=False, mask=OUTSIDE):
    return {"class": "Camera", "fieldOfView": fov, "nearClip": 0.3, "farClip": 3000,
            "clearFlags": "Skybox", "enabled": enabled, "cullingMask": mask}


# ---- aircraft --------------------------------------------------------------------------------

def gear_clips(i):
    """Aircraft 0 raises with "GearRaise" and lowers with "ladingGear"; the others play
    "aircraft_landing_Gear" forwards to raise and backwards to lower."""
    up = [[0, 0], [1, 1.1]]
    shrink = [[0, 1], [1, 0.05]]
    raise_curves = [{"path": "Gear", "property": "localPosition.y", "keys": up},
                    {"path": "Gear", "property": "localScale.y", "keys": shrink}]
    if i == 0:
        lower_curves = [{"path": "Gear", "property": "localPosition.y", "keys": [[0, 1.1], [1, 0]]},
                        {"path": "Gear", "property": "localScale.y", "keys": [[0, 0.05], [1, 1]]}]
        return [{"name": "GearRaise", "wrap": "clamp-forever", "curves": raise_curves},
                {"name": "ladingGear", "wrap": "clamp-forever", "curves": lower_curves}]
    return [{"name": "aircraft_landing_Gear", "wrap": "clamp-forever", "curves": raise_curves}]


def look_at_origin(pos):
    """Euler angles that turn a camera at `pos` (aircraft space) to face the aircraft."""
    x, y, z = pos
    yaw = math.degrees(math.atan2(-x, -z))
    pitch = math.degrees(math.atan2(y, math.hypot(x, z)))
    return (round(pitch, 2), round(yaw, 2), 0)


def aircraft_cameras(i):
    """The flight cameras ride on the aircraft. Only the chase camera follows on its own (it
    keeps level while the aircraft banks); the others sit still on the airframe, pointed at
    it, so they cost nothing while unused."""
    me = plane(i)
    cams = [
        # (name, position, rotation, fov, follow (distance, height, pitch))
        ("Chase", (0, 5, -18), (10, 0, 0), 60, (18, 2.0, 10)),
        ("Cockpit", (0, 1.1, 2.2), (2, 0, 0), 70, None),
        ("Wing", (-7, 1.6, -3), (6, 25, 0), 60, None),
        ("High", (0, 14, -26), (26, 0, 0), 55, None),
        ("Falling", (0, 30, -30), look_at_origin((0, 30, -30)), 60, None),
    ]
    out = []
    for n, (name, pos, rot, fov, follow) in enumerate(cams):
        comps = [camera_c(fov, enabled=(n == 0), mask=-1 if name == "Cockpit" else OUTSIDE)]
        if follow:
            comps.append({"class": "VehicleCamera", "target": me, "distance": follow[0],
                          "height": follow[1], "pitch": follow[2], "rotationDamping": 2.5})
        if name == "High":
            # A second follower, steeper than the chase camera; its pitch is the level's.
            comps.append({"class": "VehicleCamera", "target": me, "distance": 26, "height": 6,
                          "rotationDamping": 2.5})
            comps.append({"class": "CameraChanged", "_CamAngle": {"path": me + "/Cameras/High",
                                                                  "component": "VehicleCamera"}})
        out.append(obj(name, comps, position=pos, rotation=rot, tag="MainCamera" if n == 0 else None))
    out += extra_cameras(i)
    # Crash, completion (detached where the aircraft stops), environment and landing views.
    for name, pos in [("Crash", (14, 8, -20)), ("Complete", (-16, 4, 20)), ("Env", (40, 25, 40)),
                      ("Landing", (10, 1.5, 40))]:
        if name == "Complete":
            # Keeps the aircraft in view as it rolls to a stop past the camera left behind. (An
            # orbit would wander off: circling about the world's up axis while riding a banking
            # airframe moves the camera up and down it.)
            out.append(obj(name, [camera_c(55), {"class": "Smooth_Look_At", "target": me, "smooth": False}],
                           position=pos))
            continue
        out.append(obj(name, [camera_c(55)], position=pos, rotation=look_at_origin(pos)))
    return obj("Cameras", [], out)


# The swipe rig's four views: which angle each clip turns and how far, over SWIPE_SECONDS
# (the swipe camera accepts the next swipe 2.51 s after a swing from the neutral view).
SWIPE_SECONDS = 2.5
SWIPE_VIEWS = [("camera_rot_left", "localEulerAngles.y", -75), ("camera_rot_right", "localEulerAngles.y", 75),
               ("camera_rot_up", "localEulerAngles.x", 40), ("camera_rot_down", "localEulerAngles.x", -8)]
ORBIT_START = (295, 60, 0)  # the touch orbit drifts while its world x stays inside 282 .. 308
FOLLOW_DISTANCE = -30       # behind the aircraft, and the follower's 7 below it
ESCORT = (-10, 6, -8)


def swipe_clips():
    return [{"name": name, "wrap": "clamp-forever", "curves": [
        {"path": "", "property": prop, "keys": [[0, 0], [SWIPE_SECONDS, angle]]}]}
        for name, prop, angle in SWIPE_VIEWS]


def extra_cameras(i):
    """The cameras of the camera button's cycle after the falling camera: the swipe rig, the
    touch orbit over the airfield, the follower below and behind, and the escort beside the
    wing that keeps the horizon level once it is high enough."""
    me = plane(i)
    rig = me + "/Cameras/SwipeRig"
    swipe_at = (0, 5, -22)
    return [
        obj("SwipeRig", [{"class": "Animation", "playAutomatically": False, "clips": swipe_clips()},
                         {"class": "rotate_cam", "camera_obj": rig}], [
            obj("Camera", [camera_c(60)], position=swipe_at, rotation=look_at_origin(swipe_at)),
        ]),
        obj("Orbit", [camera_c(50), {"class": "SmoothMouseLook", "Look_At": me}], position=ORBIT_START),
        obj("Follow", [camera_c(60), {"class": "SmoothFollowBB1", "target": me, "distance": FOLLOW_DISTANCE}],
            position=(0, -7, FOLLOW_DISTANCE)),
        # The look-at runs first; near the ground the guard puts the airframe's angles back.
        obj("Escort", [camera_c(60), {"class": "LookatPlan"}, {"class": "CamController"}],
            position=ESCORT, rotation=look_at_origin(ESCORT)),
    ]


CYCLE = ["Chase", "Cockpit", "Wing", "High", "Falling", "SwipeRig/Camera", "Orbit", "Follow", "Escort"]


def aircraft(i):
    me = plane(i)
    w, h, l = AIRCRAFT_BOXES[i]
    model = "aircraft_%d" % (i + 1)
    heli = {
        "class": "HeliController", "enabled": False,
        "aircraft_obj": me, "gearAnim": me + "/Model", "gearAnim2": me + "/Model",
        "AmazingView": GAMEPLAY + "/AmazingView", "AmazingAnim": GAMEPLAY + "/AmazingView",
        "All_camera": [me + "/Cameras/" + n for n in CYCLE],
        "mCameraObj": me + "/Cameras/Crash", "missionCompleteCamera": me + "/Cameras/Complete",
        "EnvCamera": me + "/Cameras/Env", "LandingCamera": me + "/Cameras/Landing",
        "isPlane_Max": False, "transform_y_val": 150, "gear_hide_height": 30, "bend_yAxis": 10,
        "Throttle": GAMEPLAY + "/Throttle", "engineAudio": me, "x1Btn": GAMEPLAY + "/Boost/Normal",
        "btnHold": GAMEPLAY + "/Hold/Held", "speedBoost": 1.1,
        "speedText": GAMEPLAY + "/Speed/Value", "uiNeedle": GAMEPLAY + "/Speed/Needle",
        "brakeObj": GAMEPLAY + "/BrakeSlot/Brake",
        "landingGear": GAMEPLAY + "/GearSlot/Gear",
        "landingGearPressed": GAMEPLAY + "/GearSlot/Gear/Down",
        "landingGearUnpressed": GAMEPLAY + "/GearSlot/Gear/Up",
        "landingGearUnpressed_txt": GAMEPLAY + "/GearSlot/Gear/UpText",
        "player_center_object": me, "boundry_val": 900,
        "counter_val": GAMEPLAY + "/Boundary",
        "angleMeter": GAMEPLAY + "/Attitude/Horizon",
        "anim_Gear_btn": GAMEPLAY + "/GearSlot", "anim_Brake_btn": GAMEPLAY + "/BrakeSlot",
        "isFly": False, "plane_fly": me + "/Wind", "plane_audios": [ENGINE_CLIPS[i]],
        "alert_for_route": GAMEPLAY + "/RouteAlert", "counter_text": GAMEPLAY + "/RouteAlert/Count",
        "alert_for_Altitude": GAMEPLAY + "/AltitudeAlert",
        "Speed_particles": me + "/SpeedStreaks", "air_particles": me + "/Clouds",
        "particles_activation_height": 10, "air_activation": -30,  # clouds from 40 up
    }
    crash = {"class": "collisionDetect", "planeObj": me, "cameraHelper": None,
             "explosionPrefab": "Prefabs/Explosion", "waterImpact": "Prefabs/Splash",
             "plane_Shadow": me + "/Shadow",
             "sF": {"path": me + "/Cameras/Chase", "component": "VehicleCamera"}}
    return obj("Plane%d" % (i + 1), [
        {"class": "Rigidbody", "useGravity": False, "mass": 1200, "drag": 0.05, "angularDrag": 0.5},
        {"class": "BoxCollider", "size": [w, h, l], "center": [0, 0.1, 0]},
        heli, crash,
        {"class": "AudioSource", "clip": ENGINE_CLIPS[i], "loop": True, "playOnAwake": False,
         "volume": 0.6, "mute": True},
    ], [
        # The wheels reach 1.5 below the model's origin; the controller holds the body at 2.
        obj("Model", [{"class": "MeshRenderer", "mesh": model + "_body"},
                      {"class": "Animation", "playAutomatically": False, "clips": gear_clips(i)}], [
            obj("Gear", [{"class": "MeshRenderer", "mesh": model + "_gear"}]),
        ], position=(0, -0.5, 0)),
        obj("Probe", [{"class": "rayCast"}], tag="rayEm", position=(0, -h / 2 - 0.3, 0)),
        obj("Shadow", [{"class": "BlobShadow", "radius": max(w, l) * 0.45, "opacity": 0.5,
                        "maxDistance": 60}]),
        obj("SpeedStreaks", [{"class": "ParticleSystem", "preset": "SpeedStreaks", "playOnAwake": True}],
            active=False, position=(0, 0, l * 0.6)),
        obj("Clouds", [{"class": "ParticleSystem", "preset": "Smoke", "playOnAwake": True,
                        "color": "#ffffffa0", "size": 6, "emissionRate": 6, "lifetime": 3}],
            active=False, position=(0, 2, 30)),
        obj("Wind", [{"class": "AudioSource", "clip": "fly_wind_loop", "loop": True, "playOnAwake": False,
                      "volume": 0.4}]),
        yoke(),
        aircraft_cameras(i),
    ], tag="Player", active=False)  # the activator switches on the chosen one


def yoke():
    """The cockpit yoke in front of the cockpit camera: it slides forward as the stick pushes
    the nose down and turns its wheel with the roll, whichever control moves the stick."""
    parts = [mesh("Column", "cylinder", (0, -0.26, 0.1), scale=(0.04, 0.18, 0.04), color="#3a3f47"),
             mesh("Wheel", "torus", scale=(0.38, 0.26, 0.38), color="#22262c")]
    for part in parts:
        part["layer"] = COCKPIT_LAYER
    return obj("Yoke", [{"class": "Yoke", "PitchAxis": [0, 0, 1], "MaxPitchTranslationMeters": 0.12}], parts,
               position=(0, 0.74, 3.05), layer=COCKPIT_LAYER)


def prefabs():
    """Effects the crash detector copies into the world: the container is inactive, the copies
    are not."""
    return obj("Prefabs", [], [
        obj("Explosion", [{"class": "ParticleSystem", "preset": "Explosion", "playOnAwake": True}]),
        obj("Splash", [{"class": "ParticleSystem", "preset": "Splash", "playOnAwake": True}]),
    ], active=False)


# ---- sound -----------------------------------------------------------------------------------

SOUND_CLIPS = ["buttonClickSound", "typing_Sound", "explosionSound", "splashSound", "collectSound",
               "star_Sound", "landing_in", "landing_out", "LandedSuccessfully", "mission_complete",
               "mission_failed", "follow_route_line", "out_of_route", "pass_through_squares",
               "slow_speed_down", "increase_speed", "Welldone", "brake", "lovely_seaside",
               "dont_worry", "oh_my_gosh", "the_engine_is_almost_to_blow", "thunder_audio"]


def sounds():
    ps = {"class": "PlaySound", "main_camera": "Sounds",
          "awakeAudioSources": ["Sounds/Music"],
          "PlaneAudioSources": [plane(i) for i in range(AIRCRAFT)],
          "FlyAudioSources": [plane(i) + "/Wind" for i in range(AIRCRAFT)]}
    for c in SOUND_CLIPS:
        ps[c] = c
    return obj("Sounds", [ps, {"class": "MyAudioSettings"}, {"class": "AudioListener"}], [
        obj("Music", [{"class": "AudioSource", "clip": "background_music", "loop": True,
                       "playOnAwake": False, "volume": 0.35, "music": True}]),
        obj("FuelAlarm", [{"class": "AudioSource", "clip": "fuel_alarm", "loop": True, "playOnAwake": True,
                           "mute": True, "volume": 0.6}]),
    ])


# ---- HUD -------------------------------------------------------------------------------------

def fade_in_clip():
    return {"name": "game_play", "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 1.06], [0.35, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1.06], [0.35, 1]]}]}


def throttle_hint_clip():
    return {"name": "throttle_slide", "curves": [
        {"path": "ThrottleHint/Hand", "property": "localPosition.y", "keys": [[0, -120], [1, 120]]}]}


def pulse(name, length=0.6, loop=False):
    return {"name": name, "wrap": "loop" if loop else "once", "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 1], [length / 2, 1.15], [length, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1], [length / 2, 1.15], [length, 1]]}]}


def slide_clip(name, path, length):
    return {"name": name, "curves": [
        {"path": path, "property": "localScale.x", "keys": [[0, 0.2], [length, 1]]},
        {"path": path, "property": "localScale.y", "keys": [[0, 0.2], [length, 1]]}]}


def throttle():
    return obj("Throttle", [
        rect(anchor_at(0, 0), (70, 300), (56, 360)),
        image_c("#1b2b40c0"),
        {"class": "Slider", "direction": "BottomToTop", "minValue": 0, "maxValue": 1, "value": 0,
         "fillRect": GAMEPLAY + "/Throttle/Fill", "handleRect": GAMEPLAY + "/Throttle/Handle"},
    ], [
        obj("Fill", [rect(FULL, (0, 0), (-14, -14)), image_c("#3a9a4a", raycastTarget=False)]),
        obj("Handle", [rect(([0, 0], [1, 0]), (0, 0), (18, 40)), image_c("#e8eef5")]),
        label("Caption", "THROTTLE", (0, -200), (140, 30), 18, "#d6e4f5"),
    ])


def speed_dial():
    return obj("Speed", [rect(anchor_at(0, 1), (110, -110), (180, 180)), image_c("#10203acc", sprite="circle")], [
        obj("Needle", [rect(CENTER, (0, 0), (8, 150), pivot=(0.5, 0.5)), image_c("#ff7043", raycastTarget=False)],
            rotation=(0, 0, 108)),
        label("Value", "000", (0, -45), (120, 40), 30, "#ffe27a"),
        label("Unit", "KNOTS", (0, 40), (120, 24), 16, "#d6e4f5"),
    ])


def attitude():
    return obj("Attitude", [rect(anchor_at(0, 1), (300, -110), (170, 170)), image_c("#10203a", sprite="circle"),
                            {"class": "Mask", "showMaskGraphic": True}], [
        obj("Horizon", [rect(CENTER, (0, 0), (400, 400))], [
            obj("Sky", [rect(CENTER, (0, 100), (400, 200)), image_c("#4f8fd8", raycastTarget=False)]),
            obj("Ground", [rect(CENTER, (0, -100), (400, 200)), image_c("#8a5a2b", raycastTarget=False)]),
            obj("Line", [rect(CENTER, (0, 0), (400, 4)), image_c("#ffffff", raycastTarget=False)]),
        ]),
        obj("Wings", [rect(CENTER, (0, 0), (90, 8)), image_c("#ffca28", raycastTarget=False)]),
    ])


def fuel_gauge():
    bars = []
    for n in range(FUEL_STEPS):
        # Image n shows n + 1 bars, so the gauge empties from the top.
        bars.append(obj("Level%d" % n, [rect(FULL, (0, 0), (0, 0))], [
            obj("Bar%d" % k, [rect(anchor_at(0.5, 0), (0, 10 + k * 14), (40, 10)),
                              image_c("#e53935" if k < 3 else "#ffca28" if k < 6 else "#43a047",
                                      raycastTarget=False)])
            for k in range(n + 1)
        ], active=(n == FUEL_STEPS - 1)))
    return obj("Fuel", [rect(anchor_at(1, 1), (-60, -150), (60, 190)), image_c("#10203acc")],
               bars + [label("Caption", "FUEL", (0, -110), (80, 26), 18, "#d6e4f5")])


def gear_slot():
    clips = [slide_clip("landing_gear_btn", "Gear", 0.4), pulse("landing_gear_btn_blink", 0.5)]
    return obj("GearSlot", [rect(anchor_at(0.5, 0), (-170, 175), (105, 76)),
                            {"class": "Animation", "playAutomatically": False, "clips": clips}], [
        obj("Gear", [rect(FULL, (0, 0), (0, 0)), image_c("#2f6fb5", sprite=theme.BUTTON),
                     {"class": "Button", "onClick": [act("landing_DownGear")]}], [
            # The pressed look lights the button; the unpressed one greys it and says the gear is up.
            obj("Down", [rect(FULL, (0, 0), (0, 0)), image_c("#3f8fe0", sprite=theme.BUTTON, raycastTarget=False)], [
                label("Label", "GEAR", size=(0, 0), font=24, anchors=FULL)]),
            obj("Up", [rect(FULL, (0, 0), (0, 0)), image_c("#5a6f8a", sprite=theme.BUTTON, raycastTarget=False)], active=False),
            obj("UpText", [rect(FULL, (0, 0), (0, 0)), text_c("GEAR\nUP", 20)], active=False),
        ], active=False),
    ])


def hold_handlers():
    return {"class": "PointerHandler", "onPointerDown": [act("pressed")], "onPointerUp": [act("notpressed")]}


def brake_slot():
    return obj("BrakeSlot", [rect(anchor_at(0.5, 0), (-55, 175), (105, 76)),
                             {"class": "Animation", "playAutomatically": False,
                              "clips": [slide_clip("brake_anim", "Brake", 0.67)]}], [
        obj("Brake", [rect(FULL, (0, 0), (0, 0)), image_c("#b5452f", sprite=theme.BUTTON), hold_handlers()],
            [label("Label", "BRAKE", size=(0, 0), font=22, anchors=FULL)], active=False),
    ])


def boost():
    clicks = [binding(plane(i), "HeliController", "boostButton") for i in range(AIRCRAFT)]
    return obj("Boost", [rect(anchor_at(0.5, 0), (175, 175), (105, 76)), image_c("#b58a2f", sprite=theme.BUTTON),
                         {"class": "Button", "onClick": clicks}], [
        label("Label", "BOOST", size=(0, 0), font=22, anchors=FULL),
        obj("Normal", [rect(anchor_at(0.5, 1), (0, 12), (60, 8)), image_c("#ffffff", raycastTarget=False)]),
        # Shown while the nitro burns (a level with a booster makes it the button that ends it).
        obj("Nitro", [rect(anchor_at(0.5, 1), (0, 30), (60, 40)), image_c("#ff7043", sprite=theme.PILL)],
            [label("Label", "x1", size=(0, 0), font=20, anchors=FULL)], active=False),
    ])


def pointer():
    """The screen pointer that turns towards a ring level's next ring (shown by such levels)."""
    return obj("Pointer", [rect(anchor_at(0.5, 1), (0, -130), (70, 70)),
                           image_c("#4fc3f7", sprite="arrow", raycastTarget=False)], active=False)


def direction_pad():
    pads = []
    for name, text, pos, down, up in [("Up", "^", (0, 70), "OnupbtnClick", "UpNormalState"),
                                      ("Down", "v", (0, -70), "OnDownbtnclick", "OnNormalstate"),
                                      ("Left", "<", (-70, 0), "OnleftbtnClick", "LeftNormalState"),
                                      ("Right", ">", (70, 0), "OnRightbtnClick", "RightNormalState")]:
        pads.append(obj(name, [rect(CENTER, pos, (64, 64)), image_c("#2f6fb5c0", sprite=theme.BUTTON),
                               {"class": "PointerHandler", "onPointerDown": [stick(down)],
                                "onPointerUp": [stick(up)]}],
                        [label("Label", text, size=(0, 0), font=30, anchors=FULL)]))
    # Hidden until the aircraft rolls through the level's control reveal.
    return obj("Pad", [rect(anchor_at(0, 0), (250, 150), (210, 210))], pads, active=False)


def gameplay():
    return obj("GamePlay", [rect(FULL, (0, 0), (0, 0)),
                            {"class": "Animation", "playAutomatically": False,
                             "clips": [fade_in_clip(), throttle_hint_clip()]}], [
        throttle(),
        obj("ThrottleHint", [rect(anchor_at(0, 0), (140, 300), (60, 300)), image_c("#ffffff30")], [
            obj("Hand", [rect(CENTER, (0, 0), (50, 50)), image_c("#ffe0b2", sprite="circle", raycastTarget=False)]),
        ], active=False),
        speed_dial(),
        attitude(),
        fuel_gauge(),
        label("LevelName", "LEVEL 1", (0, -30), (420, 40), 28, "#f2b33d", anchors=anchor_at(0.5, 1)),
        label("Timer", "Time Left : ", (0, -70), (420, 44), 30, "#ffffff", anchors=anchor_at(0.5, 1)),
        obj("CurrentLevel", [rect(anchor_at(1, 1), (0, 0), (10, 10))], [
            label("Number", "1", size=(10, 10), font=10),
        ], active=False),
        obj("CashBox", [rect(anchor_at(1, 1), (-250, -40), (200, 36))], [
            label("Cash", "0", (0, 0), (200, 36), 26, "#ffe27a", align="MiddleRight"),
            label("Life", "CASH: 0", (0, -32), (200, 30), 18, "#d6e4f5", align="MiddleRight"),
        ]),
        button("Pause", "II", (-40, -40), (64, 64), [gm("onPauseClick")], "#2f6fb5", 28,
               anchors=anchor_at(1, 1)),
        gear_slot(),
        brake_slot(),
        obj("Hold", [rect(anchor_at(0.5, 0), (60, 175), (105, 76)), image_c("#6a4a9a", sprite=theme.BUTTON), hold_handlers()], [
            label("Label", "HOLD", size=(0, 0), font=22, anchors=FULL),
            obj("Held", [rect(FULL, (0, 0), (0, 0)), image_c("#ffffff40", sprite=theme.BUTTON, raycastTarget=False)], active=False),
        ]),
        boost(),
        pointer(),
        button("Camera", "CAM", (290, 175), (105, 76), [act("switch_camera")], "#2f8a9a", 22,
               anchors=anchor_at(0.5, 0), children=[
                   obj("Spinner", [rect(anchor_at(1, 1), (-14, -14), (20, 20)),
                                   image_c("#ffffffc0", sprite="ring", raycastTarget=False),
                                   {"class": "rotate_me"}])]),
        obj("RouteAlert", [rect(anchor_at(0.5, 1), (0, -120), (520, 60)), image_c("#b5452fd0")], [
            label("Text", "OUT OF ROUTE - TURN BACK", (-40, 0), (420, 60), 24),
            label("Count", "", (220, 0), (60, 60), 28, "#ffe27a"),
        ], active=False),
        obj("AltitudeAlert", [rect(anchor_at(0.5, 1), (0, -180), (420, 50)), image_c("#b58a2fd0")], [
            label("Text", "TOO HIGH", size=(0, 0), font=24, anchors=FULL)], active=False),
        obj("Boundary", [rect(anchor_at(0.5, 0.5), (0, 140), (700, 60)),
                         {"class": "Text", "text": "", "fontSize": 34, "color": "#ff5252",
                          "alignment": "MiddleCenter", "enabled": False}]),
        obj("AmazingView", [rect(CENTER, (0, 200), (360, 60)), image_c("#000000a0"),
                            {"class": "Animation", "playAutomatically": False,
                             "clips": [pulse("AmazingView", 0.8)]}],
            [label("Text", "LANDING GEAR", size=(0, 0), font=26, anchors=FULL)], active=False),
    ])


def controls():
    return obj("Controls", [rect(FULL, (0, 0), (0, 0))], [
        obj("Stick", [{"class": "ScreenRect", "texture": "handle", "color": "#ffffffd0", "sortOrder": 5},
                      {"class": "Aircraft_Handle"}]),
        direction_pad(),
    ])


def dialog(name, title, children, color="#0d1f38f0", size=(640, 440), active=False, extra=None, pos=(0, 0)):
    return panel(name, [label("Title", title, (0, size[1] / 2 - 50), (size[0] - 40, 60), 40, "#f2b33d")] + children,
                 active=active, color=color, anchors=CENTER, pos=pos, size=size, extra=extra)


def stars():
    out = []
    for n in range(3):
        x = (n - 1) * 110
        out.append(obj("Star%d" % (n + 1), [rect(CENTER, (x, 70), (90, 90)),
                                             image_c("#3a4658", sprite="star", raycastTarget=False)], [
            obj("Lit", [rect(FULL, (0, 0), (0, 0)), image_c("#ffd24a", sprite="star", raycastTarget=False)],
                active=False)]))
    return obj("Stars", [rect(FULL, (0, 0), (0, 0))], out)


def dialogs():
    return [
        dialog("Objective", "MISSION", [
            label("Text", "Take off, fly through the stars and land on the runway.", (0, 20), (560, 160), 28),
            button("OK", "FLY", (0, -150), (220, 76), [gm("obj_okbtn")], "#3a9a4a", 32),
        ], active=True, size=(680, 420)),
        dialog("PauseDialog", "PAUSED", [
            button("Resume", "RESUME", (0, 40), (260, 70), [gm("onResumeClick")], "#3a9a4a", 28),
            button("Restart", "RESTART", (-140, -80), (240, 64), [gm("onRestartClick")], "#2f6fb5", 24),
            button("Menu", "MENU", (140, -80), (240, 64), [gm("onMenuClick")], "#7a3b3b", 24),
        ], size=theme.PAUSE_SIZE, pos=theme.PAUSE_POS, extra=[theme.pause_ads()]),
        dialog("CompleteDialog", "MISSION COMPLETE", [
            stars(),
            label("CashCaption", "CASH EARNED", (-110, -30), (240, 36), 22, "#d6e4f5"),
            label("CashEarned", "0", (110, -30), (200, 36), 30, "#ffe27a"),
            label("LifeCaption", "LIFE BONUS", (-110, -75), (240, 36), 22, "#d6e4f5"),
            label("LifeCash", "0", (110, -75), (200, 36), 30, "#ffe27a"),
            button("Next", "NEXT", (0, -160), (220, 70), [gm("onNextClick")], "#3a9a4a", 28),
            button("Restart", "RESTART", (-210, -160), (170, 60), [gm("onRestartClick")], "#2f6fb5", 22),
            button("Menu", "MENU", (210, -160), (170, 60), [gm("onMenuClick")], "#7a3b3b", 22),
        ], size=(680, 480)),
        dialog("FailedDialog", "MISSION FAILED", [
            label("WrongLanding", "You crashed the aircraft.", (0, 40), (560, 50), 28, active=False),
            label("FuelEnd", "You ran out of fuel.", (0, 40), (560, 50), 28, active=False),
            label("TimeOver", "Time is over.", (0, 40), (560, 50), 28, active=False),
            button("Restart", "RESTART", (-130, -120), (220, 70), [gm("onRestartClick")], "#3a9a4a", 26),
            button("Menu", "MENU", (130, -120), (220, 70), [gm("onMenuClick")], "#7a3b3b", 26),
        ], color="#3a1414f0"),
        dialog("Award", "PILOT LICENCE", [
            label("Text", "You earned your licence for this route.", (0, 20), (560, 80), 28),
            button("OK", "OK", (0, -120), (200, 70), [gm("D_lic_Okbtn")], "#3a9a4a", 28),
        ], size=(640, 380)),
        dialog("FuelAlert", "LOW FUEL", [
            label("Text", "Take bonus fuel to keep flying?", (0, 20), (560, 80), 28),
            button("BonusFuel", "BONUS FUEL", (-130, -110), (240, 70),
                   [gm("Bonus_fuel"), gm("bonus_fuel_granted", FUEL_STEPS - 1)], "#3a9a4a", 24),
            button("NoThanks", "NO THANKS", (130, -110), (240, 70), [gm("close_fuel_bonus")], "#7a3b3b", 24),
        ], color="#3a2a14f0", size=(640, 380)),
        obj("FuelCountdown", [rect(CENTER, (0, 0), (220, 220)), image_c("#000000a0", sprite="circle"),
                              {"class": "Fuel_count_down", "fuel_counter_bg": HUD + "/FuelCountdown",
                               "count_down_text": HUD + "/FuelCountdown/Count"}],
            [label("Count", "3", size=(0, 0), font=110, anchors=FULL)], active=False),
        dialog("CashAlert", "NOT ENOUGH CASH", [
            label("Text", "This route needs more cash.", (0, 20), (560, 80), 28),
            button("Bonus", "BONUS CASH", (0, -60), (260, 64),
                   [gm("Bonus_health"), gm("bonus_health_granted")], "#3a9a4a", 24),
            button("Restart", "RESTART", (-140, -150), (220, 60), [gm("onRestartClick")], "#2f6fb5", 22),
            button("Menu", "MENU", (140, -150), (220, 60), [gm("onMenuClick")], "#7a3b3b", 22),
        ], color="#3a1414f0", size=(640, 440)),
        panel("Loading", [label("Text", "Loading...", (0, 0), (400, 60), 36)], active=False, color="#0e2340"),
    ]


def hud():
    return obj(HUD, [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5},
        rect(FULL, (0, 0), (0, 0)),
    ], [gameplay(), controls()] + dialogs())


# ---- managers --------------------------------------------------------------------------------

def game_manager():
    players = [plane(i) for i in range(AIRCRAFT)]
    return obj(MANAGER, [{
        "class": "Game_Manager",
        "Env": "/Level", "WalletCoins": GAMEPLAY + "/CashBox/Cash", "TotalCoins": GAMEPLAY + "/CashBox/Cash",
        "D_License": HUD + "/Award", "Objective_pnl": HUD + "/Objective",
        "isDemo_level": False, "isEmergencylanding": False, "menuLevelNumber": 1, "current_Level": 1,
        "current_level_text": GAMEPLAY + "/CurrentLevel/Number",
        "Player_Collection": players, "player": players[0],
        "gamePlay": GAMEPLAY, "pauseDialogue": HUD + "/PauseDialog",
        "completeDialogue": HUD + "/CompleteDialog", "failedDialogue": HUD + "/FailedDialog",
        "Alert": HUD + "/CashAlert", "joyStick": CONTROLS, "Camera_Start_anim": None,
        "main_Camera": plane(0) + "/Cameras/Chase", "loading": HUD + "/Loading",
        "life_Health": GAMEPLAY + "/CashBox/Life",
        "stars_on_Complete": [HUD + "/CompleteDialog/Stars/Star%d/Lit" % n for n in (1, 2, 3)],
        "cashEarned": HUD + "/CompleteDialog/CashEarned", "lifeCash": HUD + "/CompleteDialog/LifeCash",
        "Wrong_Landing": HUD + "/FailedDialog/WrongLanding", "fuel_end_text": HUD + "/FailedDialog/FuelEnd",
        "throtle_Slider": GAMEPLAY + "/Throttle", "handle_anim": GAMEPLAY + "/ThrottleHint",
        "hand": GAMEPLAY + "/ThrottleHint/Hand", "squareCheckPoint": None,
        "fuel": [GAMEPLAY + "/Fuel/Level%d" % n for n in range(FUEL_STEPS)],
        "alert_fuel": HUD + "/FuelAlert", "fuel_Counter_bg": HUD + "/FuelCountdown",
        "fuel_decrease_rate": 15, "isPlaying": True, "fuel_audio": "Sounds/FuelAlarm",
    }])


def plane_activator():
    return obj(ACTIVATOR, [{
        "class": "plane_activator", "isTime_Based": False,
        "players": [plane(i) for i in range(AIRCRAFT)], "conves": HUD, "Score": GAMEPLAY + "/Timer",
        "missionTime": 240, "environment_Enable": "/Level", "environment_Enable2": None,
        "time_end_text": HUD + "/FailedDialog/TimeOver",
    }])


def flight_template():
    return {"root": obj("Flight", [], [
        game_manager(),
        plane_activator(),
        obj("SliderMgr", [{"class": "sliderMgr", "loadingSlider": "/LoadingCanvas/Overlay"}]),
        sounds(),
        obj("Aircraft", [], [aircraft(i) for i in range(AIRCRAFT)]),
        prefabs(),
        hud(),
    ])}


def loading_template():
    return {"root": obj("LoadingCanvas", [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5,
         "sortOrder": 20},
        rect(FULL, (0, 0), (0, 0)),
    ], [
        obj("Overlay", [rect(FULL, (0, 0), (0, 0)), theme.panel_image("#0e2340", FULL, (0, 0)),
                        {"class": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0},
                        {"class": "SplashManager", "splash_scene": False, "delay_time": 0}], [
            label("Title", "AERODROME", (0, 80), (900, 120), 80, "#f2b33d"),
            label("Text", "Loading...", (0, -40), (400, 50), 30, "#d6e4f5"),
        ], active=False),
    ])}
