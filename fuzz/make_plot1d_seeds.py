#!/usr/bin/env python3
"""Writes the seed corpus of plot1d_fuzz into fuzz/corpus/plot1d_fuzz/."""
import math
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "plot1d_fuzz")
os.makedirs(here, exist_ok=True)


def text(name, body):
    with open(os.path.join(here, name), "wb") as f:
        f.write(b"\0" + body.encode())


def array(name, columns):
    with open(os.path.join(here, name), "wb") as f:
        f.write(b"\1" + b"".join(struct.pack("<dd", a, b) for a, b in columns))


text("text_two_segments", "5\n2\n1 2\n2 3\n1\n5 0\n")
text("text_bad_count", "3\n3\n1 2\n2 3\n3 4\n")
text("text_nan_inf", "4\n3\n0 inf\n1 nan\n2 -inf\n")
array("stored_plot", [(0, 3), (0, 1), (1, 4), (2, 9), (0, 2), (5, -1), (6, 40)])
array("stored_pairs", [(1, 10), (2, 20), (3, 30)])
array("stored_bad_header", [(0, 2.5), (1, 1), (2, 2)])
array("stored_asymptote", [(0, 5), (-1, -1), (-0.5, -30), (0, math.inf), (0.5, 30), (1, 1)])
array("stored_dense", [(0, 400)] + [(i / 399, math.sin(i)) for i in range(400)])
