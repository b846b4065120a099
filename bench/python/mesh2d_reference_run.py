#!/usr/bin/env python3
"""One run of scipy's RegularGridInterpolator (linear) on the field and the
points of bench/Mesh2DBench.cpp: prints the time in ms (the interpolation
alone, building the interpolator included) and a checksum.
  mesh2d_reference_run.py points|resample"""
import sys
import time

import numpy as np
from scipy.interpolate import RegularGridInterpolator

SIDE, POINTS, TARGET = 2000, 10_000_000, 4000


def main():
    what = sys.argv[1]
    i = np.arange(SIDE, dtype=float)
    values = np.sin(0.01 * i)[:, None] + np.cos(0.013 * i)[None, :]  # values[i, j]
    if what == "points":
        k = np.arange(1, POINTS + 1, dtype=float)
        phi, root2 = (1 + np.sqrt(5.0)) / 2, np.sqrt(2.0)
        xy = np.column_stack((1999.0 * np.mod(k * phi, 1.0), 1999.0 * np.mod(k * root2, 1.0)))
    else:
        t = np.linspace(0.0, 1999.0, TARGET)
        gx, gy = np.meshgrid(t, t, indexing="ij")
        xy = np.column_stack((gx.ravel(), gy.ravel()))
    start = time.perf_counter()
    f = RegularGridInterpolator((i, i), values, method="linear")
    out = f(xy)
    elapsed = (time.perf_counter() - start) * 1000
    print(f"{elapsed:.1f} {out.sum():.6f}")


if __name__ == "__main__":
    main()
