#!/usr/bin/env bash
# A 10-million-row CSV file (x,y,z,label; about 353 MB) as whole processes,
# side by side in one run:
#   ambrel job    ambrel -cmdline file -script template -output graph.png (import,
#                 graph, PNG export, exit)
#   ambrel import bench_csv_batch --import: the import alone in a fresh process
#   pandas        /usr/bin/python3: pandas.read_csv
#   polars        node: nodejs-polars readCSV
# Each 5 times, taking turns, on all processors and on two (taskset -c
# $AMBREL_BENCH_CORES, 0,1 unless set, for every process); the first run and
# the median, in milliseconds.
#   bench/csv_vs_polars.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
# CSV_BENCH_ROWS sets the rows (30000000: about 1.1 GB); CSV_BENCH_PANDAS=0
# leaves pandas out (it takes the longest by far). CSV_BENCH_BESIDE names the
# build folder of another build (main's, say) whose job is timed in the same
# turns (beside_job), its PNG compared with this build's.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${CSV_BENCH_RUNS:-5}
rows=${CSV_BENCH_ROWS:-10000000}

if [ -z "${CSV_BENCH_NO_BUILD:-}" ]; then  # set it to time programs built before
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 3 --target ambrel bench_csv_batch >/dev/null
fi

# Polars for node, in the build folder (npm, the two packages named by version).
node_dir="$build/csv-bench-node"
if [ ! -d "$node_dir/node_modules/nodejs-polars" ]; then
  mkdir -p "$node_dir"
  npm install --silent --no-audit --no-fund --prefix "$node_dir" \
    nodejs-polars@0.25.2 nodejs-polars-linux-x64-gnu@0.25.2 >/dev/null
fi
pandas=${CSV_BENCH_PANDAS:-1}
if [ "$pandas" != 0 ]; then
  /usr/bin/python3 -c 'import pandas' || { echo "pandas is missing (Debian: python3-pandas)" >&2; exit 1; }
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
csv="$data/rows.csv"
template="$data/template.ambrl"
"$build/bench/bench_csv_batch" --write-data "$csv" "$rows"
"$build/bench/bench_csv_batch" --write-template "$template"
# Written out before the first run, which would otherwise share the disk
# with the writing back of the file it reads (a first job of 650 ms against 330).
sync "$csv"
pandas_version=none
[ "$pandas" = 0 ] || pandas_version=$(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)')
echo "file: $rows rows, $(stat -c %s "$csv") bytes; $(nproc) processors; pandas $pandas_version;" \
  "node $(node --version); nodejs-polars 0.25.2"

ambrel_job() {
  rm -f "$data/graph.png"
  "$@" "$build/app/ambrel" -cmdline "$csv" -script "$template" -output "$data/graph.png" >/dev/null
  [ -s "$data/graph.png" ] || { echo "the ambrel job wrote no graph" >&2; exit 1; }
}
beside=${CSV_BENCH_BESIDE:-}
beside_job() {
  rm -f "$data/beside.png"
  "$@" "$beside/app/ambrel" -cmdline "$csv" -script "$template" -output "$data/beside.png" >/dev/null
  [ -s "$data/beside.png" ] || { echo "the job of $beside wrote no graph" >&2; exit 1; }
}
ambrel_import() { "$@" "$build/bench/bench_csv_batch" --import "$csv" "$rows" >/dev/null; }
pandas_read() {
  "$@" /usr/bin/python3 -c 'import sys, pandas; f = pandas.read_csv(sys.argv[1]); assert len(f) == int(sys.argv[2])' \
    "$csv" "$rows"
}
polars_read() {
  NODE_PATH="$node_dir/node_modules" "$@" node -e \
    'const pl = require("nodejs-polars"); const f = pl.readCSV(process.argv[1]); if (f.height !== +process.argv[2]) process.exit(1);' \
    "$csv" "$rows"
}

# Milliseconds of one whole process.
timed() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

tools=(ambrel_job ambrel_import polars_read)
[ -z "$beside" ] || tools+=(beside_job)
[ "$pandas" = 0 ] || tools+=(pandas_read)
printf '%-6s %-14s %10s %10s\n' cores process "first ms" "median ms"
for cores in all two; do
  run=(taskset -c "$(bench_cpus "$cores")")
  declare -A times=()
  # The order turns every round: a job's memory is given back after its
  # process has ended (the memory holder), while the next process starts,
  # so a fixed order would always hand the same tool that work.
  reversed=()
  for ((k = ${#tools[@]} - 1; k >= 0; k--)); do reversed+=("${tools[k]}"); done
  for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then order=("${reversed[@]}"); else order=("${tools[@]}"); fi
    for t in "${order[@]}"; do times[$t]+="$(timed "$t" "${run[@]}") "; done
  done
  for t in "${tools[@]}"; do
    read -r -a list <<< "${times[$t]}"
    printf '%-6s %-14s %10s %10s\n' "$cores" "$t" "${list[0]}" "$(printf '%s\n' "${list[@]}" | median)"
  done
  unset times
done
if [ -n "$beside" ]; then
  cmp -s "$data/graph.png" "$data/beside.png" && echo "the two builds' PNGs are the same bytes" ||
    echo "the two builds' PNGs differ"
fi
