# Shared by the bench scripts (sourced, not run): timing a command over
# fresh processes and the ratio of two times.

# First and median of $runs fresh runs of a command (the first field of its
# output), printed as "first median". The caller sets runs.
. bench/bench_cores.sh

measure() {
    local times=()
    for _ in $(seq "$runs"); do times+=("$("$@" | cut -d' ' -f1)"); done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
    echo "${times[0]} $median"
}

# As measure, followed by the rest of the last run's output (its checksum,
# counts), so both sides can be seen to compute the same.
measureWithChecksum() {
    local times=() out
    for _ in $(seq "$runs"); do
        out=$("$@")
        times+=("$(echo "$out" | cut -d' ' -f1)")
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
    echo "${times[0]} $median $(echo "$out" | cut -d' ' -f2-)"
}

# a / b with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The table of two commands' first and median times over $runs fresh runs
# each, on 2 cores and on all, with the ratios (ours / reference). The
# arguments name two arrays that hold the commands.
compareOnCores() {
    local -n ourCommand=$1 referenceCommand=$2
    local cores of om rf rm
    printf '%-6s %10s %10s %10s %10s %8s %8s\n' cores "first ms" "ref first" "median ms" "ref median" "first" "median"
    for cores in "$bench_two" "all"; do
        local pin=()
        pin=(taskset -c "$(bench_cpus "$cores")")
        read -r of om < <(measure "${pin[@]}" "${ourCommand[@]}")
        read -r rf rm < <(measure "${pin[@]}" "${referenceCommand[@]}")
        printf '%-6s %10.1f %10.1f %10.1f %10.1f %8s %8s\n' "$cores" "$of" "$rf" "$om" "$rm" \
            "$(ratio "$of" "$rf")" "$(ratio "$om" "$rm")"
    done
}

# "first median" of the benchmark whose name starts with $2 in the Google
# Benchmark CSV file $1: its first repetition and its median.
benchmarkFirstMedian() {
    local file=$1 name=$2 first median
    first=$(grep "^\"$name" "$file" | grep -v '_mean\|_median\|_stddev\|_cv' | head -1 | cut -d, -f3)
    median=$(grep "^\"$name.*_median\"" "$file" | cut -d, -f3)
    echo "$first $median"
}

# Shell functions run in turns, $runs times each, on all processors and on
# two ($AMBREL_BENCH_CORES, 0,1 unless set): each is called with a command
# prefix (env, or taskset -c 0,1) and
# prints the milliseconds of one fresh run. Prints the first run and the
# median of each, and keeps them in the caller's associative arrays first
# and middle under "cores.function" (cores: all or two).
takeTurnsOnCores() {
    local cores t i list
    printf '%-6s %-14s %10s %10s\n' cores process "first ms" "median ms"
    for cores in all two; do
        local run=(taskset -c "$(bench_cpus "$cores")")
        local -A times=()
        for ((i = 0; i < runs; i++)); do
            for t in "$@"; do times[$t]+="$("$t" "${run[@]}") "; done
        done
        for t in "$@"; do
            read -r -a list <<< "${times[$t]}"
            first[$cores.$t]=${list[0]}
            middle[$cores.$t]=$(printf '%s\n' "${list[@]}" | sort -n |
                awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
            printf '%-6s %-14s %10s %10s\n' "$cores" "$t" "${first[$cores.$t]}" "${middle[$cores.$t]}"
        done
        unset times
    done
}
