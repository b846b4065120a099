#!/bin/sh
# The Slurm job array of docs/batch-mode.md without a cluster: the guide's
# jobs.sh taken from the guide word for word and run as Slurm runs each task,
# with the array's variables set by hand, over the lists the guide splits
# the files into. Every task writes its picture and its status file; a
# missing data file fails its task alone, and a node without ambrl on its
# PATH leaves a failed status too. The guide's submission makes the output
# folders first and names logs by array and task.
# Arguments: the ambrel program, the source folder.
set -eu
ambrel=$1
source=$2
guide=$source/docs/batch-mode.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The script is the indented block after the line "with `jobs.sh`:".
awk '/^with `jobs.sh`:$/ { on = 1; next } on && /^    / { sub(/^    /, ""); print; next } on && NF { exit }' \
  "$guide" > jobs.sh
grep -q '^#!/bin/sh' jobs.sh || { echo "jobs.sh was not found in the guide" >&2; exit 1; }
for said in 'mkdir -p out logs' '--output=logs/%A_%a.txt' 'split -l 1000'; do
  grep -qF -- "$said" "$guide" || { echo "the guide's submission does not say $said" >&2; exit 1; }
done

mkdir -p bin data out logs
ln -s "$ambrel" bin/ambrel
cp "$source/scripts/ambrl" bin/ambrl
cp "$source/examples/signal.ambrls" template.ambrls
for i in 1 2 3 4 5; do
  { echo "time,signal"; echo "0,$i"; echo "1,$((i * 2))"; } > data/run$i.csv
done
{ ls data/*.csv; echo data/gone.csv; } > files.txt
split -l 4 -d files.txt part.
# Each part is an array of its own, each task its file's line in its part.
for list in part.*; do
  n=$(wc -l < "$list")
  task=1
  while [ $task -le "$n" ]; do
    PATH=$work/bin:$PATH SLURM_ARRAY_JOB_ID=9${list#part.} SLURM_ARRAY_TASK_ID=$task LIST=$list \
      sh jobs.sh > "logs/9${list#part.}_$task.txt" 2>&1 || true
    task=$((task + 1))
  done
done
for i in 1 2 3 4 5; do
  test -s out/run$i.png || { echo "out/run$i.png is missing" >&2; cat logs/*.txt >&2; exit 1; }
done
failed=$(cat logs/status_*.txt | awk '$2 != 0')
test "$failed" = "data/gone.csv 1" || { echo "the failed tasks are not the missing file's alone: $failed" >&2; exit 1; }
test "$(ls logs/status_*.txt | wc -l)" -eq 6 || { echo "not every task left its status" >&2; exit 1; }
# A node without ambrl on its PATH: the task fails and says so in its status.
rm logs/status_*
PATH=/usr/bin:/bin SLURM_ARRAY_JOB_ID=7 SLURM_ARRAY_TASK_ID=1 LIST=part.00 sh jobs.sh > logs/7_1.txt 2>&1 && exit 1
awk '$2 == 0 { exit 1 }' logs/status_7_1.txt || { echo "a task without ambrl left status 0" >&2; exit 1; }
echo "the guide's job script ran six tasks and collected the one failure"
