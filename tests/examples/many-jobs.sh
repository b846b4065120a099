#!/bin/sh
# Many batch jobs at once, in the GNU parallel form of docs/batch-mode.md:
# one job per data file, each in a temporary folder of its own, outputs
# named from the inputs, the exit statuses collected in parallel's job log.
# One data file is missing on purpose: its job must fail, alone.
# Arguments: the ambrel program, the source folder, and how many jobs (300
# unless given: a build under the sanitizers runs fewer, each job taking
# ten times as long there).
set -eu
ambrel=$1
source=$2
command -v parallel >/dev/null || { echo "GNU parallel is missing: run scripts/install-deps --tests" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir data out logs
# The launcher beside the program, as installed.
mkdir bin
ln -s "$ambrel" bin/ambrel
cp "$source/scripts/ambrl" bin/ambrl
n=${3:-300}
i=1
while [ $i -le $n ]; do
  { echo "time,signal"; echo "0,$i"; echo "1,$((i % 7))"; echo "2,-$i"; } > data/run$i.csv
  i=$((i + 1))
done
cp "$source/examples/signal.ambrls" template.ambrls
PATH=$work/bin:$PATH
export PATH

# The form of the guide, word for word, with one data file more that is missing.
status=0
{ ls data/*.csv; echo data/gone.csv; } | parallel -j 4 --joblog jobs.log \
  'tmp=$(mktemp -d) && cd "$tmp" && TMPDIR="$tmp" ambrl "$OLDPWD"/{} -script "$OLDPWD"/template.ambrls -output "$OLDPWD"/out/{/.}.png > "$OLDPWD"/logs/{/.}.txt; s=$?; cd / && rm -rf "$tmp"; exit $s' \
  || status=$?

# parallel's status is the number of failed jobs.
test "$status" -eq 1 || { echo "parallel ended with $status, not 1" >&2; exit 1; }
test "$(tail -n +2 jobs.log | wc -l)" -eq $((n + 1)) || { echo "not every job is in the log" >&2; exit 1; }
failed=$(awk -F '\t' 'NR > 1 && $7 != 0 { print $9 }' jobs.log)
case "$failed" in
  *gone.csv*) ;;
  *) echo "the missing file's job did not fail: $failed" >&2; exit 1 ;;
esac
test "$(awk -F '\t' 'NR > 1 && $7 != 0' jobs.log | wc -l)" -eq 1 || { echo "more than one job failed" >&2; exit 1; }
grep -q 'gone.csv' logs/gone.txt || { echo "the failed job's messages are not in its log" >&2; exit 1; }
# Every other job wrote its own picture, a whole PNG.
i=1
while [ $i -le $n ]; do
  f=out/run$i.png
  test -s "$f" || { echo "$f is missing" >&2; exit 1; }
  head -c 8 "$f" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' || { echo "$f is not a PNG" >&2; exit 1; }
  test ! -s logs/run$i.txt || { echo "run$i printed:" >&2; cat logs/run$i.txt >&2; exit 1; }
  i=$((i + 1))
done
# The data reach the pictures: two runs of other data give other files.
! cmp -s out/run1.png out/run2.png || { echo "run1 and run2 drew the same picture" >&2; exit 1; }
echo "$n jobs and one failure collected"
