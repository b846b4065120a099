#!/usr/bin/env bash
# A scatter of 1,000,000 markers written to a PNG (1280 × 960 pixels) and to
# a PDF (640 × 480 points): Ambrel's marker builder drawn through the
# graphics context (bench/MarkersBench.cpp) against matplotlib and gnuplot
# on the same number of normally distributed points. Each tool runs in a
# fresh process MARKERS_BENCH_RUNS times (default 3); the first run and the
# median, on two cores (the two that $AMBREL_BENCH_CORES names, or the first
# two this script may run on) and on all cores (those it may run on, or the
# list $AMBREL_BENCH_ALL_CORES names), in ms, with the peak resident memory
# of the run in MB. Ambrel's warm median (repetitions in one process, Google
# Benchmark) follows.
#   bench/markers_vs_matplotlib.sh
# MARKERS_BENCH_PROGRAM=bench_points measures the points command instead
# (bench/PointsCommandBench.cpp: a table of one million rows, the command's
# cache, mapping and drawing, then the same files).
# MARKERS_BENCH_VECTOR=1 adds Ambrel's vector form (one circle per point,
# the maximum point count raised to ten million), which takes minutes.
#
# Not like for like at one million: that is above the points command's
# maximum point count (200,000), so Ambrel draws one dot per point into one
# bitmap (placed in the PDF as an image), while matplotlib and gnuplot
# stroke every circle (in the PDF, one vector path per point). The like case
# follows: 150,000 points, below the maximum, where all three draw a circle
# per point (Ambrel's PNG through its vector drawing, its PDF with every
# circle as a path). Left out on every side: making the data and starting
# the process; matplotlib's and gnuplot's figures include reading the
# points from a file, Ambrel's not (they are in memory). Ambrel also builds
# the marker objects of the drawing (the points command's drawing), which
# the others have no counterpart of. With MARKERS_BENCH_PROGRAM=bench_points
# the like case is not run (that program has one million rows).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${MARKERS_BENCH_RUNS:-3}
program=${MARKERS_BENCH_PROGRAM:-bench_markers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
          -DAMBREL_HEADER_CHECK=OFF >/dev/null
cmake --build "$build" -j 4 --target "$program" >/dev/null

# The data of the other tools: 1,000,000 and 150,000 (x, y) doubles, normal about the centre.
/usr/bin/python3 - "$work/points.bin" "$work/circles.bin" <<'PY'
import sys, numpy as np
r = np.random.default_rng(11)
for path, n in ((sys.argv[1], 1_000_000), (sys.argv[2], 150_000)):
    xy = np.empty((n, 2))
    xy[:, 0] = r.normal(320, 640 / 7, n)
    xy[:, 1] = r.normal(240, 480 / 7, n)
    xy.tofile(path)
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
xy = np.fromfile(sys.argv[1]).reshape(-1, 2)
start = time.perf_counter()
fig = plt.figure(figsize=(6.4, 4.8))
ax = fig.add_axes([0, 0, 1, 1])
ax.set_axis_off()
ax.set_xlim(0, 640); ax.set_ylim(0, 480)
ax.scatter(xy[:, 0], xy[:, 1], s=16, facecolors="none", edgecolors=(0, 0, 0.8), linewidths=0.5)
fig.savefig(sys.argv[2], dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

cat >"$work/plot.gp" <<'GP'
unset border; unset xtics; unset ytics; unset key
set margins 0, 0, 0, 0
set xrange [0:640]; set yrange [0:480]
plot ARG1 binary format='%double%double' using 1:2 with points pt 6 ps 0.5 lw 0.5 lc rgb '#0000cc'
GP

# One fresh run: prints "ms MB". $data names the points file of the case.
one() {  # $1 tool, $2 format, rest: command prefix
  local tool=$1 fmt=$2
  shift 2
  case $tool in
  ambrel) "$@" "$build/bench/$program" --once "raster-$fmt" | cut -d' ' -f1,2 ;;
  ambrel-vector) "$@" "$build/bench/$program" --once "vector-$fmt" | cut -d' ' -f1,2 ;;
  ambrel-circles) "$@" "$build/bench/$program" --once "circles-$fmt" | cut -d' ' -f1,2 ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$data" "$work/out.$fmt" ;;
  gnuplot)
    local term="pngcairo size 1280,960"
    [[ $fmt == pdf ]] && term="pdfcairo size 6.4in,4.8in"
    local t0 t1
    t0=$(date +%s%N)
    "$@" /usr/bin/time -f "%M" -o "$work/mem" gnuplot -e "set terminal $term; set output '$work/out.$fmt'" \
      -c "$work/plot.gp" "$data"
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) -v kb="$(cat "$work/mem")" 'BEGIN { printf "%.1f %.1f\n", ns / 1e6, kb / 1024 }' ;;
  esac
}

manyTools="ambrel matplotlib gnuplot"
[[ ${MARKERS_BENCH_VECTOR:-0} == 1 ]] && manyTools="ambrel ambrel-vector matplotlib gnuplot"
cases="1M"
[[ $program == bench_markers ]] && cases="1M 150k"
# The processors this script may run on ("12-14"), the first two of them, and the command prefix for a core list.
allowed=$(taskset -pc $$ | sed 's/.*: //')
two=${AMBREL_BENCH_CORES:-$(tr ',' '\n' <<< "$allowed" |
  awk -F- '{ last = ($2 == "") ? $1 : $2; for (c = $1; c <= last; c++) print c }' | head -2 | paste -sd,)}
pinned() {  # cores (or all)
  prefix=(env)
  if [[ $1 != all ]]; then prefix=(taskset -c "$1")
  elif [[ -n ${AMBREL_BENCH_ALL_CORES:-} ]]; then prefix=(taskset -c "$AMBREL_BENCH_ALL_CORES"); fi
}
printf '%-8s %-6s %-14s %-4s %10s %10s %10s\n' cores points tool fmt "first ms" "median ms" "peak MB"
for cores in "$two" all; do
  pinned "$cores"
  for fmt in png pdf; do
   for case in $cases; do
    if [[ $case == 1M ]]; then data=$work/points.bin tools=$manyTools; else data=$work/circles.bin tools="ambrel-circles matplotlib gnuplot"; fi
    for tool in $tools; do
      command -v gnuplot >/dev/null || [[ $tool != gnuplot ]] || { echo "gnuplot missing"; continue; }
      n=$runs
      [[ $tool == ambrel-vector ]] && n=1
      results=()
      for _ in $(seq "$n"); do results+=("$(one "$tool" "$fmt" "${prefix[@]}")"); done
      first=${results[0]}
      median=$(printf '%s\n' "${results[@]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
      printf '%-8s %-6s %-14s %-4s %10s %10s %10s\n' "$cores" "$case" "$tool" "$fmt" "${first%% *}" "${median%% *}" "${median##* }"
    done
   done
  done
done

echo
echo "Ambrel warm median (5 repetitions in one process):"
for cores in "$two" all; do
  pinned "$cores"
  "${prefix[@]}" "$build/bench/$program" --benchmark_filter='RasterP' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk -v c="$cores" '/_median/ { printf "%-8s %-28s %10s ms\n", c, $1, $2 }'
done
