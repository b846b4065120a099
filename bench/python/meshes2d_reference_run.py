#!/usr/bin/env python3
"""One run of a reference for bench/StructuredMesh2DContourBench.cpp and
bench/TriangularMesh2DRasterBench.cpp, on the same grid, values, levels and
nodes. Prints the time in ms, then
  contourpy-serial|contourpy-threaded: the number of points of all lines and
      a checksum (the sum of their x + y); the time covers building the
      generator and the lines of the 20 levels;
  matplotlib: the number of nodes inside the triangulation and the sum of
      their values; the time covers the triangulation, the interpolator (its
      triangle finder included) and evaluating it at the 2000 x 2000 nodes.
  meshes2d_reference_run.py contourpy-serial|contourpy-threaded|matplotlib"""
import os
import sys
import time

import numpy as np

SIDE, LEVELS = 2000, 20
PX, PY, NODES = 626, 801, 2000


def structured():
    a = np.arange(SIDE, dtype=float)[None, :]  # i along columns
    b = np.arange(SIDE, dtype=float)[:, None]  # j along rows
    x = (a + 0.3 * np.sin(0.013 * b)).astype(np.float32)
    y = (b + 0.3 * np.sin(0.017 * a)).astype(np.float32)
    z = (np.sin(0.004 * a) * np.cos(0.005 * b) + 0.3 * np.sin(0.011 * (a + b))).astype(np.float32)
    return x.astype(float), y.astype(float), z.astype(float)


def contours(name):
    import contourpy

    x, y, z = structured()
    levels = [float(np.float32(-0.95 + 0.1 * k)) for k in range(LEVELS)]
    threads = len(os.sched_getaffinity(0))
    extra = {"thread_count": threads} if name == "threaded" else {}
    start = time.perf_counter()
    gen = contourpy.contour_generator(x, y, z, name=name, line_type="SeparateCode", **extra)
    lines = [gen.lines(level) for level in levels]
    elapsed = (time.perf_counter() - start) * 1000
    points, checksum = 0, 0.0
    for per_level in lines:
        for line in per_level[0]:
            points += len(line)
            checksum += float(line.sum())
    return elapsed, f"{points} {checksum:.3f}"


def triangles():
    i = np.arange(PX, dtype=float)[None, :]
    j = np.arange(PY, dtype=float)[:, None]
    inner = np.zeros((PY, PX), dtype=bool)
    inner[1:-1, 1:-1] = True
    x = i + np.where(inner, 0.2 * np.sin(1.3 * i + 0.7 * j), 0)
    y = j + np.where(inner, 0.2 * np.cos(0.9 * i - 1.1 * j), 0)
    x, y = x.ravel(), y.ravel()  # point i + j * PX
    z = np.sin(0.01 * x) * np.cos(0.013 * y) + 0.2 * np.sin(0.05 * (x - y))
    p = (np.arange(PX - 1)[None, :] + PX * np.arange(PY - 1)[:, None]).ravel()
    q, r = p + 1, p + PX
    s = r + 1
    tri = np.stack([np.stack([p, q, s], 1), np.stack([p, s, r], 1)], 1).reshape(-1, 3)
    return x, y, z, tri.astype(np.int32)


def raster():
    from matplotlib import tri as mtri

    x, y, z, t = triangles()
    gx = np.arange(NODES) * ((PX - 1) / (NODES - 1))
    gy = np.arange(NODES) * ((PY - 1) / (NODES - 1))
    X, Y = np.meshgrid(gx, gy)
    start = time.perf_counter()
    triangulation = mtri.Triangulation(x, y, t)
    values = mtri.LinearTriInterpolator(triangulation, z)(X, Y)
    elapsed = (time.perf_counter() - start) * 1000
    covered = values.count()
    return elapsed, f"{covered} {float(values.sum()):.6f}"


def main():
    what = sys.argv[1]
    if what.startswith("contourpy"):
        elapsed, rest = contours("threaded" if what.endswith("threaded") else "serial")
    else:
        elapsed, rest = raster()
    print(f"{elapsed:.1f} {rest}")


if __name__ == "__main__":
    main()
