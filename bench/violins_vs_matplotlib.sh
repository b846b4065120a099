#!/usr/bin/env bash
# Violins of 1,000,000 values in 10 groups written to a PNG (1280 x 960
# pixels): Ambrel's box command drawing violins, exported by the graph
# exporter (bench/ViolinExportBench.cpp), against matplotlib's `violinplot`
# saving the same PNG from the same data (values and group numbers written
# once and read by both). Both use a Gaussian kernel of width 0.5 (the values
# have a standard deviation of 2 in every group, so matplotlib's bw_method is
# 0.25) and time from the data in memory to the written file. Each tool runs
# in a fresh process VIOLIN_BENCH_RUNS times (default 5), taking turns; the
# first run and the median, on two cores (bench/bench_cores.sh) and on all cores,
# in ms, with the peak resident memory in MB, then Ambrel's time over
# matplotlib's (target: at most 0.1). Both run with LD_BIND_NOW=1, so that
# binding the shared libraries' symbols is part of the start-up that both
# leave out (with lazy binding the first call of every library function pays
# for it inside the timed part: about 30 ms of Ambrel's time on a loaded
# machine).
#   bench/violins_vs_matplotlib.sh [values]   (default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${VIOLIN_BENCH_RUNS:-5}
values=${1:-1000000}
[[ $values =~ ^[0-9]+$ ]] || { echo "values must be a count: $values" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${VIOLIN_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  nice cmake --build "$build" -j 4 --target bench_violins >/dev/null
fi

/usr/bin/python3 - "$work" "$values" <<'PY'
import sys, numpy as np
r = np.random.default_rng(11)
n = int(sys.argv[2])
groups = r.integers(1, 11, n).astype(np.float64)
(r.normal(0, 2, n) + groups).round(3).tofile(sys.argv[1] + "/values.f64")
groups.tofile(sys.argv[1] + "/groups.f64")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder = sys.argv[1]
values = np.fromfile(folder + "/values.f64")
groups = np.fromfile(folder + "/groups.f64")
start = time.perf_counter()
data = [values[groups == g] for g in range(1, 11)]
fig, ax = plt.subplots(figsize=(6.4, 4.8))
ax.violinplot(data, positions=range(1, 11), widths=0.5, bw_method=0.25, showextrema=False)
fig.savefig(folder + "/mpl.png", dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, rest: command prefix
  local tool=$1
  shift
  case $tool in
  ambrel) LD_BIND_NOW=1 "$@" "$build/bench/bench_violins" --once "$work" ;;
  matplotlib) LD_BIND_NOW=1 "$@" /usr/bin/python3 "$work/mpl.py" "$work" ;;
  esac
}

echo "$values values in 10 groups; $(nproc) processors; matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"
printf '%-6s %-10s %10s %10s %10s\n' cores tool "first ms" "median ms" "peak MB"
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  declare -A results=([ambrel]="" [matplotlib]="")
  for _ in $(seq "$runs"); do
    for tool in ambrel matplotlib; do results[$tool]+="$(one "$tool" "${prefix[@]}")"$'\n'; done
  done
  declare -A median=()
  for tool in ambrel matplotlib; do
    first=$(printf '%s' "${results[$tool]}" | head -1)
    m=$(printf '%s' "${results[$tool]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
    median[$tool]=$(echo "$m" | cut -d' ' -f1)
    printf '%-6s %-10s %10s %10s %10s\n' "$cores" "$tool" "${first%% *}" "${median[$tool]}" "$(echo "$m" | cut -d' ' -f2)"
  done
  echo "$cores  ambrel / matplotlib = $(ratio "${median[ambrel]}" "${median[matplotlib]}") (target at most 0.1)"
done
