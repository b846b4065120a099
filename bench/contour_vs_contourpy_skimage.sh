#!/usr/bin/env bash
# Contours of a 4000 x 4000 mesh at 10 levels beside contourpy (the faster of
# its serial and threaded algorithms, threaded on the same cores) and
# scikit-image's find_contours on the same array, in one run, on 2 cores and
# on all. Each side runs 5 times, every run a fresh process (the field made
# outside the time); "first" is the first run, "median" the median of the 5.
# Ratios below 1: Ambrel faster (targets: 0.67 of contourpy, 0.2 of
# scikit-image). The point counts and checksums are printed so that a reader
# can see that the lines cover the same crossings (contourpy and Ambrel close
# loops with a repeated point, which the counts show).
#   bench/contour_vs_contourpy_skimage.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5

# contourpy and scikit-image from Debian, installed when missing.
if ! /usr/bin/python3 -c 'import contourpy, skimage' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-contourpy python3-skimage >/dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_mesh2d_contour >/dev/null


ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
reference=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 bench/python/contour_reference_run.py)

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')," \
     "contourpy $(/usr/bin/python3 -c 'import contourpy; print(contourpy.__version__)')," \
     "scikit-image $(/usr/bin/python3 -c 'import skimage; print(skimage.__version__)')"
printf '%-5s %-18s %9s %9s %9s %9s %7s %7s  %s\n' cores reference "first ms" "ref first" "median ms" "ref median" \
    "first" "median" "points and checksums (Ambrel, reference)"
for cores in "$bench_two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    read -r of om op oc < <(measureWithChecksum "${pin[@]}" "$build/bench/bench_mesh2d_contour" --once)
    read -r sf sm sp sc < <(measureWithChecksum "${pin[@]}" "${reference[@]}" contourpy-serial)
    read -r tf tm tp tc < <(measureWithChecksum "${pin[@]}" "${reference[@]}" contourpy-threaded)
    read -r kf km kp kc < <(measureWithChecksum "${pin[@]}" "${reference[@]}" skimage)
    # the faster contourpy algorithm by median
    if awk -v a="$sm" -v b="$tm" 'BEGIN { exit !(a <= b) }'; then cf=$sf cm=$sm cp=$sp cc=$sc cn=contourpy-serial
    else cf=$tf cm=$tm cp=$tp cc=$tc cn=contourpy-threaded; fi
    printf '%-5s %-18s %9.1f %9.1f %9.1f %9.1f %7s %7s  %s %s, %s %s\n' "$cores" "$cn" "$of" "$cf" "$om" "$cm" \
        "$(ratio "$of" "$cf")" "$(ratio "$om" "$cm")" "$op" "$oc" "$cp" "$cc"
    printf '%-5s %-18s %9.1f %9.1f %9.1f %9.1f %7s %7s  %s %s, %s %s\n' "$cores" skimage "$of" "$kf" "$om" "$km" \
        "$(ratio "$of" "$kf")" "$(ratio "$om" "$km")" "$op" "$oc" "$kp" "$kc"
done
