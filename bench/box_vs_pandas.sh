#!/usr/bin/env bash
# The box command beside pandas' groupby(...).describe(), in one run, on 2 cores and on all:
# the statistics of 10,000,000 values in 1,000 text categories. Both sides read the same
# arrays (written once by bench/python/box_pandas_run.py). Each side runs 5 times, every run
# a fresh process (data read outside the time); "first" is the first run, "median" the median
# of the 5. Ratios below 1: Ambrel faster. Target: at most 0.33.
#   bench/box_vs_pandas.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_box >/dev/null

# pandas from Debian, installed when missing.
if ! /usr/bin/python3 -c 'import pandas' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-pandas >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/box_pandas_run.py write "$data"

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
echo "group g0007: Ambrel $("$build/bench/bench_box" --once "$data" | cut -d' ' -f2-4)," \
     "pandas $(/usr/bin/python3 bench/python/box_pandas_run.py run "$data" | cut -d' ' -f2-4) (count, mean, median)"
ours=("$build/bench/bench_box" --once "$data")
reference=(/usr/bin/python3 bench/python/box_pandas_run.py run "$data")
compareOnCores ours reference
