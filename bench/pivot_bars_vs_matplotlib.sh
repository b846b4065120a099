#!/usr/bin/env bash
# A pivot of 2,000 categories by 20 series drawn as grouped bars and written
# to a PNG (1280 x 960 pixels) and to a PDF (640 x 480 points): Ambrel's
# pivot command (rows by category, columns by series, the sum of a value
# column) exported by the graph exporter (bench/PivotBarsBench.cpp) against
# matplotlib grouping the same table with numpy (np.add.at into a 2,000 x 20
# matrix) and drawing it with one `bar` call per series side by side, saving
# the same files. Both read the same table of 40,000 rows, written once;
# both time from the table in memory to the written file. Each tool runs in a
# fresh process PIVOTBARS_BENCH_RUNS times (default 5; matplotlib
# PIVOTBARS_BENCH_MPL_RUNS times, default the same), taking turns; the first
# run and the median, on two cores (bench/bench_cores.sh) and on all cores, in ms,
# with the peak resident memory in MB, then matplotlib's time over Ambrel's.
#   bench/pivot_bars_vs_matplotlib.sh [categories [series]]   (default 2000 20)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${PIVOTBARS_BENCH_RUNS:-5}
mplruns=${PIVOTBARS_BENCH_MPL_RUNS:-$runs}
categories=${1:-2000}
series=${2:-20}
[[ $categories =~ ^[0-9]+$ && $series =~ ^[0-9]+$ ]] || { echo "counts only: $categories $series" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${PIVOTBARS_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF -DAMBREL_HEADER_CHECK=OFF >/dev/null
  nice cmake --build "$build" -j 4 --target bench_pivot_bars >/dev/null
fi

/usr/bin/python3 - "$work" "$categories" "$series" <<'PY'
import sys, numpy as np
folder, n, s = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
r = np.random.default_rng(17)
# Every cell once, the rows shuffled as a table would hold them.
cat = np.repeat(np.arange(n, dtype=np.int32), s)
ser = np.tile(np.arange(s, dtype=np.int32), n)
order = r.permutation(n * s)
cat, ser = cat[order], ser[order]
np.abs(r.normal(3, 1.5, n * s)).round(2).tofile(folder + "/value.f64")
cat.tofile(folder + "/category.i32")
ser.tofile(folder + "/series.i32")
open(folder + "/categories.txt", "w").write("".join(f"c{i:05d}\n" for i in range(n)))
open(folder + "/series.txt", "w").write("".join(f"s{i:03d}\n" for i in range(s)))
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder, fmt = sys.argv[1], sys.argv[2]
categories = open(folder + "/categories.txt").read().split()
series = open(folder + "/series.txt").read().split()
value = np.fromfile(folder + "/value.f64")
cat = np.fromfile(folder + "/category.i32", dtype=np.int32)
ser = np.fromfile(folder + "/series.i32", dtype=np.int32)
start = time.perf_counter()
sums = np.zeros((len(categories), len(series)))
np.add.at(sums, (cat, ser), value)
fig, ax = plt.subplots(figsize=(6.4, 4.8))
n, s = sums.shape
width = 0.9 / s
x = np.arange(1, n + 1) - 0.45 + width / 2
for k in range(s):
    ax.bar(x + k * width, sums[:, k], width=width, edgecolor="black", linewidth=0.5, label=series[k])
fig.savefig(f"{folder}/mpl.{fmt}", dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY
one() {  # $1 tool, $2 format, rest: command prefix
  local tool=$1 fmt=$2
  shift 2
  case $tool in
  ambrel) "$@" "$build/bench/bench_pivot_bars" --once "$fmt" "$work" ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" "$fmt" ;;
  esac
}

echo "$categories categories by $series series; $(nproc) processors;" \
     "matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"
printf '%-6s %-10s %-4s %10s %10s %10s\n' cores tool fmt "first ms" "median ms" "peak MB"
declare -A median
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  for fmt in png pdf; do
    declare -A results=([ambrel]="" [matplotlib]="")
    for i in $(seq "$runs"); do
      for tool in ambrel matplotlib; do
        [[ $tool == matplotlib && $i -gt $mplruns ]] && continue
        results[$tool]+="$(one "$tool" "$fmt" "${prefix[@]}")"$'\n'
      done
    done
    for tool in ambrel matplotlib; do
      first=$(printf '%s' "${results[$tool]}" | head -1)
      m=$(printf '%s' "${results[$tool]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
      median[$cores-$fmt-$tool]=${m%% *}
      printf '%-6s %-10s %-4s %10s %10s %10s\n' "$cores" "$tool" "$fmt" "${first%% *}" "${m%% *}" "${m##* }"
    done
    awk -v a="${median[$cores-$fmt-ambrel]}" -v m="${median[$cores-$fmt-matplotlib]}" -v c="$cores" -v f="$fmt" \
      'BEGIN { printf "%-6s ratio      %-4s matplotlib / ambrel = %.1f (target 20)\n", c, f, m / a }'
  done
done
