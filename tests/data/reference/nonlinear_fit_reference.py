#!/usr/bin/python3
# Prints the reference values pasted into the nonlinear-fit tests
# (VQContainerPlot1DNonLinearLeastSquaresTest.cpp): scipy.optimize.curve_fit
# (MINPACK) parameters and standard errors sqrt(diag(pcov)), and a check that
# it reproduces the certified values of the NIST StRD set Misra1a.
import math
import numpy as np
from scipy.optimize import curve_fit

np.set_printoptions(precision=17)

misra_x = [77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0]
misra_y = [10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78]
p, c = curve_fit(lambda x, b1, b2: b1 * (1 - np.exp(-b2 * x)), np.array(misra_x), np.array(misra_y), p0=[500, 1e-4])
print("misra1a", repr(p.tolist()), repr(np.sqrt(np.diag(c)).tolist()))

x = np.array([i * 0.25 for i in range(40)])
y = np.array([2.5 * math.exp(-0.7 * x[i]) + 0.3 + 0.02 * math.sin(3.7 * i) for i in range(40)])
p, c = curve_fit(lambda x, a, b, c: c + a * np.exp(b * x), x, y, p0=[1, -1, 1], xtol=1e-15, ftol=1e-15)
print("exponential a b c", repr(p.tolist()), repr(np.sqrt(np.diag(c)).tolist()))

# The logarithmic mode: ln y against ln(a exp(b x)).
ly = np.array([math.log(3 * math.exp(0.4 * x[i]) * (1 + 0.05 * math.sin(5 * i))) for i in range(40)])
p, c = curve_fit(lambda x, a, b: np.log(a * np.exp(b * x)), x, ly, p0=[1, 1], xtol=1e-15, ftol=1e-15)
print("logarithmic a b", repr(p.tolist()), repr(np.sqrt(np.diag(c)).tolist()))

# A long exponential fit, over many blocks of rows (100,003 points).
m = 100003
x = 10.0 * np.arange(m) / m
y = np.array([2.5 * math.exp(-0.7 * x[i]) + 0.3 + 0.01 * math.sin(37.1 * i) for i in range(m)])
p, c = curve_fit(lambda x, a, b, c: c + a * np.exp(b * x), x, y, p0=[1, -1, 1], xtol=1e-15, ftol=1e-15)
print("long exponential a b c", repr(p.tolist()), "fnorm", repr(float(np.sqrt(np.sum((y - (p[2] + p[0] * np.exp(p[1] * x))) ** 2)))))

# MINPACK's lmdif itself with the fit's settings (VQLevenbergMarquardtTest.cpp): the point, the number of
# evaluations and the status.
from scipy.optimize import leastsq
eps = np.finfo(float).eps
p, _, info, _, ier = leastsq(lambda p: y - (p[2] + p[0] * np.exp(p[1] * x)), [1.0, -1.0, 1.0], full_output=True,
                             ftol=30 * eps, xtol=30 * eps, gtol=30 * eps, epsfcn=30 * eps, factor=100, maxfev=400)
print("lmdif long exponential", repr(p.tolist()), "nfev", info["nfev"], "info", ier,
      "norm", repr(float(np.sqrt(np.sum((y - (p[2] + p[0] * np.exp(p[1] * x))) ** 2)))))
