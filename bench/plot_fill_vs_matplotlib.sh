#!/usr/bin/env bash
# A line plot of 1,000,000 points filled against a second column and drawn
# with its line, written to a PNG (1280 × 960 pixels) and to a PDF (640 × 480
# points): Ambrel's line plot command (bench/PlotFillBench.cpp) against
# matplotlib's fill_between plus plot (Agg, agg.path.chunksize 10000) and
# gnuplot's filledcurves plus lines (pngcairo, pdfcairo) on the same rows.
# The same plot with a label column on every point (Ambrel), and a loupe of
# one hundredth of the width against matplotlib redrawing after set_xlim to
# that slice. Each tool runs in a fresh process PLOT_BENCH_RUNS times
# (default 5), the cases taking turns; the first run and the median, on two
# cores (bench/bench_cores.sh) and on all cores, in ms, with the peak resident
# memory of the median run in MB, and the labelled cases against the
# unlabelled ones. Ambrel's warm medians (repetitions in one process) follow,
# each core count's with the labelled and unlabelled cases taking turns in
# one process.
# PLOT_BENCH_TWO_CORES names the two cores (default 0,1).
#   bench/plot_fill_vs_matplotlib.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${PLOT_BENCH_RUNS:-5}
two=${PLOT_BENCH_TWO_CORES:-$bench_two}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PLOT_BENCH_NO_BUILD=1 uses the program already built in $build (a build
# folder configured with -DAMBREL_BENCH=ON, tests included or not).
if [ -z "${PLOT_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j "${AMBREL_BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target bench_plot_fill >/dev/null
fi
program="$build/bench/bench_plot_fill"

# The rows of all three tools: (x, y, b) doubles, as Ambrel's table holds them.
"$program" --write-data "$work/rows.bin"

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
matplotlib.rcParams["agg.path.chunksize"] = 10000
import matplotlib.pyplot as plt
rows = np.fromfile(sys.argv[1]).reshape(-1, 3)
x, y, b = rows[:, 0], rows[:, 1], rows[:, 2]
mode = sys.argv[3]
def figure():
    fig = plt.figure(figsize=(6.4, 4.8))
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.set_xlim(0, 1000); ax.set_ylim(-4.5, 4.5)
    ax.fill_between(x, y, b, color=(152 / 255, 169 / 255, 234 / 255, 0.5), linewidth=0)
    ax.plot(x, y, color="black", linewidth=0.5)
    return fig, ax
start = time.perf_counter()
fig, ax = figure()
if mode in ("png", "pdf"):
    fig.savefig(sys.argv[2], dpi=200)
    ms = (time.perf_counter() - start) * 1000
else:
    fig.set_dpi(200)
    fig.canvas.draw()  # the figure the slice is taken from, outside the time
    times = []
    for centre in ([500] if mode == "loupe" else [64, 192, 320, 448, 576]):
        start = time.perf_counter()
        ax.set_xlim(centre - 5, centre + 5)
        fig.canvas.draw()
        times.append((time.perf_counter() - start) * 1000)
    ms = sorted(times)[len(times) // 2]
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

cat >"$work/plot.gp" <<'GP'
unset border; unset xtics; unset ytics; unset key
set margins 0, 0, 0, 0
set xrange [0:1000]; set yrange [-4.5:4.5]
plot ARG1 binary format='%double%double%double' using 1:2:3 with filledcurves fc rgb '#98A9EA' fs transparent solid 0.5 noborder, \
     ARG1 binary format='%double%double%double' using 1:2 with lines lw 0.5 lc rgb 'black'
GP

# One fresh run: prints "ms MB".
one() {  # $1 tool, $2 case, rest: command prefix
  local tool=$1 case=$2
  shift 2
  case $tool in
  ambrel) "$@" "$program" --once "$case" | cut -d' ' -f1,2 ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work/rows.bin" "$work/out.$case" "$case" ;;
  gnuplot)
    local term="pngcairo size 1280,960"
    [[ $case == pdf ]] && term="pdfcairo size 6.4in,4.8in"
    local t0 t1
    t0=$(date +%s%N)
    "$@" /usr/bin/time -f "%M" -o "$work/mem" gnuplot -e "set terminal $term; set output '$work/out.$case'" \
      -c "$work/plot.gp" "$work/rows.bin"
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) -v kb="$(cat "$work/mem")" 'BEGIN { printf "%.1f %.1f\n", ns / 1e6, kb / 1024 }' ;;
  esac
}

# The cases take turns, a run of each in every round: on a machine whose
# speed drifts, cases compared with each other meet the same drift. The
# labelled plot runs right after the unlabelled one it is compared with,
# the two after the same other tool's run.
pairs=(matplotlib:png gnuplot:png ambrel:png ambrel:png-labels matplotlib:pdf gnuplot:pdf ambrel:pdf ambrel:pdf-labels
       ambrel:loupe matplotlib:loupe)
median_of() { printf '%s' "$1" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }'; }
printf '%-6s %-11s %-11s %10s %10s %8s\n' cores tool case "first ms" "median ms" "peak MB"
for cores in "$two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  declare -A results=()
  for _ in $(seq "$runs"); do
    for pair in "${pairs[@]}"; do
      tool=${pair%%:*} case=${pair#*:}
      [[ $tool == gnuplot ]] && ! command -v gnuplot >/dev/null && continue
      results[$pair]+="$(one "$tool" "$case" "${prefix[@]}")"$'\n'
    done
  done
  for pair in "${pairs[@]}"; do
    tool=${pair%%:*} case=${pair#*:}
    [[ -n ${results[$pair]:-} ]] || { echo "$tool missing"; continue; }
    first=$(printf '%s' "${results[$pair]}" | head -n 1)
    median=$(median_of "${results[$pair]}")
    printf '%-6s %-11s %-11s %10s %10s %8s\n' "$cores" "$tool" "$case" "${first%% *}" "${median%% *}" "${median##* }"
  done
  for format in png pdf; do
    plain=${results[ambrel:$format]} labelled=${results[ambrel:$format-labels]}
    # Each round's labelled run over the unlabelled run just before it.
    ratios=$(paste -d' ' <(printf '%s' "$plain" | cut -d' ' -f1) <(printf '%s' "$labelled" | cut -d' ' -f1) |
      awk '{ printf "%.4f\n", $2 / $1 }')
    awk -v c="$cores" -v f="$format" -v pf="$(printf '%s' "$plain" | head -n 1)" -v lf="$(printf '%s' "$labelled" | head -n 1)" \
        -v pm="$(median_of "$plain")" -v lm="$(median_of "$labelled")" -v rm="$(median_of "$ratios")" \
        -v lo="$(printf '%s' "$ratios" | sort -n | head -n 1)" -v hi="$(printf '%s' "$ratios" | sort -n | tail -n 1)" \
        'BEGIN { printf "%-6s labelled %s / unlabelled: first %.2fx, median %.2fx, rounds %.2fx to %.2fx, their median %.2fx\n",
                 c, f, lf / pf, lm / pm, lo, hi, rm }'
  done
  unset results
done

echo
echo "Warm medians (5 repetitions in one process; matplotlib: 5 slices after one drawing), then the"
echo "labelled against the unlabelled case taking turns in one process (${runs} warm runs of each):"
for cores in "$two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  "${prefix[@]}" "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -v c="$cores" '/_median/ { printf "%-6s %-28s %10s ms\n", c, $1, $2 }'
  printf '%-6s %-28s %10s ms\n' "$cores" "matplotlib loupe" \
    "$("${prefix[@]}" /usr/bin/python3 "$work/mpl.py" "$work/rows.bin" "$work/out" loupe5 | cut -d' ' -f1)"
  for format in png pdf; do
    read -r plain labelled ratio lo hi < <("${prefix[@]}" "$program" --pairs "$format" "$runs")
    awk -v c="$cores" -v f="$format" -v p="$plain" -v l="$labelled" -v r="$ratio" -v lo="$lo" -v hi="$hi" \
      'BEGIN { printf "%-6s %s taking turns: unlabelled %s ms, labelled %s ms, medians %.2fx, pairs %.2fx to %.2fx, their median %.2fx\n",
               c, f, p, l, l / p, lo, hi, r }'
  done
done
