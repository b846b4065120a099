#!/usr/bin/env bash
# The spreadsheet's frames against pandas formatting the same rows to text,
# side by side in one run, on 2 cores (taskset -c 0,1, or the two cores named) and on all:
#   layout   a fresh controller lays out a 10-million-row, 50-column table and
#            paints its visible window (1200 x 800 points: cells, row numbers
#            and titles, into a bitmap)      | DataFrame.iloc[rows, cols].to_string()
#   repaint  the model selects every other row of the first 100,000 and the
#            window is painted again          | the same to_string again
# Both sides hold the same table in memory (ours: 50 columns sharing one set
# of 10 million doubles shown with 6 decimals; pandas: a DataFrame of 50
# float64 columns) and show the rows and columns that fit the window. Making
# the table is outside every time; pandas does no drawing and no selection.
# "first" is the first frame in a fresh process, "median" the median of 5
# frames in that process. Target: ours at least 2x faster, every frame under 16 ms.
#   bench/spreadsheet_vs_pandas.sh        builds into build-bench (or $AMBREL_BENCH_BUILD);
#                                         SPREADSHEET_BENCH_NO_BUILD=1 times a bench_spreadsheet built before
#                                         there (a build configured with -DAMBREL_BENCH=ON)
#   SPREADSHEET_BENCH_CORES=13,14         the two cores of the 2-core side (0,1 when unset)
#   SPREADSHEET_BENCH_CHECK=1             also compares every repaint with a full paint (on stderr)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench}
two_cores=${SPREADSHEET_BENCH_CORES:-$bench_two}

if [ -z "${SPREADSHEET_BENCH_NO_BUILD:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
    cmake --build "$build" -j 4 --target bench_spreadsheet >/dev/null
fi
bench="$build/bench/bench_spreadsheet"

# The window shows 49 rows (772 points of cells / 16) and the 16 columns of 71 points that meet its 1126 points.
pandas() {
    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE $1 /usr/bin/python3 - <<'PY'
import statistics, time
import numpy as np, pandas as pd
i = np.arange(10_000_000, dtype=np.int64)
values = ((i * 7919) % 2000003) / 1000.0 - 1000.0
frame = pd.DataFrame({f"c{c}": values for c in range(50)})
times = []
for _ in range(5):
    start = time.perf_counter()
    text = frame.iloc[0:49, 0:16].to_string(float_format=lambda v: f"{v:.6f}")
    times.append((time.perf_counter() - start) * 1e3)
print(f"{times[0]:.3f} {statistics.median(times):.3f}")
PY
}

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg), 2-core side on $two_cores; ratio above 1: Ambrel faster"
printf '%-24s %10s %10s %10s %10s %8s\n' "frame, ms" "ours 1st" "ours med" "pandas 1st" "pandas med" "ratio"
for cores in two all; do
    pin="taskset -c $(bench_cpus "${cores/two/$two_cores}")"
    read -r p_first p_median < <(pandas "$pin")
    for mode in layout repaint; do
        read -r o_first o_median < <($pin "$bench" $mode 5)
        printf '%-24s %10s %10s %10s %10s %8s\n' "$mode ($cores cores)" "$o_first" "$o_median" "$p_first" "$p_median" \
               "$(ratio "$p_median" "$o_median")"
    done
done
