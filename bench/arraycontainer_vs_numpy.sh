#!/usr/bin/env bash
# The array container's text form and axis permutations against numpy, side
# by side in one run, on 2 cores (bench/bench_cores.sh) and on all:
#   - 10 million doubles written as text ("m n o" and one "%.16g" value a
#     line) and read back, against numpy.savetxt(fmt="%.16g") and numpy.loadtxt;
#   - the permutations of a 1000 x 1000 x 50 16-bit array, against numpy's
#     transpose followed by copy (the same axis order; the reflection of
#     permuteReflectJKI as a reversed view before the copy).
# For each: "first" is one run in a fresh process, "median" the median of 5
# repetitions in one process. Making the values and removing the text file
# are outside every time; the text file lives in the folder given (default
# build-bench/arraycontainer-tmp), so the disk's cache is part of the reads.
#   bench/arraycontainer_vs_numpy.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
dir=${1:-$build/arraycontainer-tmp}
mkdir -p "$dir"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_arraycontainer >/dev/null
bench="$build/bench/bench_arraycontainer"

script="$dir/numpy_bench.py"
cat > "$script" <<'PY'
import os, statistics, sys, time
import numpy as np
mode, folder = sys.argv[1], sys.argv[2]
path = os.path.join(folder, "numpy-bench.txt")
values = np.random.default_rng(1).uniform(-1, 1, 10_000_000)
cube = (np.arange(50 * 1000 * 1000, dtype=np.uint64) * 2654435761 >> 16).astype(np.uint16).reshape(50, 1000, 1000)
# cube[k, j, i] is element (i, j, k): numpy's last axis is the first index.
def timed(f):
    start = time.perf_counter(); f(); return (time.perf_counter() - start) * 1e3
jobs = {
    "text_write": lambda: np.savetxt(path, values, fmt="%.16g"),
    "text_read": lambda: np.loadtxt(path),
    "permute_ikj": lambda: cube.transpose(1, 0, 2).copy(),
    "permute_reflect_jki": lambda: cube.transpose(1, 2, 0)[:, ::-1, :].copy(),
}
repeat = 1 if mode == "once" else 5
for name, job in jobs.items():
    print(name, "%.2f" % statistics.median(timed(job) for _ in range(repeat)))
os.remove(path)
PY

numpy() { env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $1 /usr/bin/python3 "$script" "$2" "$dir"; }

ours_median() {
    ARRAYCONTAINER_BENCH_DIR="$dir" $1 "$bench" --benchmark_format=csv --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median"' |
        sed -e 's/^"BM_TextWrite[^"]*_median"/text_write/' -e 's/^"BM_TextRead[^"]*_median"/text_read/' \
            -e 's/^"BM_PermuteIKJ[^"]*_median"/permute_ikj/' -e 's/^"BM_PermuteReflectJKI[^"]*_median"/permute_reflect_jki/' |
        awk -F, '{ printf "%s %.2f\n", $1, $3 }'
}

value() { echo "$1" | awk -v k="$2" '$1 == k { print $2 }'; }

report() {  # $1: label, $2: the taskset prefix (empty for all cores)
    local of nf om nm
    of=$($2 "$bench" --once "$dir"); nf=$(numpy "$2" once)
    om=$(ours_median "$2"); nm=$(numpy "$2" median)
    echo "== $1"
    printf '%-22s %10s %10s %7s %10s %10s %7s\n' operation "first ms" numpy ratio "median ms" numpy ratio
    for op in text_write text_read permute_ikj permute_reflect_jki; do
        local a b c d
        a=$(value "$of" $op); b=$(value "$nf" $op); c=$(value "$om" $op); d=$(value "$nm" $op)
        printf '%-22s %10s %10s %7s %10s %10s %7s\n' $op "$a" "$b" "$(ratio "$a" "$b")" "$c" "$d" "$(ratio "$c" "$d")"
    done
}

echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'); ratio below 1: Ambrel faster"
two=$bench_two
report "2 cores (taskset -c $two)" "taskset -c $two"
report "all cores (taskset -c $bench_all)" "taskset -c $bench_all"
