#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs each for a
# bounded time from a seed corpus of the project's real files.
#   scripts/fuzz.sh                    every target for FUZZ_SECONDS (default 20) seconds
#   FUZZ_RUNS=10000000 scripts/fuzz.sh scene   one target for ten million inputs
# A crash leaves its input in build-fuzz/artifacts/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}
RUNS=${FUZZ_RUNS:-}
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(scene prefs script)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAERO_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-3}" --target "${TARGETS[@]/#/fuzz_}"

seeds() {
  case "$1" in
    scene) ls scenes/*.json scenes/templates/*.json ;;
    prefs) ls fuzz/seeds/prefs/* ;;
    script) ls tests/app/data/*.script fuzz/seeds/script/* ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/artifacts"
status=0
for t in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  mkdir -p "$corpus"
  seeds "$t" | xargs -I{} cp {} "$corpus/"
  limit=(-max_total_time="$SECONDS_EACH")
  [ -n "$RUNS" ] && limit=(-runs="$RUNS")
  echo "fuzz_$t: ${limit[*]}"
  if ! "$BUILD_DIR/fuzz/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$BUILD_DIR/artifacts/$t-" "$corpus" 2>"$BUILD_DIR/fuzz_$t.log"; then
    tail -40 "$BUILD_DIR/fuzz_$t.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BUILD_DIR/fuzz_$t.log" | tail -2 || true
done
exit $status
