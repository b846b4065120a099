#!/usr/bin/env bash
# An expression column sin(x)*y+2 of the data table over two number columns
# of 10 million rows, recomputed (values and row mask), against numpy's
# np.sin(x) * y + 2 on the same kind of data, in one run. Each side is timed
# on all processors and on two (bench/bench_cores.sh), with its first run in a
# fresh process and the median of 7 runs.
#   bench/expression_column_vs_numpy.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_expression_column >/dev/null

ours() {
  "$@" "$build/bench/bench_expression_column" --benchmark_format=csv 2>/dev/null > "$tmp"
  benchmarkFirstMedian "$tmp" BM_ExpressionColumn
}

numpy() {
  "$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - <<'PY'
import statistics, time
import numpy as np
rng = np.random.default_rng(1)
x, y = (rng.uniform(-1, 1, 10_000_000) for _ in range(2))
times = []
for _ in range(7):
    start = time.perf_counter()
    r = np.sin(x) * y + 2
    times.append((time.perf_counter() - start) * 1e3)
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), $(nproc) processors"
printf '%-24s %10s %10s %10s %10s %14s\n' "sin(x)*y+2, 10M rows" "ours 1st" "ours med" "numpy 1st" "numpy med" "ours/numpy med"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  read -r o_first o_median < <(ours "${pin[@]}")
  read -r n_first n_median < <(numpy "${pin[@]}")
  printf '%-24s %10.1f %10.1f %10s %10s %14s\n' "$cores cores" "$o_first" "$o_median" "$n_first" "$n_median" \
         "$(ratio "$o_median" "$n_median")"
done
