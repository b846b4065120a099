#!/usr/bin/env bash
# A document of many graphs whose first one is exported by a batch job: the
# example job saved as a document (examples/signal.ambrls on its data), then
# given COUNT graphs, the first the example's and the rest graphs without
# commands, and its current graph drawn into a PNG
# (ambrel -script many.ambrls -output one.png). Prints, for each count, the
# wall time and the peak resident memory of the fresh process, and their
# part a graph. One graph is drawn whatever the count, so the time and the
# memory should not grow with it.
#   bench/many_graphs.sh AMBREL [COUNTS]   COUNTS: default "1 1000 10000 20000"
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: bench/many_graphs.sh AMBREL [COUNTS]" >&2; exit 2; }
program=$(realpath "$1")
counts=${2:-1 1000 10000 20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" -cmdline examples/measurements.csv -script "$PWD/examples/signal.ambrls" -output "$work/one.ambrls" >/dev/null
printf '%8s %10s %10s %12s %12s\n' graphs "s" "peak MB" "ms a graph" "KB a graph"
for n in $counts; do
  /usr/bin/python3 - "$work/one.ambrls" "$work/many.ambrls" "$n" <<'PY'
import plistlib, struct, sys, uuid
source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(source, "rb").read()
entries, at = [], 24
while at + 28 <= len(data):
    total, code, m, n, o, k = struct.unpack_from("<qiiiii", data, at)
    name = data[at + 28:at + 28 + k - 1]
    if name.startswith(b" QX Index"):
        break
    entries.append([name, code, m, n, o, data[at + 28 + k:at + total]])
    at += total
for e in entries:
    if e[0] == b"plist":
        content = plistlib.loads(e[5])
        first = content["Graphs"][0]
        content["Graphs"] = [first] + [{"Name": "Graph %d" % i, "Type": first["Type"], "Commands": [],
                                        "UUID": str(uuid.UUID(int=i)).upper()} for i in range(1, count)]
        e[5] = plistlib.dumps(content, fmt=plistlib.FMT_BINARY)
        e[2] = len(e[5])
out = bytearray(b"Morvaine Binary File LE\0")
for name, code, m, n, o, payload in entries:
    named = name + b"\0"
    out += struct.pack("<qiiiii", 28 + len(named) + len(payload), code, m, n, o, len(named)) + named + payload
open(target, "wb").write(out)
PY
  rm -f "$work/one.png"
  /usr/bin/time -q -f "%e %M" -o "$work/time" "$program" -script "$work/many.ambrls" -output "$work/one.png" >/dev/null
  test -s "$work/one.png" || { echo "no picture for $n graphs" >&2; exit 1; }
  read -r seconds kb <"$work/time"
  [ "$n" = 1 ] && { base_s=$seconds; base_kb=$kb; }
  awk -v n="$n" -v s="$seconds" -v kb="$kb" -v bs="$base_s" -v bk="$base_kb" 'BEGIN {
    per = n > 1 ? (s - bs) * 1000 / (n - 1) : 0; perKb = n > 1 ? (kb - bk) / (n - 1) : 0
    printf "%8d %10.2f %10.0f %12.3f %12.1f\n", n, s, kb / 1024, per, perKb }'
done
