#!/usr/bin/env bash
# Imports of awkward shapes, each a whole batch job (ambrel -cmdline file
# -script examples/signal.ambrls -output graph.png) in a fresh process:
#   small      60 rows: the process start, the template and the PNG (the floor)
#   blank      a title row, 1,000,000 blank lines, two rows
#   blankfirst 1,000,000 blank lines, then the title row and two rows
#   wide5k     5,000 columns, a title row and three rows
#   wide20k    20,000 columns, a title row and three rows
# Each 5 times, taking turns, on all processors and on two (taskset -c 0,1);
# the first run and the median, in milliseconds. Every one of them should
# grow with its input, not with its square: wide20k about four times wide5k
# above the floor.
#   bench/import_shapes.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AMBREL_BENCH_BUILD:-build-bench}
runs=${SHAPES_BENCH_RUNS:-5}

if [ -z "${SHAPES_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
  cmake --build "$build" -j 3 --target ambrel >/dev/null
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 - "$data" <<'EOF'
import sys
d = sys.argv[1]
def wide(n):
    return ','.join('c%d' % i for i in range(n)) + '\n' + ''.join(
        ','.join(str(r * i) for i in range(n)) + '\n' for r in range(3))
files = {
    'small': 'x,y\n' + ''.join('%d,%d\n' % (i, i * i) for i in range(60)),
    'blank': 'x,y\n' + '\n' * 1000000 + '1,2\n3,4\n',
    'blankfirst': '\n' * 1000000 + 'x,y\n1,2\n3,4\n',
    'wide5k': wide(5000),
    'wide20k': wide(20000),
}
for name, text in files.items():
    open('%s/%s.csv' % (d, name), 'w').write(text)
EOF

shape() {
  local name=$1; shift
  rm -f "$data/graph.png"
  "$@" "$build/app/ambrel" -cmdline "$data/$name.csv" -script examples/signal.ambrls -output "$data/graph.png" >/dev/null
  [ -s "$data/graph.png" ] || { echo "the job on $name wrote no graph" >&2; exit 1; }
}
timed() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

shapes=(small blank blankfirst wide5k wide20k)
printf '%-6s %-11s %10s %10s\n' cores input "first ms" "median ms"
for cores in all two; do
  if [ "$cores" = two ]; then run=(taskset -c 0,1); else run=(); fi
  declare -A times=()
  for ((i = 0; i < runs; i++)); do
    for s in "${shapes[@]}"; do times[$s]+="$(timed shape "$s" "${run[@]}") "; done
  done
  for s in "${shapes[@]}"; do
    read -r -a list <<< "${times[$s]}"
    printf '%-6s %-11s %10s %10s\n' "$cores" "$s" "${list[0]}" "$(printf '%s\n' "${list[@]}" | median)"
  done
  unset times
done
