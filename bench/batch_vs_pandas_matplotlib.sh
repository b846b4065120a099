#!/usr/bin/env bash
# The batch job on a 10-million-row, two-column CSV file (time,value; about
# 190 MB) against pandas and matplotlib on the same file, in one run:
#   ambrel job     ambrel -cmdline rows.csv -script template -flagged out
#                  -format png: start, template, import, both flagged graphs
#                  (a scatter "points" and a line plot "line" of value against
#                  time) drawn and written as PNG, exit; a whole process
#   pandas job     one python3 process: pandas.read_csv, then matplotlib
#                  (Agg) a scatter and a line plot of value against time, each
#                  saved as PNG of the batch job's size (400 × 200 pixels)
#   ambrel import  bench_csv_batch --import: the import alone into an empty
#                  table, timed inside a fresh process
#   pandas import  read_csv alone, timed inside a fresh python3 process
# Targets: the import at least 3 times faster than read_csv, the whole job at
# least 5 times faster than the pandas + matplotlib process.
# Each BATCH_BENCH_RUNS times (default 5), taking turns, on all processors and
# on two (bench/bench_cores.sh, for every process);
# the first run and the median, in milliseconds, then the ratios.
#   bench/batch_vs_pandas_matplotlib.sh [rows]   builds into build-bench (or
#       $AMBREL_BENCH_BUILD); rows (or $BATCH_BENCH_ROWS) is 10000000 unless
#       given: a small count checks the script quickly
# BATCH_BENCH_NO_BUILD=1 times programs built before.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${BATCH_BENCH_RUNS:-5}
rows=${1:-${BATCH_BENCH_ROWS:-10000000}}
[[ $rows =~ ^[0-9]+$ ]] || { echo "rows must be a count: $rows" >&2; exit 2; }

if [ -z "${BATCH_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 3 --target ambrel bench_csv_batch >/dev/null
fi

# pandas and matplotlib from Debian, installed when missing.
if ! /usr/bin/python3 -c 'import pandas, matplotlib' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-pandas python3-matplotlib >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
csv="$data/rows.csv"
template="$data/graphs.ambrl"
"$build/bench/bench_csv_batch" --write-pairs "$csv" "$rows"
"$build/bench/bench_csv_batch" --write-graphs-template "$template"

# The pandas + matplotlib job: both pictures of the batch job, one process.
cat >"$data/job.py" <<'PY'
import sys
import pandas as pd
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
# Long lines are drawn in chunks, or Agg refuses paths of millions of points.
matplotlib.rcParams["agg.path.chunksize"] = 10000
path, rows, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
frame = pd.read_csv(path)
assert len(frame) == rows
for name in ("points", "line"):
    fig, ax = plt.subplots(figsize=(4, 2), dpi=100)
    if name == "points":
        ax.scatter(frame["time"], frame["value"], s=4)
    else:
        ax.plot(frame["time"], frame["value"], linewidth=1)
    fig.savefig(f"{out}/{name}.png")
    plt.close(fig)
PY

echo "file: $(stat -c %s "$csv") bytes, $rows rows; $(nproc) processors; pandas" \
  "$(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), matplotlib" \
  "$(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"

# Each picture must be there after every job, or the job's time means nothing.
pictures() {
  for name in points line; do
    [ -s "$1/$name.png" ] || { echo "$2 wrote no $name.png into $1" >&2; cat "$data/log" >&2; exit 1; }
  done
}

# Milliseconds of one whole process.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >"$data/log" 2>&1 || { echo "failed: $*" >&2; cat "$data/log" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

# Each prints the milliseconds of one fresh run; the folders are emptied
# before the clock starts, and the job makes its own.
ambrel_job() {
  rm -rf "$data/ambrel-out"
  timed "$@" "$build/app/ambrel" -cmdline "$csv" -script "$template" -flagged "$data/ambrel-out" -format png
  pictures "$data/ambrel-out" "the ambrel job"
}
pandas_job() {
  rm -rf "$data/pandas-out"
  mkdir "$data/pandas-out"
  timed "$@" /usr/bin/python3 "$data/job.py" "$csv" "$rows" "$data/pandas-out"
  pictures "$data/pandas-out" "the pandas job"
}
ambrel_import() { "$@" "$build/bench/bench_csv_batch" --import "$csv" "$rows" | cut -d' ' -f1; }
pandas_import() {
  "$@" /usr/bin/python3 - "$csv" "$rows" <<'PY'
import sys, time
import pandas as pd
start = time.perf_counter()
frame = pd.read_csv(sys.argv[1])
ms = (time.perf_counter() - start) * 1e3
assert len(frame) == int(sys.argv[2])
print(f"{ms:.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (a > 0) ? b / a : 0 }'; }

declare -A first=() middle=()
takeTurnsOnCores ambrel_job pandas_job ambrel_import pandas_import

echo
echo "pandas time / ambrel time (targets: import 3, job 5)"
printf '%-6s %-8s %8s %8s\n' cores what first median
for cores in all two; do
  for what in import job; do
    printf '%-6s %-8s %8s %8s\n' "$cores" "$what" \
      "$(ratio "${first[$cores.ambrel_$what]}" "${first[$cores.pandas_$what]}")" \
      "$(ratio "${middle[$cores.ambrel_$what]}" "${middle[$cores.pandas_$what]}")"
  done
done
