#!/usr/bin/python3
"""Where one batch job's time goes, phase by phase, in fresh processes.

  bench/batch_phases.py PROGRAM [RUNS] -- ARGS...

runs `PROGRAM ARGS...` RUNS times (default 9) on the bench's two cores and on
all (bench/bench_cores.py), each run with AMBREL_PHASE_LOG naming a file of
its own, and prints the median milliseconds of each step between the
program's stamps, with the processor time all its threads used in it and
its page faults (platform/SystemLog/PhaseLog.h): "start" is from just before
the process is made to main, of which "loader" is the processor time used
before main; "exit" is from the last stamp to the end of the parent's wait
(the process's memory given back by the system). The whole is the parent's
clock. Run it on quiet processors (`taskset -c 12-14 bench/batch_phases.py
...`): the cores come from the bench settings."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_cores  # noqa: E402


def one_run(cores, program, args, log):
    if os.path.exists(log):
        os.unlink(log)
    env = dict(os.environ, AMBREL_PHASE_LOG=log)
    before = time.time_ns() // 1000
    subprocess.run(["taskset", "-c", cores, program, *args], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = time.time_ns() // 1000
    stamps, loader = [], 0
    with open(log) as f:
        for line in f:
            fields = dict(part.split("=", 1) for part in line.split())
            stamps.append((fields["phase"], int(fields["at_us"]), int(fields.get("cpu_us", 0)),
                           int(fields.get("faults", 0))))
            loader = int(fields.get("cpu_before_us", loader))
    # Each step: (name, clock, processor time of every thread, page faults).
    steps = [("start", stamps[0][1] - before, stamps[0][2], stamps[0][3]), ("(loader)", loader, loader, 0)]
    for (_, at, cpu, faults), (name, then, cpu_then, faults_then) in zip(stamps, stamps[1:]):
        steps.append((name, then - at, cpu_then - cpu, faults_then - faults))
    steps.append(("exit", after - stamps[-1][1], 0, 0))
    steps.append(("whole", after - before, stamps[-1][2], stamps[-1][3]))
    return steps


def main():
    if "--" not in sys.argv or len(sys.argv) < 4:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    program = sys.argv[1]
    runs = int(sys.argv[2]) if split > 2 else 9
    args = sys.argv[split + 1:]
    log = os.path.join(tempfile.mkdtemp(), "phases.log")
    sides = [("two", bench_cores.two_cores()), ("all", bench_cores.all_cores())]
    results = {name: [] for name, _ in sides}
    for _ in range(runs):
        for name, cores in sides:
            results[name].append(one_run(cores, program, args, log))
    print(f"load {open('/proc/loadavg').read().split()[0]}; {runs} runs a side, taking turns; median ms of the"
          " clock, of the processors (every thread) and page faults in thousands")
    heads = [f"{name} ({cores}) {what}" for name, cores in sides for what in ("ms", "cpu", "faults")]
    print(f"{'step':<16}" + "".join(f"{h:>20}" for h in heads))
    for i, (step, *_) in enumerate(results["two"][0]):
        cells = []
        for name, _ in sides:
            rows = [run[i] for run in results[name] if i < len(run) and run[i][0] == step]
            for k, scale in ((1, 1000), (2, 1000), (3, 1000)):
                cells.append(f"{statistics.median(r[k] / scale for r in rows):20.2f}" if rows else f"{'-':>20}")
        print(f"{step:<16}" + "".join(cells))

if __name__ == "__main__":
    main()
