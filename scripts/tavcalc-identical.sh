#!/usr/bin/env bash
# Checks that tavcalc prints byte for byte the same as the tavcalc of an earlier commit on the
# same random expressions, in each number base.
#
#   scripts/tavcalc-identical.sh [REV] [COUNT]
#
# REV (default HEAD~1) is built in a temporary git worktree under /tmp; the tavcalc to check is
# BUILD_DIR's (default build/), built first, or with NEW_REV set that commit's, built the same way.
# COUNT (default 100000) expressions a base, drawn from a fixed random start so that a run can be
# repeated; then the matrix, statistics and plot commands and random command lines on inputs of
# their own (scripts/tavcalc_commands.py). Exits 1 and shows the first differing line when the
# outputs differ.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rev=${1:-HEAD~1}
count=${2:-100000}

work=$(mktemp -d /tmp/tavcalc-identical-XXXXXX)
cleanup() {
    git -C "$root" worktree remove --force "$work/old" >/dev/null 2>&1 || true
    git -C "$root" worktree remove --force "$work/new" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${KEEP:-}" ] && trap - EXIT

git -C "$root" worktree add --detach "$work/old" "$rev" >/dev/null 2>&1
cmake -S "$work/old" -B "$work/old-build" -G Ninja -DTAV_BENCH=OFF >/dev/null
cmake --build "$work/old-build" --target tavcalc >/dev/null
old="$work/old-build/src/cli/tavcalc"
if [ -n "${NEW_REV:-}" ]; then
    git -C "$root" worktree add --detach "$work/new" "$NEW_REV" >/dev/null 2>&1
    cmake -S "$work/new" -B "$work/new-build" -G Ninja -DTAV_BENCH=OFF >/dev/null
    cmake --build "$work/new-build" --target tavcalc >/dev/null
    new="$work/new-build/src/cli/tavcalc"
else
    cmake --build "$build" --target tavcalc >/dev/null
    new="$build/src/cli/tavcalc"
fi

for base in dec hex bin oct; do
    python3 "$root/scripts/random_expressions.py" "$base" "$count" >"$work/$base.txt"
done

export XDG_CONFIG_HOME="$work/config"  # the defaults, whatever the user has stored
status=0
for base in dec hex bin oct; do
    "$old" --base "$base" <"$work/$base.txt" >"$work/$base.old" 2>&1 || true
    "$new" --base "$base" <"$work/$base.txt" >"$work/$base.new" 2>&1 || true
    lines=$(wc -l <"$work/$base.old")
    if cmp -s "$work/$base.old" "$work/$base.new"; then
        echo "$base: $count expressions, $lines output lines, identical"
    else
        echo "$base: outputs differ"
        diff "$work/$base.old" "$work/$base.new" | head -5
        line=$(cmp "$work/$base.old" "$work/$base.new" | sed -n 's/.* line \([0-9]*\)$/\1/p' || true)
        if [ -n "$line" ]; then
            echo "expression: $(sed -n "${line}p" "$work/$base.txt")"
        fi
        status=1
    fi
done
python3 "$root/scripts/tavcalc_commands.py" "$old" "$new" "$work" "$count" || status=1
exit $status
