#!/usr/bin/env bash
# Three formulas over 10 million rows of two columns: Ambrel's expression
# evaluation (bench/ExpressionBench.cpp) and numpy on the same kind of data,
# with the ratio of their times (below 1: Ambrel faster). Each side runs
# $runs times (default 7), every run a fresh process (the data made outside
# the time): "first" is the first run, "median" the median; on 2 cores
# (bench/bench_cores.sh) and on all
# (taskset -c $AMBREL_BENCH_ALL, default 2-14; "all" for no pinning). Then each side's
# warm median in one process. Ambrel's runs print a checksum of the result's
# bits, which must stay the same when the evaluator changes. The two sides
# take turns, run by run, so that a change in the machine's load meets both;
# the load is printed at the start and at the end.
#
# What each side does that the other does not: numpy evaluates each
# operation over the whole arrays on one thread, making a new array for
# each (x**2 is a square, -x a negation); Ambrel evaluates an element-wise
# formula over long arrays in blocks that stay in the cache, on the
# processors the process may use, and writes one result array (-x is x
# times -1). Both use vector forms of sin, cos, exp and log (numpy its own
# SIMD kernels, Ambrel its own sin and cos and the system math library's
# exp and log).
#   bench/expression_vs_numpy.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${EXPRESSION_BENCH_RUNS:-7}
two=$bench_two
all=$bench_all

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 3 --target bench_expression >/dev/null

numpy=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 bench/python/expression_numpy_run.py)
formulas=("sin(x)*y+2" "sqrt(x^2+y^2)*exp(-x)" "exp(-0.5*x*x)*cos(3*x)+log(1+y*y)")
echo "numpy $(/usr/bin/python3 -c 'import numpy; print(numpy.__version__)'), load at the start: $(uptime | sed 's/.*load average: //')"
printf '%-36s %-5s %9s %9s %9s %9s %6s %6s %9s %9s %6s  %s\n' formula cores "first" "np first" "median" "np med" \
       first median warm "np warm" warm checksum
# "first median checksum" of each side over $runs fresh runs taken in turns:
# sets ours and theirs.
inTurns() {
    local i out ourTimes=() theirTimes=() sum
    for ((i = 0; i < runs; i++)); do
        out=$("${pin[@]}" "$build/bench/bench_expression" --once "$1")
        ourTimes+=("${out%% *}")
        sum=${out#* }
        out=$("${pin[@]}" "${numpy[@]}" "$1")
        theirTimes+=("${out%% *}")
    done
    local middle=$(((runs + 1) / 2))
    ours="${ourTimes[0]} $(printf '%s\n' "${ourTimes[@]}" | sort -g | sed -n "${middle}p") $sum"
    theirs="${theirTimes[0]} $(printf '%s\n' "${theirTimes[@]}" | sort -g | sed -n "${middle}p")"
}

for cores in "$two" "$all"; do
    pin=(taskset -c "$(bench_cpus "$cores")")
    for i in 1 2 3; do
        inTurns "$i"
        read -r of om sum <<< "$ours"
        read -r nf nm <<< "$theirs"
        name=(BM_SinTimesPlus BM_SqrtExp BM_GaussCosLog)
        ow=$("${pin[@]}" "$build/bench/bench_expression" --benchmark_filter="${name[i - 1]}" --benchmark_repetitions=5 \
             --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | grep '_median"' | cut -d, -f3)
        nw=$("${pin[@]}" "${numpy[@]}" "$i" warm | cut -d' ' -f1)
        printf '%-36s %-5s %9.1f %9.1f %9.1f %9.1f %6s %6s %9.1f %9.1f %6s  %s\n' "${formulas[i - 1]}" "$cores" \
               "$of" "$nf" "$om" "$nm" "$(ratio "$of" "$nf")" "$(ratio "$om" "$nm")" "$ow" "$nw" "$(ratio "$ow" "$nw")" "$sum"
    done
done
echo "load at the end: $(uptime | sed 's/.*load average: //')"
