#!/bin/sh
# A batch job that reads a CSV file and draws it loads none of the
# libraries the program opens only when one of their functions is needed
# (PDF and EPS pictures, netCDF files, printers, the network, the reading
# of a stack's symbols), nor the
# presentation on a display and GTK under it, as the loader's own record of
# the files it opened shows.
# Arguments: the ambrel program, the source folder.
set -eu
ambrel=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The loader writes one record per process, named by its number: only the
# program's own counts (a sanitizer's symbolizer started at its exit loads
# libraries of its own).
# A display named makes no difference to a batch job.
DISPLAY=${DISPLAY:-:0} LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$ambrel" -cmdline "$source/examples/measurements.csv" \
  -script "$source/examples/signal.ambrls" -output "$work/graph.png" >"$work/run.log" 2>&1 &
job=$!
wait $job || { cat "$work/run.log" >&2; exit 1; }
test -s "$work/graph.png" || { echo "the job wrote no picture" >&2; exit 1; }
test -s "$work/loader.$job" || { echo "the loader wrote no record of the job" >&2; exit 1; }
cp "$work/loader.$job" "$work/opened"
grep -q "file=libcairo.so" "$work/opened" || { echo "the loader's record names no library the job needs" >&2; exit 1; }
for library in libgs.so libpoppler-glib.so libnetcdf.so libcups.so libcurl.so \
               libdw.so libambrel-screen.so libgtk-4.so libgraphene-1.0.so; do
  if grep -q "file=$library" "$work/opened"; then
    echo "the job loaded $library, which it does not need" >&2
    exit 1
  fi
done
