#!/usr/bin/env python3
"""Writes the seed corpus of mesh2d_fuzz into fuzz/corpus/mesh2d/: binary
data files holding meshes and grids in every stored form: a whole mesh, a
masked mesh (domain and size entries), a band, the older "_int" domain, a
byte-mask domain without a size entry, a six-value location, a grid entry
with its size, and damaged groups (a domain of more points than values, a
size entry of the wrong length, a three-dimensional value entry, a domain
on a grid whose node count wraps in 32 bits, bad steps), and structured
grids: rectilinear, curved with a domain, with a box and a non-finite
marker, and damaged ones (no Y entry, intervals past the grid, a box of
three numbers, two long vectors whose domain would span 2.9e8 points)."""
import os

from make_qxbin_seeds import build

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "mesh2d")

TWELVE = [float(k) for k in range(12)]


def group(name, values, kind="f", dims=(4, 3, 1), dom=None, dom_dims=None, loc=(0.0, 0.0, 1.0, 1.0), dom_name="_dom"):
    out = [(name, kind, dims, values)]
    if dom is not None:
        out.append((name + dom_name, "i", (2, len(dom) // 2, 1), dom))
    if dom_dims is not None:
        out.append((name + dom_name + "_dim", "i", (len(dom_dims), 1, 1), dom_dims))
    if loc is not None:
        out.append((name + "_loc", "d", (len(loc), 1, 1), list(loc)))
    return out


def structured(name, xs, xdims, ys, ydims, dom=(), bbox=None, nonfinite=False):
    out = [(name + "_X", "f", xdims, xs), (name + "_Y", "f", ydims, ys), (name, "i", (2, len(dom) // 2, 1), list(dom))]
    if bbox is not None:
        out.append((name + "_bbox2D", "d", (len(bbox), 1, 1), list(bbox)))
    if nonfinite:
        out.append((name + "_nonfinite", "d", (0, 1, 1), []))
    return out


def structured_grids():
    curved_x = [i + 0.1 * j for j in range(3) for i in range(4)]
    long_vector = [float(k) for k in range(17000)]  # 17000^2 points: past the bound
    return {
        "sg_rectilinear.qxbin": structured("R", [0.0, 1.0, 2.0, 3.0], (4, 1, 1), [0.0, 2.0, 4.0], (1, 3, 1)),
        "sg_curved_domain.qxbin": structured("C", curved_x, (4, 3, 1), [0.0, 1.0, 2.0], (1, 3, 1), dom=[0, 3, 5, 7, 8, 10]),
        "sg_box_nonfinite.qxbin": structured("B", [0.0, float("nan")], (2, 1, 1), [0.0, 1.0], (1, 2, 1),
                                             bbox=[0.0, 1.0, 0.0, 1.0], nonfinite=True),
        "sg_no_y.qxbin": [("Y_X", "f", (2, 1, 1), [0.0, 1.0])],
        "sg_intervals_past.qxbin": structured("P", [0.0, 1.0], (2, 1, 1), [0.0, 1.0], (1, 2, 1), dom=[0, 1, 3, 40]),
        "sg_short_box.qxbin": structured("S", [0.0, 1.0], (2, 1, 1), [0.0, 1.0], (1, 2, 1), bbox=[0.0, 1.0, 2.0]),
        "sg_huge_domain.qxbin": structured("H", long_vector, (17000, 1, 1), long_vector, (1, 17000, 1), dom=[0, 3]),
    }


def main():
    os.makedirs(HERE, exist_ok=True)
    files = {
        "whole.qxbin": group("T", TWELVE, loc=(1.0, 2.0, 0.5, 0.25)),
        "masked.qxbin": group("T", TWELVE, dom=[1, 3, 4, 7, 8, 11], dom_dims=[4, 3]),
        "band.qxbin": group("B", [7.0, 8.0, 9.0], kind="d", dims=(3, 1, 1), dom=[7, 9], dom_dims=[5, 3]),
        "older_int.qxbin": group("B", [1.0, 2.0], dims=(2, 1, 1), dom=[0, 1], dom_dims=[3, 3], dom_name="_int"),
        "byte_mask.qxbin": group("M", TWELVE) + [("M_dom", "b", (4, 3, 1), [1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1])],
        "six_location.qxbin": group("L", TWELVE, loc=(0.0, 0.0, 9.0, 2.0, 3.0, 9.0)),
        "grid.qxbin": [("G", "d", (4, 1, 1), [1.0, 2.0, 0.5, 0.25]), ("G_size", "i", (2, 1, 1), [40, 30])],
        "too_many_points.qxbin": group("C", [1.0, 2.0, 3.0, 4.0], dims=(4, 1, 1), dom=[0, 4], dom_dims=[6, 6]),
        "bad_size_entry.qxbin": group("D", [1.0, 2.0], dims=(2, 1, 1), dom=[0, 1], dom_dims=[2, 2, 1]),
        "cube.qxbin": group("Q", [0.0] * 24, dims=(4, 3, 2)),
        "wrapping_grid.qxbin": group("W", [1.0, 2.0], dims=(2, 1, 1), dom=[0, 1], dom_dims=[65536, 65537]),
        "bad_steps.qxbin": group("S", TWELVE, loc=(0.0, 0.0, -1.0, 0.0)) + [("G", "d", (4, 1, 1), [0.0, 0.0, 0.0, 1.0])],
    }
    files.update(structured_grids())
    for name, entries in files.items():
        data, _ = build("<", entries, 2)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
