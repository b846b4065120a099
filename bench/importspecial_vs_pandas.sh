#!/usr/bin/env bash
# Import Special's background import against pandas read_csv, in one run:
#   ambrel   bench_importspecial --import: eight comma-separated files of
#            four number fields (10 million records in all, a title line
#            each) imported in the background through a converter of four
#            number entries into an empty table, until the columns are in
#            the table; timed inside a fresh process
#   pandas   pandas.read_csv of the same eight files, concatenated into one
#            frame (pandas.concat), timed inside a fresh python3 process
# Targets: at least 3 times faster than pandas on all cores, 1.5 times on two.
# Each IMPORT_BENCH_RUNS times (default 5, after a first run), taking turns,
# on all processors and on two (bench/bench_cores.sh unless told); the first run and the
# median, in milliseconds, then the ratios.
#   bench/importspecial_vs_pandas.sh [records]   builds into build-bench (or
#       $AMBREL_BENCH_BUILD); IMPORT_BENCH_NO_BUILD=1 times programs built before;
#       IMPORT_BENCH_TWO_CORES names the two processors (default 0,1)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${IMPORT_BENCH_RUNS:-5}
records=${1:-10000000}
two=${IMPORT_BENCH_TWO_CORES:-$bench_two}
[[ $two =~ ^[0-9]+,[0-9]+$ ]] || { echo "IMPORT_BENCH_TWO_CORES must name two processors: $two" >&2; exit 2; }
[[ $records =~ ^[0-9]+$ ]] || { echo "records must be a count: $records" >&2; exit 2; }

if [ -z "${IMPORT_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 3 --target bench_importspecial >/dev/null
fi
if ! /usr/bin/python3 -c 'import pandas' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-pandas >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_importspecial" --write-files "$data" "$records"
cat >"$data/read.py" <<'PY'
import sys, time, glob
import pandas as pd
folder, records = sys.argv[1], int(sys.argv[2])
start = time.perf_counter()
frame = pd.concat([pd.read_csv(p) for p in sorted(glob.glob(folder + "/part*.csv"))], ignore_index=True)
ms = (time.perf_counter() - start) * 1000
assert len(frame) == records, len(frame)
print(f"{ms:.1f} {len(frame)}")
PY

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() {  # cores label
  local cores=$1 label=$2 first_a first_p a=() p=()
  local pin=()
  pin=(taskset -c "$(bench_cpus "$cores")")
  first_a=$("${pin[@]}" "$build/bench/bench_importspecial" --import "$data" "$records" | cut -d' ' -f1)
  first_p=$("${pin[@]}" /usr/bin/python3 "$data/read.py" "$data" "$records" | cut -d' ' -f1)
  for _ in $(seq "$runs"); do
    a+=("$("${pin[@]}" "$build/bench/bench_importspecial" --import "$data" "$records" | cut -d' ' -f1)")
    p+=("$("${pin[@]}" /usr/bin/python3 "$data/read.py" "$data" "$records" | cut -d' ' -f1)")
  done
  local ma mp
  ma=$(printf '%s\n' "${a[@]}" | median)
  mp=$(printf '%s\n' "${p[@]}" | median)
  printf '%-10s ambrel first %8.1f ms  median %8.1f ms | pandas first %8.1f ms  median %8.1f ms | ratio first %.2f  median %.2f\n' \
    "$label" "$first_a" "$ma" "$first_p" "$mp" "$(echo "$first_p / $first_a" | bc -l)" "$(echo "$mp / $ma" | bc -l)"
}
measure all "all cores"
measure "$two" "2 cores"
