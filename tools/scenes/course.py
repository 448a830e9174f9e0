"""What a flight level asks of the player: the "course" and "task" of its manifest entry,
expanded into the "Course" root (the collectible chain), the landing zone and the values the
level sets on the flight template's managers.

course keys:
    stars       [[x, y, z], ...]: the collectible chain, taken in order
task keys:
    fuel_rate   seconds of game time per step of the fuel gauge
"""
from ui import box, mesh, obj

START = (0, 2, -370)          # on the runway, facing +z
LANDING_ZONE = (0, 3, 60)     # centre of the "landstay" volume
LANDING_SIZE = (40, 6, 420)   # covers z -150 .. 270
BOUNDARY = 900


def landing_zone(level):
    return [box("LandingZone", LANDING_ZONE, LANDING_SIZE, tag="landstay", trigger=True, children=[
        mesh("MarkerNorth", "marker", (0, -3, LANDING_SIZE[2] / 2)),
        mesh("MarkerSouth", "marker", (0, -3, -LANDING_SIZE[2] / 2)),
    ])]


def course(level):
    stars = []
    for n, (x, y, z) in enumerate(level["course"]["stars"]):
        stars.append(obj("Star%d" % n, [
            {"class": "BoxCollider", "size": [14, 14, 14], "isTrigger": True},
            {"class": "SpriteRenderer", "sprite": "star", "size": [7, 7], "billboard": True,
             "color": "#ffd24a"},
            {"class": "destroy_this", "this_number": n},
        ], [mesh("Ring", "ring", scale=(6, 6, 6), color="#ffca28")],
            position=(x, y, z), active=(n == 0)))
    return obj("Course", [{"class": "Follow_Checkpoints",
                           "checkpoints": ["Course/Star%d" % n for n in range(len(stars))]}], stars)


def overrides(level):
    """The template values the task sets: the fuel gauge's rate, the aircraft's start."""
    return {
        "GameManager": {"components": [{"class": "Game_Manager", "fuel_decrease_rate": level["task"]["fuel_rate"]}]},
        "Aircraft": {"position": list(START)},
    }
