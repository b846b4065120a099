#!/usr/bin/env bash
# The histogram's counting and smoothing beside the tools a user would
# otherwise pick, in one run, on 2 cores and on all:
#   bins      10,000,000 values into 200 equal bins       numpy.histogram (bins=200, range: its fast path)
#   density   100,000 values on a 1,001-point grid, σ 0.1 scipy.stats.gaussian_kde with that fixed width
# Each side runs 5 times, every run a fresh process (data made outside the
# time); "first" is the first run, "median" the median of the 5. Ratios below
# 1: Ambrel faster. Then the threaded density beside the single-thread one.
#   bench/histogram_vs_numpy_scipy.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_histogram >/dev/null

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), scipy $(/usr/bin/python3 -c 'import scipy; print(scipy.__version__)')"
printf '%-8s %-6s %10s %10s %10s %10s %8s %8s\n' measurement cores "first ms" "ref first" "median ms" "ref median" "first" "median"
for cores in "0,1" "all"; do
    pin=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    for what in bins density; do
        read -r of om < <(measure "${pin[@]}" "$build/bench/bench_histogram" --once "$what")
        read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                          bench/python/histogram_reference_run.py "$what")
        printf '%-8s %-6s %10.2f %10.2f %10.2f %10.2f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
done
echo "threaded density against one thread, largest difference relative to the peak: $("$build/bench/bench_histogram" --agreement)"
