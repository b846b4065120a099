#!/usr/bin/env bash
# Table export against the tools a user would otherwise pick, side by side:
#   csv   10 million rows x 2 number columns to CSV    | pandas DataFrame.to_csv
#   xlsx  1 million rows x 2 number columns to xlsx    | xlsxwriter (constant_memory), row by row
# Each side is a fresh process per run; both build their columns before the
# clock starts (ours: two binary number columns; pandas: a DataFrame of two
# float64 columns; xlsxwriter: two Python lists) and stop it when the file is
# written (ours: also synced and renamed into place). First run and median of
# 5, on 2 cores (bench/bench_cores.sh) and on all.
#   bench/export_vs_pandas_xlsxwriter.sh   builds into build-bench-release (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}
runs=${RUNS:-5}
csvRows=${CSV_ROWS:-10000000}
xlsxRows=${XLSX_ROWS:-1000000}

# A Release build with the flags of the test build (an existing folder keeps its other options).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target bench_table_export >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The reference sides are scripts, so that taskset can run them.
cat > "$data/pandas_csv.py" <<'PY'
import os, sys, time
import numpy as np, pandas as pd
rows = int(sys.argv[2])
x = np.arange(rows) * 1e-3
frame = pd.DataFrame({'x': x, 'y': np.sin(x)})
start = time.perf_counter()
frame.to_csv(sys.argv[1], index=False)
print('%.1f %d' % ((time.perf_counter() - start) * 1000, os.path.getsize(sys.argv[1])))
PY

cat > "$data/xlsxwriter_book.py" <<'PY'
import math, os, sys, time
import xlsxwriter
rows = int(sys.argv[2])
x = [i * 1e-3 for i in range(rows)]
y = [math.sin(v) for v in x]
start = time.perf_counter()
book = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True})
sheet = book.add_worksheet('Data')
sheet.write_string(0, 0, 'x')
sheet.write_string(0, 1, 'y')
for i in range(rows):
    sheet.write_number(i + 1, 0, x[i])
    sheet.write_number(i + 1, 1, y[i])
book.close()
print('%.1f %d' % ((time.perf_counter() - start) * 1000, os.path.getsize(sys.argv[1])))
PY

oursCSV=("$build/bench/bench_table_export" csv "$data/ours.csv" "$csvRows")
theirsCSV=(/usr/bin/python3 "$data/pandas_csv.py" "$data/pandas.csv" "$csvRows")
oursXLSX=("$build/bench/bench_table_export" xlsx "$data/ours.xlsx" "$xlsxRows")
theirsXLSX=(/usr/bin/python3 "$data/xlsxwriter_book.py" "$data/xlsxwriter.xlsx" "$xlsxRows")

echo "CSV, $csvRows rows x 2 numbers: Ambrel against pandas to_csv (ratios: ours / pandas)"
compareOnCores oursCSV theirsCSV
echo
echo "xlsx, $xlsxRows rows x 2 numbers: Ambrel against xlsxwriter constant_memory (ratios: ours / xlsxwriter)"
compareOnCores oursXLSX theirsXLSX
