#!/usr/bin/env python3
"""Writes every generated scene file from the level manifest: the build list (build.json), the
boot scene and the main menu, the flight templates and every built flight level.

    python3 tools/scenes/generate.py [--manifest FILE] [--out DIR]

--out defaults to the project's scenes/ folder; a test writes elsewhere and compares.
"""
import argparse
import os

import classic_game_scenes
import flight_scenes
import ground_scenes
import manifest
import menu_scenes
import puzzle_scenes
from ui import write


def generate(levels, scenes_dir):
    os.makedirs(scenes_dir, exist_ok=True)
    write(os.path.join(scenes_dir, "build.json"), {"scenes": levels.build_list()})
    menu_scenes.generate(levels, scenes_dir)
    flight_scenes.generate(levels, scenes_dir)
    puzzle_scenes.generate(levels, scenes_dir)
    ground_scenes.generate(levels, scenes_dir)
    classic_game_scenes.generate(levels, scenes_dir)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", default=manifest.DEFAULT_PATH)
    parser.add_argument("--out", default=os.path.join(manifest.ROOT, "scenes"))
    args = parser.parse_args()
    generate(manifest.load(args.manifest), args.out)
