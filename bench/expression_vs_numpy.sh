#!/usr/bin/env bash
# Two formulas over 10 million rows of two columns: Ambrel's expression
# evaluation and numpy on the same data, with the ratio of their times
# (below 1: Ambrel faster).
#   bench/expression_vs_numpy.sh        builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target bench_expression >/dev/null

ours=$("$build/bench/bench_expression" --benchmark_format=csv --benchmark_repetitions=5 \
       --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median"')
ours_sin=$(echo "$ours" | grep BM_SinTimesPlus | cut -d, -f3)
ours_sqrt=$(echo "$ours" | grep BM_SqrtExp | cut -d, -f3)

# The same data as the benchmark program: uniform in [-1, 1]. The two OpenBLAS
# settings of this machine slow a current numpy and are dropped for this
# command alone.
read -r np_sin np_sqrt < <(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - <<'PY'
import statistics, timeit
import numpy as np
rng = np.random.default_rng(1)
x, y = (rng.uniform(-1, 1, 10_000_000) for _ in range(2))
sin = statistics.median(timeit.repeat(lambda: np.sin(x) * y + 2, number=1, repeat=15)) * 1e3
sqrt = statistics.median(timeit.repeat(lambda: np.sqrt(x**2 + y**2) * np.exp(-x), number=1, repeat=15)) * 1e3
print(f"{sin:.2f} {sqrt:.2f}")
PY
)

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)')"
printf '%-28s %12s %12s %8s\n' "formula (10M rows)" "Ambrel ms" "numpy ms" "ratio"
printf '%-28s %12.2f %12.2f %8s\n' "sin(x)*y+2" "$ours_sin" "$np_sin" "$(ratio "$ours_sin" "$np_sin")"
printf '%-28s %12.2f %12.2f %8s\n' "sqrt(x^2+y^2)*exp(-x)" "$ours_sqrt" "$np_sqrt" "$(ratio "$ours_sqrt" "$np_sqrt")"
