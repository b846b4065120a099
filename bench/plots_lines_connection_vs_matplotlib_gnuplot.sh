#!/usr/bin/env bash
# Three graph commands written to a PNG (1280 x 960 pixels) and to a PDF
# (640 x 480 points) from the same data, side by side in one run:
#   plots       a "Plots" command of 20 rows x 500,000 points (one shared x
#               column) against matplotlib's `plot` and gnuplot's `lines`;
#   lines       a "Lines" command of 16,000 vertical lines across the graph
#               against matplotlib's `vlines` and gnuplot's `impulses`;
#   connection  a "Connection" command of 100,000 arrows against
#               matplotlib's `quiver` and gnuplot's `vectors`.
# Ambrel exports the graph through the graph exporter
# (bench/PlotsLinesConnectionBench.cpp), matplotlib saves with Agg, gnuplot
# with pngcairo and pdfcairo. Each tool runs in a fresh process
# PLC_BENCH_RUNS times (default 5; matplotlib and gnuplot PLC_BENCH_OTHER_RUNS
# times, default the same; gnuplot's "plots", a minute or more a PNG and
# half a minute a PDF, PLC_BENCH_GNUPLOT_PLOTS_RUNS times, default 1), taking
# turns; the first run and the median, on
# two cores (bench/bench_cores.sh) and on all cores, in ms, with the peak resident
# memory in MB, then the other tools' medians over Ambrel's (targets: 5 for
# matplotlib, 2 for gnuplot). Ambrel and matplotlib time from the data in
# memory to the written file; gnuplot, which reads its data itself, from the
# start of its process.
#   bench/plots_lines_connection_vs_matplotlib_gnuplot.sh [plots|lines|connection ...]
# To rerun one cell: PLC_BENCH_FORMATS (default "png pdf") picks the formats,
# PLC_BENCH_CORES (default "0,1 all") the core sets (a taskset list, or
# "all"), PLC_BENCH_TOOLS (default "ambrel matplotlib gnuplot") the tools;
# a ratio is printed only when its tools ran.
# PLC_BENCH_NO_BUILD=1 uses the program already built in $AMBREL_BENCH_BUILD
# (a build folder configured with -DAMBREL_BENCH=ON, default build-bench-release).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${PLC_BENCH_RUNS:-5}
others=${PLC_BENCH_OTHER_RUNS:-$runs}
slow=${PLC_BENCH_GNUPLOT_PLOTS_RUNS:-1}
commands=("$@")
[[ ${#commands[@]} -gt 0 ]] || commands=(plots lines connection)
for c in "${commands[@]}"; do
  [[ $c == plots || $c == lines || $c == connection ]] || { echo "unknown command: $c" >&2; exit 2; }
done
read -r -a formats <<<"${PLC_BENCH_FORMATS:-png pdf}"
read -r -a coresets <<<"${PLC_BENCH_CORES:-$bench_two all}"
read -r -a tools <<<"${PLC_BENCH_TOOLS:-ambrel matplotlib gnuplot}"
for f in "${formats[@]}"; do
  [[ $f == png || $f == pdf ]] || { echo "unknown format: $f" >&2; exit 2; }
done
for t in "${tools[@]}"; do
  [[ $t == ambrel || $t == matplotlib || $t == gnuplot ]] || { echo "unknown tool: $t" >&2; exit 2; }
done
[[ " ${tools[*]} " != *" gnuplot "* ]] || command -v gnuplot >/dev/null ||
  { echo "gnuplot missing (scripts/install-deps installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${PLC_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF -DAMBREL_HEADER_CHECK=OFF >/dev/null
  nice cmake --build "$build" -j "${AMBREL_BENCH_JOBS:-4}" --target bench_plots_lines_connection >/dev/null
fi
program="$build/bench/bench_plots_lines_connection"

# The data, written once as raw doubles: one file per column for Ambrel and
# matplotlib, and the same columns side by side for gnuplot.
/usr/bin/python3 - "$work" <<'PY'
import sys, numpy as np
w = sys.argv[1]
r = np.random.default_rng(23)
n, rows = 500_000, 20
x = np.linspace(0, 1000, n)
x.tofile(f"{w}/x.f64")
ys = [k + 0.4 * np.sin(x * (0.01 + 0.003 * k)) + 0.05 * r.standard_normal(n) for k in range(rows)]
for k, y in enumerate(ys):
    y.tofile(f"{w}/y-{k}.f64")
np.column_stack([x] + ys).tofile(f"{w}/plots-gp.f64")
open(f"{w}/plots.txt", "w").write(f"{rows}\n")
r.uniform(0, 1000, 16_000).tofile(f"{w}/lines.f64")
m = 100_000
x1, y1 = r.uniform(0, 100, m), r.uniform(0, 100, m)
angle, length = r.uniform(0, 2 * np.pi, m), r.uniform(0.5, 2, m)
x2, y2 = x1 + length * np.cos(angle), y1 + length * np.sin(angle)
for name, v in (("x1", x1), ("y1", y1), ("x2", x2), ("y2", y2)):
    v.tofile(f"{w}/{name}.f64")
np.column_stack([x1, y1, x2 - x1, y2 - y1]).tofile(f"{w}/connection-gp.f64")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder, which, fmt = sys.argv[1], sys.argv[2], sys.argv[3]
read = lambda name: np.fromfile(f"{folder}/{name}.f64")
if which == "plots":
    x = read("x")
    ys = [read(f"y-{k}") for k in range(int(open(f"{folder}/plots.txt").read()))]
elif which == "lines":
    positions = read("lines")
else:
    x1, y1, x2, y2 = (read(n) for n in ("x1", "y1", "x2", "y2"))
start = time.perf_counter()
fig, ax = plt.subplots(figsize=(6.4, 4.8))
if which == "plots":
    for y in ys:
        ax.plot(x, y, linewidth=0.5)
elif which == "lines":
    ax.vlines(positions, 0, 1, transform=ax.get_xaxis_transform(), linewidth=0.5, color="black")
else:
    ax.quiver(x1, y1, x2 - x1, y2 - y1, angles="xy", scale_units="xy", scale=1, width=0.001)
fig.savefig(f"{folder}/mpl-{which}.{fmt}", dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

# gnuplot scripts: $1 the terminal, $2 the output.
{
  echo 'set terminal ARG1; set output ARG2; unset key'
  printf "plot for [k=2:21] '%s' binary format='%%21double' using 1:k with lines lw 0.5\n" "$work/plots-gp.f64"
} >"$work/plots.gp"
{
  echo 'set terminal ARG1; set output ARG2; unset key; set yrange [0:1]'
  printf "plot '%s' binary format='%%double' using 1:(1) with impulses lw 0.5 lc rgb 'black'\n" "$work/lines.f64"
} >"$work/lines.gp"
{
  echo 'set terminal ARG1; set output ARG2; unset key'
  printf "plot '%s' binary format='%%4double' using 1:2:3:4 with vectors head filled lw 0.5\n" "$work/connection-gp.f64"
} >"$work/connection.gp"

one() {  # $1 tool, $2 command, $3 format, rest: command prefix; prints "ms MB"
  local tool=$1 which=$2 fmt=$3
  shift 3
  case $tool in
  ambrel) "$@" "$program" --once "$which" "$fmt" "$work" ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" "$which" "$fmt" ;;
  gnuplot)
    local term="pngcairo size 1280,960" t0 t1
    [[ $fmt == pdf ]] && term="pdfcairo size 6.4in,4.8in"
    t0=$(date +%s%N)
    "$@" /usr/bin/time -f "%M" -o "$work/mem" gnuplot -c "$work/$which.gp" "$term" "$work/gp-$which.$fmt" 2>/dev/null
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) -v kb="$(tail -1 "$work/mem")" 'BEGIN { printf "%.1f %.1f\n", ns / 1e6, kb / 1024 }' ;;
  esac
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

echo "$(nproc) processors; load $(cut -d' ' -f1-3 /proc/loadavg);" \
     "matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)'); $(gnuplot --version 2>/dev/null || echo no gnuplot)"
printf '%-6s %-10s %-10s %-4s %10s %10s %8s\n' cores command tool fmt "first ms" "median ms" "peak MB"
for cores in "${coresets[@]}"; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  for which in "${commands[@]}"; do
    for fmt in "${formats[@]}"; do
      declare -A results=([ambrel]="" [matplotlib]="" [gnuplot]="") median=([ambrel]="" [matplotlib]="" [gnuplot]="")
      for i in $(seq "$runs"); do
        for tool in "${tools[@]}"; do
          [[ $tool != ambrel && $i -gt $others ]] && continue
          [[ $tool == gnuplot && $which == plots && $i -gt $slow ]] && continue
          results[$tool]+="$(one "$tool" "$which" "$fmt" "${prefix[@]}")"$'\n'
        done
      done
      for tool in "${tools[@]}"; do
        first=$(printf '%s' "${results[$tool]}" | head -1)
        m=$(printf '%s' "${results[$tool]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
        median[$tool]=${m%% *}
        printf '%-6s %-10s %-10s %-4s %10s %10s %8s\n' "$cores" "$which" "$tool" "$fmt" "${first%% *}" "${m%% *}" "${m##* }"
      done
      [[ -n ${median[ambrel]} ]] || continue
      for tool in matplotlib gnuplot; do
        [[ -n ${median[$tool]} ]] || continue
        target=5
        [[ $tool == gnuplot ]] && target=2
        printf '%-6s %-10s ratio      %-4s %s / ambrel = %s (target %s)\n' \
          "$cores" "$which" "$fmt" "$tool" "$(ratio "${median[$tool]}" "${median[ambrel]}")" "$target"
      done
    done
  done
done
