#!/usr/bin/env python3
"""Plays the game in a window under a private Xvfb with real X input (xdotool, through the X test
extension, as a keyboard and mouse would), then keeps a screenshot of the last frame.

    python3 tools/screens/xplay.py SHOT.png [--scene NAME] [--set KEY=INT ...] [--seconds S]
                                   [--do "AT ACTION ARGS" ...] [--size WxH] [--game PATH]

The game runs in real time for --seconds after its window appears and is then stopped (SIGTERM, on
which it writes the screenshot); each --do happens AT seconds after the window appears:
    key NAME            press and release a key (X names: Up, Left, space, Escape, g ...)
    down NAME / up NAME hold a key / let it go
    click X Y           left click at window pixels from the window's top-left (it may move
                        when the game turns it to portrait)
    drag X0 Y0 X1 Y1    press at (X0, Y0), move in steps to (X1, Y1), release
--set writes an int of the settings store before the start (e.g. --set ModeSelect=4).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

from level_shots import PREFS_FORMAT, start_xvfb


def xdo(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True)


# Found again before each action: turning to portrait may give the game a new window.
def game_window(env, pid, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], env=env,
                               capture_output=True, text=True, timeout=timeout)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.2)
    raise SystemExit("the game window did not appear")


def act(env, window, action):
    verb, *args = action
    if verb == "key":
        xdo(env, "key", args[0])
    elif verb == "down":
        xdo(env, "keydown", args[0])
    elif verb == "up":
        xdo(env, "keyup", args[0])
    elif verb == "click":
        xdo(env, "mousemove", "--window", window, args[0], args[1])
        xdo(env, "click", 1)
    elif verb == "drag":
        x0, y0, x1, y1 = (float(v) for v in args)
        xdo(env, "mousemove", "--window", window, int(x0), int(y0))
        xdo(env, "mousedown", 1)
        for k in range(1, 11):
            time.sleep(0.03)
            xdo(env, "mousemove", "--window", window, int(x0 + (x1 - x0) * k / 10), int(y0 + (y1 - y0) * k / 10))
        xdo(env, "mouseup", 1)
    else:
        raise SystemExit("unknown action: " + " ".join(action))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shot")
    parser.add_argument("--scene")
    parser.add_argument("--set", action="append", default=[])
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--do", action="append", default=[])
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--game", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                       "build", "aerodrome"))
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    actions = sorted((float(d.split()[0]), d.split()[1:]) for d in args.do)
    ints = {k: int(v) for k, v in (s.split("=", 1) for s in args.set)}
    server, display = start_xvfb(width, height)
    env = dict(os.environ, DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            prefs = os.path.join(tmp, "prefs.json")
            with open(prefs, "w") as f:
                json.dump({"format": PREFS_FORMAT, "strings": {}, "ints": ints}, f)
            # The game ends on SIGTERM after --seconds, keeping its last frame; the frame count
            # only bounds a run that is never stopped.
            cmd = [args.game, "--frames", "10000000", "--screenshot", os.path.abspath(args.shot), "--prefs", prefs,
                   "--mute", "--width", str(width), "--height", str(height)]
            if args.scene:
                cmd += ["--scene", args.scene]
            game = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            xdo(env, "windowfocus", "--sync", game_window(env, game.pid))
            start = time.time()
            for at, action in actions:
                time.sleep(max(0.0, start + at - time.time()))
                if game.poll() is not None:
                    break
                act(env, game_window(env, game.pid), action)
            time.sleep(max(0.0, start + args.seconds - time.time()))
            game.terminate()
            _, err = game.communicate(timeout=60)
            print(args.shot if game.returncode == 0 else "failed: " + err.strip()[-400:])
            return game.returncode
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
