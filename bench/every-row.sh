#!/usr/bin/env bash
# Every row of the table in bench/README.md, one script after another in one
# sitting, so that all figures come from one commit and one stretch of time.
#
#   bench/every-row.sh LOG_FOLDER [NAME ...]
#
# Each row's output goes to LOG_FOLDER/NN-name.log, headed by the commit, the
# clock and the load average before it and closed by the clock and the load
# after; LOG_FOLDER/sitting.log lists the rows with their start, end and exit
# status. NAME picks rows by their log name (e.g. qxbin markers); without
# one, every row runs, in the order below. A row that fails is noted and the
# sitting goes on.
#
# Anchors that take half a minute or more a run (matplotlib on 100,000 bars,
# 40,000 grouped bars, 10 M line points or a million triangles, pandas on a
# large workbook) run fewer times than Ambrel, once where they are many times
# slower than the target asks; the counts are set below and each row's log
# repeats them.
#
# BATCH_START_BEFORE names the earlier build's ambrel for the Batch start row
# (it is skipped, and says so, without it); the display rows time the Release
# build's ambrel (build-bench-release/app/ambrel, built here first).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
[ $# -ge 1 ] || { echo "usage: bench/every-row.sh LOG_FOLDER [NAME ...]" >&2; exit 2; }
logs=$(realpath -m "$1")
shift
mkdir -p "$logs"
release=${AMBREL_BENCH_RELEASE_BUILD:-build-bench-release}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The line plot pointer has no script: three fresh processes a case for the
# first figures, Google Benchmark's five repetitions for the medians.
plot_pointer() {
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_BENCH=ON >/dev/null
    cmake --build build-bench -j 3 --target bench_plot_pointer >/dev/null || return 1
    local cores pin kind
    for cores in "$bench_two" all; do
        pin=()
        pin=(taskset -c "$(bench_cpus "$cores")")
        echo "cores $cores, fresh processes (ms MB answer):"
        for kind in hover click snap; do
            for _ in 1 2 3; do echo "  $kind $("${pin[@]}" build-bench/bench/bench_plot_pointer --once "$kind")"; done
        done
        echo "cores $cores, one process:"
        "${pin[@]}" build-bench/bench/bench_plot_pointer --benchmark_repetitions=5 \
            --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median|_mean" || return 1
    done
}

batch_start() {
    if [ -z "${BATCH_START_BEFORE:-}" ]; then
        echo "skipped: BATCH_START_BEFORE does not name the earlier build's ambrel"
        return 1
    fi
    cmake --build build-bench -j 3 --target ambrel >/dev/null || return 1
    bench/batch_start.sh "$BATCH_START_BEFORE" build-bench/app/ambrel
}

release_ambrel() {
    cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DAMBREL_BENCH=ON >/dev/null
    cmake --build "$release" -j 3 --target ambrel >/dev/null
}
first_window() {
    release_ambrel || return 1
    bench/window_vs_matplotlib.py "$release/app/ambrel" && bench/window_vs_matplotlib.py "$release/app/ambrel" --million
}
frame_times() { release_ambrel && RUNS=3 bench/frames_vs_matplotlib.py "$release/app/ambrel"; }
window_openings() { release_ambrel && bench/window_openings.py "$release/app/ambrel"; }

# log name | command, in the table's order.
rows=(
    "qxbin|bench/qxbin_vs_dd.sh"
    "expressions|bench/expression_vs_numpy.sh"
    "expression-parsing|bench/expression_parse_vs_python.sh"
    "arrays|bench/arrays_vs_numpy.sh"
    "paths|bench/path_crop.sh"
    "dates|bench/dates_vs_pandas.sh"
    "columns|bench/columns_vs_pandas.sh"
    "expression-column|bench/expression_column_vs_numpy.sh"
    "fit-line-polynomial|bench/fit_vs_numpy.sh"
    "markers|bench/markers_vs_matplotlib.sh"
    "table-import|bench/table_import_vs_pandas.sh"
    "points-command|env MARKERS_BENCH_PROGRAM=bench_points bench/markers_vs_matplotlib.sh"
    "delimited-text|bench/csv_vs_polars.sh"
    "batch-job|bench/batch_vs_pandas_matplotlib.sh"
    "scatter-job|bench/scatter_vs_matplotlib.sh 100000 150000 1000000"
    "batch-start|batch_start"
    "import-shapes|bench/import_shapes.sh"
    "statistics|bench/statistics_vs_scipy.sh"
    "streamed-append|bench/streaming_vs_pandas.sh"
    "histogram|bench/histogram_vs_numpy_scipy.sh"
    "meshes|bench/mesh2d_vs_scipy.sh"
    "line-plot-fills|bench/plot_fill_vs_matplotlib.sh"
    "append-subgroups|bench/groups_vs_pandas.sh"
    "region-masks|bench/region_mask_vs_numpy_matplotlib.sh"
    "pivot|bench/pivot_vs_pandas.sh"
    "bars|env BARS_BENCH_MPL_RUNS=3 bench/bars_vs_matplotlib.sh"
    "simple-bars|env SIMPLEBARS_BENCH_MPL_RUNS=1 bench/simplebars_vs_matplotlib.sh"
    "plots-lines-connection|env PLC_BENCH_OTHER_RUNS=1 bench/plots_lines_connection_vs_matplotlib_gnuplot.sh"
    "workbooks|env XLSX_BENCH_PANDAS_RUNS=1 bench/xlsx_vs_pandas.sh"
    "paste-replace|bench/paste_vs_pandas.sh"
    "pivot-bars|env PIVOTBARS_BENCH_MPL_RUNS=1 bench/pivot_bars_vs_matplotlib.sh"
    "special-leaves|env LEAVES_BENCH_RUNS=3 bench/leaves_vs_matplotlib.sh"
    "array-container|bench/arraycontainer_vs_numpy.sh"
    "box|bench/box_vs_pandas.sh"
    "contours|bench/contour_vs_contourpy_skimage.sh"
    "multidimensional-fit|bench/ndfit_vs_numpy.sh"
    "peaks|bench/peaks_vs_scipy.sh"
    "spreadsheet-frames|bench/spreadsheet_vs_pandas.sh"
    "space-surfaces|bench/surface3d_vs_numpy_vtk.sh"
    "structured-triangle-meshes|bench/meshes2d_vs_contourpy_matplotlib.sh"
    "violins|bench/violins_vs_matplotlib.sh"
    "column-statistics|bench/column_statistics_vs_numpy.sh"
    "row-masks|bench/mask_vs_pandas.sh"
    "scalar-field|env FIELD_BENCH_RUNS=3 bench/scalar_field_vs_matplotlib_gnuplot.sh"
    "table-export|bench/export_vs_pandas_xlsxwriter.sh"
    "movies|bench/movie_vs_matplotlib.sh"
    "max-projection|bench/max_projection_vs_numpy.sh"
    "import-special|bench/importspecial_vs_pandas.sh"
    "json|bench/json_conversion_vs_pandas.sh"
    "datastore-dates|bench/datastore_dates_vs_pandas.sh"
    "mapping|bench/mapping_vs_pandas.sh"
    "plot-pointer|plot_pointer"
    "scene|env SCENE_BENCH_MPL_RUNS=1 bench/scene_vs_matplotlib.sh"
    "first-window|first_window"
    "frame-times|frame_times"
    "window-openings|window_openings"
)

wanted() {
    [ $# -eq 1 ] && return 0
    local name=$1 w
    shift
    for w in "$@"; do [ "$w" = "$name" ] && return 0; done
    return 1
}

commit=$(git rev-parse --short HEAD)
changed=$(git status --porcelain --untracked-files=no | wc -l)
echo "sitting at $commit ($changed files changed), $(nproc) processors, from $(date -u '+%F %T')" |
    tee -a "$logs/sitting.log"
n=0
for row in "${rows[@]}"; do
    n=$((n + 1))
    name=${row%%|*}
    command=${row#*|}
    wanted "$name" "$@" || continue
    log=$(printf '%s/%02d-%s.log' "$logs" "$n" "$name")
    started=$(date -u +%T)
    before=$(load)
    (
        echo "# $name: $command"
        echo "# at $commit, $(date -u '+%F %T'), load $before"
        # shellcheck disable=SC2086  # the command is words on purpose
        $command
        status=$?
        echo "# ended $(date -u '+%F %T'), load $(load), exit $status"
        exit $status
    ) >"$log" 2>&1
    status=$?
    printf '%-28s %s to %s  load %s to %s  exit %s\n' "$name" "$started" "$(date -u +%T)" "$before" "$(load)" \
        "$status" | tee -a "$logs/sitting.log"
done
