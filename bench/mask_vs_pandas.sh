#!/usr/bin/env bash
# A row mask of two lines over 10,000,000 rows beside pandas, in one run, on
# 2 cores and on all: x in 20..70 (a number column, ends included) and
# "w1*7" (a text column of 20,000 distinct texts) joined by and, against
# Series.between & Series.str.match of fnmatch.translate("w1*7"). Both sides
# test the same data (written once by bench/python/mask_pandas_run.py). Each
# side runs 5 times, every run a fresh process (data read outside the time).
# "first" is the first run, "median" the median of the 5. Ratios below 1:
# Ambrel faster. Target: at most 0.33. The Ambrel side checks its result
# against the one-off single-thread test of each column (outside the time).
#   bench/mask_vs_pandas.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_mask >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/mask_pandas_run.py write "$data"

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)')"
echo "rows used: Ambrel $("$build/bench/bench_mask" --once "$data" | cut -d' ' -f2)," \
     "pandas $(/usr/bin/python3 bench/python/mask_pandas_run.py pandas "$data" | cut -d' ' -f2)"
ours=("$build/bench/bench_mask" --once "$data")
theirs=(/usr/bin/python3 bench/python/mask_pandas_run.py pandas "$data")
compareOnCores ours theirs
