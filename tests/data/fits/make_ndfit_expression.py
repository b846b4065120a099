#!/usr/bin/python3
# Writes ndfit_expression.txt, the reference of the multidimensional fit's
# arbitrary expression: y = p*exp(q*u) + k*v with k fixed at 0.5, fitted by
# scipy's curve_fit from p = 1, q = 0.1, on the values and (logarithmic
# mode) on their logarithms. Run by hand with Debian's python3-scipy.
import os

import numpy as np
from scipy.optimize import curve_fit

here = os.path.dirname(os.path.abspath(__file__))
i = np.arange(1, 21, dtype=float)
u = np.round(i / 5 + 0.3 * np.sin(i), 3)
v = np.round(1 + 0.5 * np.cos(1.7 * i), 3)
y = np.round(1.8 * np.exp(0.6 * u) + 0.5 * v + 0.2 * np.sin(3.1 * i), 4)


def model(x, p, q):
    return p * np.exp(q * x[0]) + 0.5 * x[1]


def put(out, name, values):
    out.write(name + ": " + " ".join(repr(float(x)) for x in values) + "\n")


with open(os.path.join(here, "ndfit_expression.txt"), "w") as out:
    out.write("# curve_fit of p*exp(q*u) + 0.5*v, plain and on log(y)\n")
    put(out, "u", u)
    put(out, "v", v)
    put(out, "y", y)
    for tag, f, target in (("plain", model, y), ("log", lambda x, p, q: np.log(model(x, p, q)), np.log(y))):
        popt, _ = curve_fit(f, np.vstack([u, v]), target, p0=[1, 0.1], xtol=1e-14, ftol=1e-14, gtol=1e-14)
        put(out, tag + " p q", popt)
