# The processors a bench runs its sides on, from the bench settings, as
# bench/bench_cores.py gives them to the display benches (sourced):
#   two cores   $AMBREL_BENCH_CORES, else the first two this script may run on
#   all cores   $AMBREL_BENCH_ALL_CORES, else every one it may run on
# so a bench started under `taskset -c 12-14` (a shared machine's quiet
# processors) keeps to them. `bench_cpus two|all|LIST` prints the list for
# taskset -c.
bench_allowed=$(taskset -pc $$ | sed 's/.*: //')
bench_two=${AMBREL_BENCH_CORES:-$(tr ',' '\n' <<< "$bench_allowed" |
  awk -F- '{ last = ($2 == "") ? $1 : $2; for (c = $1; c <= last; c++) print c }' | head -2 | paste -sd,)}
bench_all=${AMBREL_BENCH_ALL_CORES:-$bench_allowed}
bench_cpus() {
  case $1 in
    two) echo "$bench_two" ;;
    all) echo "$bench_all" ;;
    *) echo "$1" ;;
  esac
}
