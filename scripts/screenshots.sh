#!/usr/bin/env bash
# Renders every window and dialog to PNG under the offscreen platform, for review:
# docs/screenshots/ (or the directory given). Builds tav-screenshots first if needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DTAV_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tav-screenshots >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/src/app/tav-screenshots" "$out"
