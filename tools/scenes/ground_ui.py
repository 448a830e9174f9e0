"""The screens of a ground-mode scene: the driving canvas of the vehicle controller (gas, brake,
the left and right buttons and the steering wheel) and the level's canvas (the pause and
control-style buttons, the coin and "Dollars" texts, the hint hands, the objective banners of the
levels, and the complete, fail, pause, pop-up, loading and black panels).

The managers' button handlers are bound to the manager's object; the drive controls to every
vehicle the scene can hand the player, so a vehicle swapped in mid-level answers them too.
"""
import theme
from ui import CENTER, FULL, anchor_at, binding, button, image_c, label, obj, panel, rect

DRIVE = "DriveCanvas"
HUD = "HUD"
BUTTONS = DRIVE + "/DriveButtons"


def hold(vehicles, down, up):
    return {"class": "PointerHandler",
            "onPointerDown": [binding(v, "VehicleController", down) for v in vehicles],
            "onPointerUp": [binding(v, "VehicleController", up) for v in vehicles]}


def pedal(name, text, pos, color, vehicles, down, up, size=(150, 150), anchors=anchor_at(1, 0)):
    return obj(name, [rect(anchors, pos, size), image_c(color, sprite="circle"), hold(vehicles, down, up)],
               [label("Label", text, size=(0, 0), font=26, anchors=FULL)])


def drive_canvas(vehicles):
    """Disabled in the scene: the cut-scene (or its absence) enables it."""
    wheel = obj("SteeringGreen", [
        rect(anchor_at(0, 0), (230, 110), (340, 70)), image_c("#1b2b40c0", sprite=theme.PILL),
        {"class": "Slider", "minValue": -1, "maxValue": 1, "value": 0, "handleRect": BUTTONS + "/SteeringGreen/Handle",
         "onValueChanged": [binding(v, "VehicleController", "setSteerWheel") for v in vehicles]},
    ], [
        obj("Handle", [rect(([0.5, 0], [0.5, 1]), (0, 0), (90, 0)), image_c("#43a047", sprite="circle")],
            [label("Label", "STEER", size=(0, 0), font=18, anchors=FULL)]),
    ], active=False)
    return obj(DRIVE, [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5,
         "sortOrder": 1, "enabled": False},
        rect(FULL, (0, 0), (0, 0)),
    ], [
        obj("DriveButtons", [rect(FULL, (0, 0), (0, 0))], [
            pedal("Gas", "GAS", (-110, 120), "#43a047c0", vehicles, "gasDown", "gasUp"),
            pedal("Brake", "BRAKE", (-280, 100), "#e53935c0", vehicles, "brakeDown", "brakeUp", size=(130, 130)),
            # The vehicle shows the arrows in touch-button style and the wheel in steering-wheel style.
            obj("Arrows", [rect(FULL, (0, 0), (0, 0))], [
                pedal("Left", "<", (110, 110), "#1e88e5c0", vehicles, "leftDown", "leftUp", size=(140, 140),
                      anchors=anchor_at(0, 0)),
                pedal("Right", ">", (280, 110), "#1e88e5c0", vehicles, "rightDown", "rightUp", size=(140, 140),
                      anchors=anchor_at(0, 0)),
            ]),
            wheel,
        ]),
    ])


def mgr(manager, method):
    return [binding("Manager", manager, method)]


def dialog(name, title, children, color="#0d1f38f0", size=(620, 420), pos=(0, 0), extra=None):
    return panel(name, [label("Title", title, (0, size[1] / 2 - 50), (size[0] - 40, 60), 40, "#f2b33d")] + children,
                 active=False, color=color, anchors=CENTER, pos=pos, size=size, extra=extra)


