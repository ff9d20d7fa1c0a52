#!/usr/bin/env bash
# Times tavcalc through 100,000 lines of standard input (median of 5 runs).
# Usage: bench/tavcalc_lines.sh [path-to-tavcalc]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tavcalc=${1:-$root/build/src/cli/tavcalc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exprs=("1+2*3-4/5" "sin(30)*cos(60)+tan(45)" "sqrt(16)+log(100)+ln(10)" "2.5e3*4-17/3"
       "(1+2)*(3+4)*(5+6)/7" "100c2" "1/0" "5!" "abs(-3.5)+exp(2)-1" "1234567.891")
for ((i = 0; i < 100000; i++)); do
    echo "${exprs[i % 10]}"
done >"$work/input"
times=()
for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    XDG_CONFIG_HOME=$work HOME=$work "$tavcalc" <"$work/input" >"$work/out" || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
done
lines=$(wc -l <"$work/out")
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "tavcalc: $lines lines, median of 5 runs: ${median} ms (runs: ${times[*]} ms)"
