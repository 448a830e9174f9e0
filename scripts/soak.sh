#!/usr/bin/env bash
# Builds the soak tool under ASan + UBSan (build-asan/, as CI does) and soaks every built scene.
#   scripts/soak.sh                              60 frames a scene, 2 passes
#   SOAK_FRAMES=20000 SOAK_PASSES=4 scripts/soak.sh   a long soak
# Extra arguments go to the tool (--seed S, --max-growth-mb M).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SOAK_BUILD_DIR:-build-asan}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DAERO_SANITIZE=ON -DAERO_SHARED=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "${SOAK_JOBS:-$(nproc)}" --target aerodrome_soak
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$BUILD_DIR/aerodrome_soak" --frames "${SOAK_FRAMES:-60}" --passes "${SOAK_PASSES:-2}" --data . "$@"
