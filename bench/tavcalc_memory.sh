#!/usr/bin/env bash
# Peak memory of tavcalc on 100 MB lines (blanks, a number, a word, a run of '<'), beside the
# size of one line. Usage: bench/tavcalc_memory.sh [path-to-tavcalc]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tavcalc=${1:-$root/build/src/cli/tavcalc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/input" <<'PY'
import sys
n = 100_000_000
with open(sys.argv[1], "w") as f:
    f.write(" " * n + "1+1\n" + "7" * n + "\n" + "a" * n + "\n" + "<" * n + "\n")
PY
XDG_CONFIG_HOME=$work HOME=$work /usr/bin/time -f "%M %e" -o "$work/time" "$tavcalc" \
    <"$work/input" >"$work/out" || true
read -r kb seconds < <(tail -n 1 "$work/time")
echo "tavcalc: 4 lines of 100 MB: peak resident ${kb} kB ($((kb / 1024)) MiB), ${seconds} s"
cat "$work/out"
