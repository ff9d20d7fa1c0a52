#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the desktop program as Exit does: the calculator's state (its
# history, angle and base, the frame's "Mode") is on disk afterwards. A settings file that is a
# FIFO neither hangs the program nor is written to.
set -euo pipefail
app=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Waits until the program sleeps in its event loop: the first mode is then shown.
wait_idle() {
    local pid=$1 idle=0
    for _ in $(seq 1 600); do
        if [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == S ]]; then
            idle=$((idle + 1))
            ((idle >= 8)) && return 0
        else
            idle=0
        fi
        sleep 0.05
    done
    echo "the program never became idle" >&2
    return 1
}

start() {
    XDG_CONFIG_HOME=$dir XDG_STATE_HOME=$dir/state HOME=$dir QT_QPA_PLATFORM=offscreen "$app" --scale 1 2>"$dir/stderr" &
    pid=$!
    wait_idle "$pid"
}

conf="$dir/Tav Calculator/Tav Calculator.conf"
for sig in TERM INT HUP; do
    rm -rf "$dir/Tav Calculator"
    mkdir -p "$dir/Tav Calculator"
    printf '[Config]\nAngle%%20Type=2\nBase%%20Type=2\n\n[History]\nCalHistory1=1+2\nCalHistory2==3\nCalHistoryCount=2\n' >"$conf"
    start
    kill "-$sig" "$pid"
    status=0
    wait "$pid" || status=$?
    if ((status != 0)); then
        echo "SIG$sig: exit status $status" >&2
        exit 1
    fi
    for line in 'Mode=1' 'Angle%20Type=2' 'Base%20Type=2' 'CalHistoryCount=2' 'CalHistory1=1+2' \
        'CalHistory2="=3"' 'ClassPos=-1'; do
        if ! grep -qFx "$line" "$conf"; then
            echo "SIG$sig: '$line' is not on disk:" >&2
            cat "$conf" >&2
            exit 1
        fi
    done
done

# A FIFO in the settings file's place: the program starts (its warning is a modal box, which
# the signal closes), ends on SIGTERM, and the FIFO stays a FIFO with nothing written to it.
rm -rf "$dir/Tav Calculator"
mkdir -p "$dir/Tav Calculator"
mkfifo "$conf"
start
kill -TERM "$pid"
wait "$pid"
[[ -p "$conf" ]] || { echo "the FIFO was replaced" >&2; exit 1; }
[[ $(ls -A "$dir/Tav Calculator") == "Tav Calculator.conf" ]] || {
    echo "files were made beside the FIFO:" >&2
    ls -A "$dir/Tav Calculator" >&2
    exit 1
}
echo "every signal saved the session"
