"""Where a flight level is: the "place" and "terrain" of its manifest entry, expanded into the
sun, the render settings, the weather and the level's world root "Level" (the environment the
flight managers switch on): the ground, the runways, the airport and the other buildings, trees,
water, the props that dress the place and the mission centre.

place keys:
    setting    the kind of place, for the reader ("bay", "harbour", "lake", ...)
    airport    "east" or "west": the side of the runway the buildings stand on (the course keeps
               to the other side)
    sky        [top colour, horizon colour]
    water      [{"centre": [x, z], "size": [width, depth]}, ...]: solid water tagged "Water"
    light      "day" (default), "sunset" or "night": the sun, the ambient light; at night the
               runways' edge lights and lit windows
    weather    "clear" (default), "fog" (the fog comes near), "rain" or "snow" (falling round
               the camera)
    buildings  [{"kind": KIND, "at": [x, z], "size": [w, h, d], "heading": degrees}, ...]: solids
               tagged "Environment" (a crash); size and heading are optional. KIND is one of
               BUILDINGS below. A building may not stand on water (a pier must), on a runway,
               off the flat ground or near the course.
    runways    [{"at": [x, z], "heading": degrees, "length": metres}, ...]: more runways beside
               the main one (at the origin along +z, always there)
    trees      how many trees stand round the airfield (default 40)
    props      [{"kind": KIND, "at": [x, z]} or {"kind": KIND, "star": n}, ...]: the moving props
               of PROPS below at a place, and the volumes of TRIGGERS below round the course's
               star n, which the aircraft flies through
Every level also has the airport's own props: a windsock, the tower's radar and beacon, two
parked aircraft with turning propellers, and water that moves.
"""
import math

import course
import terrain
from ui import box, mesh, obj

SIDES = {"east": 1, "west": -1}
RUNWAY_HALF_WIDTH = 20
RUNWAY_LENGTH = 800

# ---- light and weather ------------------------------------------------------------------------

# Sun rotation, sun colour, sun intensity, ambient colour.
LIGHTS = {
    "day": ((50, -30, 0), "#fff4e0", 1.1, "#7f8fa8"),
    "sunset": ((14, -75, 0), "#ffae6a", 0.95, "#8c7480"),
    "night": ((40, 30, 0), "#9fb4ff", 0.45, "#4a5878"),
}
# Fog start and end in metres, the falling particles' preset.
WEATHER = {
    "clear": (600, 1900, None),
    "fog": (40, 480, None),
    "rain": (220, 1100, "Rain"),
    "snow": (160, 950, "Snow"),
}


def light_of(place):
    return LIGHTS[place.get("light", "day")]


def night(place):
    return place.get("light", "day") == "night"


def sky(level):
    """The sun, the render settings and the weather of the level's light."""
    place = level["place"]
    top, horizon = place["sky"]
    rotation, color, intensity, ambient = light_of(place)
    fog_start, fog_end, falling = WEATHER[place.get("weather", "clear")]
    out = [
        obj("Sun", [{"class": "Light", "type": "Directional", "intensity": intensity, "color": color}],
            rotation=rotation),
        obj("Render Settings", [{"class": "RenderSettings", "ambientColor": ambient, "fog": True,
                                 "fogColor": horizon, "fogMode": "Linear", "fogStart": fog_start,
                                 "fogEnd": fog_end, "skyTopColor": top, "skyHorizonColor": horizon,
                                 "clouds": not night(place)}]),
    ]
    if falling:
        out.append(obj("Weather", [{"class": "ParticleSystem", "preset": falling, "followCamera": True,
                                    "maxParticles": 2500}]))
    return out


# ---- where things may stand -------------------------------------------------------------------

def _segment_distance(p, a, b):
    ax, az = a
    dx, dz = b[0] - ax, b[1] - az
    t = 0 if dx == dz == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


