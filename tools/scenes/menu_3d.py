"""The main menu's 3D: the airfield behind the title panel with an aircraft circling it, the
hangar's turntable and its framing camera, and the stages that render the game's models into
textures once when the menu loads: the mode buttons' icons, the promotion slides' artwork and the
house ads' picture.

A stage is a small set far below the world on its own layer, seen only by its camera, which draws
into a texture (RenderTarget) that UI images name as their sprite.
"""
import theme
from ui import FULL, anchor_at, binding, button, image_c, label, obj, rect

STAGE_LAYER = 8
WORLD_MASK = ~(1 << STAGE_LAYER)  # every camera of the menu's world leaves the stages out
HOUSE_AD_ART = "house_ad_art"     # the texture the house ads show (platform/ads/house_ads.h)

# ---- stages -----------------------------------------------------------------------------------


def _on_stage(o):
    o["layer"] = STAGE_LAYER
    for child in o.get("children", []):
        _on_stage(child)
    return o


def model(name, mesh, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, color=None, unlit=False):
    comp = {"class": "MeshRenderer", "mesh": mesh}
    if color:
        comp["color"] = color
    if unlit:
        comp["unlit"] = True
    return obj(name, [comp], position=position, rotation=rotation, scale=scale)


def ground(color="#6f9a57", size=40):
    return model("Ground", "plane", (0, 0, 0), scale=(size, 1, size), color=color)


# Stages sit 4 km apart, 5 km below the menu's world: no camera of another sees them.
def _stage(key, index, texture, size, subject, scenery, pitch, yaw, sky, fov=30, margin=1.1, area=(0, 0, 1, 1)):
    path = "Stages/" + key
    clear = "Skybox" if sky else "DepthOnly"
    cam = obj("Camera", [
        {"class": "Camera", "fieldOfView": fov, "clearFlags": clear, "clearColor": "#00000000",
         "cullingMask": 1 << STAGE_LAYER, "nearClip": 0.5, "farClip": 800},
        {"class": "RenderTarget", "texture": texture, "width": size[0], "height": size[1]},
        {"class": "FrameTarget", "target": path + "/Subject", "margin": margin, "speed": 0, "turning": False,
         "area": list(area)},
    ], position=(0, 10, -40), rotation=(pitch, yaw, 0))
    return _on_stage(obj(key, [], [cam, obj("Subject", [], subject)] + list(scenery),
                         position=(index * 4000, -5000, 0)))


ICON_SIZE = (160, 80)
# Icon of each mode button: the subject and the view (pitch, yaw).
ICONS = {
    "trainer": ([model("Aircraft", "aircraft_1", rotation=(0, 0, -12))], 18, 35),
    "bush_plane": ([model("Aircraft", "aircraft_3", rotation=(0, 0, -15))], 15, 30),
    "seaplane": ([model("Aircraft", "aircraft_5", rotation=(0, 0, 10))], 18, -35),
    "jet": ([model("Aircraft", "aircraft_4", rotation=(-8, 0, 20))], 12, 40),
    "stunt_plane": ([model("Aircraft", "aircraft_6", rotation=(-30, 0, 45))], 10, 40),
    "tug": ([model("Tug", "tow_truck"), model("Towed", "aircraft_2", (0, 0.3, 6.8), scale=(0.7, 0.7, 0.7))],
            22, 55),
    # The same tow by night: moonlit blue, headlights on.
    "tug_night": ([model("Tug", "tow_truck", color="#4a5a90"),
                   model("Towed", "aircraft_2", (0, 0.3, 6.8), scale=(0.7, 0.7, 0.7), color="#4a5a90"),
                   model("LampL", "sphere", (-0.7, 0.75, 1.95), scale=(0.4, 0.4, 0.4), color="#fff3a0", unlit=True),
                   model("LampR", "sphere", (0.7, 0.75, 1.95), scale=(0.4, 0.4, 0.4), color="#fff3a0", unlit=True)],
                  22, 55),
    "puzzle": ([model("Board", "cube", (0, -0.2, 0), scale=(9, 0.4, 9), color="#5a6270"),
                model("Tug", "tow_truck", (-2, 0, -1.5), (0, 90, 0)),
                model("Car", "car", (2.5, 0, 1.5), (0, 0, 0)),
                model("Bus", "bus", (-0.5, 0, 2.8), (0, 90, 0), scale=(0.6, 0.6, 0.6))], 50, 20),
}
# The icon of each mode button, by button name.
MODE_ICONS = {
    "Trainning_Mode": "trainer", "ClassicMode": "bush_plane", "Rescue_Mode": "seaplane", "Modern_Mode": "jet",
    "TowChainMode": "tug", "TowChainModeLightTrigger": "tug_night", "AirPlaneStunt": "stunt_plane", "AirPortJam": "puzzle",
}


