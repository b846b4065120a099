#!/usr/bin/env bash
# Against pandas in the same run, each side a fresh process:
#   paste    1,000,000 rows of five tab-separated number columns pasted into
#            an empty table (the pasteboard's tabular text to number columns)
#            | pandas.read_csv(io.StringIO(text), sep="\t")
#   replace  "(\d+)kg" -> "$1 kg" over 10,000,000 texts
#            | Series.str.replace(r"(\d+)kg", r"\1 kg", regex=True)
# Both sides start from the text (or the texts) in memory; making them is
# outside the time. Each is timed on all processors and on two (taskset -c
# 0,1) and reports its first run and the median of 5.
#   bench/paste_vs_pandas.sh [paste|replace]   builds into build-bench-release (or
#   $AMBREL_BENCH_BUILD); with an argument only that operation is timed
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_paste >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

ours() {
  local name=$1
  shift
  "$@" "$build/bench/bench_paste" --benchmark_filter="^$name" --benchmark_format=csv 2>/dev/null > "$data/ours.csv"
  benchmarkFirstMedian "$data/ours.csv" "$name"
}

pandas() {
  local kind=$1
  shift
  "$@" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - "$kind" <<'PY'
import io, statistics, sys, time
import pandas as pd
kind = sys.argv[1]
if kind == "paste":
    rows = ["v1\tv2\tv3\tv4\tv5"]
    for r in range(1_000_000):
        rows.append("\t".join(f"{(r * 7 + c * 13) % 100000}.{(r + c) % 1000:03d}" for c in range(5)))
    text = "\n".join(rows) + "\n"
else:
    cells = pd.Series([f"item {r % 9973}kg" for r in range(10_000_000)])
times = []
for _ in range(5):
    start = time.perf_counter()
    if kind == "paste":
        result = pd.read_csv(io.StringIO(text), sep="\t")
    else:
        result = cells.str.replace(r"(\d+)kg", r"\1 kg", regex=True)
    times.append((time.perf_counter() - start) * 1e3)
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b / a }'; }

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
printf '%-24s %10s %10s %10s %10s %12s\n' "ms" "ours 1st" "ours med" "pandas 1st" "pandas med" "pandas/ours"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  for pair in paste:BM_PasteRows replace:BM_RegexReplace; do
    kind=${pair%%:*}
    if [ -n "${1:-}" ] && [ "$1" != "$kind" ]; then continue; fi
    read -r o_first o_median < <(ours "${pair##*:}" "${pin[@]}")
    read -r p_first p_median < <(pandas "$kind" "${pin[@]}")
    printf '%-24s %10.1f %10.1f %10s %10s %12s\n' "$kind ($cores cores)" "$o_first" "$o_median" "$p_first" "$p_median" \
           "$(ratio "$o_median" "$p_median")"
  done
done
