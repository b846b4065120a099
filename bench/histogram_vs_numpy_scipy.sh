#!/usr/bin/env bash
# The histogram's counting and smoothing beside the tools a user would
# otherwise pick, in one run, on 2 cores and on all:
#   bins      10,000,000 values into 200 equal bins       numpy.histogram (bins=200, range: its fast path)
#   density   100,000 values on a 1,001-point grid, σ 0.1 statsmodels' KDEUnivariate, fft=True, same width
# The build folder is configured only where it is new.
# Each side runs 5 times, every run a fresh process (data made outside the
# time); "first" is the first run, "median" the median of the 5. Ratios below
# 1: Ambrel faster. Then the threaded density beside the single-thread one,
# and Ambrel's curve against the exact sum of kernels.
#
# Like with like in the density: both sides are approximations on a grid.
# Ambrel bins each value onto the two grid points beside it with cubic
# weights (a value and a slope at each), on one worker per 100,000 values,
# then sums the kernel tabulated at the grid step directly over the grid,
# cut where it falls below 1e-6 of its peak; statsmodels bins linearly onto
# 1,024 points (it rounds 1,001 up to a power of two) and convolves by FFT,
# on one thread. Ambrel's curve is then checked against
# scipy's exact gaussian_kde (every kernel at every point; its time is
# printed for reference) at Ambrel's 1,001 points: the largest difference,
# relative to the peak, must stay within 1e-6 or the script fails. The bins
# are exact on both sides; numpy's counts use one thread, Ambrel's the
# processors of the run.
#   bench/histogram_vs_numpy_scipy.sh     builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_histogram >/dev/null

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), scipy $(/usr/bin/python3 -c 'import scipy; print(scipy.__version__)')"
echo "load: $(uptime | sed "s/.*load average: //")"
printf '%-8s %-6s %10s %10s %10s %10s %8s %8s\n' measurement cores "first ms" "ref first" "median ms" "ref median" "first" "median"
for cores in "$bench_two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    for what in bins density; do
        read -r of om < <(measure "${pin[@]}" "$build/bench/bench_histogram" --once "$what")
        read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                          bench/python/histogram_reference_run.py "$what")
        printf '%-8s %-6s %10.2f %10.2f %10.2f %10.2f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
done
echo "threaded density against one thread, largest difference relative to the peak: $("$build/bench/bench_histogram" --agreement)"
read -r exactFirst exactMedian < <(measure /usr/bin/python3 bench/python/histogram_reference_run.py exact)
echo "scipy's exact gaussian_kde on all cores, first / median ms: $exactFirst / $exactMedian"
curve=$(mktemp -d)
trap 'rm -rf "$curve"' EXIT
"$build/bench/bench_histogram" --curve "$curve"
echo "Ambrel's curve against scipy's exact one, largest difference relative to the peak (at most 1e-6):" \
     "$(/usr/bin/python3 bench/python/histogram_reference_run.py check "$curve" 1e-6)"
