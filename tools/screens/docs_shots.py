#!/usr/bin/env python3
"""The README's screenshots: the menu, the hangar, a flight, a ground level and the puzzle, taken
by the game itself (--screenshot) in a 1280x720 window (720x1280 for the portrait puzzle) under a
private Xvfb, and written to docs/ as losslessly recompressed PNGs.

    python3 tools/screens/docs_shots.py [--out docs] [--game build/aerodrome] [--only NAME ...]

Each shot starts its scene from a settings store of its own, reaches its view through an input
script of taps on the scene's own objects (so a change of layout moves no coordinates) or the
autopilot, and runs with a fixed step, so running it again makes the same pictures from the same
build. Run it again after the look of a scene changes.
"""
import argparse
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

from level_shots import PREFS_FORMAT, start_xvfb

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDTH, HEIGHT = 1280, 720
# Tall enough for the puzzle's portrait window (the game turns it to 720x1280).
DISPLAY_SIZE = (1400, 1400)

# name: scene, the store's ints, frames at 1/60 s, input-script lines, autopilot.
SHOTS = {
    "menu": ("MainMenu", {}, 150, [], False),
    "hangar": ("MainMenu", {}, 260, ["20 tap Canvas/MainMenuPnl/StartBtn",
                                      "60 tap Canvas/Mode_selection/Classic"], False),
    # The take-off roll ends near frame 3000 at 0.02 s, which is 3600 frames at 1/60 s.
    "flight": ("Levl1_Final", {"ModeSelect": 2, "NewLevels": 2, "Level": 2}, 4200, [], True),
    "ground": ("TowChainMode", {"ModeSelect": 4, "TC_NewLevels": 1}, 900, [], True),
    # A board of the middle of the mode, as it starts.
    "puzzle": ("CarEscapeGamePlay", {"ModeSelect": 9, "AJ_NewLevels": 8}, 90, [], False),
}


def recompress(path):
    """Rewrites the PNG's image data at zlib's best compression, keeping every pixel."""
    with open(path, "rb") as f:
        data = f.read()
    signature, pos, chunks = data[:8], 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    packed = zlib.compress(pixels, 9)
    out = [signature]
    for kind, body in chunks:
        if kind == b"IDAT":
            if packed is None:
                continue
            body, packed = packed, None
        out.append(struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body)))
    smaller = b"".join(out)
    if len(smaller) < len(data):
        with open(path, "wb") as f:
            f.write(smaller)


def take(game, env, tmp, name, out_dir):
    scene, ints, frames, script, autopilot = SHOTS[name]
    prefs = os.path.join(tmp, name + ".prefs.json")
    with open(prefs, "w") as f:
        # "Sounds" 2: the menu's music and prompts stay paused; nothing is heard under Xvfb anyway.
        json.dump({"format": PREFS_FORMAT, "strings": {}, "ints": dict({"Sounds": 2}, **ints)}, f)
    # No ads service: the pictures show the game, not the house banners over it.
    args = [game, "--scene", scene, "--frames", str(frames), "--dt", str(1 / 60), "--prefs", prefs, "--mute",
            "--ads", "off", "--width", str(WIDTH), "--height", str(HEIGHT),
            "--screenshot", os.path.join(out_dir, name + ".png")]
    if script:
        path = os.path.join(tmp, name + ".input")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        args += ["--input", path]
    if autopilot:
        args.append("--autopilot")
    run = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shot = os.path.join(out_dir, name + ".png")
    if run.returncode != 0 or not os.path.exists(shot):
        return "failed: " + run.stderr.strip()[-300:]
    recompress(shot)
    return "%s (%d KB)" % (shot, os.path.getsize(shot) // 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "aerodrome"))
    parser.add_argument("--only", nargs="*", choices=sorted(SHOTS))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    server, display = start_xvfb(*DISPLAY_SIZE)
    # Stopped from outside, the server still goes with us.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    env = dict(os.environ, DISPLAY=display)
    failed = 0
    try:
        with tempfile.TemporaryDirectory() as tmp:
            for name in args.only or SHOTS:
                result = take(args.game, env, tmp, name, args.out)
                print("%-7s %s" % (name, result))
                failed += result.startswith("failed")
    finally:
        server.terminate()
        server.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
