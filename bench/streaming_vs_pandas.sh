#!/usr/bin/env bash
# Ten million number lines (about 100 MB, written by the script) streamed to
# the command language as one "append" block into a number column, against
# pandas.read_csv reading the same bytes from a pipe, in the same run. Ours:
# the bytes written into a pipe that the engine reads on its own thread, the
# block collected, and on "*end*" appended on the main thread to the column
# of a new document (values and masks computed). pandas: `cat file |` into
# read_csv(sys.stdin.buffer, header=None), one float column. Each on all
# processors and on two (bench/bench_cores.sh): the first run in a fresh process
# and the median of 5.
#   bench/streaming_vs_pandas.sh     builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}

# A Release build with the flags of the test build (an existing folder keeps its other options).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target bench_streaming >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
lines="$data/lines.txt"
"$build/bench/bench_streaming" --write "$lines"
echo "lines: $(stat -c %s "$lines") bytes; pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"

ours() {
  first=$("$@" "$build/bench/bench_streaming" --once "$lines" | cut -d' ' -f1)
  median=$("$@" "$build/bench/bench_streaming" "$lines" --benchmark_format=csv 2>/dev/null |
           grep '_median"' | cut -d, -f3)
  echo "$first $median"
}

# One read of the pipe per process: a fresh `cat` each time, timed from the
# start of the process to the frame (the interpreter's start-up and the
# import of pandas left out).
pandas() {
  local times=()
  for _ in 1 2 3 4 5; do
    times+=("$(cat "$lines" | "$@" /usr/bin/python3 -c '
import sys, time
import pandas as pd
start = time.perf_counter()
frame = pd.read_csv(sys.stdin.buffer, header=None)
assert len(frame) == 10_000_000
print(f"{(time.perf_counter() - start) * 1e3:.1f}")')")
  done
  printf '%s %s\n' "${times[0]}" "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
}

printf '%-6s %10s %10s %11s %11s %10s %10s\n' "cores" "ours 1st" "ours med" "pandas 1st" "pandas med" "1st ratio" "med ratio"
for cores in all two; do
  run=(taskset -c "$(bench_cpus "$cores")")
  read -r of om < <(ours "${run[@]}")
  read -r pf pm < <(pandas "${run[@]}")
  printf '%-6s %10s %10s %11s %11s %10s %10s\n' "$cores" "$of" "$om" "$pf" "$pm" "$(ratio "$of" "$pf")" "$(ratio "$om" "$pm")"
done
