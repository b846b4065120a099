#!/usr/bin/env bash
# Bilinear interpolation of a 2000 x 2000 mesh beside scipy's
# RegularGridInterpolator on the same grid and points, in one run, on 2 cores
# and on all:
#   points    values at 10,000,000 points       RegularGridInterpolator(points)
#   resample  onto a 4000 x 4000 grid            the same on the 16,000,000 nodes
# Each side runs 5 times, every run a fresh process (field and points made
# outside the time); "first" is the first run, "median" the median of the 5.
# Ratios below 1: Ambrel faster. The checksums of both sides are printed so
# that a reader can see they computed the same values.
#   bench/mesh2d_vs_scipy.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_mesh2d >/dev/null


ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), scipy $(/usr/bin/python3 -c 'import scipy; print(scipy.__version__)')"
printf '%-9s %-5s %9s %9s %9s %9s %7s %7s  %s\n' measurement cores "first ms" "ref first" "median ms" "ref median" \
    "first" "median" "checksums"
for cores in "$bench_two" "all"; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    for what in points resample; do
        read -r of om oc < <(measureWithChecksum "${pin[@]}" "$build/bench/bench_mesh2d" --once "$what")
        read -r rf rm rc < <(measureWithChecksum "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                             bench/python/mesh2d_reference_run.py "$what")
        printf '%-9s %-5s %9.1f %9.1f %9.1f %9.1f %7s %7s  %s %s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")" "$oc" "$rc"
    done
done
