#!/usr/bin/env bash
# Writing and reading back one binary data file entry of 100 million doubles
# (800 MB) against dd copying a file of the same size on the same disk, with
# the ratio of the median times (target: at most 1.5).
#   bench/qxbin_vs_dd.sh [folder]   folder on the disk to measure (default: build-bench/qxbin-tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${QXBIN_BENCH_RUNS:-5}
dir=${1:-$build/qxbin-tmp}
mkdir -p "$dir"
trap 'rm -f "$dir/bench_qxbin.qxbin" "$dir/dd_source" "$dir/dd_copy"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target bench_qxbin >/dev/null

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

ours=$(QXBIN_BENCH_DIR="$dir" "$build/bench/bench_qxbin" --benchmark_format=csv \
       --benchmark_repetitions="$runs" 2>/dev/null | grep '^"BM_WriteAndReadBack.*_median"' | cut -d, -f3)

size=800000160  # the file the benchmark writes (it removes it afterwards)
head -c "$size" /dev/urandom > "$dir/dd_source"
theirs=$(for _ in $(seq "$runs"); do
  rm -f "$dir/dd_copy"
  start=$(date +%s%N)
  dd if="$dir/dd_source" of="$dir/dd_copy" bs=1M status=none
  end=$(date +%s%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) / 1e6 }'
done | median)

printf '%-44s %10s\n' "operation ($size bytes)" "ms"
printf '%-44s %10.1f\n' "Ambrel: write entry, index, close, read back" "$ours"
printf '%-44s %10.1f\n' "dd: copy a file of the same size" "$theirs"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio (Ambrel / dd): %.2f\n", a / b }'
