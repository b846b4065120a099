#!/usr/bin/env bash
# A 2-million-triangle sphere (1000 divisions: 999,002 points, 1,998,000
# triangles) beside numpy and VTK, in one run, on 2 cores and on all:
#   area     sum of triangle areas        vectorised numpy (float64)
#   volume   enclosed volume              vectorised numpy (float64)
#   crop     cut to a box                 vtkClipPolyData with a vtkBox
#   cut      plane intersection as paths  vtkCutter with a vtkPlane
# Each side runs 5 times, every run a fresh process (the sphere is built
# outside the time on both sides); "first" is the first run, "median" the
# median of the 5. Ratios below 1: Ambrel faster. The checksums differ in
# kind for crop and cut (our triangle count and cut length beside VTK's cell
# count), so they show that work was done, not that the results agree.
#   bench/surface3d_vs_numpy_vtk.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=5
source bench/fresh-runs.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 4 --target bench_surface3d >/dev/null

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), VTK $(/usr/bin/python3 -c 'import vtk; print(vtk.vtkVersion.GetVTKVersion())')"
printf '%-7s %-5s %9s %9s %9s %9s %7s %7s  %s\n' what cores "first ms" "ref first" "median ms" "ref median" \
    "first" "median" "checksums"
for cores in "$bench_two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    for what in area volume crop cut; do
        read -r of om oc < <(measureWithChecksum "${pin[@]}" "$build/bench/bench_surface3d" --once "$what")
        read -r rf rm rc < <(measureWithChecksum "${pin[@]}" /usr/bin/python3 bench/python/surface3d_reference_run.py "$what")
        printf '%-7s %-5s %9.1f %9.1f %9.1f %9.1f %7s %7s  %s %s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")" "$oc" "$rc"
    done
done
