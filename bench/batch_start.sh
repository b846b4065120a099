#!/usr/bin/env bash
# The start of a batch job: two builds of the program side by side on the
# same small job, a three-row CSV file drawn by examples/signal.ambrls into
# a PNG (ambrel -cmdline rows.csv -script signal.ambrls -output out.png),
# whole fresh processes taking turns, so that what differs between them is
# what the program does before and after the job (libraries loaded, fonts,
# the template, the exit).
#   bench/batch_start.sh BEFORE AFTER    two ambrel programs
# Each BATCH_START_RUNS times (default 21), on all processors and on two
# (bench/bench_cores.sh); the first run and the median in
# milliseconds, the load before and after.
# Left out: nothing of the process; the time is the wall clock around it.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/fresh-runs.sh
[ $# -eq 2 ] || { echo "usage: bench/batch_start.sh BEFORE AFTER" >&2; exit 2; }
before=$(realpath "$1")
after=$(realpath "$2")
runs=${BATCH_START_RUNS:-21}
export AMBREL_BENCH_CORES=$bench_two
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -4 examples/measurements.csv >"$work/rows.csv"
template=$PWD/examples/signal.ambrls

job() {  # program, prefix...
  local program=$1 start end
  shift
  start=$(date +%s%N)
  "$@" "$program" -cmdline "$work/rows.csv" -script "$template" -output "$work/out.png" >/dev/null 2>&1
  end=$(date +%s%N)
  test -s "$work/out.png" || { echo "$program wrote no picture" >&2; exit 1; }
  rm -f "$work/out.png"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }'
}
before_job() { job "$before" "$@"; }
after_job() { job "$after" "$@"; }

echo "load before: $(uptime | sed 's/.*load average: //')"
declare -A first middle
takeTurnsOnCores before_job after_job
echo "load after:  $(uptime | sed 's/.*load average: //')"
for cores in all two; do
  echo "$cores: after / before first $(ratio "${first[$cores.after_job]}" "${first[$cores.before_job]}")," \
       "median $(ratio "${middle[$cores.after_job]}" "${middle[$cores.before_job]}")"
done
