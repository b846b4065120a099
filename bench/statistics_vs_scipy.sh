#!/usr/bin/env bash
# The numerics of the fit, histogram and box commands beside the tools a user
# would otherwise pick, in one run, on 2 cores and on all:
#   fit        three-parameter exponential, 1,000,000 points    scipy curve_fit
#   quantiles  nine types x 3 fractions of 10,000,000 values      numpy.quantile, nine methods
#   loess      10,000 points over 1,000,000, local linear         statsmodels lowess (it=0, xvals)
# Each side runs 5 times, every run a fresh process (data made outside the
# time); "first" is the first run, "median" the median of the 5. Ratios below
# 1: Ambrel faster.
#   bench/statistics_vs_scipy.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_statistics >/dev/null

# numpy with its own kernel choice: the two OpenBLAS settings of this machine
# slow a current numpy and are dropped for these commands alone.

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), scipy $(/usr/bin/python3 -c 'import scipy; print(scipy.__version__)'), statsmodels $(/usr/bin/python3 -c 'import statsmodels; print(statsmodels.__version__)')"
printf '%-10s %-6s %10s %10s %10s %10s %8s %8s\n' measurement cores "first ms" "ref first" "median ms" "ref median" "first" "median"
for cores in "$bench_two" "all"; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    for what in fit quantiles loess; do
        read -r of om < <(measure "${pin[@]}" "$build/bench/bench_statistics" --once "$what")
        read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                          bench/python/statistics_reference_run.py "$what")
        printf '%-10s %-6s %10.1f %10.1f %10.1f %10.1f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
done
