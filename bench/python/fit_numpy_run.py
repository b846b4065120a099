#!/usr/bin/python3
# The reference side of bench/fit_vs_numpy.sh.
#   fit_numpy_run.py write <folder>         writes the data of both measurements as raw doubles
#   fit_numpy_run.py line|poly5 <folder>    one run in this fresh process: its time in ms, the
#                                           intercept of the refit and the number of outliers
# One run: numpy.polyfit of degree 1 or 5, the residuals of that fit, the
# points whose residual lies within 1.5 residual standard deviations kept,
# and numpy.polyfit of those points again; the arrays are read outside the time.
import sys, time, numpy as np

N = 10_000_000


def data(what):
    rng = np.random.default_rng(17 if what == "line" else 23)
    if what == "line":
        x = np.round(rng.uniform(0, 100, N), 6)
        y = 3 + 2 * x + rng.normal(0, 5, N)
    else:
        x = np.round(rng.uniform(-2, 2, N), 6)
        y = 1 - x + 0.5 * x**2 + 0.3 * x**3 - 0.1 * x**4 + 0.05 * x**5 + rng.normal(0, 0.2, N)
    outliers = rng.uniform(0, 1, N) < 0.01
    y[outliers] += 60 if what == "line" else 3
    return x, np.round(y, 6)


what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    for kind in ("line", "poly5"):
        x, y = data(kind)
        x.tofile(f"{folder}/{kind}.x.f64")
        y.tofile(f"{folder}/{kind}.y.f64")
    sys.exit(0)
x = np.fromfile(f"{folder}/{what}.x.f64")
y = np.fromfile(f"{folder}/{what}.y.f64")
degree = 1 if what == "line" else 5
t = time.perf_counter()
p = np.polyfit(x, y, degree)
r = y - np.polyval(p, x)
sigma = np.sqrt(np.sum(r * r) / r.size)
keep = np.abs(r) < 1.5 * sigma
q = np.polyfit(x[keep], y[keep], degree)
ms = (time.perf_counter() - t) * 1e3
print("%.2f %.8g %d" % (ms, q[-1], r.size - int(keep.sum())))
