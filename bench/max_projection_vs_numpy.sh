#!/usr/bin/env bash
# A maximum intensity projection of a side^3 volume of unsigned 16-bit
# intensities along z into a 1024 x 1024 bitmap: Ambrel's 3D scene
# (bench/MaxProjectionBench.cpp: the proxy faces and the ray march of the
# fragment functions on Mesa's CPU rasteriser, read back into a bitmap)
# against numpy's `max` over that axis (a reduction in memory order; the
# projection samples each ray once a voxel, 1024 x 1024 rays through 512
# voxels: four times as many samples as voxels). The volume is written once
# and read by both. Each side runs in a fresh process BENCH_RUNS times
# (default 5), taking turns; first run and median, on two cores (taskset -c
# 0,1) and on all, in ms. Ambrel's time leaves out the upload of the volume
# and the pipeline's compilation (measured apart and shown), numpy's the
# reading of the file; both leave out starting the process.
#   bench/max_projection_vs_numpy.sh [side]   (default 512)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${BENCH_RUNS:-5}
side=${1:-512}
[[ $side =~ ^[0-9]+$ && $side -ge 2 ]] || { echo "side must be a count of 2 or more: $side" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j 4 --target bench_max_projection >/dev/null
fi

/usr/bin/python3 - "$work" "$side" <<'PY'
import sys, numpy as np
folder, n = sys.argv[1], int(sys.argv[2])
np.random.default_rng(3).integers(0, 65536, size=(n, n, n), dtype=np.uint16).tofile(folder + "/volume.u16")
PY
# Written out before the first run: otherwise the kernel writes the volume's
# 256 MB back while that run is timed, on the same cores when they are pinned.
sync

cat >"$work/numpy_max.py" <<'PY'
import sys, time, resource
import numpy as np
n = int(sys.argv[2])
v = np.fromfile(sys.argv[1], dtype="<u2").reshape(n, n, n)
start = time.perf_counter()
p = v.max(axis=0)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} 0 {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, rest: command prefix
  local tool=$1
  shift
  case $tool in
  ambrel) "$@" "$build/bench/bench_max_projection" --once "$work/volume.u16" "$side" "$side" "$side" 1024 1024 ;;
  numpy) "$@" /usr/bin/python3 "$work/numpy_max.py" "$work/volume.u16" "$side" ;;
  esac
}

echo "${side}^3 16-bit volume into 1024 x 1024; $(nproc) processors;" \
     "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')"
printf '%-6s %-7s %10s %10s %11s %10s\n' cores tool "first ms" "median ms" "upload ms" "peak MB"
declare -A median
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  declare -A results=([ambrel]="" [numpy]="")
  for i in $(seq "$runs"); do
    for tool in ambrel numpy; do results[$tool]+="$(one "$tool" "${prefix[@]}")"$'\n'; done
  done
  for tool in ambrel numpy; do
    first=$(printf '%s' "${results[$tool]}" | head -1)
    m=$(printf '%s' "${results[$tool]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
    median[$cores-$tool]=$(echo "$m" | awk '{ print $1 }')
    printf '%-6s %-7s %10s %10s %11s %10s\n' "$cores" "$tool" "$(echo "$first" | awk '{ print $1 }')" \
      "$(echo "$m" | awk '{ print $1 }')" "$(echo "$m" | awk '{ print $2 }')" "$(echo "$m" | awk '{ print $3 }')"
  done
  awk -v a="${median[$cores-ambrel]}" -v p="${median[$cores-numpy]}" -v c="$cores" \
    'BEGIN { printf "%-6s ratio   ambrel / numpy = %.1f (target at most 40)\n", c, a / p }'
done
