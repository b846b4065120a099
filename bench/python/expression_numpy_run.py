#!/usr/bin/python3
# One run of the numpy side of bench/expression_vs_numpy.sh in this fresh
# process: formula 1, 2 or 3 over two arrays of 10,000,000 doubles uniform in
# [-1, 1] (drawn outside the time), timed once; prints the time in ms and the
# sum of the result. With "warm", the median of 15 evaluations instead.
import statistics, sys, time
import numpy as np
rng = np.random.default_rng(1)
x, y = (rng.uniform(-1, 1, 10_000_000) for _ in range(2))
formulas = {
    "1": lambda: np.sin(x) * y + 2,
    "2": lambda: np.sqrt(x**2 + y**2) * np.exp(-x),
    "3": lambda: np.exp(-0.5 * x * x) * np.cos(3 * x) + np.log(1 + y * y),
}
f = formulas[sys.argv[1]]
if len(sys.argv) > 2 and sys.argv[2] == "warm":
    times = []
    for _ in range(15):
        t = time.perf_counter(); r = f(); times.append((time.perf_counter() - t) * 1e3)
    print("%.2f %.9g" % (statistics.median(times), r.sum()))
else:
    t = time.perf_counter(); r = f()
    print("%.2f %.9g" % ((time.perf_counter() - t) * 1e3, r.sum()))
