#!/usr/bin/env bash
# Lines per second through a pipe: 1,000,000 short lines (ten expressions such as 1+2, 7/2,
# 0.1+0.2) piped into tavcalc and into `bc -l` (left out when bc is not installed), runs
# interleaved, median of RUNS (5). The machine's load is printed with the figures.
# Usage: bench/tavcalc_throughput.sh [tavcalc] [another tavcalc to compare, e.g. an older build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=("${1:-$root/build/src/cli/tavcalc}")
[[ $# -ge 2 ]] && programs+=("$2")
runs=${RUNS:-5}
lines=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exprs=(1+2 3*4 2^10 7/2 10-3 1/3 5+5*2 0.1+0.2 99*99 123456/7)
for ((i = 0; i < lines; i++)); do
    echo "${exprs[i % 10]}"
done >"$work/input"
export XDG_CONFIG_HOME=$work HOME=$work

declare -A times
names=()
for p in "${programs[@]}"; do names+=("$p"); done
command -v bc >/dev/null && names+=("bc -l")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
for ((run = 0; run < runs; run++)); do
    for name in "${names[@]}"; do
        start=$(date +%s%N)
        if [[ $name == "bc -l" ]]; then
            cat "$work/input" | bc -l >"$work/out"
        else
            cat "$work/input" | "$name" >"$work/out" || true
        fi
        end=$(date +%s%N)
        [[ $(wc -l <"$work/out") -eq $lines ]] || { echo "$name: wrong line count" >&2; exit 1; }
        times[$name]+="$(((end - start) / 1000000)) "
    done
done
for name in "${names[@]}"; do
    read -ra t <<<"${times[$name]}"
    median=$(printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    echo "$name: median ${median} ms for $lines lines = $((lines * 1000 / median)) lines/s (runs: ${t[*]}ms)"
done
