#!/usr/bin/env bash
# Structured and triangle meshes beside their Python references, in one run,
# on 2 cores and on all:
#   contour  a 2000 x 2000 curvilinear mesh at 20 levels   contourpy lines (the
#            faster of its serial and threaded algorithms, threaded on the same cores)
#   raster   1,000,000 triangles onto 2000 x 2000 nodes    matplotlib's LinearTriInterpolator
# Each side runs 5 times, every run a fresh process (grid, values and nodes
# made outside the time); "first" is the first run, "median" the median of
# the 5. Ratios below 1: Ambrel faster (targets: at most 1 for contour, 0.1
# for raster). One run of each side first prints its counts and checksums, so
# that a reader can see that both computed the same lines and values.
#   bench/meshes2d_vs_contourpy_matplotlib.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
# MESHES2D_BENCH_RUNS overrides the 5 (matplotlib takes tens of seconds a run).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${MESHES2D_BENCH_RUNS:-5}

# contourpy and matplotlib from Debian, installed when missing.
if ! /usr/bin/python3 -c 'import contourpy, matplotlib' 2>/dev/null; then
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends python3-contourpy python3-matplotlib >/dev/null
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_structuredmesh2d_contour bench_trimesh2d_raster >/dev/null

reference=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 bench/python/meshes2d_reference_run.py)
contour=("$build/bench/bench_structuredmesh2d_contour" --once)
raster=("$build/bench/bench_trimesh2d_raster" --once)

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')," \
     "contourpy $(/usr/bin/python3 -c 'import contourpy; print(contourpy.__version__)')," \
     "matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)'); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "contour points and checksum: Ambrel $("${contour[@]}" | cut -d' ' -f2-)," \
     "contourpy $("${reference[@]}" contourpy-serial | cut -d' ' -f2-)"
echo "raster nodes and sum: Ambrel $("${raster[@]}" | cut -d' ' -f2-), matplotlib $("${reference[@]}" matplotlib | cut -d' ' -f2-)"
printf '%-8s %-5s %-18s %10s %10s %10s %10s %7s %7s\n' what cores reference "first ms" "ref first" "median ms" \
    "ref median" "first" "median"
# four decimals: the raster ratios are far below 0.01
ratio4() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }
row() {
    printf '%-8s %-5s %-18s %10.1f %10.1f %10.1f %10.1f %7s %7s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7" \
        "$(ratio4 "$4" "$5")" "$(ratio4 "$6" "$7")"
}
for cores in "$bench_two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    read -r of om < <(measure "${pin[@]}" "${contour[@]}")
    read -r sf sm < <(measure "${pin[@]}" "${reference[@]}" contourpy-serial)
    read -r tf tm < <(measure "${pin[@]}" "${reference[@]}" contourpy-threaded)
    # the faster contourpy algorithm by median
    if awk -v a="$sm" -v b="$tm" 'BEGIN { exit !(a <= b) }'; then row contour "$cores" contourpy-serial "$of" "$sf" "$om" "$sm"
    else row contour "$cores" contourpy-threaded "$of" "$tf" "$om" "$tm"; fi
    read -r af am < <(measure "${pin[@]}" "${raster[@]}")
    read -r mf mm < <(measure "${pin[@]}" "${reference[@]}" matplotlib)
    row raster "$cores" matplotlib "$af" "$mf" "$am" "$mm"
done
