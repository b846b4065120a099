#!/usr/bin/env bash
# 10 million rows into columns, against pandas doing the same in the same run:
#   numbers  texts of numbers -> a number column's values and mask   | pd.to_numeric
#   texts    1,000 distinct texts -> unique texts and per-row indexes | Series.astype("category")
#   dates    "M/d/yy" texts -> a date column's seconds                | pd.to_datetime(format="%m/%d/%y")
# Both sides start from the texts in memory (ours: one packed UTF-8 stream;
# pandas: a Series of Python strings). Each is timed on all processors and on
# two (bench/bench_cores.sh); each reports its first run in a fresh process and the
# median of 7 runs.
#   bench/columns_vs_pandas.sh        builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_columns >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for kind in number text date; do "$build/bench/bench_columns" --write $kind "$data/$kind.txt"; done

# "first median" (ms) of one benchmark, run alone in a fresh process.
ours() {
  local name=$1
  shift
  "$@" "$build/bench/bench_columns" --benchmark_filter="^$name" --benchmark_format=csv 2>/dev/null > "$data/ours.csv"
  benchmarkFirstMedian "$data/ours.csv" "$name"
}

pandas() {
  local kind=$1
  shift
  "$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - "$data/$kind.txt" "$kind" <<'PY'
import statistics, sys, time
import pandas as pd
with open(sys.argv[1]) as f:
    cells = pd.Series(f.read().splitlines())
kind = sys.argv[2]
times = []
for _ in range(7):
    start = time.perf_counter()
    if kind == "number":
        result = pd.to_numeric(cells)
    elif kind == "text":
        result = cells.astype("category")
    else:
        result = pd.to_datetime(cells, format="%m/%d/%y")
    times.append((time.perf_counter() - start) * 1e3)
assert len(result) == 10_000_000
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b / a }'; }

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
printf '%-30s %10s %10s %10s %10s %12s\n' "10M rows, ms" "ours 1st" "ours med" "pandas 1st" "pandas med" "pandas/ours"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  for pair in number:BM_NumberColumn text:BM_TextColumn date:BM_DateColumn; do
    kind=${pair%%:*}
    read -r o_first o_median < <(ours "${pair##*:}" "${pin[@]}")
    read -r p_first p_median < <(pandas "$kind" "${pin[@]}")
    printf '%-30s %10.1f %10.1f %10s %10s %12s\n' "$kind ($cores cores)" "$o_first" "$o_median" "$p_first" "$p_median" \
           "$(ratio "$o_median" "$p_median")"
  done
done
