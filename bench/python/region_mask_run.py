#!/usr/bin/python3
# The reference side of bench/region_mask_vs_numpy_matplotlib.sh.
#   region_mask_run.py write <folder>                  writes 10,000,000 points as raw doubles
#   region_mask_run.py numpy|matplotlib rectangle|ellipse <folder>
#                                                      one run in this fresh process: its time
#                                                      in ms and the number of points inside
# numpy evaluates the region's own test (the closed box; the open ellipse
# ((x - cx)·kx)² + ((y - cy)·ky)² < 1) into a 0/1 float array, as the
# region's "Values" column is. matplotlib runs Path.contains_points with the
# rectangle and with the ellipse as a path (the unit circle's Bézier curves
# scaled into the box). The arrays are read outside the time.
import sys, time, numpy as np

N = 10_000_000
X0, X1, Y0, Y1 = 20.0, 70.0, 10.0, 60.0

if sys.argv[1] == "write":
    rng = np.random.default_rng(29)
    np.round(rng.uniform(0, 100, N), 6).tofile(f"{sys.argv[2]}/x.f64")
    np.round(rng.uniform(0, 100, N), 6).tofile(f"{sys.argv[2]}/y.f64")
    sys.exit(0)

side, shape, folder = sys.argv[1], sys.argv[2], sys.argv[3]
x = np.fromfile(f"{folder}/x.f64")
y = np.fromfile(f"{folder}/y.f64")
if side == "numpy":
    t = time.perf_counter()
    if shape == "rectangle":
        inside = ((x >= X0) & (x <= X1) & (y >= Y0) & (y <= Y1)).astype(np.float64)
    else:
        u = (x - (X0 + X1) / 2) * (2 / (X1 - X0))
        v = (y - (Y0 + Y1) / 2) * (2 / (Y1 - Y0))
        inside = (u * u + v * v < 1).astype(np.float64)
    ms = (time.perf_counter() - t) * 1000
else:
    from matplotlib.path import Path
    from matplotlib.transforms import Affine2D
    if shape == "rectangle":
        path = Path([(X0, Y0), (X1, Y0), (X1, Y1), (X0, Y1), (X0, Y0)], closed=True)
    else:
        path = Affine2D().scale((X1 - X0) / 2, (Y1 - Y0) / 2).translate((X0 + X1) / 2, (Y0 + Y1) / 2) \
            .transform_path(Path.unit_circle())
    xy = np.column_stack((x, y))
    t = time.perf_counter()
    inside = path.contains_points(xy).astype(np.float64)
    ms = (time.perf_counter() - t) * 1000
print(f"{ms:.2f} {int(inside.sum())}")
