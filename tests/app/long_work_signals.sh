#!/usr/bin/env bash
# A signal ends the program within a second while a long work runs, whether the work listens to
# its cancel flag or not, and whether its progress window is up yet or not; the session's
# settings are on disk afterwards.
set -euo pipefail
probe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
conf="$dir/Tav Calculator/Tav Calculator.conf"

for kind in listening deaf; do
    for wait_ms in 50 800; do
        for sig in TERM INT HUP; do
            rm -rf "$dir/Tav Calculator"
            mkdir -p "$dir/Tav Calculator"
            printf '[Config]\nAngle%%20Type=2\n\n[History]\nCalHistory1=1+2\nCalHistoryCount=1\n' >"$conf"
            XDG_CONFIG_HOME=$dir HOME=$dir QT_QPA_PLATFORM=offscreen "$probe" "$kind" \
                >"$dir/out" 2>"$dir/err" &
            pid=$!
            for _ in $(seq 1 400); do
                grep -q started "$dir/out" 2>/dev/null && break
                sleep 0.025
            done
            grep -q started "$dir/out" || { echo "the work never started" >&2; exit 1; }
            sleep "$(printf '0.%03d' "$wait_ms")"
            sent=$(date +%s%N)
            kill "-$sig" "$pid"
            status=0
            wait "$pid" || status=$?
            took_ms=$((($(date +%s%N) - sent) / 1000000))
            label="$kind work, SIG$sig after ${wait_ms} ms"
            ((status == 0)) || { echo "$label: exit status $status" >&2; cat "$dir/err" >&2; exit 1; }
            ((took_ms < 1000)) || { echo "$label: took $took_ms ms to end" >&2; exit 1; }
            for line in 'Mode=1' 'Angle%20Type=2' 'CalHistory1=1+2'; do
                grep -qFx "$line" "$conf" || {
                    echo "$label: '$line' is not on disk:" >&2
                    cat "$conf" >&2
                    exit 1
                }
            done
        done
    done
done
echo "every signal ended the long work in time and saved the session"
