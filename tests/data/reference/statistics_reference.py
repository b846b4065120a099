#!/usr/bin/python3
# Prints the reference values pasted into the statistics-function tests
# (MBStatisticsFunctionsTest.cpp): numpy.quantile with the nine methods of
# Hyndman and Fan, scipy.special.betainc and scipy.stats t and norm.
import numpy as np
from scipy import special, stats

methods = ["inverted_cdf", "averaged_inverted_cdf", "closest_observation", "interpolated_inverted_cdf",
           "hazen", "weibull", "linear", "median_unbiased", "normal_unbiased"]
data = [-3.5, -1, 0, 0, 2.25, 4, 7.5, 8, 10, 13]
fractions = [0, 0.01, 0.1, 0.15, 0.25, 0.3, 0.5, 0.62, 0.75, 0.9, 0.95, 0.99, 1]
print("// quantiles: n, p, types 1..9")
for n in (2, 5, 7, 10):
    for p in fractions:
        # numpy 1.24 fails on weibull at p = 1 (an index past the end); the
        # largest representable p below 1 gives the same quantile there.
        q = [np.quantile(data[:n], np.nextafter(1, 0) if (p == 1 and m == "weibull") else p, method=m)
             for m in methods]
        # Two places where numpy 1.24 departs from Hyndman and Fan, left out
        # (NAN): at p = 0 types 2, 4 and 6 give the second value, not the
        # smallest; type 3 on an exact index (n p - 1/2 whole) tests the parity
        # of the 0-based index where the definition tests the 1-based one.
        if p == 0:
            q[1] = q[3] = q[5] = float("nan")
        if (n * p - 0.5) == int(n * p - 0.5):
            q[2] = float("nan")
        print("{%d, %r, {%s}}," % (n, p, ", ".join("NAN" if v != v else "%.17g" % v for v in q)))
print("// betainc: a, b, x, value")
for a, b, x in [(2, 3, 0.4), (0.5, 0.5, 0.2), (5, 1.5, 0.9), (30, 40, 0.45), (0.7, 12, 0.01), (100, 100, 0.52)]:
    print("{%r, %r, %r, %.17g}," % (a, b, x, special.betainc(a, b, x)))
print("// t: t, nu, cdf, pdf")
for t, nu in [(0.3, 1), (-2.5, 2), (4, 3), (1.7, 10), (-0.2, 30), (12, 1), (3.1, 120)]:
    print("{%r, %r, %.17g, %.17g}," % (t, nu, stats.t.cdf(t, nu), stats.t.pdf(t, nu)))
print("// tinv: p, nu, quantile")
for p, nu in [(0.975, 10), (0.025, 10), (0.9, 1), (0.995, 1), (0.999, 1), (0.9999, 1), (0.995, 2),
              (0.9995, 2), (0.999, 3), (0.001, 1), (0.0005, 2), (0.7, 4.5), (0.975, 200)]:
    print("{%r, %r, %.17g}," % (p, nu, stats.t.ppf(p, nu)))
print("// normal: p, quantile")
for p in [0.975, 0.025, 0.6, 0.999, 1e-6, 0.9999999]:
    print("{%r, %.17g}," % (p, stats.norm.ppf(p)))
