#!/usr/bin/env bash
# A 10-million-row, two-column CSV file (about 190 MB, written by the script)
# imported into the data table, against pandas.read_csv of the same file in
# the same run. Ours: the file read forward, split into two new number
# columns and their values and masks computed. pandas: read_csv into a
# DataFrame of two float/int columns. Each on all processors and on two
# (bench/bench_cores.sh): the first run in a fresh
# process and the median of 5.
#   bench/table_import_vs_pandas.sh     builds into build-bench (or $AMBREL_BENCH_BUILD);
#       TABLE_BENCH_NO_BUILD=1 times the program built before
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

if [ -z "${TABLE_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 4 --target bench_tableimport >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
csv="$data/rows.csv"
"$build/bench/bench_tableimport" --write "$csv"
echo "file: $(stat -c %s "$csv") bytes; pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"

ours() {
  first=$("$@" "$build/bench/bench_tableimport" --once "$csv" | cut -d' ' -f1)
  median=$("$@" "$build/bench/bench_tableimport" "$csv" --benchmark_format=csv 2>/dev/null |
           grep '_median"' | cut -d, -f3)
  echo "$first $median"
}

pandas() {
  "$@" /usr/bin/python3 - "$csv" <<'PY'
import statistics, sys, time
import pandas as pd
times = []
for _ in range(5):
    start = time.perf_counter()
    frame = pd.read_csv(sys.argv[1])
    times.append((time.perf_counter() - start) * 1e3)
assert len(frame) == 10_000_000
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }

printf '%-10s %10s %10s %10s %10s %10s %10s\n' "cores" "ours 1st" "ours med" "pandas 1st" "pandas med" "1st ratio" "med ratio"
for cores in all two; do
  run=(taskset -c "$(bench_cpus "$cores")")
  read -r of om < <(ours "${run[@]}")
  read -r pf pm < <(pandas "${run[@]}")
  printf '%-10s %10s %10s %10s %10s %10s %10s\n' "$cores" "$of" "$om" "$pf" "$pm" "$(ratio "$of" "$pf")" "$(ratio "$om" "$pm")"
done
