#!/usr/bin/env bash
# kill -9 at random moments while a process rewrites the entries a closing dialog keeps: the file
# always holds one round completely (every entry the same number), never a mix of two.
set -euo pipefail
stress=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
conf="$dir/Tav Calculator.conf"
rounds=0
for attempt in $(seq 1 40); do
    "$stress" close "$conf" &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 200 + 5)))"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    [[ -f "$conf" ]] || continue
    # Every value of the file's entries, one per line.
    values=$(grep -E '^[A-Za-z%0-9]+=' "$conf" | sed 's/^[^=]*=//' | sort -u)
    entries=$(grep -cE '^[A-Za-z%0-9]+=' "$conf")
    if [[ $(wc -l <<<"$values") -ne 1 || $entries -ne 26 ]]; then
        echo "attempt $attempt: the file mixes rounds or misses entries:" >&2
        cat "$conf" >&2
        exit 1
    fi
    rounds=$((rounds + 1))
done
if ((rounds == 0)); then
    echo "no round ever reached the disk" >&2
    exit 1
fi
echo "$rounds kills, every file whole"
