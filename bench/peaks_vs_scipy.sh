#!/usr/bin/env bash
# The fit command's nonlinear models beside scipy's curve_fit, in one run, on 2 cores and on all:
#   gauss   a Gaussian with offset, 1,000,000 rows
#   peaks2  two Gaussian peaks with a common offset, 1,000,000 rows
# Both sides fit the same arrays (written once by bench/python/peaks_scipy_run.py)
# with the same models and start values. Each side runs 5 times, every run a
# fresh process (data read outside the time); the command's time is its whole
# fit cycle (point cache, fit, residuals and statistics, curve sampled at 1001
# points), scipy's the fits alone. "first" is the first run, "median" the
# median of the 5. Ratios below 1: Ambrel faster. Target: at most 0.83.
#   bench/peaks_vs_scipy.sh      builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target bench_fit >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/peaks_scipy_run.py write "$data"

echo "scipy $(/usr/bin/python3 -c 'import scipy; print(scipy.__version__)')"
for what in gauss peaks2; do
    echo "$what: Ambrel $("$build/bench/bench_fit" --once "$what" "$data" | cut -d' ' -f2-)," \
         "scipy $(/usr/bin/python3 bench/python/peaks_scipy_run.py "$what" "$data" | cut -d' ' -f2-) (centres)"
done
printf '%-7s %-6s %10s %10s %10s %10s %8s %8s\n' fit cores "first ms" "ref first" "median ms" "ref median" "first" "median"
for cores in "0,1" "all"; do
    pin=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    for what in gauss peaks2; do
        read -r of om < <(measure "${pin[@]}" "$build/bench/bench_fit" --once "$what" "$data")
        read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                          bench/python/peaks_scipy_run.py "$what" "$data")
        printf '%-7s %-6s %10.1f %10.1f %10.1f %10.1f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
done