class Site:
    """What the ground of a level is taken by: its water, its runways and the course the aircraft
    flies (take-off, the chain of stars in order, the approach gate south of the runway)."""

    # Where each terrain shape is sure to be flat at 0: r the distance from the centre, x across.
    FLAT = {
        "hills": lambda d, x, z: math.hypot(x, z) < d,
        "desert": lambda d, x, z: math.hypot(x, z) < d,
        "island": lambda d, x, z: math.hypot(x, z) < d,
        "coast": lambda d, x, z: math.hypot(x, z) < d and x < d,
        "valley": lambda d, x, z: abs(x) < d,
        "flat": lambda d, x, z: True,
        "apron": lambda d, x, z: True,
    }
    GATE = (0, -430)

    def __init__(self, level):
        place = level["place"]
        self.terrain = level.get("terrain", {})
        self.water = [(w["centre"][0], w["centre"][1], w["size"][0], w["size"][1]) for w in place.get("water", [])]
        self.runways = [((0, 0), 0, RUNWAY_LENGTH)] + [
            (tuple(r["at"]), r.get("heading", 0), r.get("length", RUNWAY_LENGTH)) for r in place.get("runways", [])]
        stars = [(s[0], s[2]) for s in level.get("course", {}).get("stars", [])]
        # A story ends at its goal (after its fire), not on the approach to the runway.
        story = level.get("story", {})
        ends = [tuple(story["fire"])] if "fire" in story else []
        ends += [(story["finish"]["at"][0], story["finish"]["at"][2])] if story else [self.GATE]
        self.path = [(course.START[0], course.START[2])] + stars + ends

    def flat(self, x, z, margin):
        """The ground is at 0 `margin` metres round (x, z) (the grid's cells blend the edge)."""
        if self.terrain.get("image"):
            return False
        shape = self.FLAT[self.terrain.get("shape", "hills")]
        radius = self.terrain.get("flatRadius", 450) - margin - 40
        return shape(radius, x, z) and max(abs(x), abs(z)) + margin < self.terrain.get("size", 2000) / 2

    def wet(self, x, z, margin):
        return any(abs(x - wx) < sx / 2 + margin and abs(z - wz) < sz / 2 + margin for (wx, wz, sx, sz) in self.water)

    def on_runway(self, x, z, margin):
        for (rx, rz), heading, length in self.runways:
            h = math.radians(heading)
            dx, dz = x - rx, z - rz
            along = dx * math.sin(h) + dz * math.cos(h)
            across = dx * math.cos(h) - dz * math.sin(h)
            if abs(along) < length / 2 + margin and abs(across) < RUNWAY_HALF_WIDTH + margin:
                return True
        return False

    def near_path(self, x, z, margin):
        return any(_segment_distance((x, z), a, b) < margin for a, b in zip(self.path, self.path[1:]))

    def fault(self, x, z, radius, path_margin, on_water=False):
        """Why something `radius` metres across its centre may not stand at (x, z), or None."""
        if not self.flat(x, z, radius):
            return "off the flat ground"
        if self.on_runway(x, z, radius + 10):
            return "on a runway"
        if on_water and not self.wet(x, z, 0):
            return "away from the water"
        if not on_water and self.wet(x, z, radius):
            return "on the water"
        if self.near_path(x, z, radius + path_margin):
            return "on the course"
        return None


# ---- the airport ------------------------------------------------------------------------------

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


def airport_props(side):
    """The airport's moving props: none is a solid, all keep off the runway."""
    sock = obj("Windsock", [{"class": "lockRot", "av": 0, "bv": 0, "cv": 0}], [
        mesh("Pole", "cylinder", (0, 3, 0), scale=(0.25, 3, 0.25), color="#d0d0d0"),
        obj("Sock", [{"class": "Rotator", "speed": 18, "ForwardY": True}], [
            mesh("Cloth", "cone", (0, 0, 1.6), (-90, 0, 0), scale=(1.1, 3.2, 1.1), color="#ff7a1a"),
        ], position=(0, 6, 0)),
    ], position=(45 * side, 0, -320))
    radar = obj("Radar", [{"class": "Rotate5"}], [
        mesh("Dish", "cube", (0, 0, 0), scale=(0.5, 1.4, 4.2), color="#e0e0e0"),
    ], position=(80 * side, 34, 180))
    beacon = obj("Beacon", [{"class": "SpriteRenderer", "sprite": "circle", "size": [3, 3], "billboard": True,
                             "color": "#ff3b30"}, {"class": "blink"}], position=(81.5 * side, 37.5, 180))
    parked = []
    for n, (spin, z) in enumerate(((
            {"class": "RotateProperller", "speed": 24}, -150),
            ({"class": "Rotate_propeller_new", "speed_Rot": 30, "z": True}, -115))):
        parked.append(obj("Parked%d" % n, [], [
            mesh("Model", "aircraft_2"),
            obj("Propeller", [{"class": "MeshRenderer", "mesh": "propeller"}, spin], position=(0, 1.1, 3.9)),
        ], position=(60 * side, 0, z), rotation=(0, -90 * side, 0)))
    return obj("AirportProps", [], [sock, radar, beacon] + parked)


