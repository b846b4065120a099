#!/usr/bin/env bash
# 300 frames of a 1024 × 768 line graph of 10,000 points written as an H.264
# movie: Ambrel (the frames file, then the movie rendered on the render queue
# and encoded with x264) against matplotlib's FuncAnimation saved with its
# ffmpeg writer (libx264) on the same frames. Target: Ambrel at least 5×
# faster.
#
#   bench/movie_vs_matplotlib.sh [folder]   where the movies go (default build-bench-release/movie-tmp)
#
# Each on 2 cores (taskset -c 0,1, or the two that MOVIE_BENCH_TWO_CORES
# names, e.g. "13,14") and on all cores; every run is a fresh
# process, Ambrel and matplotlib take turns; "first" is the first run,
# "median" the median of $MOVIE_BENCH_RUNS (default 5). Ambrel's figure is
# the movie from the frames file; the frames file's own time (laying out and
# describing every frame) is printed beside it, and "total" is both.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${MOVIE_BENCH_RUNS:-5}
dir=${1:-$build/movie-tmp}
mkdir -p "$dir"
trap 'rm -f "$dir/bench_movie.mp4" "$dir/bench_movie.dframes" "$dir/matplotlib_movie.mp4"' EXIT

# A build folder that exists is used as it is configured (it needs
# AMBREL_BENCH=ON); a new one is made as a Release build.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON \
        -DAMBREL_TESTS=OFF -DAMBREL_HEADER_CHECK=OFF >/dev/null
fi
# MOVIE_BENCH_NO_BUILD=1 takes the program as built (while another build runs in the folder).
[ -n "${MOVIE_BENCH_NO_BUILD:-}" ] || cmake --build "$build" -j 4 --target bench_movie >/dev/null
bench="$build/bench/bench_movie"

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
row() { printf '%-28s %10s %10s\n' "$@"; }

for cores in "${MOVIE_BENCH_TWO_CORES:-$bench_two}" "$bench_all"; do
  frames=() movie=() total=() theirs=()
  for _ in $(seq "$runs"); do
    read -r f m < <(taskset -c "$cores" "$bench" --once "$dir")
    frames+=("$f") movie+=("$m") total+=("$(awk -v a="$f" -v b="$m" 'BEGIN { print a + b }')")
    theirs+=("$(taskset -c "$cores" /usr/bin/python3 bench/movie_matplotlib.py "$dir")")
  done
  echo "cores $cores (seconds)"
  row "" first median
  row "Ambrel frames file" "${frames[0]}" "$(printf '%s\n' "${frames[@]}" | median)"
  row "Ambrel movie" "${movie[0]}" "$(printf '%s\n' "${movie[@]}" | median)"
  row "Ambrel total" "${total[0]}" "$(printf '%s\n' "${total[@]}" | median)"
  row "matplotlib + ffmpeg" "${theirs[0]}" "$(printf '%s\n' "${theirs[@]}" | median)"
  m_ours=$(printf '%s\n' "${total[@]}" | median) m_theirs=$(printf '%s\n' "${theirs[@]}" | median)
  row "ratio (matplotlib / total)" "" "$(awk -v a="$m_theirs" -v b="$m_ours" 'BEGIN { printf "%.1f", a / b }')"
done
