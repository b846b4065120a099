#!/usr/bin/python3
# One run of the reference side of bench/histogram_vs_numpy_scipy.sh in this
# fresh process: prints its time in ms and a value of the result. The data
# are drawn outside the time (numpy's generator; the distributions, not the
# numbers, are those of bench/HistogramBench.cpp).
#   bins     numpy.histogram of 10,000,000 values in [0, 1) into 200 bins over
#            range (0, 1): its fast path for equal bins
#   density  scipy.stats.gaussian_kde of 100,000 values with the fixed kernel
#            width 0.1, evaluated on 1,001 points from min - 0.4 to max + 0.4
import sys, time, numpy as np
what = sys.argv[1]
if what == "bins":
    a = np.random.default_rng(5).uniform(0, 1, 10_000_000)
    t = time.perf_counter(); h, _ = np.histogram(a, bins=200, range=(0, 1)); r = h[100]
else:
    from scipy.stats import gaussian_kde
    v = np.random.default_rng(9).normal(0, 1, 100_000)
    grid = np.linspace(v.min() - 0.4, v.max() + 0.4, 1001)
    t = time.perf_counter()
    kde = gaussian_kde(v, bw_method=0.1 / v.std(ddof=1))
    r = kde(grid)[500]
print("%.2f %.9g" % ((time.perf_counter() - t) * 1e3, r))
