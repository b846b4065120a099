#!/usr/bin/python3
# Prints the reference coefficients pasted into VQContainerFunction1DTest.cpp:
# numpy.linalg.lstsq of the basis 1, x, x^2, sin(x) (columns) against y,
# unweighted and with the square roots of the weights on both sides.
import math
import numpy as np

x = np.array([i * 0.4 - 3 for i in range(25)])
y = np.array([0.5 + 0.3 * t - 0.07 * t * t + 1.1 * math.sin(t) + 0.05 * math.cos(9 * i) for i, t in enumerate(x)])
w = np.array([1 + (i % 5) * 0.5 for i in range(25)])
A = np.column_stack([np.ones_like(x), x, x * x, np.sin(x)])
print("unweighted", repr(np.linalg.lstsq(A, y, rcond=None)[0].tolist()))
s = np.sqrt(w)
print("weighted", repr(np.linalg.lstsq(A * s[:, None], y * s, rcond=None)[0].tolist()))
