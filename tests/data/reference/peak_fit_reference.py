#!/usr/bin/python3
# Prints the reference values pasted into the fit command's Gaussian and peak
# tests (KRFitCommandPeaksTest.cpp): scipy.optimize.curve_fit (MINPACK) on the
# same points and models. The fit command finds the peaks one at a time, so the
# sums here are fitted from start values near the answer; a least-squares
# minimum does not depend on the road to it.
import math
import numpy as np
from scipy.optimize import curve_fit

np.set_printoptions(precision=17)
tight = dict(xtol=1e-14, ftol=1e-14, maxfev=100000)
x = np.array([i * 0.1 for i in range(101)])
noise = np.array([0.02 * math.sin(3.7 * i) for i in range(101)])

# A Gaussian with offset.
y = 3 * np.exp(-(x - 2) ** 2 / 8) + 1 + noise
p, _ = curve_fit(lambda x, c, a, b, o: o + a * np.exp(-(x - c) ** 2 / b), x, y, p0=[2, 3, 8, 1], **tight)
print("gaussian offset Center A B Offset", repr(p.tolist()))

# Without offset, weighted: w = 1 + (i mod 4), sigma = 1/sqrt(w).
w = np.array([1.0 + (i % 4) for i in range(101)])
y = 2 * np.exp(-(x - 6) ** 2 / 3) + noise
p, _ = curve_fit(lambda x, c, a, b: a * np.exp(-(x - c) ** 2 / b), x, y, p0=[6, 2, 3], sigma=1 / np.sqrt(w), **tight)
print("gaussian weighted Center A B", repr(p.tolist()))

# Two Gaussian peaks and an offset: A_i^2 exp(-((x-C_i)/B_i)^2).
y = 4 * np.exp(-((x - 3) / 0.8) ** 2) + 1.5 * np.exp(-((x - 7) / 1.2) ** 2) + 0.5 + noise
two = lambda x, o, c0, b0, a0, c1, b1, a1: (o + a0 ** 2 * np.exp(-((x - c0) / b0) ** 2)
                                            + a1 ** 2 * np.exp(-((x - c1) / b1) ** 2))
p, _ = curve_fit(two, x, y, p0=[0.5, 3, 0.8, 2, 7, 1.2, 1.2], **tight)
print("two gaussian peaks Offset C0 B0 A0 C1 B1 A1", repr(p.tolist()))

# One Lorentzian peak of height 5 and half-width 0.7: A^2/((x-C)^2 + B^2).
y = 5 * 0.49 / ((x - 4.5) ** 2 + 0.49) + 0.2 + noise
p, _ = curve_fit(lambda x, o, c, b, a: o + a ** 2 / ((x - c) ** 2 + b ** 2), x, y, p0=[0.2, 4.5, 0.7, 1.5], **tight)
print("lorentzian Offset C B A", repr(p.tolist()))

# Expression fits of a*exp(b*x)+c: unweighted with standard errors, weighted,
# and in the logarithmic mode (ln y against ln(a*exp(b*x)), the points with
# y <= 0 dropped).
x = np.array([i * 0.25 for i in range(40)])
y = np.array([2.5 * math.exp(-0.7 * x[i]) + 0.3 + 0.02 * math.sin(3.7 * i) for i in range(40)])
model = lambda x, a, b, c: a * np.exp(b * x) + c
p, cov = curve_fit(model, x, y, p0=[1, -1, 1], **tight)
print("expression a b c", repr(p.tolist()), "SE", repr(np.sqrt(np.diag(cov)).tolist()))
w = np.array([1.0 + (i % 3) for i in range(40)])
p, _ = curve_fit(model, x, y, p0=[1, -1, 1], sigma=1 / np.sqrt(w), **tight)
print("expression weighted a b c", repr(p.tolist()))
ly = np.array([3 * math.exp(0.4 * x[i]) * (1 + 0.05 * math.sin(5 * i)) for i in range(40)])
keep = np.arange(40) % 7 != 3
p, cov = curve_fit(lambda x, a, b: np.log(a * np.exp(b * x)), x[keep], np.log(ly[keep]), p0=[1, 1], **tight)
print("expression logarithmic a b", repr(p.tolist()), "SE", repr(np.sqrt(np.diag(cov)).tolist()))
