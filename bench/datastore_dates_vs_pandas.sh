#!/usr/bin/env bash
# One million "yyyy-MM-dd HH:mm:ss" texts of a data-store text column read
# into seconds since 1970: the column's date-format search, the choice of the
# format that reads the most texts and the reading of every text, against
# pandas' to_datetime given the format, on the same texts, in the same run.
# Each side runs in 5 fresh processes (first run and median), on all
# processors and on two (bench/bench_cores.sh).
#   bench/datastore_dates_vs_pandas.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD; a folder
#                                        already configured with AMBREL_BENCH=ON is only built in)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

if ! grep -q '^AMBREL_BENCH:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
fi
nice cmake --build "$build" -j 4 --target bench_datastore_dates >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_datastore_dates" --write "$data/cells.txt"

ours() { "$@" "$build/bench/bench_datastore_dates"; }

# The texts are a Series of Python strings before the clock starts.
pandas() {
  "$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - "$data/cells.txt" <<'PY'
import sys, time
import pandas as pd
with open(sys.argv[1]) as f:
    cells = pd.Series(f.read().splitlines())
start = time.perf_counter()
result = pd.to_datetime(cells, format="%Y-%m-%d %H:%M:%S")
ms = (time.perf_counter() - start) * 1e3
assert result.notna().all() and len(result) == 1_000_000
print(f"{ms:.1f} {(result.astype('int64') // 10**9).sum():.0f} pandas")
PY
}

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-30s %9s %9s %12s  %s\n' "1M texts, ms" "first" "median" "pandas/ours" "sum of seconds, format"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  read -r o_first o_median o_rest < <(measureWithChecksum ours "${pin[@]}")
  read -r p_first p_median p_rest < <(measureWithChecksum pandas "${pin[@]}")
  printf '%-30s %9s %9s %12s  %s\n' "pandas to_datetime ($cores)" "$p_first" "$p_median" "" "$p_rest"
  printf '%-30s %9s %9s %12s  %s\n' "Ambrel store column ($cores)" "$o_first" "$o_median" \
         "$(ratio "$p_median" "$o_median")" "$o_rest"
done
