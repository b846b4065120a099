#!/usr/bin/env bash
# A triangulated surface of about a million triangles (a grid over
# z = sin(x) cos(y)) rendered into a 1920 x 1080 bitmap and written as PNG:
# Ambrel's 3D scene (bench/SceneRenderBench.cpp: per-point normals, the
# triangle collection, the offscreen GPU device on Mesa's CPU rasteriser,
# read-back, PNG) against matplotlib's `plot_trisurf` saving a PNG of the
# same size from the same points and triangles (written once, read by both).
# Each tool runs in a fresh process SCENE_BENCH_RUNS times (default 5;
# matplotlib, which takes minutes a run at this size, SCENE_BENCH_MPL_RUNS
# times, default the same), taking turns; the first run and the median, on
# two cores (bench/bench_cores.sh) and on all cores, in ms, with the peak resident
# memory in MB, then matplotlib's time over Ambrel's. Both time from the
# arrays in memory to the written file: reading the arrays, starting the
# process and (for Ambrel) nothing else is left out; Ambrel's time includes
# making the GPU context and compiling its pipeline.
#   bench/scene_vs_matplotlib.sh [points per side]   (default 708: 999,698 triangles)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${SCENE_BENCH_RUNS:-5}
mplruns=${SCENE_BENCH_MPL_RUNS:-$runs}
side=${1:-708}
[[ $side =~ ^[0-9]+$ && $side -ge 2 ]] || { echo "points per side must be a count of 2 or more: $side" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${SCENE_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF \
        -DAMBREL_HEADER_CHECK=OFF >/dev/null
  cmake --build "$build" -j 4 --target bench_scene >/dev/null
fi

/usr/bin/python3 - "$work" "$side" <<'PY'
import sys, numpy as np
folder, n = sys.argv[1], int(sys.argv[2])
x, y = np.meshgrid(np.linspace(-3, 3, n), np.linspace(-3, 3, n))
z = np.sin(x) * np.cos(y)
np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1).astype(np.float32).tofile(folder + "/points.f32")
i = np.arange(n * n).reshape(n, n)[:-1, :-1].ravel()
lower = np.stack([i, i + 1, i + n + 1], axis=1)
upper = np.stack([i, i + n + 1, i + n], axis=1)
np.concatenate([lower, upper]).astype(np.int32).tofile(folder + "/triangles.i32")
PY

cat >"$work/mpl.py" <<'PY'
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
folder = sys.argv[1]
p = np.fromfile(folder + "/points.f32", dtype=np.float32).reshape(-1, 3)
t = np.fromfile(folder + "/triangles.i32", dtype=np.int32).reshape(-1, 3)
start = time.perf_counter()
fig = plt.figure(figsize=(19.2, 10.8), dpi=100)
ax = fig.add_subplot(projection="3d")
ax.plot_trisurf(p[:, 0], p[:, 1], p[:, 2], triangles=t, color=(0.2, 0.4, 0.8), linewidth=0)
fig.savefig(folder + "/mpl.png", dpi=100)
ms = (time.perf_counter() - start) * 1000
print(f"{ms:.1f} {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.1f}")
PY

one() {  # $1 tool, rest: command prefix
  local tool=$1
  shift
  case $tool in
  ambrel) "$@" "$build/bench/bench_scene" --once "$work" 1920 1080 ;;
  matplotlib) "$@" /usr/bin/python3 "$work/mpl.py" "$work" ;;
  esac
}

echo "$(( 2 * (side - 1) * (side - 1) )) triangles; $(nproc) processors;" \
     "matplotlib $(/usr/bin/python3 -c 'import matplotlib; print(matplotlib.__version__)')"
printf '%-6s %-10s %10s %10s %10s\n' cores tool "first ms" "median ms" "peak MB"
declare -A median
for cores in "$bench_two" all; do
  prefix=(env)
  prefix=(taskset -c "$(bench_cpus "$cores")")
  declare -A results=([ambrel]="" [matplotlib]="")
  for i in $(seq "$runs"); do
    for tool in ambrel matplotlib; do
      [[ $tool == matplotlib && $i -gt $mplruns ]] && continue
      results[$tool]+="$(one "$tool" "${prefix[@]}")"$'\n'
    done
  done
  for tool in ambrel matplotlib; do
    first=$(printf '%s' "${results[$tool]}" | head -1)
    m=$(printf '%s' "${results[$tool]}" | sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }')
    median[$cores-$tool]=${m%% *}
    printf '%-6s %-10s %10s %10s %10s\n' "$cores" "$tool" "${first%% *}" "${m%% *}" "${m##* }"
  done
  awk -v a="${median[$cores-ambrel]}" -v m="${median[$cores-matplotlib]}" -v c="$cores" \
    'BEGIN { printf "%-6s ratio      matplotlib / ambrel = %.1f (target 20)\n", c, m / a }'
done
