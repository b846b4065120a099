#!/usr/bin/env bash
# Parsing a long flat formula, "c1+c2+...+cN" for N = 2,000, 20,000 and
# 100,000: Ambrel's parser against Python's compile() of the same text, in
# one run, on two cores (bench/bench_cores.sh) and on all cores. For each side: the
# first parse in a fresh process (the median over 5 fresh processes), and the
# median of repeated parses in one process.
#   bench/expression_parse_vs_python.sh   builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
python=/usr/bin/python3
sizes=(2000 20000 100000)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_expression_parse >/dev/null
bench="$build/bench/bench_expression_parse"

# real_time in ms of one benchmark (the median row when repeated), and the
# text's length in bytes.
ours() {  # cpus filter [repetitions]
    local cpus=$1 filter=$2 reps=${3:-1}
    taskset -c "$cpus" "$bench" --benchmark_filter="$filter" --benchmark_format=json \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only="$([ "$reps" -gt 1 ] && echo true || echo false)" \
        2>/dev/null | "$python" -c '
import json, sys
runs = json.load(sys.stdin)["benchmarks"]
run = next((r for r in runs if r.get("aggregate_name") == "median"), runs[0])
print("%.3f %d" % (run["real_time"], run["bytes"]))'
}

# Python: compile(text) in a fresh process; "first" times the first call,
# "median" the median of 11 calls. A RecursionError is reported as such.
py() {  # cpus terms mode
    taskset -c "$1" "$python" - "$2" "$3" <<'PY'
import statistics, sys, time
terms, mode = int(sys.argv[1]), sys.argv[2]
text = "+".join(f"c{i}" for i in range(1, terms + 1))
def once():
    start = time.perf_counter()
    try:
        compile(text, "<formula>", "eval")
        return (time.perf_counter() - start) * 1e3, ""
    except RecursionError:
        return (time.perf_counter() - start) * 1e3, "RecursionError"
if mode == "first":
    ms, error = once()
else:
    runs = [once() for _ in range(11)]
    ms, error = statistics.median(r[0] for r in runs), runs[0][1]
print(f"{ms:.3f} {len(text)} {error or 'ok'}")
PY
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Python $("$python" -c 'import sys; print(sys.version.split()[0])'), $(nproc) cores"
for cpus in "$bench_two" "$bench_all"; do
    echo
    echo "cores $cpus"
    printf '%-7s %7s | %10s %10s %8s | %10s %10s | %s\n' terms bytes "Ambrel 1st" median "us/term" \
        "Python 1st" median "Ambrel / Python: 1st, median"
    for n in "${sizes[@]}"; do
        firsts=() p_firsts=()
        for _ in 1 2 3 4 5; do
            read -r t bytes < <(ours "$cpus" "^BM_ParseFirst/$n/")
            firsts+=("$t")
            read -r t p_bytes p_error < <(py "$cpus" "$n" first)
            p_firsts+=("$t")
        done
        a_first=$(median "${firsts[@]}")
        p_first=$(median "${p_firsts[@]}")
        read -r a_median _ < <(ours "$cpus" "^BM_Parse/$n\$" 10)
        read -r p_median _ _ < <(py "$cpus" "$n" median)
        [ "$bytes" = "$p_bytes" ] || { echo "texts differ: $bytes and $p_bytes bytes" >&2; exit 1; }
        if [ "$p_error" = ok ]; then
            ratio=$(awk -v a="$a_first" -v b="$p_first" -v c="$a_median" -v d="$p_median" \
                'BEGIN { printf "%.2f, %.2f", a / b, c / d }')
        else
            ratio="Python fails: $p_error (its times are until then)"
        fi
        per=$(awk -v a="$a_median" -v n="$n" 'BEGIN { printf "%.3f", a * 1000 / n }')
        printf '%-7s %7s | %7.2f ms %7.2f ms %8s | %7.2f ms %7.2f ms | %s\n' "$n" "$bytes" "$a_first" "$a_median" \
            "$per" "$p_first" "$p_median" "$ratio"
    done
done
