#!/usr/bin/env bash
# A 1-million-row, 10-column xlsx workbook (made by openpyxl: a title row,
# then numbers) read into columns, against pandas read_excel (openpyxl) in
# the same run. Each side runs in a fresh process and reports its first run
# and the median of 5 (pandas: of $XLSX_BENCH_PANDAS_RUNS, default 5, a minute or
# more each), on all processors and on two (bench/bench_cores.sh).
#   ours:   KRConvertXLSDocument: the members unpacked and parsed, every
#           cell into its column's texts, names and voted types
#   pandas: pd.read_excel(path, engine="openpyxl") into a DataFrame
#   bench/xlsx_vs_pandas.sh [rows]   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
rows=${1:-1000000}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_xlsx >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 - "$data/book.xlsx" "$rows" <<'PY'
import random, sys
import openpyxl
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Data")
ws.append([f"c{i}" for i in range(10)])
rng = random.Random(1970)
for r in range(int(sys.argv[2])):
    ws.append([rng.random() * 1000 for _ in range(10)])
wb.save(sys.argv[1])
PY

ours() {
  AMBREL_XLSX_BENCH_FILE="$data/book.xlsx" "$@" "$build/bench/bench_xlsx" --benchmark_filter=BM_ReadXlsxIntoColumns --benchmark_format=csv 2>/dev/null \
    > "$data/ours.csv"
  benchmarkFirstMedian "$data/ours.csv" BM_ReadXlsxIntoColumns
}

pandas() {
  "$@" /usr/bin/python3 - "$data/book.xlsx" "$rows" "${XLSX_BENCH_PANDAS_RUNS:-5}" <<'PY'
import statistics, sys, time
import pandas as pd
times = []
for _ in range(int(sys.argv[3])):
    start = time.perf_counter()
    frame = pd.read_excel(sys.argv[1], engine="openpyxl")
    times.append((time.perf_counter() - start) * 1e3)
assert frame.shape == (int(sys.argv[2]), 10)
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b / a }'; }

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), openpyxl $(/usr/bin/python3 -c 'import openpyxl; print(openpyxl.__version__)'), $(nproc) processors, $(du -h "$data/book.xlsx" | cut -f1) workbook"
printf '%-24s %10s %10s %10s %10s %12s\n' "$rows rows x 10, ms" "ours 1st" "ours med" "pandas 1st" "pandas med" "pandas/ours"
for cores in all two; do
  pin=(taskset -c "$(bench_cpus "$cores")")
  read -r o_first o_median < <(ours "${pin[@]}")
  read -r p_first p_median < <(pandas "${pin[@]}")
  printf '%-24s %10.1f %10.1f %10s %10s %12s\n' "read ($cores cores)" "$o_first" "$o_median" "$p_first" "$p_median" \
         "$(ratio "$o_median" "$p_median")"
done
