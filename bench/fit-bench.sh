# Shared by the fit command's bench scripts (sourced after fresh-runs.sh, not
# run): builds bench_fit into $build, writes the rows once with the
# reference script, prints what both sides found for each case, then the
# first and median of $runs fresh runs on 2 cores and on all.
#   fitBench <reference script> <reference module> <what the check prints> <case>...
fitBench() {
    local reference=$1 module=$2 check=$3
    shift 3
    local cases=("$@")
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DAMBREL_BENCH=ON -DAMBREL_TESTS=OFF >/dev/null
    cmake --build "$build" -j 4 --target bench_fit >/dev/null

    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
    /usr/bin/python3 "$reference" write "$data"

    echo "$module $(/usr/bin/python3 -c "import $module; print($module.__version__)")"
    local what cores of om rf rm
    for what in "${cases[@]}"; do
        echo "$what: Ambrel $("$build/bench/bench_fit" --once "$what" "$data" | cut -d' ' -f2-)," \
             "$module $(/usr/bin/python3 "$reference" "$what" "$data" | cut -d' ' -f2-) ($check)"
    done
    printf '%-7s %-6s %10s %10s %10s %10s %8s %8s\n' fit cores "first ms" "ref first" "median ms" "ref median" "first" "median"
    for cores in "$bench_two" "all"; do
        local pin=()
        pin=(taskset -c "$(bench_cpus "$cores")")
        for what in "${cases[@]}"; do
            read -r of om < <(measure "${pin[@]}" "$build/bench/bench_fit" --once "$what" "$data")
            # This machine's two OpenBLAS settings slow numpy down: dropped for the reference.
            read -r rf rm < <(measure "${pin[@]}" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
                              "$reference" "$what" "$data")
            printf '%-7s %-6s %10.1f %10.1f %10.1f %10.1f %8s %8s\n' "$what" "$cores" "$of" "$rf" "$om" "$rm" \
                "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
        done
    done
}
