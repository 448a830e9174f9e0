"""The rest of a flight level: the "extras" of its manifest entry, expanded into the root
"Extras" beside the level's world. Every level has its runway along +z with the aircraft
starting on it (course.START), so the reveal stands at the same place in every level and the
approach cut at the threshold of the landing zone's runway; an entry turns one off with false.

extras keys:
    demo            a demo level (read by flight_scenes.py for the level manager)
    control_reveal  (default true) a volume on the take-off run that shows the direction
                    buttons of the HUD once the aircraft rolls through it
    approach_cut    (default true, false for a level with a story) a volume on the short final, over the runway's threshold,
                    that cuts in slow motion to a camera beside the runway watching the
                    aircraft touch down; armed when the aircraft reaches the course's first
                    ring or star
"""
import course
import flight_template as ft
import places
from ui import box, obj

# Across the runway a few seconds into the take-off roll, while the aircraft is still on its
# wheels (its nose starts 6 or less ahead of the start).
REVEAL = (0, 3, course.START[2] + 25)
REVEAL_SIZE = (60, 8, 10)
# Across the landing runway's threshold, 15 into the landing zone, and no higher than the last of
# a glide: the take-off has climbed far above it by here, and the slow motion lasts only for the
# touchdown and the roll-out.
CUT_INTO_ZONE = 15
CUT_HEIGHT = 3.5
CUT_SIZE = (80, 7, 30)
WATCH_INTO_ZONE, WATCH_ASIDE = 110, 35     # beside the touchdown, on the airport's side
ARM_SIZE = (40, 10, 40)                    # round the course's first ring or star, clear of the runway


def control_reveal(level):
    return box("ControlReveal", REVEAL, REVEAL_SIZE, trigger=True, components=[
        {"class": "JoyBtns_On", "JoyBtns": ["Flight/" + ft.CONTROLS + "/Pad"]}])


def approach_cut(level):
    side = places.SIDES[level["place"]["airport"]]
    _, heading, length = course.landing_frame(level)
    watch = course.on_landing_runway(level, -length / 2 + WATCH_INTO_ZONE, WATCH_ASIDE * side, 3)
    cut = course.on_landing_runway(level, -length / 2 + CUT_INTO_ZONE, 0, CUT_HEIGHT)
    camera = obj("ApproachCamera", [ft.camera_c(45), {"class": "LookatAirplan"}], position=watch,
                 active=False)
    # Armed only once the course has begun: a take-off that rolls through the threshold on its
    # wheels must not cut to the landing camera in slow motion.
    volume = box("ApproachCut", cut, CUT_SIZE, trigger=True, rotation=(0, heading, 0) if heading else None,
                 active=False,
                 components=[{"class": "PlaneCam", "Plane": "Extras/ApproachCamera",
                              "PlaneCamera": {"path": "Extras/ApproachCamera", "component": "Camera"}}])
    first = (level["course"].get("rings") or level["course"]["stars"])[0]
    arm = box("ArmApproachCut", first, ARM_SIZE, trigger=True,
              components=[{"class": "JoyBtns_On", "JoyBtns": ["Extras/ApproachCut"]}])
    return [volume, arm, camera]


def objects(level):
    """The level's "Extras" root, as a list of scene roots (empty when it asks for none)."""
    asked = level.get("extras", {})
    out = []
    if asked.get("control_reveal", True):
        out.append(control_reveal(level))
    if asked.get("approach_cut", "story" not in level):
        out += approach_cut(level)
    return [obj("Extras", [], out)] if out else []
