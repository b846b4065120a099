#!/usr/bin/python3
# One run of the reference side of bench/histogram_vs_numpy_scipy.sh in this
# fresh process: prints its time in ms and a value of the result. The data
# are drawn outside the time (numpy's generator; the distributions, not the
# numbers, are those of bench/HistogramBench.cpp).
#   bins     numpy.histogram of 10,000,000 values in [0, 1) into 200 bins over
#            range (0, 1): its fast path for equal bins
#   density  statsmodels' KDEUnivariate of 100,000 values, Gaussian kernel of
#            the fixed width 0.1, fft=True: the values binned onto a grid from
#            min - 4·0.1 to max + 4·0.1 (1,001 points asked, 1,024 made: it
#            rounds up to a power of two) and convolved with the kernel by FFT
#   exact    scipy.stats.gaussian_kde with that width: every kernel summed at
#            each of the 1,001 points (the exact curve, timed for reference)
#   check <folder>   not timed: the curve bench_histogram --curve wrote to the
#            folder against scipy's exact gaussian_kde of the same values at
#            the same points; prints the largest difference relative to the
#            peak and exits 1 when it exceeds the tolerance given as the
#            third argument
import sys, time, numpy as np
what = sys.argv[1]
if what == "check":
    from scipy.stats import gaussian_kde
    v = np.fromfile(sys.argv[2] + "/values.f64")
    x, ours = np.loadtxt(sys.argv[2] + "/curve.txt", unpack=True)
    exact = gaussian_kde(v, bw_method=0.1 / v.std(ddof=1))(x)
    worst = np.abs(ours - exact).max() / exact.max()
    print("%.3g" % worst)
    sys.exit(0 if worst <= float(sys.argv[3]) else 1)
if what == "bins":
    a = np.random.default_rng(5).uniform(0, 1, 10_000_000)
    t = time.perf_counter(); h, _ = np.histogram(a, bins=200, range=(0, 1)); r = h[100]
else:
    v = np.random.default_rng(9).normal(0, 1, 100_000)
    middle = (v.min() + v.max()) / 2
    if what == "exact":
        from scipy.stats import gaussian_kde
        grid = np.linspace(v.min() - 0.4, v.max() + 0.4, 1001)
        t = time.perf_counter()
        kde = gaussian_kde(v, bw_method=0.1 / v.std(ddof=1))
        r = kde(grid)[500]
    else:
        from statsmodels.nonparametric.kde import KDEUnivariate
        t = time.perf_counter()
        kde = KDEUnivariate(v)
        kde.fit(kernel="gau", bw=0.1, fft=True, gridsize=1001, cut=4)
        r = np.interp(middle, kde.support, kde.density)
print("%.2f %.9g" % ((time.perf_counter() - t) * 1e3, r))
