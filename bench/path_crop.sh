#!/usr/bin/env bash
# Cutting and thinning a path of 10 million points (bench/PathBench.cpp):
# the first run in a fresh process and the median of the runs, in ns per
# input point, on two cores (bench/bench_cores.sh) and on all cores.
# Target: under 50 ns per point.
#   bench/path_crop.sh      (runs: PATH_BENCH_RUNS, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${PATH_BENCH_RUNS:-5}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
      -DAMBREL_HEADER_CHECK=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_path >/dev/null

report() {  # $1: label, rest: command prefix
  local label=$1
  shift
  local csv
  csv=$("$@" "$build/bench/bench_path" --benchmark_format=csv --benchmark_repetitions="$runs" 2>/dev/null)
  for name in Crop SimplifyOutside SimplifyAllowingMovement CropThenSimplify; do
    local first median
    first=$(grep "^\"BM_${name}/iterations:1/real_time\"" <<<"$csv" | head -1 | cut -d, -f3)
    median=$(grep "^\"BM_${name}/iterations:1/real_time_median\"" <<<"$csv" | cut -d, -f3)
    awk -v l="$label" -v n="$name" -v f="$first" -v m="$median" \
      'BEGIN { printf "%-10s %-26s %12.1f %12.1f\n", l, n, f * 1e6 / 1e7, m * 1e6 / 1e7 }'
  done
}

printf '%-10s %-26s %12s %12s\n' "cores" "operation" "first ns/pt" "median ns/pt"
report "2 cores" taskset -c "$bench_two"
report "all" taskset -c "$bench_all"
