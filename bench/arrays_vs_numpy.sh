#!/usr/bin/env bash
# Element-wise a*b+c and a sort of 10 million doubles: Ambrel's arrays and
# numpy side by side, with the ratio of their times (below 1: Ambrel faster),
# on two cores (bench/bench_cores.sh) and on all.
#   bench/arrays_vs_numpy.sh            builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_arrays >/dev/null

# The medians of both sides on the processors the arguments pin them to
# (none: all), printed as "ours_madd ours_sort np_madd np_sort kernels".
measure_pinned() {
    ours=$("$@" "$build/bench/bench_arrays" --benchmark_format=csv --benchmark_repetitions=5 \
           --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median"' )
    ours_madd=$(echo "$ours" | grep BM_MultiplyAdd | cut -d, -f3)
    ours_sort=$(echo "$ours" | grep BM_SortCopy | cut -d, -f3)

    # numpy with its own kernel choice: the two OpenBLAS settings of this machine
    # slow a current numpy and are dropped for this command alone.
    read -r np_madd np_sort kernels < <("$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - <<'PY'
import statistics, timeit
import numpy as np
rng = np.random.default_rng(1)
a, b, c = (rng.uniform(-1, 1, 10_000_000) for _ in range(3))
madd = statistics.median(timeit.repeat(lambda: a * b + c, number=1, repeat=15)) * 1e3
srt = statistics.median(timeit.repeat(lambda: np.sort(a), number=1, repeat=5)) * 1e3
try:
    from threadpoolctl import threadpool_info
    blas = ",".join(f"{i.get('internal_api')}:{i.get('architecture')}" for i in threadpool_info()) or "none-loaded"
except ImportError:
    blas = "threadpoolctl-missing"
from numpy.core._multiarray_umath import __cpu_dispatch__, __cpu_features__
simd = ",".join(f for f in __cpu_dispatch__ if __cpu_features__.get(f)) or "baseline"
kernels = f"blas={blas};simd={simd}"
print(f"{madd:.2f} {srt:.2f} {kernels}")
PY
    )
    echo "$ours_madd $ours_sort $np_madd $np_sort $kernels"
}

two=$bench_two
echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'); $(nproc) processors"
printf '%-22s %-8s %12s %12s %8s\n' "operation (10M doubles)" cores "Ambrel ms" "numpy ms" "ratio"
for cores in "$two" all; do
    pin=()
    pin=(taskset -c "$(bench_cpus "$cores")")
    read -r ours_madd ours_sort np_madd np_sort kernels < <(measure_pinned "${pin[@]}")
    printf '%-22s %-8s %12.2f %12.2f %8s\n' "a*b+c" "$cores" "$ours_madd" "$np_madd" "$(ratio "$ours_madd" "$np_madd")"
    printf '%-22s %-8s %12.2f %12.2f %8s\n' "sort (sorted copy)" "$cores" "$ours_sort" "$np_sort" \
        "$(ratio "$ours_sort" "$np_sort")"
done
echo "numpy's kernels: $kernels"