def icon_texture(kind):
    return "icon_" + kind


# The maker's other games on the promotion links: caption, then the stage's subject and scenery.
PROMOS = {
    1: ("CITY PILOT", [model("Aircraft", "aircraft_1", rotation=(-5, 0, -20))],
        [model("Terminal", "terminal", (0, -12, 60)), ground("#7b8a6a", 60)]),
    2: ("HARBOUR TUG", [model("Tug", "tow_truck", rotation=(0, 200, 0))],
        [model("Water", "water", (0, -0.4, 30)), ground("#8a8f96", 3)]),
    3: ("CARGO RUN", [model("Aircraft", "aircraft_3", rotation=(0, 20, 0)),
                      model("Fuel", "fuel_truck", (9, 0, -3), (0, -30, 0), scale=(0.6, 0.6, 0.6))],
        [model("Runway", "runway", (0, 0.01, 0), (0, 90, 0)), ground()]),
    4: ("TOWER CONTROL", [model("Tower", "control_tower")],
        [model("Runway", "runway", (0, 0.01, 20), (0, 80, 0)), ground()]),
    5: ("JET RACER", [model("Aircraft", "aircraft_4", (0, 5, -6), (0, 0, 25)), model("Gate", "gate", (0, 0, 6))],
        [ground("#6f9a57", 60)]),
    6: ("BUS DEPOT", [model("Bus", "bus", (-2, 0, 0), (0, 20, 0)), model("Bus2", "bus", (2.5, 0, 2), (0, 20, 0))],
        [model("Terminal", "terminal", (0, 0, 30)), ground("#8a8f96", 10)]),
    7: ("SEAPLANE RESCUE", [model("Aircraft", "aircraft_5", rotation=(0, 0, -10))],
        [model("Water", "water", (0, -1.5, 0))]),
}
PROMO_SIZE = (256, 104)
# The link that each slide's button opens (menus/static_ads.cpp): the slide shows that game.
PROMO_LINKS = {"StaticAds": [3, 4, 5, 2, 6, 1], "StaticAdsModes": [3, 7, 5, 2, 6]}


def promo_texture(link):
    return "promo_art_%d" % link


def stages():
    """The root object holding every stage of the menu."""
    out = []
    for i, (kind, (subject, pitch, yaw)) in enumerate(ICONS.items()):
        out.append(_stage("Icon_" + kind, i, icon_texture(kind), ICON_SIZE, subject, [], pitch, yaw, sky=False,
                          margin=1.08))
    for link, (caption, subject, scenery) in PROMOS.items():
        out.append(_stage("Promo%d" % link, len(ICONS) + link, promo_texture(link), PROMO_SIZE, subject, scenery,
                          12, 35, sky=True, margin=1.3, area=(0, 0.27, 1, 0.73)))
    out.append(_stage("HouseAd", len(ICONS) + len(PROMOS) + 1, HOUSE_AD_ART, (256, 256),
                      [model("Aircraft", "aircraft_6", (0, 0, 0), (-8, 0, -18))],
                      [model("Runway", "runway", (0, -14, 20), (0, 70, 0)), ground("#6f9a57", 60)],
                      10, 30, sky=True, margin=1.15))
    return obj("Stages", [], out)


# ---- UI -----------------------------------------------------------------------------------------


def with_icon(btn, method):
    """A mode button with its rendered icon above the label."""
    kind = MODE_ICONS[method]
    for child in btn.get("children", []):
        if child["name"] == "Label":
            child["components"][0] = rect(([0, 0], [1, 0]), (0, 24), (0, 44))
    btn.setdefault("children", []).append(
        obj("Icon", [rect(([0.5, 1], [0.5, 1]), (0, -36), (130, 65)),
                     image_c("#ffffff", sprite=icon_texture(kind), raycastTarget=False)]))
    return btn


def promo_slide(n, klass, path):
    """Slide "ADn" of a promotion panel: the artwork of the game its button opens, the game's
    name on a strip along the bottom, and the button over the whole slide."""
    link = PROMO_LINKS[klass][n - 1]
    caption = PROMOS[link][0]
    press = button("StaticAd%d" % n, None, (0, 0), (0, 0), [binding(path, klass, "StaticAd%d" % n)],
                   "#00000000", anchors=FULL)
    strip = obj("Caption", [rect(([0, 0], [1, 0]), (0, 14), (0, 28)),
                            image_c("#0b1a30b0", sprite=theme.PILL, raycastTarget=False)],
                [label("Text", caption, size=(0, 0), font=20, anchors=FULL)])
    return obj("AD%d" % n, [rect(FULL, (0, 0), (0, 0)),
                            image_c("#ffffff", sprite=promo_texture(link)), ],
               [strip, press], active=(n == 1))


