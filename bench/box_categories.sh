#!/usr/bin/env bash
# The box command over many text categories, two values each, exported to a
# PNG (BoxCategoriesBench.cpp): the time and the peak resident memory of a
# fresh process for each count of categories and both kinds, boxes and
# whiskers and violins, and the memory a category takes (the peak less
# that of one category, over the categories).
#   bench/box_categories.sh [COUNTS]   COUNTS: default "10000 100000 300000"
# builds into build-bench-release (or $AMBREL_BENCH_BUILD). No anchor: the
# figure is the memory a category takes, which should follow what is drawn.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AMBREL_BENCH_BUILD:-build-bench-release}
counts=${1:-10000 100000 300000}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
nice cmake --build "$build" -j 3 --target bench_box_categories >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %10s %8s %10s %12s\n' kind categories ms "peak MB" "KB a group"
for kind in box violin; do
  read -r _ base _ < <("$build/bench/bench_box_categories" --once "$kind" 1 "$work")
  for n in $counts; do
    read -r ms peak _ < <("$build/bench/bench_box_categories" --once "$kind" "$n" "$work")
    printf '%-8s %10s %8s %10s %12s\n' "$kind" "$n" "$ms" "$peak" \
      "$(awk -v p="$peak" -v b="$base" -v n="$n" 'BEGIN { printf "%.2f", (p - b) * 1024 / n }')"
  done
done
