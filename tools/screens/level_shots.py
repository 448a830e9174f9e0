#!/usr/bin/env python3
"""Screenshots of every built flight level a few seconds into the autopilot's flight, taken
under a private Xvfb, one PNG per level named after its scene.

    python3 tools/screens/level_shots.py OUT_DIR [--frames N] [--game build/aerodrome] [--only SCENE ...]

Each level starts from a settings store as the router leaves it (the level's mode in
ModeSelect, its number in the mode's level key).
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
import manifest  # noqa: E402

PREFS_FORMAT = 1


def start_xvfb(width, height):
    """A private X server; returns (process, display)."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
                               "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number


def store(mode, number):
    return {"format": PREFS_FORMAT, "strings": {},
            "ints": {"ModeSelect": mode["number"], mode["levelKey"]: number, "Level": number, "Sounds": 0}}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--frames", type=int, default=3400)  # the take-off roll ends near 3000 at 0.02 s
    parser.add_argument("--game", default=os.path.join(manifest.ROOT, "build", "aerodrome"))
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--size", default="960x540")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    os.makedirs(args.out, exist_ok=True)
    server, display = start_xvfb(width, height)
    # Stopped from outside, the server still goes with us.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    env = dict(os.environ, DISPLAY=display)
    failed = []
    try:
        with tempfile.TemporaryDirectory() as tmp:
            for mode, number, entry in manifest.load().levels(kind="flight"):
                scene = entry["scene"]
                if args.only and scene not in args.only:
                    continue
                prefs = os.path.join(tmp, scene + ".json")
                with open(prefs, "w") as f:
                    json.dump(store(mode, number), f)
                shot = os.path.join(args.out, scene + ".png")
                run = subprocess.run([args.game, "--scene", scene, "--autopilot", "--frames", str(args.frames),
                                      "--dt", "0.02", "--screenshot", shot, "--prefs", prefs, "--mute",
                                      "--width", str(width), "--height", str(height)],
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                ok = run.returncode == 0 and os.path.exists(shot)
                print("%-16s %s" % (scene, shot if ok else "failed: " + run.stderr.strip()[-300:]))
                if not ok:
                    failed.append(scene)
    finally:
        server.terminate()
        server.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
