#!/usr/bin/env bash
# The multidimensional fit (a constant and five inputs, 1,000,000 rows)
# beside numpy.linalg.lstsq on the same columns stacked with a column of
# ones, in one run, on 2 cores and on all. Both sides fit the same arrays
# (written once by bench/python/ndfit_numpy_run.py). Each side runs 5 times,
# every run a fresh process (data read outside the time); numpy runs with its
# own kernel choice (this machine's two OpenBLAS settings, which slow it, are
# dropped for its commands). "first" is the first run, "median" the median of
# the 5. Ratios below 1: Ambrel faster. Target: at most 0.33.
#   bench/ndfit_vs_numpy.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_ndfit >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/ndfit_numpy_run.py write "$data"

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')"
echo "constant: Ambrel $("$build/bench/bench_ndfit" --once "$data" | cut -d' ' -f2)," \
     "numpy $(/usr/bin/python3 bench/python/ndfit_numpy_run.py run "$data" | cut -d' ' -f2)"
ours=("$build/bench/bench_ndfit" --once "$data")
reference=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 bench/python/ndfit_numpy_run.py run "$data")
compareOnCores ours reference
