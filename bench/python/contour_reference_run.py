#!/usr/bin/env python3
"""One run of a reference contouring of the field and levels of
bench/Mesh2DContourBench.cpp: prints the time in ms (the contour lines of
the 10 levels, building the generator included), the number of points of
all lines and a checksum (the sum of their x + y).
  contour_reference_run.py contourpy-serial|contourpy-threaded|skimage"""
import os
import sys
import time

import numpy as np

SIDE, LEVELS = 4000, 10


def field():
    i = np.arange(SIDE, dtype=float)
    x, y = i[:, None], i[None, :]
    return np.sin(0.004 * x) * np.cos(0.005 * y) + 0.3 * np.sin(0.011 * (x + y))  # values[i, j]


def main():
    what = sys.argv[1]
    z = field().T  # z[j, i]: rows along y, as both libraries expect
    levels = [-1.0 + 0.2 * k for k in range(1, LEVELS + 1)]
    points, checksum = 0, 0.0
    if what.startswith("contourpy"):
        import contourpy

        threads = len(os.sched_getaffinity(0))
        name = "threaded" if what.endswith("threaded") else "serial"
        start = time.perf_counter()
        gen = contourpy.contour_generator(z=z, name=name, line_type="SeparateCode",
                                          **({"thread_count": threads} if name == "threaded" else {}))
        lines = [gen.lines(level) for level in levels]
        elapsed = (time.perf_counter() - start) * 1000
        for per_level in lines:
            for line in per_level[0]:
                points += len(line)
                checksum += float(line.sum())
    else:
        from skimage import measure

        start = time.perf_counter()
        lines = [measure.find_contours(z, level) for level in levels]
        elapsed = (time.perf_counter() - start) * 1000
        for per_level in lines:
            for line in per_level:  # (row, column) = (y, x)
                points += len(line)
                checksum += float(line.sum())
    print(f"{elapsed:.1f} {points} {checksum:.3f}")


if __name__ == "__main__":
    main()
