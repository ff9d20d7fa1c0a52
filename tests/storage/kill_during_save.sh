#!/usr/bin/env bash
# kill -9 at random moments while a process saves one file over and over: the file is always
# one save whole, and once the next save into the folder has run no temporary is left.
set -euo pipefail
stress=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for way in unnamed named; do
    file="$dir/$way.txt"
    seen=0
    for attempt in $(seq 1 50); do
        "$stress" "$file" "$way" &
        pid=$!
        sleep "$(printf '0.%03d' $((RANDOM % 50 + 5)))"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        seen=$((seen + $(find "$dir" -name '.tavsave-*' | wc -l)))
        [[ -f "$file" ]] || continue
        if [[ $(stat -c %s "$file") -ne 1048576 || $(tr -d "$(head -c1 "$file")" <"$file" | wc -c) -ne 0 ]]; then
            echo "$way, kill $attempt: the file is not one save whole" >&2
            exit 1
        fi
    done
    "$stress" "$file" "$way" once
    after=$(find "$dir" -name '.tavsave-*' | wc -l)
    echo "$way temporaries: seen after the 50 kills $seen, left after the next save $after"
    if ((after != 0)); then
        exit 1
    fi
done
