#!/usr/bin/env bash
# The masks of a region over 10,000,000 points beside numpy evaluating the
# same test and matplotlib's Path.contains_points with the same path, in one
# run, on 2 cores and on all:
#   rectangle  x 20..70, y 10..60 (edges inside)
#   ellipse    inscribed in the same box (outline outside)
# All sides test the same arrays (written once by bench/python/region_mask_run.py).
# Each side runs 5 times, every run a fresh process (data read outside the
# time). "first" is the first run, "median" the median of the 5. Ratios
# below 1: Ambrel faster. Targets: at most 1 against numpy, at most 0.2
# against matplotlib.
#   bench/region_mask_vs_numpy_matplotlib.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_region_mask >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 bench/python/region_mask_run.py write "$data"

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')," \
     "matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"
for what in rectangle ellipse; do
    echo "$what inside: Ambrel $("$build/bench/bench_region_mask" --once "$what" "$data" | cut -d' ' -f2)," \
         "numpy $(/usr/bin/python3 bench/python/region_mask_run.py numpy "$what" "$data" | cut -d' ' -f2)," \
         "matplotlib $(/usr/bin/python3 bench/python/region_mask_run.py matplotlib "$what" "$data" | cut -d' ' -f2)"
done
printf '%-9s %-5s %9s %9s %9s %9s %9s %9s %7s %7s %7s %7s\n' shape cores "first" "np first" "mpl first" \
    "median" "np med" "mpl med" "/np 1st" "/np med" "/mpl 1st" "/mpl med"
for cores in "$bench_two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    for what in rectangle ellipse; do
        read -r af am < <(measure "${pin[@]}" "$build/bench/bench_region_mask" --once "$what" "$data")
        read -r nf nm < <(measure "${pin[@]}" /usr/bin/python3 bench/python/region_mask_run.py numpy "$what" "$data")
        read -r mf mm < <(measure "${pin[@]}" /usr/bin/python3 bench/python/region_mask_run.py matplotlib "$what" "$data")
        printf '%-9s %-5s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7s %7s %7s %7s\n' "$what" "$cores" \
            "$af" "$nf" "$mf" "$am" "$nm" "$mm" "$(ratio "$af" "$nf")" "$(ratio "$am" "$nm")" \
            "$(ratio "$af" "$mf")" "$(ratio "$am" "$mm")"
    done
done
