"""The level manifest (scenes/levels.json): every mode with its keys, count and route, and every
level with its scene, required aircraft, objective and, once built, its own description (place,
terrain, course, task, extras) that the scene generators expand.

The C++ side reads the same file (src/state/manifest.cpp); the two agree on these rules:
- a level is built when its entry has a "place";
- a per-level mode loads each level's own scene; a one-scene mode holds every level in its scene,
  which is built when every one of its `count` levels is;
- the build list is `buildList.first`, then each mode's scenes in manifest order, then
  `buildList.last`, every name once.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_PATH = os.path.join(ROOT, "scenes", "levels.json")


class Manifest:
    def __init__(self, doc):
        self.doc = doc
        self.modes = doc["modes"]

    def mode(self, number):
        for m in self.modes:
            if m["number"] == number:
                return m
        raise KeyError("no mode %d in the manifest" % number)

    def levels(self, kind=None, built_only=True):
        """(mode, level number, entry) of every level, in manifest order."""
        for m in self.modes:
            if kind and m["kind"] != kind:
                continue
            for n, entry in enumerate(m["levels"], 1):
                if built_only and "place" not in entry:
                    continue
                yield m, n, entry

    def mode_scenes(self, m):
        if m["route"] == "per-level":
            return [lv["scene"] for lv in m["levels"]]
        return [m["scene"]]

    def build_list(self):
        names = list(self.doc["buildList"]["first"])
        for m in self.modes:
            for name in self.mode_scenes(m):
                if name not in names:
                    names.append(name)
        for name in self.doc["buildList"]["last"]:
            if name not in names:
                names.append(name)
        return names


def load(path=None):
    with open(path or DEFAULT_PATH) as f:
        return Manifest(json.load(f))
