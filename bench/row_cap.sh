#!/usr/bin/env bash
# A compressed table of more rows than the table holds, read by a batch job:
# the row cap stops the reading, so the job's memory is the rows kept, not
# the stream's. The file is MEMBERS gzip members (default 160) of the same
# 2,000,000 rows of two columns (most rows "1,2", one in 250 varied, about
# 160 times smaller compressed, under the 200 times the import refuses),
# after a title row: 320 M rows, 1.3 GB of text in an 8 MB file. The job is
# examples/signal.ambrls into a PNG; it must end with status 1, the cap's
# message and no picture.
#   bench/row_cap.sh AMBREL [MEMBERS]
# Prints the wall time, the peak resident memory and what the job said;
# run under an address-space limit of ROW_CAP_LIMIT_GB (default 12) so that
# a reader that held the whole stream stops there instead of taking the
# machine's memory. No anchor: the figure is the memory of the rows kept.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: bench/row_cap.sh AMBREL [MEMBERS]" >&2; exit 2; }
program=$(realpath "$1")
members=${2:-160}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/rows.csv.gz" "$members" <<'PY'
import sys, zlib, random
random.seed(1)
rows = "".join("%d,%d\n" % (i % 10, random.randrange(1000)) if i % 250 == 0 else "1,2\n" for i in range(2_000_000))
def member(text):
    z = zlib.compressobj(6, zlib.DEFLATED, 31)
    return z.compress(text.encode()) + z.flush()
body = member(rows)
with open(sys.argv[1], "wb") as out:
    out.write(member("x,y\n"))
    for _ in range(int(sys.argv[2])):
        out.write(body)
PY
echo "file: $(du -h "$work/rows.csv.gz" | cut -f1), $((members * 2)) M rows"
limit=$(( ${ROW_CAP_LIMIT_GB:-12} << 30 ))
status=0
/usr/bin/time -q -f "%e s, peak %M KB" -o "$work/time" prlimit --as=$limit \
  "$program" -cmdline "$work/rows.csv.gz" -script "$PWD/examples/signal.ambrls" -output "$work/out.png" \
  >"$work/said" 2>&1 || status=$?
echo "status $status; $(cat "$work/time")"
sed 's/^/  /' "$work/said"
[ -e "$work/out.png" ] && echo "a picture was written" || echo "no picture"
