#!/usr/bin/env bash
# Imports and templates of awkward shapes, each a whole batch job in a fresh
# process. The imports (ambrel -cmdline file -script examples/signal.ambrls
# -output graph.png):
#   small      60 rows: the process start, the template and the PNG (the floor)
#   blank      a title row, 1,000,000 blank lines, two rows
#   blankfirst 1,000,000 blank lines, then the title row and two rows
#   wide5k     5,000 columns, a title row and three rows
#   wide20k    20,000 columns, a title row and three rows
# The templates (ambrel -cmdline small.csv -script template.ambrl -output
# graph.png), packages made from the example template by the batch mode:
#   tcols10k   a template of 10,000 columns of three rows
#   tgroups10k the same columns, each in a column group of its own (20,000
#              group entries)
#   tgraphs10k the example's graph followed by 10,000 graph groups (20,000
#              entries in the graph list)
# Each 5 times, taking turns, on all processors and on two (bench/bench_cores.sh);
# the first run and the median, in milliseconds. Every one of them should
# grow with its input, not with its square: wide20k about four times wide5k
# above the floor.
#   bench/import_shapes.sh     builds into build-bench (or $AMBREL_BENCH_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_cores.sh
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
files['wide10k'] = wide(10000)
for name, text in files.items():
    open('%s/%s.csv' % (d, name), 'w').write(text)
EOF
# The templates: the example's job on 10,000 columns saved as a package,
# then its column list and graph list given groups.
"$build/app/ambrel" -cmdline "$data/wide10k.csv" -script examples/signal.ambrls -output "$data/tcols10k.ambrl" >/dev/null
cp -r "$data/tcols10k.ambrl" "$data/tgroups10k.ambrl"
cp -r "$data/tcols10k.ambrl" "$data/tgraphs10k.ambrl"
/usr/bin/python3 - "$data" <<'EOF'
import plistlib, sys
d = sys.argv[1]
def edit(name, change):
    path = '%s/%s.ambrl/Content.plist' % (d, name)
    with open(path, 'rb') as f:
        content = plistlib.load(f)
    change(content)
    with open(path, 'wb') as f:
        plistlib.dump(content, f, fmt=plistlib.FMT_BINARY)
def groups(content):
    columns = content['Columns']
    grouped = [columns[0]]
    for i, c in enumerate(columns[1:]):
        grouped += [{'Type': 'Open Collapser', 'Name': 'g%d' % i, 'Open': True}, c, {'Type': 'Close Collapser'}]
    content['Columns'] = grouped
def graphGroups(content):
    for i in range(10000):
        content['Drawing Views'] += [{'Type': 'Group Open', 'Open': True, 'Name': 'G%d' % i}, {'Type': 'Group Close'}]
    content['Current Graph'] = 0
edit('tgroups10k', groups)
edit('tgraphs10k', graphGroups)
EOF

shape() {
  local name=$1; shift
  local job=("$data/$name.csv" -script examples/signal.ambrls)
  [ -d "$data/$name.ambrl" ] && job=("$data/small.csv" -script "$data/$name.ambrl")
  rm -f "$data/graph.png"
  "$@" "$build/app/ambrel" -cmdline "${job[@]}" -output "$data/graph.png" >/dev/null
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

shapes=(small blank blankfirst wide5k wide20k tcols10k tgroups10k tgraphs10k)
printf '%-6s %-11s %10s %10s\n' cores input "first ms" "median ms"
for cores in all two; do
  run=(taskset -c "$(bench_cpus "$cores")")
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
