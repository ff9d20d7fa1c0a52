#!/usr/bin/env bash
# Two processes saving new user conversions (and new macros) at the same time: every record of
# both is kept, and the count says so.
set -euo pipefail
stress=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
conf="$dir/Tav Calculator.conf"

check() {  # kind count-entry name-entry
    local kind=$1 count_entry=$2 name_entry=$3
    "$stress" "$kind" "$conf" a 25 &
    local first=$!
    "$stress" "$kind" "$conf" b 25 &
    local second=$!
    wait "$first"
    wait "$second"
    local count
    count=$(grep -E "^$count_entry=" "$conf" | cut -d= -f2)
    if [[ $count != 50 ]]; then
        echo "$kind: count is '$count', not 50" >&2
        cat "$conf" >&2
        exit 1
    fi
    for who in a b; do
        for i in $(seq 0 24); do
            if ! grep -qE "^$name_entry=$who$i( |\$)" "$conf"; then
                echo "$kind: record $who$i is lost" >&2
                exit 1
            fi
        done
    done
}

check conversions UserDefine_TotalNumber ConvType
check macros TotalNumber Name
echo "both processes' records kept"
