#!/usr/bin/env python3
"""Writes the seed corpus of meshes2d_fuzz into fuzz/corpus/meshes2d/: binary
data files holding a structured mesh (current and older layout, with a
range and a non-finite marker), a triangle grid and a triangle mesh (with
point numbers, current and older layout), and damaged groups: values that
do not fit the grid, connections of two rows or of two layers, indexes past
the point list, points of three rows, a range of three numbers."""
import os

from make_qxbin_seeds import build

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "meshes2d")

NAN = float("nan")


def sgrid(name, xs, xdims, ys, ydims):
    return [(name + "_X", "f", xdims, xs), (name + "_Y", "f", ydims, ys), (name, "i", (2, 0, 1), [])]


def smesh(name, values, vdims, rng=None, nonfinite=False):
    out = [(name + "_V", "f", vdims, values)] + sgrid(name, [0.0, 1.0, 2.0], (3, 1, 1), [0.0, 1.0], (1, 2, 1))
    if rng is not None:
        out.append((name + "_vrange", "d", (len(rng), 1, 1), rng))
    if nonfinite:
        out.append((name + "_nonfiniteV", "d", (1, 1, 1), [1.0]))
    return out


def tgrid(name, pts, corners, cdims=None, ptno=None):
    p = [c for point in pts for c in point]
    out = [(name + "_pts", "d", (2, len(pts), 1), p),
           (name, "i", cdims or (3, len(corners) // 3, 1), corners)]
    if ptno is not None:
        out.append((name + "_ptno", "i", (len(ptno), 1, 1), ptno))
    return out


SQUARE = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]


def main():
    os.makedirs(HERE, exist_ok=True)
    files = {
        "structured.qxbin": smesh("S", [0.0, 1.0, 2.0, 3.0, 4.0, 5.0], (3, 2, 1), rng=[0.0, 5.0]),
        "structured_marker.qxbin": smesh("M", [NAN, 1.0, 2.0, 3.0, 4.0, 5.0], (3, 2, 1), rng=[1.0, 5.0],
                                         nonfinite=True),
        "structured_older.qxbin": [("O", "f", (3, 2, 1), [0.0] * 6)]
        + sgrid("O_g", [0.0, 1.0, 2.0], (3, 1, 1), [0.0, 1.0], (1, 2, 1)),
        "structured_misfit.qxbin": smesh("W", [0.0] * 6, (2, 3, 1)),
        "structured_bad_range.qxbin": smesh("R", [0.0] * 6, (3, 2, 1), rng=[0.0, 1.0, 2.0]),
        "trigrid.qxbin": tgrid("T", SQUARE, [0, 1, 2, 0, 2, 3], ptno=[5, 6, 7, 8]),
        "trimesh.qxbin": [("V_V", "d", (4, 1, 1), [0.0, 1.0, 2.0, 1.0])] + tgrid("V", SQUARE, [0, 1, 2, 0, 2, 3]),
        "trimesh_older.qxbin": [("G", "d", (4, 1, 1), [0.0, 1.0, 2.0, 1.0])] + tgrid("G_gr", SQUARE, [0, 1, 2]),
        "trimesh_row.qxbin": [("X_V", "d", (1, 4, 1), [0.0, 1.0, 2.0, 1.0])] + tgrid("X", SQUARE, [0, 1, 2]),
        "trigrid_two_rows.qxbin": tgrid("A", SQUARE, [0, 1, 2, 3], cdims=(2, 2, 1)),
        "trigrid_two_layers.qxbin": tgrid("B", SQUARE, [0, 1, 2, 0, 2, 3], cdims=(3, 1, 2)),
        "trigrid_past.qxbin": tgrid("P", SQUARE, [0, 1, 9]),
        "trigrid_three_rows.qxbin": [("Q_pts", "d", (3, 2, 1), [0.0] * 6), ("Q", "i", (3, 1, 1), [0, 1, 2])],
    }
    for name, entries in files.items():
        data, _ = build("<", entries, 2)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
