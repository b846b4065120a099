#!/usr/bin/env bash
# Two special drawing leaves written to PNG against matplotlib (Agg):
#   stamps: 1,000,000 markers (one repeated-stamp leaf, bench/LeavesBench.cpp)
#           into 1280 × 960 pixels, against matplotlib's scatter of the same
#           number of normally distributed points;
#   noise:  a 2000 × 2000 two-colour noise fill (our time includes computing
#           the noise) against matplotlib's imshow of a precomputed
#           2000 × 2000 array written at one pixel per value.
# Each tool runs in a fresh process LEAVES_BENCH_RUNS times (default 5); the
# first run and the median, on two cores (bench/bench_cores.sh) and on all cores,
# in ms, with the peak resident memory of the median run in MB. Ambrel's
# warm median (5 repetitions in one process, Google Benchmark) follows.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${LEAVES_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
      -DAMBREL_HEADER_CHECK=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_leaves >/dev/null

/usr/bin/python3 - "$work/points.bin" "$work/noise.npy" <<'PY'
import sys, numpy as np
r = np.random.default_rng(11)
xy = np.empty((1_000_000, 2))
xy[:, 0] = r.normal(320, 640 / 7, 1_000_000)
xy[:, 1] = r.normal(240, 480 / 7, 1_000_000)
xy.tofile(sys.argv[1])
np.save(sys.argv[2], r.random((2000, 2000)))
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from matplotlib.colors import LinearSegmentedColormap
which, data, out = sys.argv[1:4]
values = np.fromfile(data).reshape(-1, 2) if which == "stamps" else np.load(data)
start = time.perf_counter()
if which == "stamps":
    fig = plt.figure(figsize=(6.4, 4.8))
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.set_xlim(0, 640); ax.set_ylim(0, 480)
    ax.scatter(values[:, 0], values[:, 1], s=16, facecolors="none", edgecolors=(0, 0, 0.8), linewidths=0.5)
    fig.savefig(out, dpi=200)
else:
    fig = plt.figure(figsize=(20, 20))
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    two = LinearSegmentedColormap.from_list("two", [(0.1, 0.2, 0.6), (1, 1, 0.9)])
    ax.imshow(values, cmap=two, interpolation="nearest", aspect="auto")
    fig.savefig(out, dpi=100)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, $2 case, rest: command prefix
  local tool=$1 which=$2
  shift 2
  local data="$work/points.bin"
  [[ $which == noise ]] && data="$work/noise.npy"
  case $tool in
  ambrel) "$@" "$build/bench/bench_leaves" --once "$which" | cut -d' ' -f1,2 ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$which" "$data" "$work/out.png" ;;
  esac
}

printf '%-8s %-7s %-11s %10s %10s %10s\n' cores case tool "first ms" "median ms" "peak MB"
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  for which in stamps noise; do
    for tool in ambrel matplotlib; do
      results=()
      for _ in $(seq "$runs"); do results+=("$(one "$tool" "$which" "${prefix[@]}")"); done
      first=${results[0]}
      median=$(printf '%s\n' "${results[@]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
      printf '%-8s %-7s %-11s %10s %10s %10s\n' "$cores" "$which" "$tool" "${first%% *}" "${median%% *}" "${median##* }"
    done
  done
done

echo
echo "Ambrel warm median (5 repetitions in one process):"
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  "${prefix[@]}" "$build/bench/bench_leaves" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk -v c="$cores" '/_median/ { printf "%-8s %-28s %10s ms\n", c, $1, $2 }'
done
