#!/usr/bin/env bash
# Start-up of tavcalc as scripts meet it: whole processes of `tavcalc 1+1`, beside `bc -l` on a
# file holding 1+1 and `python3 -c 'print(1+1)'`, runs interleaved (A B C A B C ...), the
# median wall time of RUNS (200) runs each after 5 warm-up rounds, the median peak memory of 5
# runs under /usr/bin/time, and the ratios of the medians. The machine's load is printed with the
# figures. The peers are the distribution's: /usr/bin/python3 (PYTHON3 chooses another; a version
# manager's shim would add a shell script's start to every run); bc is left out when it is not
# installed.
#   bench/tavcalc_startup.sh [tavcalc] [another tavcalc to compare, e.g. an older build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "1+1" >"$work/one.bc"
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config HOME=$work
python3=${PYTHON3:-/usr/bin/python3}
[[ -x $python3 ]] || python3=python3
RUNS=${RUNS:-200} PEER_PYTHON3=$python3 python3 - "$work/one.bc" "${1:-$root/build/src/cli/tavcalc}" ${2:+"$2"} <<'PY'
import os, shutil, statistics, subprocess, sys, time
bc_file, programs = sys.argv[1], sys.argv[2:]
runs = int(os.environ["RUNS"])
commands = [(p, [p, "1+1"]) for p in programs]
peers = [("python3 -c", [os.environ["PEER_PYTHON3"], "-c", "print(1+1)"])]
if shutil.which("bc"):
    peers.insert(0, ("bc -l", ["bc", "-l", bc_file]))
commands += peers
wall = {name: [] for name, _ in commands}
peak = {name: [] for name, _ in commands}
devnull = os.open(os.devnull, os.O_RDWR)
for round_ in range(runs + 5):
    for name, argv in commands:
        start = time.perf_counter_ns()
        pid = os.posix_spawnp(argv[0], argv, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 0),
                                            (os.POSIX_SPAWN_DUP2, devnull, 1)])
        os.waitpid(pid, 0)
        elapsed = time.perf_counter_ns() - start
        if round_ >= 5:
            wall[name].append(elapsed / 1e6)
# Peak memory through /usr/bin/time: a child of this interpreter would count its pages too.
for name, argv in commands:
    for _ in range(5):
        p = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, capture_output=True, text=True)
        peak[name].append(int(p.stderr.strip().splitlines()[-1]) / 1024)
print(f"load average: {open('/proc/loadavg').read().split()[:3]}, {os.cpu_count()} processors, "
      f"{runs} interleaved runs each")
medians = {name: statistics.median(wall[name]) for name in wall}
for name in wall:
    print(f"  {name:40s} median {medians[name]:7.2f} ms  peak {statistics.median(peak[name]):6.1f} MB")
first = commands[0][0]
for other in tuple(name for name, _ in peers) + tuple(p for p in programs[1:]):
    print(f"  {os.path.basename(first)} / {other}: {medians[first] / medians[other]:.2f} x")
PY
