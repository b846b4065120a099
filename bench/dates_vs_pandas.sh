#!/usr/bin/env bash
# 10 million "yyyy-MM-dd HH:mm:ss" texts read into seconds since 1970: a date
# column's compiled parser (one thread, and one slice per processor) against
# pandas' to_datetime with the explicit format, on the same texts, in the same
# run. Each side is timed on all processors and on two (bench/bench_cores.sh); each
# reports its first run in a fresh process and the median of 7 runs.
#   bench/dates_vs_pandas.sh        builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_dates >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_dates" --write "$data/cells.txt"

# "first median" of a benchmark's real times (ms) from Google Benchmark's CSV.
ours() {
  "$@" "$build/bench/bench_dates" --benchmark_format=csv 2>/dev/null > "$data/ours.csv"
  for name in BM_DateColumn/ BM_DateColumnThreads/; do
    benchmarkFirstMedian "$data/ours.csv" "$name"
  done
}

# The same for pandas: the texts are a Series of Python strings before the
# clock starts; the first of 7 runs and their median.
pandas() {
  "$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - "$data/cells.txt" <<'PY'
import statistics, sys, time
import pandas as pd
with open(sys.argv[1]) as f:
    cells = pd.Series(f.read().splitlines())
times = []
for _ in range(7):
    start = time.perf_counter()
    result = pd.to_datetime(cells, format="%Y-%m-%d %H:%M:%S")
    times.append((time.perf_counter() - start) * 1e3)
assert result.notna().all() and len(result) == 10_000_000
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b / a }'; }

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
printf '%-34s %10s %10s %14s\n' "10M cells, ms" "first" "median" "pandas/ours"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  read -r one_first one_median threads_first threads_median < <(ours "${pin[@]}" | tr '\n' ' '; echo)
  read -r pd_first pd_median < <(pandas "${pin[@]}")
  printf '%-34s %10s %10s %14s\n' "pandas to_datetime ($cores cores)" "$pd_first" "$pd_median" ""
  printf '%-34s %10.1f %10.1f %14s\n' "Ambrel, one thread ($cores cores)" "$one_first" "$one_median" \
         "$(ratio "$one_median" "$pd_median")"
  printf '%-34s %10.1f %10.1f %14s\n' "Ambrel, threads ($cores cores)" "$threads_first" "$threads_median" \
         "$(ratio "$threads_median" "$pd_median")"
done
