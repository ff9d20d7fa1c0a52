#!/usr/bin/env bash
# Start-up time of tav-calculator beside speedcrunch, under Xvfb: from starting the process
# until its window is mapped, median of RUNS (10) runs after one untimed warm-up run each.
# Both run with a private HOME and XDG directories in a temporary directory.
#   bench/startup.sh            (BUILD_DIR defaults to build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-10}
tav=${TAV_CALCULATOR:-$build/src/app/tav-calculator}

for tool in Xvfb xdotool speedcrunch; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is not installed" >&2; exit 1; }
done
if [ ! -x "$tav" ]; then
    [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target tav-calculator >/dev/null
fi

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
export XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR SESSION_MANAGER

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# One start: microseconds until a visible window with the title exists. xdotool's own --sync
# polls only every half second, too coarse for this; the loop below polls every 5 ms.
start_once() {
    local title=$1
    shift
    local t0 t1 pid
    t0=$(now_us)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "startup.sh: $1 ended before showing its window" >&2
            return 1
        fi
        sleep 0.005
    done
    t1=$(now_us)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(( t1 - t0 ))
}

median_ms() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f", m / 1000 }'
}

measure() {
    local title=$1
    shift
    start_once "$title" "$@" >/dev/null
    for _ in $(seq "$runs"); do
        start_once "$title" "$@"
    done | median_ms
}

tav_ms=$(measure "Tav Calculator" "$tav")
sc_ms=$(measure "SpeedCrunch" speedcrunch)
echo "start-up until the window is mapped, median of $runs runs (Xvfb):"
printf '  tav-calculator  %8s ms\n' "$tav_ms"
printf '  speedcrunch     %8s ms\n' "$sc_ms"
