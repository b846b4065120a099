#!/usr/bin/env bash
# A 1,000,000-row CSV file (x,y,z,label; about 36 MB) drawn as a scatter of
# y against x and written as PNG and as PDF, whole processes side by side:
#   ambrel   ambrel -cmdline rows.csv -script template.ambrl -output graph.png|pdf
#            (start, template, import, the points command, the export, exit)
#   mpl      one /usr/bin/python3 process: pandas.read_csv, matplotlib (Agg)
#            scatter of y against x, savefig, all with matplotlib's defaults
#            (640 × 480 pixels, markers of 36 square points), as a user
#            writes it; SCATTER_BENCH_SAME_SIZE=1 draws at the batch job's
#            size instead (4 × 2 inches at 100 dpi, markers of 4), which
#            makes matplotlib's PNG about 3 times faster
# Each SCATTER_BENCH_RUNS times (default 5), taking turns, on two processors
# (taskset -c 0,1) and on all; the first run and the median, in ms, and the
# ratios ambrel ÷ matplotlib.
#   bench/scatter_vs_matplotlib.sh [rows]   builds into build-bench (or
#       $AMBREL_BENCH_BUILD); SCATTER_BENCH_NO_BUILD=1 times programs built before
#
# Not like for like: a million points is above the points command's maximum
# of markers (200,000), so Ambrel draws one dot per point into one bitmap
# (placed in the PDF as an image), while matplotlib strokes and fills every
# circle (in the PDF, one vector marker per point). Ambrel also keeps every
# cell of the four columns (the text column too) as the table holds them;
# pandas reads the same four columns. Both include their program's start
# (Python's imports, Ambrel's libraries and fonts).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${SCATTER_BENCH_RUNS:-5}
rows=${1:-1000000}
[[ $rows =~ ^[0-9]+$ ]] || { echo "rows must be a count: $rows" >&2; exit 2; }

if [ -z "${SCATTER_BENCH_NO_BUILD:-}" ]; then
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
          -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j 4 --target ambrel bench_csv_batch >/dev/null
fi
/usr/bin/python3 -c 'import pandas, matplotlib' || { echo "pandas or matplotlib is missing (bench/install-anchors)" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
csv="$data/rows.csv"
template="$data/template.ambrl"
"$build/bench/bench_csv_batch" --write-data "$csv" "$rows"
"$build/bench/bench_csv_batch" --write-template "$template"
cat >"$data/mpl.py" <<'PY'
import os, sys
import pandas as pd
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
frame = pd.read_csv(sys.argv[1])
assert len(frame) == int(sys.argv[3])
if os.environ.get("SCATTER_BENCH_SAME_SIZE") == "1":
    fig, ax = plt.subplots(figsize=(4, 2), dpi=100)
    ax.scatter(frame["x"], frame["y"], s=4)
else:
    fig, ax = plt.subplots()
    ax.scatter(frame["x"], frame["y"])
fig.savefig(sys.argv[2])
PY
echo "file: $(stat -c %s "$csv") bytes, $rows rows; $(nproc) processors; load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), matplotlib" \
  "$(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"

# Milliseconds of one whole process, which must leave its picture.
timed() {  # $1 picture, rest: command
  local out=$1 start end
  shift
  rm -f "$out"
  start=$(date +%s%N)
  "$@" >"$data/log" 2>&1 || { echo "failed: $*" >&2; cat "$data/log" >&2; exit 1; }
  end=$(date +%s%N)
  [ -s "$out" ] || { echo "no picture from: $*" >&2; exit 1; }
  echo $(( (end - start) / 1000000 ))
}
ambrel_png() { timed "$data/a.png" "$@" "$build/app/ambrel" -cmdline "$csv" -script "$template" -output "$data/a.png"; }
ambrel_pdf() { timed "$data/a.pdf" "$@" "$build/app/ambrel" -cmdline "$csv" -script "$template" -output "$data/a.pdf"; }
mpl_png() { timed "$data/m.png" "$@" /usr/bin/python3 "$data/mpl.py" "$csv" "$data/m.png" "$rows"; }
mpl_pdf() { timed "$data/m.pdf" "$@" /usr/bin/python3 "$data/mpl.py" "$csv" "$data/m.pdf" "$rows"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }

declare -A first=() middle=()
takeTurnsOnCores ambrel_png mpl_png ambrel_pdf mpl_pdf
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "ambrel time / matplotlib time"
printf '%-6s %-6s %8s %8s\n' cores format first median
for cores in all two; do
  for fmt in png pdf; do
    printf '%-6s %-6s %8s %8s\n' "$cores" "$fmt" "$(ratio "${first[$cores.ambrel_$fmt]}" "${first[$cores.mpl_$fmt]}")" \
      "$(ratio "${middle[$cores.ambrel_$fmt]}" "${middle[$cores.mpl_$fmt]}")"
  done
done
