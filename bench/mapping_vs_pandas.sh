#!/usr/bin/env bash
# The mapping tables of a "Map Text" column over 10,000,000 rows beside
# pandas, in one run, on 2 cores and on all: numbers into twenty intervals
# against pandas.cut, and texts through a table of 1,000 keys against
# Series.map. Both sides read the same data (written once by
# bench/python/mapping_pandas_run.py). Each side runs 5 times, every run a
# fresh process (data read outside the time). "first" is the first run,
# "median" the median of the 5. Ratios below 1: Ambrel faster. Target: at
# most 0.33 for each. The rows mapped are printed for both sides: they agree.
#   bench/mapping_vs_pandas.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_mapping >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/mapping_pandas_run.py write "$data"

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)')"
for kind in intervals texts; do
    echo "== $kind: rows mapped: Ambrel $("$build/bench/bench_mapping" --once "$kind" "$data" | cut -d' ' -f2)," \
         "pandas $(/usr/bin/python3 bench/python/mapping_pandas_run.py "$kind" "$data" | cut -d' ' -f2)"
    ours=("$build/bench/bench_mapping" --once "$kind" "$data")
    theirs=(/usr/bin/python3 bench/python/mapping_pandas_run.py "$kind" "$data")
    compareOnCores ours theirs
done
