"""The rest of a flight level: the "extras" of its manifest entry, expanded into the root
"Extras" beside the level's world. Every level has its runway along +z with the aircraft
starting on it (course.START), so these stand at the same places in every level; an entry turns
one off with false.

extras keys:
    demo            a demo level (read by flight_scenes.py for the level manager)
    control_reveal  (default true) a volume on the take-off run that shows the direction
                    buttons of the HUD once the aircraft rolls through it
    approach_cut    (default true) a volume on the short final, over the runway's threshold,
                    that cuts in slow motion to a camera beside the runway watching the
                    aircraft touch down
"""
import course
import flight_template as ft
import places
from ui import box, obj

# Across the runway a few seconds into the take-off roll, while the aircraft is still on its
# wheels (its nose starts 6 or less ahead of the start).
REVEAL = (0, 3, course.START[2] + 25)
REVEAL_SIZE = (60, 8, 10)
# Across the runway's threshold and no higher than the last of a glide: the take-off has
# climbed far above it by here, and the slow motion lasts only for the touchdown and the
# roll-out (the landing zone starts at z -150).
CUT = (0, 3.5, -135)
CUT_SIZE = (80, 7, 30)
WATCH = (35, 3, -40)                       # beside the touchdown, on the airport's side


def control_reveal(level):
    return box("ControlReveal", REVEAL, REVEAL_SIZE, trigger=True, components=[
        {"class": "JoyBtns_On", "JoyBtns": ["Flight/" + ft.CONTROLS + "/Pad"]}])


def approach_cut(level):
    side = places.SIDES[level["place"]["airport"]]
    watch = (WATCH[0] * side, WATCH[1], WATCH[2])
    camera = obj("ApproachCamera", [ft.camera_c(45), {"class": "LookatAirplan"}], position=watch,
                 active=False)
    volume = box("ApproachCut", CUT, CUT_SIZE, trigger=True, components=[
        {"class": "PlaneCam", "Plane": "Extras/ApproachCamera",
         "PlaneCamera": {"path": "Extras/ApproachCamera", "component": "Camera"}}])
    return [volume, camera]


def objects(level):
    """The level's "Extras" root, as a list of scene roots (empty when it asks for none)."""
    asked = level.get("extras", {})
    out = []
    if asked.get("control_reveal", True):
        out.append(control_reveal(level))
    if asked.get("approach_cut", True):
        out += approach_cut(level)
    return [obj("Extras", [], out)] if out else []
