#!/usr/bin/env bash
# Generates the spoken prompts (assets/sounds/<name>.wav) with espeak-ng. The WAVs are
# committed, so only whoever changes a line needs espeak-ng; the game and its tests do not.
#
# Output: 16-bit PCM mono 22050 Hz, leading and trailing silence trimmed, peak at 80% of full
# scale, with 10 ms fades so a clip never starts or ends with a click.
#
# Usage: tools/audio/make_prompts.sh
set -euo pipefail

VOICE=en-us
SPEED=150   # words per minute; espeak-ng's default of 175 is hurried for a cockpit call-out

# Clip name | spoken text. The names are the clip names the sound manager plays.
PROMPTS='
LandedSuccessfully|Landed successfully!
follow_route_line|Follow the route line.
out_of_route|You are out of the route!
pass_through_squares|Pass through the squares.
slow_speed_down|Slow down your speed.
increase_speed|Increase your speed.
Welldone|Well done!
lovely_seaside|What a lovely seaside!
dont_worry|Don'\''t worry.
oh_my_gosh|Oh my gosh!
the_engine_is_almost_to_blow|The engine is almost about to blow!
'

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/sounds"

# ---- tools --------------------------------------------------------------------------------
missing=()
command -v espeak-ng >/dev/null 2>&1 || missing+=(espeak-ng)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "make_prompts: missing ${missing[*]}; install with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "make_prompts: installing ${missing[*]}" >&2
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
fi

# ---- generation ---------------------------------------------------------------------------
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Checks the format espeak-ng wrote (it is not resampled here), trims silence, sets the
# level and writes a plain 44-byte-header WAV with true sizes.
finish_wav() {
  python3 - "$1" "$2" <<'PY'
import array, sys, wave

src, dst = sys.argv[1], sys.argv[2]
RATE, PEAK, FADE_S, PAD_S, WINDOW_S, QUIET = 22050, 0.8, 0.010, 0.040, 0.010, 0.02

with wave.open(src, "rb") as w:
    fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
    if fmt != (1, 2, RATE):
        sys.exit(f"{src}: espeak-ng wrote {fmt[0]} channel(s), {8 * fmt[1]} bits, {fmt[2]} Hz; "
                 f"expected mono 16-bit {RATE} Hz")
    s = array.array("h", w.readframes(w.getnframes()))
if sys.byteorder == "big":
    s.byteswap()
peak = max((abs(v) for v in s), default=0)
if peak < 100:
    sys.exit(f"{src}: espeak-ng produced silence")

# Speech starts and ends at the first and last 10 ms window louder than 2% of the peak.
win = int(WINDOW_S * RATE)
loud = [i for i in range(0, len(s), win) if max(abs(v) for v in s[i:i + win]) > QUIET * peak]
pad = int(PAD_S * RATE)
start = max(0, loud[0] - pad)
end = min(len(s), loud[-1] + win + pad)
s = s[start:end]

gain = PEAK * 32767 / peak
fade = int(FADE_S * RATE)
n = len(s)
outs = array.array("h", bytes(2 * n))
for i, v in enumerate(s):
    env = min(1.0, i / fade, (n - 1 - i) / fade)
    outs[i] = max(-32767, min(32767, round(v * gain * env)))
if sys.byteorder == "big":
    outs.byteswap()
with wave.open(dst, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(outs.tobytes())
print(f"{dst}: {n / RATE:.2f} s")
PY
}

while IFS='|' read -r name text; do
  [[ -z $name ]] && continue
  # -w writes a complete header; streaming to stdout would leave the sizes unknown.
  espeak-ng -v "$VOICE" -s "$SPEED" -w "$tmp/$name.wav" "$text"
  finish_wav "$tmp/$name.wav" "$out/$name.wav"
done <<<"$PROMPTS"