# ---- the world ----------------------------------------------------------------------------------


FIELD = (0, 0, -400)  # the backdrop's airfield, behind the menu camera's start


def backdrop_camera(cam):
    """The menu camera over the airfield, looking at the circuit flown around it."""
    cam["position"] = [FIELD[0] + 20, FIELD[1] + 26, FIELD[2] + 150]
    cam["rotation"] = [9, 188, 0]
    cam["components"][0].update({"cullingMask": WORLD_MASK, "farClip": 1500})
    return cam


def backdrop():
    """The airfield behind the title panel: runway, hangar, tower and trees, and an aircraft on a
    circuit (a turning pivot carries it round)."""
    trees = []
    for i, (x, z) in enumerate([(-70, 40), (-78, 52), (-62, 58), (75, -35), (88, -20), (60, 70), (95, 60),
                                (-95, -40), (-30, 90), (30, 95), (-110, 20), (115, 10)]):
        trees.append(model("Tree%d" % (i + 1), "tree", (x, 0, z), (0, i * 47 % 360, 0), scale=(1.6, 1.6, 1.6)))
    aircraft = obj("Aircraft", [{"class": "MeshRenderer", "mesh": "aircraft_1"}],
                   position=(55, 0, 0), rotation=(0, 180, 18), scale=(1.8, 1.8, 1.8))
    return obj("Backdrop", [], [
        model("Ground", "plane", (0, -0.05, 0), scale=(120, 1, 120), color="#6f9a57"),
        model("Runway", "runway", (0, 0, 0), (0, 90, 0)),
        model("Hangar", "hangar", (-40, 0, 45), (0, 180, 0)),
        model("Tower", "control_tower", (50, 0, 50), (0, 200, 0)),
        obj("Trees", [], trees),
        obj("Circuit", [{"class": "Rotator", "speed": 14, "ForwardY": True}], [aircraft], position=(0, 24, 45)),
    ], position=FIELD)


def hangar_display(models):
    """The hangar's turntable with the aircraft on it, turning slowly, and the camera that
    frames the shown aircraft in the part of the screen the hangar's panel leaves free."""
    turn = {"class": "Rotator", "speed": 12, "ForwardY": True}
    return [
        obj("Turntable", [{"class": "MeshRenderer", "mesh": "cylinder", "color": "#3b4454"}, turn],
            position=(0, 0.05, 0), scale=(10, 0.1, 10)),
        # The hangar's working clutter along the back wall, behind every aircraft.
        obj("Clutter", [], [
            model("Tug", "tow_truck", (-14, 0, 19), (0, 35, 0)),
            model("FuelTruck", "fuel_truck", (15, 0, 20), (0, -25, 0)),
            model("Crate1", "cube", (-20, 0.75, 23), (0, 10, 0), scale=(1.5, 1.5, 1.5), color="#8a6a3a"),
            model("Crate2", "cube", (-18.2, 0.6, 23.5), (0, -15, 0), scale=(1.2, 1.2, 1.2), color="#9a7a4a"),
            model("Crate3", "cube", (-19.2, 2.05, 23.2), (0, 25, 0), scale=(1.2, 1.2, 1.2), color="#7a5a2a"),
        ]),
        obj("Display", [turn], models),
        obj("HangarCamera", [
            {"class": "Camera", "fieldOfView": 40, "depth": 1, "clearFlags": "Skybox",
             "cullingMask": WORLD_MASK},
            {"class": "FrameTarget", "target": "HeliEnvoirment/Display", "area": [0.04, 0.2, 0.64, 0.6],
             "margin": 1.05},
        ], position=(0, 4, -14), rotation=(12, 0, 0)),
    ]


def see_through(canvas_obj, panel_name, alpha=0x38):
    """Lets the airfield show through the named panel of the canvas: its backing keeps its hue
    at a low opacity."""
    for child in canvas_obj["children"]:
        if child["name"] != panel_name:
            continue
        for comp in child["components"]:
            if comp["class"] == "Image" and comp.get("color", "").startswith("#"):
                comp["color"] = comp["color"][:7] + "%02x" % alpha
