#!/usr/bin/env bash
# Saving one binary data file entry of 100 million doubles (800 MB: write,
# close with its sync to the disk, read back into memory) against dd writing
# the same number of bytes with conv=fsync and reading them back, on the same
# disk. Target: Ambrel at most 1.1 times dd.
# Like for like, both read back from the disk: a save drops a long run from
# the file cache once it is on the disk (and reads it back past the cache),
# so dd reads with iflag=direct; both sync the file to the disk before reading.
#
#   bench/qxbin_vs_dd.sh [folder]   folder on the disk to measure (default: build-bench/qxbin-tmp)
#
# Two kinds of figure, each on 2 cores (the two that $AMBREL_BENCH_CORES names,
# or the first two this script may run on) and on all cores (the list
# $AMBREL_BENCH_ALL_CORES names, or every one this script may run on, so that
# the bench's cpuset or taskset holds):
#   fresh:  each run a new process (`bench_qxbin --once`; dd always is one),
#           after a pause of $QXBIN_BENCH_PAUSE seconds (default 6) in which
#           the system takes back memory freed before; Ambrel and dd take
#           turns. The first run and the median of $QXBIN_BENCH_RUNS runs.
#   warm:   the median of $QXBIN_BENCH_RUNS repetitions in one process
#           (Google Benchmark) against dd run as often back to back.
# Ambrel's time, fresh and warm, is its save with the sync and its read back
# into memory; the removal of the file and the freeing of the values read
# come after, outside it (dd's times hold neither).
# Beside the times, the fresh runs say how much of the file the file cache
# still held after the close (outside the times): the save drops what it has
# handed to the disk, and what stays depends on the machine's memory and load.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${QXBIN_BENCH_RUNS:-5}
pause=${QXBIN_BENCH_PAUSE:-6}
dir=${1:-$build/qxbin-tmp}
mkdir -p "$dir"
phases=$(mktemp) ddPhases=$(mktemp) warm=$(mktemp)
trap 'rm -f "$dir/bench_qxbin.qxbin" "$dir/dd_file" "$phases" "$ddPhases" "$warm"' EXIT

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
          -DAMBREL_HEADER_CHECK=OFF >/dev/null
cmake --build "$build" -j 3 --target bench_qxbin >/dev/null
echo "load: $(uptime | sed 's/.*load average: //')"
bench="$build/bench/bench_qxbin"

size=800000160  # the file the benchmark writes, header, entry and index block included
blocks=$(( (size + 1048575) / 1048576 ))
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
now() { date +%s%N; }
ms() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.1f\n", (e - s) / 1e6 }'; }

# dd writing the bytes, synced, and reading them back from the disk; the file is removed outside the time.
# Prints the total, keeps "write read" in $ddPhases.
dd_once() {  # cpu list
  rm -f "$dir/dd_file"
  local start middle end
  start=$(now)
  taskset -c "$1" dd if=/dev/zero of="$dir/dd_file" bs=1M count="$blocks" conv=fsync status=none
  middle=$(now)
  taskset -c "$1" dd if="$dir/dd_file" of=/dev/null bs=1M iflag=direct status=none
  end=$(now)
  rm -f "$dir/dd_file"
  echo "$(ms "$start" "$middle") $(ms "$middle" "$end")" >> "$ddPhases"
  ms "$start" "$end"
}

ours_once() {  # cpu list; prints the total of "total write close read cached", keeps the rest in $phases
  QXBIN_BENCH_DIR="$dir" taskset -c "$1" "$bench" --once | tee -a "$phases" | cut -d' ' -f1
}

# The processors this script may run on, as a list ("12-14"), and the first two of them.
allowed=$(taskset -pc $$ | sed 's/.*: //')
firstTwo() {
  tr ',' '\n' <<< "$allowed" | awk -F- '{ last = ($2 == "") ? $1 : $2; for (c = $1; c <= last; c++) print c }' |
    head -2 | paste -sd,
}

row() { printf '%-34s %12s %12s %8s\n' "$@"; }

# The shares of the file the cache held after the close (one a line, -1 on a
# memory-backed file system, -2 where it could not be told), as "median % (lowest to highest %)".
cachedShares() {
  sort -g | awk '$1 >= 0 { a[n++] = $1 } $1 == -1 { memory = 1 }
    END { if (n == 0) { print memory ? "all (a memory-backed file system)" : "not known"; exit }
          m = (n % 2) ? a[(n - 1) / 2] : (a[n / 2 - 1] + a[n / 2]) / 2
          printf "%.1f %% (%.1f to %.1f %%)\n", 100 * m, 100 * a[0], 100 * a[n - 1] }'
}

for cores in "${AMBREL_BENCH_CORES:-$(firstTwo)}" "${AMBREL_BENCH_ALL_CORES:-$allowed}"; do
  label="cores $cores"
  ours=() theirs=()
  : > "$phases"
  : > "$ddPhases"
  for _ in $(seq "$runs"); do
    sleep "$pause"; ours+=("$(ours_once "$cores")")
    sleep "$pause"; theirs+=("$(dd_once "$cores")")
  done
  ours_first=${ours[0]} theirs_first=${theirs[0]}
  ours_fresh=$(printf '%s\n' "${ours[@]}" | median)
  theirs_fresh=$(printf '%s\n' "${theirs[@]}" | median)
  ddFresh="write $(cut -d' ' -f1 "$ddPhases" | median), read $(cut -d' ' -f2 "$ddPhases" | median)"
  : > "$ddPhases"
  # The median row (the only one of a single repetition); its last columns
  # are the counters close_ms, read_ms, write_ms (by name).
  QXBIN_BENCH_DIR="$dir" taskset -c "$cores" "$bench" --benchmark_format=csv \
    --benchmark_repetitions="$runs" 2>/dev/null | grep '^"BM_WriteAndReadBack' | grep -v '_mean\|_stddev\|_cv' |
    tail -1 > "$warm"
  ours_warm=$(cut -d, -f3 "$warm")
  theirs_warm=$(for _ in $(seq "$runs"); do dd_once "$cores"; done | median)
  echo "== $label: write 800 MB, sync, read back (ms); fresh runs: ${ours[*]} / dd ${theirs[*]}"
  echo "   phases, medians (ms): fresh: Ambrel write $(cut -d' ' -f2 "$phases" | median)," \
       "close $(cut -d' ' -f3 "$phases" | median), read $(cut -d' ' -f4 "$phases" | median); dd $ddFresh"
  echo "   the file in the cache after the close, fresh runs: $(cut -d' ' -f5 "$phases" | cachedShares)"
  echo "                         warm: Ambrel write $(cut -d, -f13 "$warm"), close $(cut -d, -f11 "$warm")," \
       "read $(cut -d, -f12 "$warm"); dd write $(cut -d' ' -f1 "$ddPhases" | median), read $(cut -d' ' -f2 "$ddPhases" | median)"
  row "" "Ambrel" "dd" "ratio"
  for kind in first fresh warm; do
    a=$(eval echo "\$ours_$kind") b=$(eval echo "\$theirs_$kind")
    row "$kind" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
  done
done
