#!/usr/bin/env bash
# The column statistics beside numpy, in one run, on 2 cores and on all: the sum, mean, median
# and maximum of 10,000,000 values, one in ten NaN, against numpy's nansum, nanmean, nanmedian
# and nanmax of the same values (written once by bench/python/statistics_numpy_run.py). Each
# side runs 5 times, every run a fresh process (data read outside the time); "first" is the
# first run, "median" the median of the 5. Ratios below 1: Ambrel faster. Target: at most 1
# (numpy's summed time).
#   bench/column_statistics_vs_numpy.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_column_statistics >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/statistics_numpy_run.py write "$data"

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), $(nproc) processors"
echo "Ambrel $("$build/bench/bench_column_statistics" --once "$data" | cut -d' ' -f2-5)," \
     "numpy $(/usr/bin/python3 bench/python/statistics_numpy_run.py run "$data" | cut -d' ' -f2-5) (sum, mean, median, max)"
ours=("$build/bench/bench_column_statistics" --once "$data")
reference=(/usr/bin/python3 bench/python/statistics_numpy_run.py run "$data")
compareOnCores ours reference
