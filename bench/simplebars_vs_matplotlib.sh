#!/usr/bin/env bash
# Ten stacked bar series of 10,000 categories written to a PNG (1280 x 960
# pixels) and to a PDF (640 x 480 points): Ambrel's simple bars command of
# type "X Stacked" exported by the graph exporter (bench/SimpleBarsBench.cpp)
# against matplotlib's stacked `bar` (one call per series with `bottom`, the
# series' running sums) saving the same files from the same data (the values
# are written once and read by both). Each tool runs in a fresh process
# SIMPLEBARS_BENCH_RUNS times (default 5; matplotlib, which takes a minute or
# more a run under load, SIMPLEBARS_BENCH_MPL_RUNS times, default the same),
# taking turns; the first run and the
# median, on two cores (bench/bench_cores.sh) and on all cores, in ms, with the
# peak resident memory in MB, then matplotlib's time over Ambrel's. Both time
# from the data in memory to the written file.
#   bench/simplebars_vs_matplotlib.sh [categories [series]]   (default 10000 10)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${SIMPLEBARS_BENCH_RUNS:-5}
mplruns=${SIMPLEBARS_BENCH_MPL_RUNS:-$runs}
categories=${1:-10000}
series=${2:-10}
[[ $categories =~ ^[0-9]+$ && $series =~ ^[0-9]+$ ]] || { echo "counts only: $categories $series" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${SIMPLEBARS_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF -DAMBREL_HEADER_CHECK=OFF >/dev/null
  nice cmake --build "$build" -j 4 --target bench_simplebars >/dev/null
fi

/usr/bin/python3 - "$work" "$categories" "$series" <<'PY'
import sys, numpy as np
r = np.random.default_rng(11)
n, s = int(sys.argv[2]), int(sys.argv[3])
for k, row in enumerate(np.abs(r.normal(3, 1.5, (s, n))).round(2)):
    row.tofile(sys.argv[1] + f"/series-{k}.f64")
open(sys.argv[1] + "/shape.txt", "w").write(f"{s} {n}\n")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder, fmt = sys.argv[1], sys.argv[2]
s, n = map(int, open(folder + "/shape.txt").read().split())
values = [np.fromfile(f"{folder}/series-{k}.f64") for k in range(s)]
start = time.perf_counter()
fig, ax = plt.subplots(figsize=(6.4, 4.8))
x = np.arange(1, n + 1)
bottom = np.zeros(n)
for row in values:
    ax.bar(x, row, width=0.9, bottom=bottom, edgecolor="black", linewidth=0.5)
    bottom += row
fig.savefig(f"{folder}/mpl.{fmt}", dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, $2 format, rest: command prefix
  local tool=$1 fmt=$2
  shift 2
  case $tool in
  ambrel) "$@" "$build/bench/bench_simplebars" --once "$fmt" "$work" ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" "$fmt" ;;
  esac
}

echo "$series series of $categories categories; $(nproc) processors;" \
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
