#!/usr/bin/env bash
# The pivot command beside pandas' pivot_table, in one run, on 2 cores and on all:
# 10,000,000 rows grouped by a text column (100 texts) and by bins of width 100
# of a number column, with the mean and the 90th percentile of a value column
# per cell. Both sides read the same arrays (written once by
# bench/python/pivot_pandas_run.py). Each side runs 5 times, every run a fresh
# process (data read outside the time); "first" is the first run, "median"
# the median of the 5. Ratios below 1: Ambrel faster. Target: at most 0.33.
#   bench/pivot_vs_pandas.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_pivot >/dev/null

# pandas from Debian, installed when missing.
if ! /usr/bin/python3 -c 'import pandas' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-pandas >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/pivot_pandas_run.py write "$data"

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
echo "cell (g007, 300 - 400): Ambrel $("$build/bench/bench_pivot" --once "$data" | cut -d' ' -f2-3)," \
     "pandas $(/usr/bin/python3 bench/python/pivot_pandas_run.py run "$data" | cut -d' ' -f2-3) (mean, 90th percentile)"
ours=("$build/bench/bench_pivot" --once "$data")
reference=(/usr/bin/python3 bench/python/pivot_pandas_run.py run "$data")
compareOnCores ours reference