# ---- runways ----------------------------------------------------------------------------------

def edge_lights(length, spacing=50):
    """Lamps along both edges, green at the south threshold and red at the north one, and a few
    point lights so the strip lights the ground round it."""
    out = []
    half = length / 2
    n = int(length // spacing)
    for i in range(n + 1):
        z = -half + i * length / n
        color = "#4cff6a" if i == 0 else "#ff4030" if i == n else "#ffd98a"
        for side in (-1, 1):
            out.append(mesh("Lamp%d%s" % (i, "LR"[side > 0]), "cube", (side * (RUNWAY_HALF_WIDTH + 1.5), 0.4, round(z, 1)),
                            scale=(0.7, 0.8, 0.7), color=color))
            out[-1]["components"][0]["unlit"] = True
    for i in range(4):
        z = -half + (i + 0.5) * length / 4
        out.append(obj("Glow%d" % i, [{"class": "Light", "type": "Point", "range": 90, "intensity": 1.6,
                                       "color": "#ffd9a0"}], position=(0, 6, round(z, 1))))
    return obj("EdgeLights", [], out)


def runways(place):
    lit = night(place)
    out = [obj("Runway", [], [mesh("Surface", "runway", (0, 0.03, 0))] + ([edge_lights(RUNWAY_LENGTH)] if lit else []))]
    for n, r in enumerate(place.get("runways", [])):
        length = r.get("length", RUNWAY_LENGTH)
        out.append(obj("Runway%d" % (n + 2), [], [
            mesh("Surface", "runway", (0, 0.03, 0), scale=(1, 1, length / RUNWAY_LENGTH))]
            + ([edge_lights(length)] if lit else []),
            position=(r["at"][0], 0, r["at"][1]), rotation=(0, r.get("heading", 0), 0)))
    return out


# ---- buildings --------------------------------------------------------------------------------

def part(name, primitive, centre, size, color, rotation=None):
    """A primitive stretched to `size` (metres), centred at `centre` within its building."""
    scale = list(size)
    if primitive == "cylinder":
        scale[1] = size[1] / 2  # the unit cylinder is 2 high
    return mesh(name, primitive, tuple(round(c, 2) for c in centre), rotation, tuple(round(s, 3) for s in scale), color)


def windows(w, h, d, lit, floor=4.0):
    """Bands of windows round a block; at night they glow."""
    out = []
    k = 0
    while 2.5 + k * floor < h - 1:
        out.append(part("Windows%d" % k, "cube", (0, 2.5 + k * floor, 0), (w + 0.2, 1.4, d + 0.2),
                        "#ffe08a" if lit else "#2a4663"))
        if lit:
            out[-1]["components"][0]["unlit"] = True
        k += 1
    return out


def tower(w, h, d, lit):
    return [part("Block", "cube", (0, h / 2, 0), (w, h, d), "#8d99a6"),
            part("Roof", "cube", (0, h + 0.4, 0), (w + 0.6, 0.8, d + 0.6), "#59636d")] + windows(w, h, d, lit)


def house(w, h, d, lit):
    return [part("Walls", "cube", (0, h * 0.35, 0), (w, h * 0.7, d), "#e8dcc4"),
            part("Roof", "cube", (0, h * 0.7, 0), (w * 0.72, w * 0.72, d), "#a0442c", (0, 0, 45))] + \
        windows(w, h * 0.7, d, lit, floor=h)  # one row


def warehouse(w, h, d, lit):
    return [part("Shed", "cube", (0, h / 2, 0), (w, h, d), "#a7a090"),
            part("Roof", "cube", (0, h + 0.3, 0), (w + 1, 0.6, d + 1), "#6e5a4a"),
            part("Door", "cube", (0, h * 0.35, d / 2 + 0.1), (w * 0.5, h * 0.7, 0.2), "#3b4a5a")]


def barn(w, h, d, lit):
    return [part("Walls", "cube", (0, h * 0.4, 0), (w, h * 0.8, d), "#a3322a"),
            part("Roof", "cube", (0, h * 0.8, 0), (w * 0.72, w * 0.72, d + 0.6), "#4f4f4f", (0, 0, 45)),
            part("Door", "cube", (0, h * 0.25, d / 2 + 0.1), (w * 0.4, h * 0.5, 0.2), "#f2f2f2")]


def silo(w, h, d, lit):
    return [part("Drum", "cylinder", (0, h / 2, 0), (w, h, w), "#c8cdd2"),
            part("Dome", "sphere", (0, h, 0), (w, w * 0.7, w), "#9aa3ab")]


def crane(w, h, d, lit):
    """A harbour crane: legs over the quay, a mast, and its jib out over the water (+z)."""
    return [part("Legs", "cube", (0, 4, 0), (w, 8, d), "#e0a020"),
            part("Mast", "cube", (0, h / 2, 0), (2.2, h, 2.2), "#f0b429"),
            part("Jib", "cube", (0, h - 2, d * 1.2), (1.6, 1.6, d * 3.4), "#f0b429"),
            part("Cab", "cube", (0, h - 4.5, 1.5), (3, 3, 3), "#3b4a5a")]


def pier(w, h, d, lit):
    out = [part("Deck", "cube", (0, h - 0.3, 0), (w, 0.6, d), "#8b6b4a")]
    for k in range(int(d // 12) + 1):
        for side in (-1, 1):
            out.append(part("Pile%d%s" % (k, "LR"[side > 0]), "cylinder", (side * (w / 2 - 0.5), h / 2 - 0.5,
                                                                        -d / 2 + 1 + k * (d - 2) / max(1, d // 12)),
                            (0.8, h + 1, 0.8), "#5b4633"))
    return out


def lighthouse(w, h, d, lit):
    out = []
    bands = 6
    for k in range(bands):
        out.append(part("Band%d" % k, "cylinder", (0, (k + 0.5) * (h - 4) / bands, 0),
                        (w * (1 - 0.25 * k / bands), (h - 4) / bands, w * (1 - 0.25 * k / bands)),
                        "#d8302a" if k % 2 else "#f4f4f4"))
    out.append(part("Gallery", "cylinder", (0, h - 3.6, 0), (w * 0.95, 0.8, w * 0.95), "#333333"))
    lamp = part("Lamp", "cylinder", (0, h - 1.8, 0), (w * 0.55, 2.8, w * 0.55), "#fff3b0")
    lamp["components"][0]["unlit"] = True
    out.append(lamp)
    out.append(part("Cap", "cone", (0, h - 0.2, 0), (w * 0.7, 1.6, w * 0.7), "#d8302a"))
    # The beam turning round the lamp.
    out.append(obj("Beam", [{"class": "Rotate6"}], [
        part("Ray", "cube", (0, 0, 9), (0.6, 0.6, 18), "#fff7c8a0")],
        position=(0, h - 1.8, 0)))
    out[-1]["children"][0]["components"][0]["unlit"] = True
    return out


def turbine(w, h, d, lit, spin="Rotate1"):
    """A wind turbine: a mast, and blades turning about the hub's axis (the spin class)."""
    blades = [part("Blade%d" % k, "cube", (0, 0, 0), (1.2, h * 0.42, 0.3), "#f4f4f4", (0, 0, k * 120))
              for k in range(3)]
    for b, k in zip(blades, range(3)):
        a = math.radians(k * 120 + 90)
        b["position"] = [round(math.cos(a) * h * 0.21, 2), round(math.sin(a) * h * 0.21, 2), 0]
    return [part("Mast", "cylinder", (0, h / 2, 0), (w * 0.4, h, w * 0.4), "#e8e8e8"),
            part("Nacelle", "cube", (0, h, -0.8), (w * 0.6, w * 0.6, w * 1.4), "#dcdcdc"),
            obj("Hub", [{"class": spin}], blades, position=(0, h, round(w * 0.4, 2)))]


# Kind: builder, default size [w, h, d], the collider's share of the size (the rest is open),
# whether it stands on water.
BUILDINGS = {
    "tower": (tower, (24, 60, 24), None, False),
    "house": (house, (10, 8, 12), None, False),
    "warehouse": (warehouse, (40, 12, 24), None, False),
    "barn": (barn, (14, 10, 20), None, False),
    "silo": (silo, (7, 18, 7), None, False),
    "crane": (crane, (10, 36, 8), (1, 1, 1), False),
    "pier": (pier, (8, 2, 80), None, True),
    "lighthouse": (lighthouse, (7, 26, 7), None, False),
    "turbine": (turbine, (5, 44, 5), (0.4, 1, 0.4), False),
}
TURBINE_SPINS = ["Rotate1", "Rotate2", "Rotate3", "Rotate4"]


def buildings(level, site):
    place = level["place"]
    out = []
    turbines = 0
    for n, b in enumerate(place.get("buildings", [])):
        make, default, solid_share, on_water = BUILDINGS[b["kind"]]
        w, h, d = b.get("size", default)
        x, z = b["at"]
        fault = site.fault(x, z, math.hypot(w, d) / 2, 40 if h > 6 else 15, on_water)
        if fault:
            raise ValueError("%s: the %s at %s stands %s" % (level["scene"], b["kind"], b["at"], fault))
        if make is turbine:
            parts = turbine(w, h, d, night(place), TURBINE_SPINS[turbines % len(TURBINE_SPINS)])
            turbines += 1
        else:
            parts = make(w, h, d, night(place))
        sw, sh, sd = solid_share or (1, 1, 1)
        collider = {"class": "BoxCollider", "size": [round(w * sw, 2), h, round(d * sd, 2)],
                    "center": [0, h / 2, 0], "isTrigger": False}
        out.append(obj("%s%d" % (b["kind"].capitalize(), n), [collider], parts, tag="Environment",
                       position=(x, 0, z), rotation=(0, b.get("heading", 0), 0)))
    return obj("Buildings", [], out)


# ---- props ------------------------------------------------------------------------------------

def boat(at):
    """A boat that sails round in circles on the water."""
    return [obj("Boat", [{"class": "Translate", "RotationSpeedY": 0.25, "TranslationSpeedZ": 0.07}], [
        part("Hull", "cube", (0, 0.6, 0), (3.4, 1.4, 10), "#f4f4f4"),
        part("Cabin", "cube", (0, 1.9, -1), (2.4, 1.4, 3.6), "#2f6fb5"),
        part("Mast", "cylinder", (0, 5, 1), (0.2, 7, 0.2), "#c0c0c0"),
    ], position=(at[0], 0.1, at[1]))]


def sign(at):
    """A turning billboard with its stripes running across."""
    return [obj("Sign", [], [
        part("Post", "cylinder", (0, 5, 0), (0.6, 10, 0.6), "#9aa0a6"),
        obj("Board", [{"class": "Rotate7"}], [
            obj("Face", [{"class": "MeshRenderer", "mesh": "cube", "texture": "stripes", "color": "#ffcc33"},
                         {"class": "MovingTextures_2", "speed": 0.4}], scale=(9, 3, 0.3)),
        ], position=(0, 11.5, 0)),
    ], position=(at[0], 0, at[1]))]


def rotating_beacon(at):
    """An airfield beacon on a mast, its lamp turning fast."""
    lamp = part("Lamp", "cube", (0, 0, 0.8), (0.8, 0.8, 1.6), "#7dff9a")
    lamp["components"][0]["unlit"] = True
    return [obj("AirfieldBeacon", [], [
        part("Mast", "cylinder", (0, 6, 0), (0.5, 12, 0.5), "#c0c0c0"),
        obj("Head", [{"class": "Rotate8"}], [lamp], position=(0, 12.5, 0)),
    ], position=(at[0], 0, at[1]))]


PROPS = {"boat": boat, "sign": sign, "beacon": rotating_beacon}


def beside(star, level, metres=45):
    """A ground spot `metres` to the left of the leg arriving at `star` (towards the airport's
    other side, away from the course's next leg)."""
    stars = level["course"]["stars"]
    before = stars[stars.index(star) - 1] if stars.index(star) else course.START
    dx, dz = star[0] - before[0], star[2] - before[2]
    length = math.hypot(dx, dz) or 1
    return (round(star[0] - dz / length * metres, 1), round(star[2] + dx / length * metres, 1))


def volume(name, star, components, children):
    """The trigger the aircraft flies through round a star (larger than the star) beside what it
    sets off (a volume may switch itself off)."""
    return obj(name, [], [box("Volume", (0, 0, 0), (44, 30, 44), trigger=True, components=components)] + children,
               position=tuple(star))


def lamps(name, star, level):
    """Lamps under the star that light up for a while as the aircraft passes."""
    x, z = beside(star, level, 25)
    root = "Level/Props/%s/Lamp" % name
    return volume(name, star, [{"class": "ObjectOn_", "pointLight": {"path": root + "/Glow", "component": "Light"}}], [
        obj("Lamp", [], [
            part("Post", "cylinder", (0, 3, 0), (0.4, 6, 0.4), "#707070"),
            obj("Glow", [{"class": "Light", "type": "Point", "enabled": False, "range": 70, "intensity": 3,
                          "color": "#ffe6a0"}], position=(0, 7, 0)),
        ], position=(x - star[0], -star[1], z - star[2])),
    ])


def fireworks(name, star, level):
    """Two canons beside the star fire when the aircraft passes, and are cleared away after."""
    canons = []
    for k, metres in enumerate((40, -40)):
        x, z = beside(star, level, metres)
        canons.append(obj("Canon%d" % (k + 1), [
            {"class": "ParticleSystem", "preset": "Confetti", "speed": 22, "burstCount": 160, "seed": 3 + k},
            {"class": "destroyThis"},
        ], [part("Mortar", "cylinder", (0, 0.8, 0), (1.2, 1.6, 1.2), "#444444")],
            active=False, position=(x - star[0], -star[1], z - star[2])))
    root = "Level/Props/" + name
    return volume(name, star, [{"class": "Particles_triggers", "canon1": root + "/Canon1", "canon2": root + "/Canon2"}],
                  canons)


def banner(name, star, level):
    """A welcome banner that shows for a few seconds once the aircraft has passed the star."""
    x, z = beside(star, level, 60)
    board = obj("Banner", [{"class": "disable_this"}], [
        part("PostL", "cylinder", (-7, 4, 0), (0.5, 8, 0.5), "#9aa0a6"),
        part("PostR", "cylinder", (7, 4, 0), (0.5, 8, 0.5), "#9aa0a6"),
        part("Cloth", "cube", (0, 8, 0), (16, 4, 0.3), "#e53935"),
    ], active=False, position=(x - star[0], -star[1], z - star[2]))
    return volume(name, star, [{"class": "PlanOn", "Plan": "Level/Props/%s/Banner" % name}], [board])


def confetti(name, star, level):
    """Passing the star drops a crate (tagged "confeti") into a party volume on the ground, whose
    confetti burst then."""
    x, z = beside(star, level, 50)
    root = "Level/Props/%s/Party" % name
    party = box("Party", (x - star[0], 3 - star[1], z - star[2]), (12, 6, 12), trigger=True, components=[
        {"class": "CompleteEffects", "Particles": root + "/Burst"}], children=[
        # Dropped from above: a body at rest reports no entering.
        obj("Crate", [{"class": "Rigidbody", "mass": 20}, {"class": "BoxCollider", "size": [2, 2, 2]}],
            [part("Box", "cube", (0, 0, 0), (2, 2, 2), "#c68642")], tag="confeti", active=False,
            position=(0, 9, 0)),
        obj("Burst", [{"class": "ParticleSystem", "preset": "Confetti", "speed": 14, "seed": 9}], active=False),
    ])
    return volume(name, star, [{"class": "PlanOn", "Plan": root + "/Crate"}], [party])


def barrier(name, star, level):
    """Striped cubes beside the star rise out of the ground once the aircraft has passed."""
    x, z = beside(star, level, 40)
    cubes = [part("Cube%d" % k, "cube", (k * 4 - 8, -2, 0), (2.5, 2.5, 2.5), "#ff6f00" if k % 2 else "#f4f4f4")
             for k in range(5)]
    clip = {"name": "Rise", "curves": [{"path": "Cube%d" % k, "property": "localPosition.y",
                                        "keys": [[0.15 * k, -2], [0.15 * k + 0.8, 1.25]]} for k in range(5)]}
    rise = obj("Barrier", [{"class": "Animator", "enabled": False, "clip": clip}], cubes,
               position=(x - star[0], -star[1], z - star[2]))
    return volume(name, star, [{"class": "BarrierTrigger", "AnimCubes": {"path": "Level/Props/%s/Barrier" % name,
                                                                       "component": "Animator"}}], [rise])


TRIGGERS = {"lamps": lamps, "fireworks": fireworks, "banner": banner, "confetti": confetti, "barrier": barrier}


def props(level, site):
    out = []
    for n, p in enumerate(level["place"].get("props", [])):
        if p["kind"] in TRIGGERS:
            star = level["course"]["stars"][p["star"]]
            out.append(TRIGGERS[p["kind"]]("%s%d" % (p["kind"].capitalize(), n), star, level))
            continue
        fault = site.fault(p["at"][0], p["at"][1], 6, 20, p["kind"] == "boat")
        if fault:
            raise ValueError("%s: the %s at %s stands %s" % (level["scene"], p["kind"], p["at"], fault))
        out.extend(PROPS[p["kind"]](p["at"]))
    return obj("Props", [], out)


# ---- trees and water --------------------------------------------------------------------------

def trees(seed, count, site, avoid):
    """Trees scattered on the flat ground off the water, the runways, the course and `avoid`
    (boxes (x, z, w, d)); a deterministic pattern per level."""
    out = []
    k = 0
    i = 0
    while len(out) < count and i < count * 40:
        i += 1
        a = (seed * 37 + i * 137.508) % 360
        r = 120 + ((seed * 53 + i * 61) % 320)
        x, z = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
        if site.fault(x, z, 3, 25) or any(abs(x - ax) < aw / 2 + 20 and abs(z - az) < ad / 2 + 20
                                          for (ax, az, aw, ad) in avoid):
            continue
        out.append(mesh("Tree%d" % k, "tree", (round(x, 1), 0, round(z, 1)), (0, (i * 47) % 360, 0)))
        k += 1
    return obj("Trees", [], out)


def water(areas):
    out = []
    for n, (x, z, sx, sz) in enumerate(areas):
        out.append(obj("Water%d" % n, [
            {"class": "BoxCollider", "size": [sx, 1, sz], "center": [0, -0.45, 0]},
        ], [obj("Surface", [{"class": "MeshRenderer", "mesh": "water", "texture": "water",
                             "textureScale": [round(sx / 40, 2), round(sz / 40, 2)]},
                            {"class": "MovingTextures", "speed": 0.015}], scale=(sx / 2000, 1, sz / 2000))],
            tag="Water", position=(x, 0.1, z)))
    return obj("Sea", [], out)


def story_ground(level):
    """The ground a level's story stands on (its goal, fire, districts and stage), kept clear of trees."""
    story = level.get("story", {})
    if not story:
        return []
    goal = story["finish"]["at"]
    out = [(goal[0], goal[2], 50, 50)] + [(x, z, 90, 90) for x, z in story.get("city", [])]
    out += [(x, z, 40, 40) for x, z in [story[k] for k in ("fire", "stage") if k in story]]
    return out


def world(level, task_objects):
    """The "Level" root; `task_objects` are the course's own objects that stand in the world (the
    landing zone)."""
    place = level["place"]
    side = SIDES[place["airport"]]
    site = Site(level)
    avoid = [(100 * side, 0, 60, 500)] + [(b["at"][0], b["at"][1], 30, 30) for b in place.get("buildings", [])] + \
        [(p["at"][0], p["at"][1], 20, 20) for p in place.get("props", []) if "at" in p] + story_ground(level)
    return obj("Level", [], [
        # The ground: flat under the airfield, hills rising towards the boundary; touching it
        # anywhere but on the gear is a crash.
        obj("Ground", [terrain.component(level.get("terrain", {})), {"class": "TerrainCollider"},
                       {"class": "MeshRenderer"}],
            tag="Environment"),
    ] + runways(place) + task_objects + [
        airport(side),
        airport_props(side),
        buildings(level, site),
        props(level, site),
        trees(level["number"] * 7 + len(level["scene"]), place.get("trees", 40), site, avoid),
        water(site.water),
        obj("MissionCentre", [], position=(0, 0, 0)),
    ])
