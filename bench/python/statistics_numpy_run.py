#!/usr/bin/python3
# The reference side of bench/column_statistics_vs_numpy.sh.
#   statistics_numpy_run.py write <folder>   writes 10,000,000 values, one in ten NaN
#   statistics_numpy_run.py run <folder>     one run in this fresh process: its time in ms and
#                                            the sum, mean, median and maximum
# One run: numpy's nansum, nanmean, nanmedian and nanmax of the values, read outside the time.
import sys, time
import numpy as np

N = 10_000_000
what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    rng = np.random.default_rng(29)
    v = np.round(rng.normal(50, 10, N), 4)
    v[rng.random(N) < 0.1] = np.nan
    v.tofile(f"{folder}/v.f64")
    sys.exit(0)

v = np.fromfile(f"{folder}/v.f64")
t = time.perf_counter()
s, m, med, mx = np.nansum(v), np.nanmean(v), np.nanmedian(v), np.nanmax(v)
ms = (time.perf_counter() - t) * 1000
print(f"{ms:.2f} {s:.10g} {m:.10g} {med:.10g} {mx:.10g}")
