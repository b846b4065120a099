"""One run of the reference side of bench/surface3d_vs_numpy_vtk.sh: the same
2-million-triangle sphere as bench_surface3d (built outside the time), then
area or volume with vectorised numpy (double precision), or the box crop and
the plane cut with VTK's vtkClipPolyData (vtkBox) and vtkCutter (vtkPlane).
Prints the time in ms and a checksum."""
import math
import sys
import time

import numpy as np

D = 1000


def sphere():
    l = np.arange(1, D)
    theta = l * math.pi / D - math.pi / 2
    phi = np.arange(D) * 2 * math.pi / D
    ct, st = np.cos(theta)[:, None], np.sin(theta)[:, None]
    ring = np.stack([np.cos(phi)[None, :] * ct, np.sin(phi)[None, :] * ct, np.broadcast_to(st, (D - 1, D))], axis=-1)
    p = np.concatenate([[[0, 0, -1]], ring.reshape(-1, 3).astype(np.float32), [[0, 0, 1]]]).astype(np.float32)
    i = np.arange(D)
    nxt = (i + 1) % D
    south = np.stack([1 + i, np.zeros(D, int), 1 + nxt], axis=1)
    b = np.arange(D - 2)[:, None]
    a = 1 + b * D + i[None, :]
    an = 1 + b * D + nxt[None, :]
    band1 = np.stack([a + D, a, an + D], axis=-1).reshape(-1, 3)
    band2 = np.stack([an, an + D, a], axis=-1).reshape(-1, 3)
    bands = np.stack([band1.reshape(D - 2, D, 3), band2.reshape(D - 2, D, 3)], axis=2).reshape(-1, 3)
    north_pole = len(p) - 1
    r = (D - 2) * D + 1
    north = np.stack([np.full(D, north_pole), r + i, r + nxt], axis=1)
    return p, np.concatenate([south, bands, north]).astype(np.int64)


def main(what):
    p, t = sphere()
    if what in ("area", "volume"):
        q = p.astype(np.float64)
        start = time.perf_counter()
        a, b, c = q[t[:, 0]], q[t[:, 1]], q[t[:, 2]]
        cross = np.cross(b - a, c - a)
        if what == "area":
            value = 0.5 * np.sqrt(np.einsum("ij,ij->i", cross, cross)).sum()
        else:
            value = abs(np.einsum("ij,ij->i", a + b + c, cross).sum() / 18)
        end = time.perf_counter()
        print("%.1f %.6f" % ((end - start) * 1000, value))
        return
    import vtk
    from vtk.util import numpy_support

    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(p, deep=True))
    cells = vtk.vtkCellArray()
    offsets = numpy_support.numpy_to_vtkIdTypeArray(np.arange(0, 3 * len(t) + 1, 3, dtype=np.int64), deep=True)
    conn = numpy_support.numpy_to_vtkIdTypeArray(t.ravel().astype(np.int64), deep=True)
    cells.SetData(offsets, conn)
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(cells)
    if what == "crop":
        box = vtk.vtkBox()
        box.SetBounds(-0.5, 0.7, -0.6, 0.8, -0.3, 0.9)
        f = vtk.vtkClipPolyData()
        f.SetClipFunction(box)
        f.InsideOutOn()
    else:
        plane = vtk.vtkPlane()
        plane.SetOrigin(0.1, 0.2, 0.3)
        n = np.array([0.3, -0.4, 0.866])
        plane.SetNormal(*(n / np.linalg.norm(n)))
        f = vtk.vtkCutter()
        f.SetCutFunction(plane)
    f.SetInputData(poly)
    start = time.perf_counter()
    f.Update()
    end = time.perf_counter()
    print("%.1f %d" % ((end - start) * 1000, f.GetOutput().GetNumberOfCells()))


if __name__ == "__main__":
    main(sys.argv[1])
