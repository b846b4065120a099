#!/usr/bin/python3
"""Writes statistics.txt, the reference values of the Student t, incomplete
beta and row statistics functions of the expression language
(tests/shared/VQExpression/Expression/VQExpressionListFunctionsTest.cpp).

Made once with Debian's python3-scipy and python3-numpy and committed, so the
tests need neither:

    /usr/bin/python3 tests/data/expression/make_statistics.py > tests/data/expression/statistics.txt

Each line is a function, its arguments and the value, written with 17
significant digits and separated by blanks:

    betainc A B X VALUE        scipy.special.betainc(A, B, X)
    tcdf T NU VALUE            scipy.stats.t.cdf(T, NU)
    tpdf T NU VALUE            scipy.stats.t.pdf(T, NU)
    tinv P NU VALUE            scipy.stats.t.ppf(P, NU)
    median|mean|sd|sum N V1 .. VN VALUE   numpy over the values without NaN
                                          (sd with one degree of freedom)
"""
import numpy as np
from scipy import special, stats

def g(v):
    return "%.17g" % v

for a, b, xv in [(2, 3, 0.4), (0.5, 0.5, 0.2), (5, 1.5, 0.9), (10, 10, 0.5), (1, 1, 0.3), (30, 2, 0.95), (0.7, 4, 0.05)]:
    print("betainc", g(a), g(b), g(xv), g(special.betainc(a, b, xv)))
for t, nu in [(0, 5), (1.5, 3), (-2.2, 10), (0.3, 1), (4, 30), (-0.8, 2.5), (12, 4)]:
    print("tcdf", g(t), g(nu), g(stats.t.cdf(t, nu)))
    print("tpdf", g(t), g(nu), g(stats.t.pdf(t, nu)))
for p, nu in [(0.975, 10), (0.5, 10), (0.05, 3), (0.9, 1), (0.999, 20), (0.2, 2.5)]:
    print("tinv", g(p), g(nu), g(stats.t.ppf(p, nu)))
rng = np.random.default_rng(1998)
for n in [1, 2, 5, 8, 13]:
    values = rng.normal(3.0, 2.0, n)
    for name, f in [("median", np.median), ("mean", np.mean), ("sum", np.sum)]:
        print(name, n, " ".join(g(v) for v in values), g(f(values)))
    if n >= 2:
        print("sd", n, " ".join(g(v) for v in values), g(np.std(values, ddof=1)))
