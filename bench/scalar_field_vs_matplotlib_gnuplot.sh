#!/usr/bin/env bash
# A 1,000 x 1,000 scalar field, sin(2πx)·cos(2πy) plus a little noise on
# [0, 1) x [0, 1), drawn as a colour image (viridis) with twenty labelled
# contour levels (-0.95 to 0.95) and written to a PNG (1280 x 960 pixels) and
# to a PDF: Ambrel's scalar field command exported by the graph exporter
# (bench/ScalarFieldBench.cpp) against matplotlib (`pcolormesh`, `contour`,
# `clabel`, `savefig`) and gnuplot (`pm3d` map with contours and labels).
# All read the same raw doubles written once; times are from the data in
# memory (matplotlib, Ambrel) or the start of the process (gnuplot, which
# reads its own binary file, so its figure includes reading and start-up) to
# the written file. Gnuplot's palette is viridis given by five stops. Each tool runs in a fresh
# process FIELD_BENCH_RUNS times (default 5), taking turns; the first run and
# the median, on two cores (bench/bench_cores.sh) and on all cores, in ms.
# Targets: Ambrel at least 3 times faster than matplotlib and faster than
# gnuplot, for each format.
#   bench/scalar_field_vs_matplotlib_gnuplot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${FIELD_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${FIELD_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  nice cmake --build "$build" -j 4 --target bench_scalar_field >/dev/null
fi

/usr/bin/python3 - "$work" <<'PY'
import sys, numpy as np
n = 1000
x = np.arange(n) / n
X, Y = np.meshgrid(x, x)
r = np.random.default_rng(5)
f = np.sin(2 * np.pi * X) * np.cos(2 * np.pi * Y) + r.normal(0, 0.001, (n, n))
f.astype(np.float64).tofile(sys.argv[1] + "/field.f64")
# gnuplot's binary matrix: rows of y with x fastest, as float32
f.astype(np.float32).tofile(sys.argv[1] + "/field.f32")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder, fmt = sys.argv[1], sys.argv[2]
f = np.fromfile(folder + "/field.f64").reshape(1000, 1000)
start = time.perf_counter()
x = np.arange(1000) / 1000
fig, ax = plt.subplots(figsize=(6.4, 4.8))
ax.pcolormesh(x, x, f, cmap="viridis", shading="nearest")
cs = ax.contour(x, x, f, levels=np.arange(-0.95, 0.96, 0.1), colors="k", linewidths=0.5)
ax.clabel(cs, fontsize=8)
fig.savefig(folder + "/mpl." + fmt, dpi=200)
print(f"{(time.perf_counter() - start) * 1000:.1f}")
PY

for fmt in png pdf; do
  term="pngcairo size 1280,960"
  [[ $fmt == pdf ]] && term="pdfcairo size 6.4in,4.8in"
  cat >"$work/gp-$fmt.plt" <<GP
set terminal $term
set output "$work/gp.$fmt"
set view map
set contour base
set cntrparam levels incremental -0.95, 0.1, 0.95
set cntrlabel format '%.2f' start 5 interval 200
set palette defined (0 '#440154', 1 '#3b528b', 2 '#21918c', 3 '#5ec962', 4 '#fde725')
splot "$work/field.f32" binary array=(1000,1000) format="%float" dx=0.001 dy=0.001 with pm3d notitle, \
      "$work/field.f32" binary array=(1000,1000) format="%float" dx=0.001 dy=0.001 with labels nosurface notitle
GP
done

one() {  # $1 tool, $2 format, rest: command prefix
  local tool=$1 fmt=$2
  shift 2
  case $tool in
  ambrel) "$@" "$build/bench/bench_scalar_field" --once "$work" "$fmt" | cut -d' ' -f1 ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" "$fmt" ;;
  gnuplot)
    local t0
    t0=$(date +%s%N)
    "$@" gnuplot "$work/gp-$fmt.plt" 2>/dev/null
    echo "$((($(date +%s%N) - t0) / 1000000))"
    ;;
  esac
}

echo "1000 x 1000 nodes, 20 labelled levels; $(nproc) processors; matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)'); $(gnuplot --version)"
printf '%-6s %-4s %-10s %10s %10s\n' cores fmt tool "first ms" "median ms"
for fmt in png pdf; do
  for cores in "$bench_two" all; do
    prefix=(env)
    prefix=(taskset -c "$(bench_cpus "$cores")")
    declare -A results=([ambrel]="" [matplotlib]="" [gnuplot]="")
    for _ in $(seq "$runs"); do
      for tool in ambrel matplotlib gnuplot; do results[$tool]+="$(one "$tool" "$fmt" "${prefix[@]}")"$'\n'; done
    done
    declare -A median=()
    for tool in ambrel matplotlib gnuplot; do
      first=$(printf '%s' "${results[$tool]}" | head -1)
      median[$tool]=$(printf '%s' "${results[$tool]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
      printf '%-6s %-4s %-10s %10s %10s\n' "$cores" "$fmt" "$tool" "$first" "${median[$tool]}"
    done
    echo "$cores $fmt  matplotlib / ambrel = $(ratio "${median[matplotlib]}" "${median[ambrel]}") (target at least 3)," \
         "gnuplot / ambrel = $(ratio "${median[gnuplot]}" "${median[ambrel]}") (target above 1)"
  done
done
