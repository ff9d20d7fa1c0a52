#!/usr/bin/env bash
# Installs what is missing, builds and starts the calculator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh" -DTAV_BENCH=OFF
if [ -x "$build/src/app/tav-calculator" ]; then
    exec "$build/src/app/tav-calculator" "$@"
fi
exec "$build/src/cli/tavcalc" "$@"
