#!/usr/bin/env bash
# Configures and builds into build/ (or $DPX_BUILD_DIR); arguments name the targets to build (all when none).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DPX_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DPX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$(nproc)" ${1:+--target "$@"}
