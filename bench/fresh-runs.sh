# Shared by the bench scripts (sourced, not run): timing a command over
# fresh processes and the ratio of two times.

# First and median of $runs fresh runs of a command (the first field of its
# output), printed as "first median". The caller sets runs.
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
