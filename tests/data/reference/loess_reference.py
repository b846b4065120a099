#!/usr/bin/python3
# Prints the reference values pasted into CalculateLOESSTest.cpp: the
# intercept of the weighted least-squares line or parabola in x - x0 over the
# points within the radius, with tricube weights (times the point weights),
# by numpy.linalg.lstsq on the square-root-weighted system.
import math
import numpy as np

n = 60
x = np.array([10 * ((i * 0.6180339887498949) % 1) for i in range(n)])
y = np.array([math.sin(x[i]) + 0.1 * math.cos(7 * i) for i in range(n)])
v = np.array([0.5 + (i % 4) * 0.25 for i in range(n)])


def loess(x0, h, degree, weighted):
    d = x - x0
    inside = (d >= -h) & (d < h)
    if inside.sum() < degree + 1:
        return float("nan")
    w = (1 - (np.abs(d[inside]) / h) ** 3) ** 3
    if weighted:
        w = w * v[inside]
    A = np.vander(d[inside], degree + 1, increasing=True) * np.sqrt(w)[:, None]
    return np.linalg.lstsq(A, y[inside] * np.sqrt(w), rcond=None)[0][0]


print("// x0, h, linear, quadratic, linear weighted, quadratic weighted")
for x0, h in [(0.3, 1.5), (2.0, 1.0), (4.75, 2.5), (7.1, 0.8), (9.9, 1.2), (5.0, 0.3)]:
    vals = [loess(x0, h, 1, False), loess(x0, h, 2, False), loess(x0, h, 1, True), loess(x0, h, 2, True)]
    print("{%r, %r, {%s}}," % (x0, h, ", ".join("NAN" if t != t else "%.17g" % t for t in vals)))
