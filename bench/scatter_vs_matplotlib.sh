#!/usr/bin/env bash
# A CSV file (x,y,z,label; 1,000,000 rows are about 36 MB) drawn as a
# scatter of y against x and written as PNG, PDF and SVG, whole processes
# side by side, for each row count asked for (100,000, 199,999, 200,000 and
# 1,000,000 unless given):
#   ambrel   ambrel -cmdline rows.csv -script template.ambrl -output graph.png|pdf|svg
#            (start, template, import, the points command, the export, exit)
#   mpl      one /usr/bin/python3 process: pandas.read_csv, matplotlib (Agg)
#            scatter of y against x, savefig. Like for like by default: the
#            batch job's picture of 400 × 200 points (at 72 dpi, one pixel a
#            point) and its marker, a white circle of 5 points with a black
#            outline of 0.5. SCATTER_BENCH_MPL_DEFAULTS=1 draws matplotlib
#            with its own defaults instead (640 × 480 pixels, filled markers
#            of 36 square points), as a user writes it: the mode of the
#            figures the bench table held before
# Each SCATTER_BENCH_RUNS times (default 5), taking turns, on two processors
# (bench/bench_cores.sh) and on all; the first run and the
# median, in ms, and the ratios ambrel ÷ matplotlib. SCATTER_BENCH_FORMATS
# picks formats (default "png pdf svg").
#   bench/scatter_vs_matplotlib.sh [rows ...]   builds into build-bench (or
#       $AMBREL_BENCH_BUILD); SCATTER_BENCH_NO_BUILD=1 times programs built before
#
# Up to the points command's maximum of markers (200,000) Ambrel draws every
# marker (one stamp composited per point; one form placed per point in the
# PDF, one definition used per point in the SVG), as matplotlib does; from it
# on one dot per point into one bitmap (placed in the PDF and the SVG as an
# image), while matplotlib still draws every circle. The default counts
# straddle that maximum (199,999 and 200,000). Ambrel also keeps every
# cell of the four columns (the text column too) as the table holds them;
# pandas reads the same four columns. Both include their program's start
# (Python's imports, Ambrel's libraries and fonts).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${SCATTER_BENCH_RUNS:-5}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 199999 200000 1000000)
for rows in "${counts[@]}"; do
  [[ $rows =~ ^[0-9]+$ ]] || { echo "rows must be a count: $rows" >&2; exit 2; }
done
formats=(${SCATTER_BENCH_FORMATS:-png pdf svg})

if [ -z "${SCATTER_BENCH_NO_BUILD:-}" ]; then
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
          -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j 4 --target ambrel bench_csv_batch >/dev/null
fi
/usr/bin/python3 -c 'import pandas, matplotlib' || { echo "pandas or matplotlib is missing (bench/install-anchors)" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
template="$data/template.ambrl"
"$build/bench/bench_csv_batch" --write-template "$template"
cat >"$data/mpl.py" <<'PY'
import os, sys
import pandas as pd
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
frame = pd.read_csv(sys.argv[1])
assert len(frame) == int(sys.argv[3])
if os.environ.get("SCATTER_BENCH_MPL_DEFAULTS") == "1":
    fig, ax = plt.subplots()
    ax.scatter(frame["x"], frame["y"])
    fig.savefig(sys.argv[2])
else:
    fig, ax = plt.subplots(figsize=(400 / 72, 200 / 72), dpi=72)
    ax.scatter(frame["x"], frame["y"], s=25, facecolors="white", edgecolors="black", linewidths=0.5)
    fig.savefig(sys.argv[2], dpi=72)
PY
mode="like for like (400 × 200 points, 5-point white circles outlined 0.5)"
[ "${SCATTER_BENCH_MPL_DEFAULTS:-}" = 1 ] && mode="matplotlib's defaults (640 × 480, 36-pt² filled markers)"
echo "$(nproc) processors; load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), matplotlib" \
  "$(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)'); matplotlib drawn $mode"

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
for fmt in png pdf svg; do
  eval "ambrel_$fmt() { timed \"\$data/a.$fmt\" \"\$@\" \"\$build/app/ambrel\" -cmdline \"\$csv\" -script \"\$template\" -output \"\$data/a.$fmt\"; }"
  eval "mpl_$fmt() { timed \"\$data/m.$fmt\" \"\$@\" /usr/bin/python3 \"\$data/mpl.py\" \"\$csv\" \"\$data/m.$fmt\" \"\$rows\"; }"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }

for rows in "${counts[@]}"; do
  csv="$data/rows-$rows.csv"
  "$build/bench/bench_csv_batch" --write-data "$csv" "$rows"
  echo
  echo "== $rows rows ($(stat -c %s "$csv") bytes); load $(cut -d' ' -f1-3 /proc/loadavg)"
  declare -A first=() middle=()
  turns=()
  for fmt in "${formats[@]}"; do turns+=("ambrel_$fmt" "mpl_$fmt"); done
  takeTurnsOnCores "${turns[@]}"
  for fmt in "${formats[@]}"; do
    ambrel_$fmt env >/dev/null; mpl_$fmt env >/dev/null
    echo "$fmt files: ambrel $(stat -c %s "$data/a.$fmt") bytes, matplotlib $(stat -c %s "$data/m.$fmt") bytes"
  done
  echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "ambrel time / matplotlib time"
  printf '%-6s %-6s %8s %8s\n' cores format first median
  for cores in all two; do
    for fmt in "${formats[@]}"; do
      printf '%-6s %-6s %8s %8s\n' "$cores" "$fmt" "$(ratio "${first[$cores.ambrel_$fmt]}" "${first[$cores.mpl_$fmt]}")" \
        "$(ratio "${middle[$cores.ambrel_$fmt]}" "${middle[$cores.mpl_$fmt]}")"
    done
  done
  unset first middle
done
