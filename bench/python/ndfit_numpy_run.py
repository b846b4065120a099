#!/usr/bin/python3
# The reference side of bench/ndfit_vs_numpy.sh.
#   ndfit_numpy_run.py write <folder>   writes y and five inputs of 1,000,000 rows as raw doubles
#   ndfit_numpy_run.py run <folder>     one run in this fresh process: its time in ms and the constant
# One run: numpy.linalg.lstsq of y against the five inputs stacked beside a
# column of ones; the arrays are read outside the time, the stacking is inside.
import sys, time, numpy as np

N = 1_000_000
INPUTS = 5

what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    rng = np.random.default_rng(31)
    xs = [np.round(rng.uniform(-10, 10, N), 6) for _ in range(INPUTS)]
    y = 2 + sum((k + 1) * 0.5 * x for k, x in enumerate(xs)) + rng.normal(0, 1, N)
    for k, x in enumerate(xs):
        x.tofile(f"{folder}/x{k}.f64")
    np.round(y, 6).tofile(f"{folder}/y.f64")
    sys.exit(0)
xs = [np.fromfile(f"{folder}/x{k}.f64") for k in range(INPUTS)]
y = np.fromfile(f"{folder}/y.f64")
t = time.perf_counter()
A = np.column_stack([np.ones(N)] + xs)
coefficients = np.linalg.lstsq(A, y, rcond=None)[0]
ms = (time.perf_counter() - t) * 1000
print(f"{ms:.2f} {coefficients[0]:.8g}")
