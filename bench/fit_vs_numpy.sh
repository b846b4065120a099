#!/usr/bin/env bash
# The fit command beside numpy.polyfit, in one run, on 2 cores and on all:
#   line   a straight line with the refit without outliers, 10,000,000 rows
#   poly5  a polynomial of degree 5 with the same refit, 10,000,000 rows
# Both sides fit the same arrays (written once by bench/python/fit_numpy_run.py),
# drop the points outside 1.5 residual standard deviations and fit again.
# Each side runs 5 times, every run a fresh process (data read outside the
# time); numpy runs with its own kernel choice (this machine's two OpenBLAS
# settings, which slow it, are dropped for its commands). "first" is the first run, "median" the median of the 5. Ratios below
# 1: Ambrel faster. Target: at most 0.2 (line) and 0.33 (degree 5).
#   bench/fit_vs_numpy.sh        builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target bench_fit >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/fit_numpy_run.py write "$data"

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')"
for what in line poly5; do
    echo "$what: Ambrel $("$build/bench/bench_fit" --once "$what" "$data" | cut -d' ' -f2-)," \
         "numpy $(/usr/bin/python3 bench/python/fit_numpy_run.py "$what" "$data" | cut -d' ' -f2-) (intercept, outliers)"
done
printf '%-7s %-6s %10s %10s %10s %10s %8s %8s\n' fit cores "first ms" "ref first" "median ms" "ref median" "first" "median"
for cores in "0,1" "all"; do
    pin=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    for what in line poly5; do
        read -r of om < <(measure "${pin[@]}" "$build/bench/bench_fit" --once "$what" "$data")
        read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                          bench/python/fit_numpy_run.py "$what" "$data")
        printf '%-7s %-6s %10.1f %10.1f %10.1f %10.1f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
done