def hud(manager, complete, title, objectives, popup):
    """The level's canvas. `objectives` are the banners of the levels, one per level, each shown
    by the level-analytics switch of its level."""
    m = lambda method: mgr(manager, method)
    controls = obj("Controls", [rect(FULL, (0, 0), (0, 0))], [
        button("Pause", "II", (-60, -50), (80, 70), m("Pause"), "#37474f", 30, anchors=anchor_at(1, 1)),
        button("StyleSteer", "WHEEL", (-330, -45), (130, 56), m("stearing"), "#2f6fb5", 20, anchors=anchor_at(1, 1)),
        button("StyleArrows", "ARROWS", (-185, -45), (130, 56), m("arrow"), "#2f6fb5", 20, anchors=anchor_at(1, 1)),
        obj("Coins", [rect(anchor_at(0.5, 1), (125, -40), (200, 56)), image_c("#10203acc", sprite=theme.PILL)], [
            theme.coin((30, 0), 40, anchors=anchor_at(0, 0.5)),
            obj("Dollars", [rect(FULL, (20, 0), (-40, 0)),
                            {"class": "Text", "text": "0", "fontSize": 30, "color": "#ffe27a",
                             "alignment": "MiddleCenter", "raycastTarget": False},
                            {"class": "DollarsText"}]),
        ]),
        label("Mode", title, (125, -90), (400, 36), 22, "#d6e4f5", anchors=anchor_at(0.5, 1)),
    ])
    banners = obj("Objectives", [rect(anchor_at(0.5, 1), (120, -130), (820, 44)),
                                 image_c("#10203a99", sprite=theme.PILL)],
                  [label("L%d" % (n + 1), text, size=(0, 0), font=24, anchors=FULL, active=False)
                   for n, text in enumerate(objectives)])
    hands = [obj("Hand1", [rect(anchor_at(1, 0), (-110, 250), (90, 90)), image_c("#ffffffd0", sprite="handle")],
                 [label("Label", "HOLD GAS", (0, 60), (200, 30), 20)], active=False),
             obj("Hand2", [rect(anchor_at(0, 0), (195, 250), (90, 90)), image_c("#ffffffd0", sprite="handle")],
                 [label("Label", "STEER", (0, 60), (200, 30), 20)], active=False)]
    panels = [
        dialog("Complete", "LEVEL COMPLETE", [
            label("Reward", "+500 DOLLARS", (0, 60), (500, 50), 34, "#ffe27a"),
            label("TotalCaption", "TOTAL", (-70, 10), (140, 40), 24, "#d6e4f5"),
            obj("Total", [rect(CENTER, (60, 10), (160, 40)),
                          {"class": "Text", "text": "0", "fontSize": 26, "color": "#d6e4f5",
                           "alignment": "MiddleCenter", "raycastTarget": False},
                          {"class": "DollarsText"}]),
            # Moving on to the next level shows an interstitial (over its loading overlay).
            button("Next", "NEXT", (0, -60), (220, 70),
                   m("Next") + [binding(HUD + "/Complete", "DemoScript", "ShowInterstitial")], "#3a9a4a", 28),
            button("Replay", "REPLAY", (-170, -150), (200, 60), m("Replay"), "#2f6fb5", 22),
            button("Home", "HOME", (170, -150), (200, 60), m("Home"), "#7a3b3b", 22),
        ], extra=[{"class": "DemoScript"}]),
        dialog("Fail", "LEVEL FAILED", [
            label("Text", "Mind the obstacles!", (0, 40), (520, 50), 28),
            button("Replay", "REPLAY", (-130, -100), (220, 70), m("Replay"), "#3a9a4a", 26),
            button("Home", "HOME", (130, -100), (220, 70), m("Home"), "#7a3b3b", 26),
        ], color="#3a1414f0"),
        dialog("Pause", "PAUSED", [
            button("Resume", "RESUME", (0, 40), (260, 70), m("Resume"), "#3a9a4a", 28),
            button("Replay", "REPLAY", (-140, -80), (240, 64), m("Replay"), "#2f6fb5", 24),
            button("Home", "HOME", (140, -80), (240, 64), m("Home"), "#7a3b3b", 24),
        ], size=theme.PAUSE_SIZE, pos=theme.PAUSE_POS, extra=[theme.pause_ads()]),
    ]
    panels[0]["components"].append({"class": complete})
    if popup:
        panels.append(dialog("Popup", "WELL DRIVEN!", [
            label("Text", "Three clean parkings in a row.", (0, 30), (540, 60), 28),
            button("Close", "CONTINUE", (0, -100), (240, 70), m("Offpopup"), "#3a9a4a", 26),
        ], size=(600, 380)))
    panels += [
        panel("Loading", [label("Text", "Loading...", (0, 0), (400, 60), 36)], active=False, color="#0e2340"),
        panel("BlackScreen", [], active=False, color="#000000"),
    ]
    return obj(HUD, [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5, "sortOrder": 2},
        rect(FULL, (0, 0), (0, 0)),
    ], [controls, banners] + hands + panels)


def style_controls():
    """The vehicle controller's own switch between the two steering styles."""
    return {"buttonControls": "/" + BUTTONS + "/Arrows", "steeringWheelControls": "/" + BUTTONS + "/SteeringGreen"}


def manager_fields(levels):
    return {
        "SteeringGreen": BUTTONS + "/SteeringGreen", "Button_left": BUTTONS + "/Arrows/Left",
        "Button_right": BUTTONS + "/Arrows/Right", "failPanel": HUD + "/Fail", "pausePanel": HUD + "/Pause",
        "completePanel": HUD + "/Complete", "driveButtons": BUTTONS, "Controlss": HUD + "/Controls",
        "Loading": HUD + "/Loading", "Sound": "Sound",
        "lvls": ["Levels/L%d" % (n + 1) for n in range(levels)],
    }
