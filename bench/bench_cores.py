"""The processors a bench runs its sides on, from the bench settings, as the
shell benches take them (bench/qxbin_vs_dd.sh, bench/markers_vs_matplotlib.sh):

  two cores   $AMBREL_BENCH_CORES, else the first two this process may run on
  all cores   $AMBREL_BENCH_ALL_CORES, else every one this process may run on

so a bench started under `taskset -c 12-14` (a shared machine's quiet
processors) keeps to them. Each is a list taskset takes ("12,13", "12-14")."""
import os


def _allowed():
    return sorted(os.sched_getaffinity(0))


def cpu_list(cpus):
    """A list of processor numbers written as taskset takes it, runs as ranges: 0,1 / 2-14."""
    parts, start, last = [], None, None
    for cpu in cpus:
        if start is not None and cpu == last + 1:
            last = cpu
            continue
        if start is not None:
            parts.append(str(start) if start == last else f"{start}-{last}" if last > start + 1 else f"{start},{last}")
        start = last = cpu
    if start is not None:
        parts.append(str(start) if start == last else f"{start}-{last}" if last > start + 1 else f"{start},{last}")
    return ",".join(parts)


def two_cores():
    return os.environ.get("AMBREL_BENCH_CORES") or cpu_list(_allowed()[:2])


def all_cores():
    return os.environ.get("AMBREL_BENCH_ALL_CORES") or cpu_list(_allowed())
