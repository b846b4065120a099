#!/usr/bin/python3
"""Seeds for surface3d_fuzz: the surface and point-collection text forms
(whole, short, with corners outside the points), keyed archives of a surface
(whole, with a wrong-kind key, with corners outside the points) and the raw
floats of a loop-form and a segment-form path."""
import os
import plistlib
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "surface3d_fuzz")
os.makedirs(here, exist_ok=True)


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


square_points = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)]
square_triangles = [(1, 2, 3), (3, 2, 4)]


def surface_text(points, triangles, normals):
    lines = ["%d %d %d" % (len(points), len(triangles), len(normals))]
    lines += ["%.8e %.8e %.8e" % p for p in points]
    lines += ["%d %d %d" % t for t in triangles]
    lines += ["%.8e %.8e %.8e" % n for n in normals]
    return "\n".join(lines) + "\n"


up = [(0, 0, 1)] * 4
write("surface.txt", surface_text(square_points, square_triangles, up))
write("surface-short.txt", surface_text(square_points, square_triangles, up)[:40])
write("surface-outside.txt", surface_text(square_points, [(1, 2, 3), (1, 2, 99), (0, -4, 2)], up))
write("points.txt", "3\n1 2 3\n4 5 6\n-1e30 nan inf\n")
write("points-short.txt", "5\n1 2 3\n")


def array(m, n, key, fmt, values):
    return {"m": m, "n": n, "o": 1, key: struct.pack("<%d%s" % (len(values), fmt), *values)}


def surface_archive(triangles, sn=7):
    flat = [c for t in triangles for c in t]
    floats = [c for p in square_points for c in p]
    return {
        "SN": sn,
        "Points": {"SN": sn + 1, "FloatPoints": array(3, 4, "Float", "f", floats)},
        "Offsets": array(3, len(triangles), "Int", "i", flat),
        "Normals": array(3, 4, "Float", "f", [c for n in up for c in n]),
    }


write("archive.plist", plistlib.dumps(surface_archive([(0, 1, 2), (2, 1, 3)]), fmt=plistlib.FMT_BINARY))
write("archive-outside.plist", plistlib.dumps(surface_archive([(0, 1, 2), (2, 1, 40)]), fmt=plistlib.FMT_BINARY))
wrong = surface_archive([(0, 1, 2)])
wrong["SN"] = "seven"
wrong["Points"] = 3
write("archive-wrong-kinds.plist", plistlib.dumps(wrong, fmt=plistlib.FMT_BINARY))
loop_form = [0, 0, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0]
write("loops.bin", struct.pack("<%df" % len(loop_form), *loop_form))
segments = [0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0]
write("segments.bin", struct.pack("<%df" % len(segments), *segments))
