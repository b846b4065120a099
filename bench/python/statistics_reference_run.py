#!/usr/bin/python3
# One run of the reference side of bench/statistics_vs_scipy.sh in this fresh
# process: prints its time in ms and a value of the result. The data are the
# same formulas as bench/StatisticsBench.cpp's and are made outside the time.
#   fit        scipy.optimize.curve_fit of c + a exp(b x) to 1,000,000 points
#   quantiles  numpy.quantile with the nine methods at 0.1, 0.5, 0.9 of 10,000,000 values
#   loess      statsmodels lowess, it=0, at 10,000 xvals over 1,000,000 points, frac 0.01
import sys, time, numpy as np
what = sys.argv[1]
if what == "fit":
    from scipy.optimize import curve_fit
    rng = np.random.default_rng(7)
    x = 10.0 * np.arange(1_000_000) / 1_000_000
    y = 2.5 * np.exp(-0.7 * x) + 0.3 + rng.normal(0, 0.01, x.size)
    f = lambda x, a, b, c: c + a * np.exp(b * x)
    t = time.perf_counter(); p, _ = curve_fit(f, x, y, p0=[1, -1, 1]); r = p[0]
elif what == "quantiles":
    rng = np.random.default_rng(3)
    a = rng.uniform(0, 1, 10_000_000)
    methods = ["inverted_cdf", "averaged_inverted_cdf", "closest_observation", "interpolated_inverted_cdf",
               "hazen", "weibull", "linear", "median_unbiased", "normal_unbiased"]
    t = time.perf_counter(); r = sum(np.quantile(a, [0.1, 0.5, 0.9], method=m).sum() for m in methods)
else:
    from statsmodels.nonparametric.smoothers_lowess import lowess
    rng = np.random.default_rng(11)
    x = rng.uniform(0, 10, 1_000_000); y = np.sin(x) + rng.normal(0, 0.1, x.size)
    xv = np.linspace(0, 10, 10_000)
    t = time.perf_counter(); r = lowess(y, x, frac=0.01, it=0, xvals=xv)[5000]
print("%.2f %.6g" % ((time.perf_counter() - t) * 1e3, r))
