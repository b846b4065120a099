#!/usr/bin/env bash
# "Append subgroups" of two 5-million-row subgroups (a number, a text and a
# date column each) into one combined group with a "Name" column, against
# pandas concatenating the same two frames (float64, str, datetime64) in the
# same run, with a "Name" column of the parts' names as well. Both sides
# start from their columns in memory with their values ready (ours as packed
# text streams, as a document opened from its file holds them); the combined
# columns' values are read once after the append. Each side is timed on all
# processors and on two (bench/bench_cores.sh); each reports its first run in a
# fresh process and the median of 5.
#   bench/groups_vs_pandas.sh        builds into build-bench-release (or $AMBREL_BENCH_BUILD)
#   GROUPS_BENCH_NO_BUILD=1          runs the bench binary already in that build folder
#   GROUPS_BENCH_TWO_CORES=13,14     the two processors of the 2-core figures (default 0,1)
#   GROUPS_BENCH_SETS="two"          only the 2-core figures (default "all two")
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
build=${AMBREL_BENCH_BUILD:-build-bench-release}

# A Release build with the flags of the test build (an existing folder keeps its other options).
if [ -z "${GROUPS_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 4 --target bench_groups >/dev/null
fi
[ -x "$build/bench/bench_groups" ] || { echo "no $build/bench/bench_groups (build it, or leave GROUPS_BENCH_NO_BUILD unset)" >&2; exit 1; }
twoCores=${GROUPS_BENCH_TWO_CORES:-$bench_two}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_groups" --write "$data"

ours() {
  "$@" "$build/bench/bench_groups" --benchmark_format=csv 2>/dev/null > "$data/ours.csv"
  benchmarkFirstMedian "$data/ours.csv" BM_AppendSubgroups
}

pandas() {
  "$@" /usr/bin/python3 - "$data" <<'PY'
import statistics, sys, time
import pandas as pd
frames = []
for k in (1, 2):
    f = pd.read_csv(f"{sys.argv[1]}/part{k}.csv", dtype={"x": "float64", "t": "str", "d": "str"})
    f["d"] = pd.to_datetime(f["d"], format="%Y-%m-%d")
    f.insert(0, "Name", f"part {k}")
    frames.append(f)
times = []
for _ in range(5):
    start = time.perf_counter()
    combined = pd.concat(frames, ignore_index=True)
    times.append((time.perf_counter() - start) * 1e3)
assert len(combined) == 10_000_000
print(f"{times[0]:.1f} {statistics.median(times):.1f}")
PY
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }

echo "pandas $(/usr/bin/python3 -c 'import pandas; print(pandas.__version__)'), $(nproc) processors"
printf '%-22s %10s %10s %10s %10s %12s\n' "10M rows, ms" "ours 1st" "ours med" "pandas 1st" "pandas med" "pandas/ours"
for cores in ${GROUPS_BENCH_SETS:-all two}; do
  pin=(taskset -c "$(bench_cpus "${cores/two/$twoCores}")")
  read -r o_first o_median < <(ours "${pin[@]}")
  read -r p_first p_median < <(pandas "${pin[@]}")
  printf '%-22s %10.1f %10.1f %10s %10s %12s\n' "append ($cores cores)" "$o_first" "$o_median" "$p_first" "$p_median" \
         "$(ratio "$o_median" "$p_median")"
done
