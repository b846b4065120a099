#!/usr/bin/python3
# The reference side of bench/peaks_vs_scipy.sh.
#   peaks_scipy_run.py write <folder>        writes the data of both measurements as raw doubles
#   peaks_scipy_run.py gauss|peaks2 <folder> one run in this fresh process: its time in ms and
#                                            the fitted centre(s)
# The same models and start values as the fit command: a Gaussian with offset
# from the guesses read off the data; two Gaussian peaks found one at a time
# (a one-peak fit, the residual, a one-peak fit of it) and the sum refitted.
import sys, time, numpy as np
from scipy.optimize import curve_fit

N = 1_000_000


def data(what):
    rng = np.random.default_rng(31 if what == "gauss" else 37)
    x = np.round(rng.uniform(0, 10, N), 6)
    if what == "gauss":
        y = 1 + 3 * np.exp(-(x - 4) ** 2 / 2) + rng.normal(0, 0.1, N)
    else:
        y = 0.5 + 4 * np.exp(-((x - 3) / 0.8) ** 2) + 1.5 * np.exp(-((x - 7) / 1.2) ** 2) + rng.normal(0, 0.1, N)
    return x, np.round(y, 6)


def guess(x, v, fraction, base):
    top = int(np.argmax(v))
    high, low = v[top], v.min()
    above = v > (high - base) * fraction + base
    h = np.abs(x[above] - x[top]).max() if above.any() else 1.0
    return x[top], low, high, h


def gaussian(x, y):
    c, low, high, h = guess(x, y, 0.6, y.min())
    p, _ = curve_fit(lambda x, o, a, c, b: o + a * np.exp(-(x - c) ** 2 / b), x, y, p0=[low, high - low, c, 2 * h * h])
    return [p[2]]


def one(x, y, v):
    c, low, high, h = guess(x, v, 0.6, 0)
    p, _ = curve_fit(lambda x, o, a, c, b: o + a * a * np.exp(-((x - c) / b) ** 2), x, v,
                     p0=[low, np.sqrt(abs(high - low)), c, h * np.sqrt(2)])
    return p


def two_peaks(x, y):
    o0, a0, c0, b0 = one(x, y, y)
    v = y - (o0 + a0 * a0 * np.exp(-((x - c0) / b0) ** 2))
    o1, a1, c1, b1 = one(x, y, v)
    model = lambda x, o, a0, c0, b0, a1, c1, b1: (o + a0 * a0 * np.exp(-((x - c0) / b0) ** 2)
                                                  + a1 * a1 * np.exp(-((x - c1) / b1) ** 2))
    p, _ = curve_fit(model, x, y, p0=[o0 + o1, a0, c0, b0, a1, c1, b1])
    return [p[2], p[5]]


what, folder = sys.argv[1], sys.argv[2]
if what == "write":
    for kind in ("gauss", "peaks2"):
        x, y = data(kind)
        x.tofile(f"{folder}/{kind}.x.f64")
        y.tofile(f"{folder}/{kind}.y.f64")
    sys.exit(0)
x = np.fromfile(f"{folder}/{what}.x.f64")
y = np.fromfile(f"{folder}/{what}.y.f64")
t = time.perf_counter()
centres = gaussian(x, y) if what == "gauss" else two_peaks(x, y)
ms = (time.perf_counter() - t) * 1e3
print("%.2f %s" % (ms, " ".join("%.8g" % c for c in centres)))
