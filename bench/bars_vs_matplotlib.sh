#!/usr/bin/env bash
# 100,000 bars with error bars and labels written to a PNG (1280 x 960
# pixels) and to a PDF (640 x 480 points): Ambrel's bars command exported by
# the graph exporter (bench/BarsCommandBench.cpp) against matplotlib's `bar`
# with `yerr` and `bar_label` saving the same files from the same data (the
# values and error amounts are written once and read by both). Each tool runs
# in a fresh process BARS_BENCH_RUNS times (default 5; matplotlib, which
# takes minutes a run, BARS_BENCH_MPL_RUNS times, default the same), taking
# turns; the
# first run and the median, on two cores (bench/bench_cores.sh) and on all cores,
# in ms, with the peak resident memory in MB, then matplotlib's time over
# Ambrel's. Both time from the data in memory to the written file.
#   bench/bars_vs_matplotlib.sh [bars]   (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${BARS_BENCH_RUNS:-5}
mplruns=${BARS_BENCH_MPL_RUNS:-$runs}
bars=${1:-100000}
[[ $bars =~ ^[0-9]+$ ]] || { echo "bars must be a count: $bars" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${BARS_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j 4 --target bench_bars >/dev/null
fi

/usr/bin/python3 - "$work" "$bars" <<'PY'
import sys, numpy as np
r = np.random.default_rng(7)
n = int(sys.argv[2])
r.normal(5, 2, n).round(2).tofile(sys.argv[1] + "/values.f64")
np.abs(r.normal(0, 0.5, n)).round(2).tofile(sys.argv[1] + "/errors.f64")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder, fmt = sys.argv[1], sys.argv[2]
values = np.fromfile(folder + "/values.f64")
errors = np.fromfile(folder + "/errors.f64")
start = time.perf_counter()
fig, ax = plt.subplots(figsize=(6.4, 4.8))
bars = ax.bar(np.arange(1, len(values) + 1), values, width=0.9, yerr=errors, capsize=6, ecolor="red",
              edgecolor="black", linewidth=0.5)
ax.bar_label(bars, fmt="%.2f")
fig.savefig(f"{folder}/mpl.{fmt}", dpi=200)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, $2 format, rest: command prefix
  local tool=$1 fmt=$2
  shift 2
  case $tool in
  ambrel) "$@" "$build/bench/bench_bars" --once "$fmt" "$work" ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" "$fmt" ;;
  esac
}

echo "$bars bars; $(nproc) processors; matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"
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
