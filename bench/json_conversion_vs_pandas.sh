#!/usr/bin/env bash
# Converting a JSON array of records (about 200 MB, $JSON_BENCH_MB to change
# it) into a data file beside pandas, in one run, on 2 cores and on all:
# Ambrel reads and parses the file, gathers five columns through path
# entries (four numbers, one text) and writes them into a new data file that
# it closes (synced, renamed into place); pandas does json.load, json_normalize
# and writes the same five columns with numpy (np.save). Both read the same
# file (written once by bench/python/json_pandas_run.py, outside the time).
# Each side runs 5 times, every run a fresh process. "first" is the first
# run, "median" the median of the 5. Ratios below 1: Ambrel faster. Target:
# at most 0.33. Left out on both sides: starting the process (and, for
# pandas, importing it), and writing the input.
#   bench/json_conversion_vs_pandas.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_json_conversion >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/json_pandas_run.py write "$data" "${JSON_BENCH_MB:-200}"

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), input $(du -m "$data/records.json" | cut -f1) MB"
echo "rows: Ambrel $("$build/bench/bench_json_conversion" --once "$data/records.json" "$data/out.qxbin" | cut -d' ' -f2)," \
     "pandas $(/usr/bin/python3 bench/python/json_pandas_run.py pandas "$data" | cut -d' ' -f2)"
ours=("$build/bench/bench_json_conversion" --once "$data/records.json" "$data/out.qxbin")
theirs=(/usr/bin/python3 bench/python/json_pandas_run.py pandas "$data")
compareOnCores ours theirs
