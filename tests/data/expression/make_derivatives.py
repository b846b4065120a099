#!/usr/bin/python3
"""Writes derivatives.txt, the reference derivatives that the symbolic
derivative tests compare with (tests/shared/VQExpression/Expression/VQExpressionDerivativesTest.cpp).

Made once with Debian's python3-sympy and committed, so the tests need
neither Python nor sympy:

    /usr/bin/python3 tests/data/expression/make_derivatives.py > tests/data/expression/derivatives.txt

Each line is a formula in the expression language, the variable, and the
points: for each point the values of x and y and the derivative there,
written with 17 significant digits, all separated by " | ":

    FORMULA | VARIABLE | x y d | x y d | ...

sympy differentiates its own reading of the formula (the language's names
mapped onto sympy's functions below) and evaluates the result with 30 digits.
"""
import sympy as sp

x, y = sp.symbols("x y", real=True)
names = {
    "x": x, "y": y, "pi": sp.pi, "e": sp.E,
    "sin": sp.sin, "cos": sp.cos, "tan": sp.tan, "asin": sp.asin, "acos": sp.acos, "atan": sp.atan,
    "sinh": sp.sinh, "cosh": sp.cosh, "tanh": sp.tanh, "atanh": sp.atanh,
    "sqrt": sp.sqrt, "cbrt": sp.cbrt, "exp": sp.exp, "log": sp.log,
    "log10": lambda a: sp.log(a, 10), "log2": lambda a: sp.log(a, 2), "log1p": lambda a: sp.log(1 + a),
    "erf": sp.erf, "erfc": sp.erfc, "abs": sp.Abs,
    "j0": lambda a: sp.besselj(0, a), "j1": lambda a: sp.besselj(1, a),
    "y0": lambda a: sp.bessely(0, a), "y1": lambda a: sp.bessely(1, a),
    "jn": sp.besselj, "yn": sp.bessely,
    "sinc": lambda a: sp.sin(a) / a, "lambertw": sp.LambertW,
    "angle": lambda a, b: sp.atan2(b, a),
    # The remainders truncate toward zero (mod) or round to nearest (rem); at
    # the points used here (positive, away from the jumps) both are a - b*k
    # with k the whole part of a/b.
    "mod": lambda a, b: a - b * sp.floor(a / b), "rem": lambda a, b: a - b * sp.floor(a / b + sp.Rational(1, 2)),
    "floor": sp.floor, "round": lambda a: sp.floor(a + sp.Rational(1, 2)),
}

cases = [
    ("x^2 + 3*x*y - y^3", "x", [(1.5, 2.0), (-0.5, 0.25)]),
    ("x^2 + 3*x*y - y^3", "y", [(1.5, 2.0), (-0.5, 0.25)]),
    ("x/y - y/x + x*y/(x + y)", "x", [(1.5, 2.0), (0.3, -0.7)]),
    ("x^y", "x", [(1.5, 2.5), (2.0, -1.5)]),
    ("x^y", "y", [(1.5, 2.5), (2.0, -1.5)]),
    ("2^x^y", "y", [(1.2, 0.7)]),
    ("x^2^y", "x", [(1.2, 0.7)]),
    ("sin(x*y) + cos(x/y) - tan(x + y)", "x", [(0.3, 0.4), (1.1, -0.6)]),
    ("asin(x/2) + acos(y/3) + atan(x*y)", "y", [(0.3, 0.4), (-1.1, 1.6)]),
    ("sinh(x) * cosh(y) / tanh(x + y)", "x", [(0.3, 0.4), (1.1, -0.6)]),
    ("atanh(x/(1 + y^2))", "y", [(0.3, 0.4), (0.5, -0.6)]),
    ("sqrt(x^2 + y^2) + cbrt(x*y)", "x", [(0.3, 0.4), (2.0, 5.0)]),
    ("exp(-x^2/2) * log(y + x^2)", "x", [(0.3, 0.4), (1.5, 0.6)]),
    ("log10(x*y) + log2(x + y) + log1p(x^2)", "y", [(0.3, 0.4), (3.0, 5.0)]),
    ("erf(x*y) - erfc(x - y)", "x", [(0.3, 0.4), (-0.8, 1.2)]),
    ("abs(x - y) * x", "x", [(0.3, 0.4), (1.2, 0.5)]),
    ("j0(x) + j1(x*y) + y0(x) + y1(x + y)", "x", [(0.7, 0.4), (2.5, 1.5)]),
    ("jn(2, x*y) + yn(3, x)", "x", [(0.7, 0.4), (2.5, 1.5)]),
    ("sinc(x*y)", "y", [(0.7, 0.4), (2.5, -1.5)]),
    ("lambertw(x*y)", "x", [(0.7, 0.4), (2.5, 1.5)]),
    ("angle(x, y) * x", "x", [(0.7, 0.4), (-2.5, 1.5)]),
    ("angle(x^2, y)", "y", [(0.7, 0.4), (-2.5, 1.5)]),
    ("mod(x^2, y) + rem(y, x)", "x", [(2.3, 1.2), (3.7, 0.5)]),
    ("mod(x^2, y) + rem(y^3, x)", "y", [(2.3, 1.2), (3.7, 0.5)]),
    ("floor(x*y) + round(x) + x", "x", [(2.3, 1.2)]),
    ("x^3*y^2/(1 + x*y)^2", "y", [(0.5, 0.4), (2.0, -3.0)]),
    ("pi*x^2 - e^(x*y)", "x", [(0.5, 0.4), (2.0, -3.0)]),
    ("(x + y)*(x - y)*(x*y + 1)/(x^2 + 1)", "x", [(0.5, 0.4), (2.0, -3.0)]),
    ("x - y - (x*y - (x - y^2))", "y", [(0.5, 0.4)]),
]

def number(v):
    return "%.17g" % float(v)

print("# formula | variable | x y derivative | ...  (made by make_derivatives.py)")
for text, variable, points in cases:
    f = sp.sympify(text.replace("^", "**"), locals=names)
    d = sp.diff(f, names[variable])
    # floor is flat between its steps: its derivative there is 0.
    d = d.replace(lambda e: isinstance(e, sp.Derivative) and e.expr.func == sp.floor, lambda e: sp.Integer(0))
    fields = [text, variable]
    for px, py in points:
        value = d.subs({x: sp.Float(px, 30), y: sp.Float(py, 30)}).doit().evalf(30)
        fields.append("%s %s %s" % (number(px), number(py), number(sp.re(value))))
    print(" | ".join(fields))
