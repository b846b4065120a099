#!/usr/bin/env python3
"""Seeds of graph_fuzz with polar graphs, written with plistlib into
fuzz/corpus/graph_fuzz/: every connection, step type and fill method, gaps,
masks and labels, a logarithmic r with include and crop values that are not
finite, unknown kinds, damaged entries and settings of the wrong kind."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
STYLE = {"Type": "Style Settings", "Graph Type": "Polar"}
HEAD = [STYLE, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def write(name, commands, fmt=plistlib.FMT_XML, inline=True):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Commands": commands} if inline else commands, f, fmt=fmt)


write("polar-plots.plist", HEAD + [
    {"Type": "Plot", "X": 0, "Y": 1, "Connections": c, "Step Type": s, "Fill Method": m,
     "Bridge Gaps": bool(s % 2), "Point Style": 3 + s}
    for c in (1, 2, 3) for s in (1, 2, 3) for m in (1, 2, 10)
])
write("polar-fill-errors-labels.bplist", HEAD + [
    {"Type": "Plot", "X": 1, "Y": 2, "Fill": {"Type": 2}, "Between": 3, "Error Style": 2,
     "Positive R Error": 4, "R Error Type": 2, "Negative R Error": 5, "Labels": 0,
     "Labels Offset": "10", "Mask": {"Column": 1}},
    {"Type": "Plot", "X": 0, "Y": 0, "Labels Offset": "nan,5", "Point Size": "-3"},
], fmt=plistlib.FMT_BINARY)
write("polar-axis.plist", [STYLE, {"Type": "Canvas Settings"},
                           {"Type": "Main Axis", "R Type": 2, "Include R": "-1,inf,nan,5", "Crop R": "3,3",
                            "Pad R Range": 10, "Periodicity": 2},
                           {"Type": "Plot", "X": 1, "Y": 1}])
write("polar-damaged.plist", HEAD + [
    {"Type": "Zoom"}, "not a command", {}, {"Type": 7},
    {"Type": "Open", "Name": "group", "Hide": True}, {"Type": "Plot", "X": "one", "Y": [2]},
    {"Type": "Close"}, {"Type": "Close"}, {"Type": "Text Block"},
    {"Type": "Plot", "Connections": 99, "Step Type": -4, "Point Style": 1000, "Line Style": "x"},
], inline=False)
write("polar-head-out-of-order.plist", [STYLE, {"Type": "Plot", "X": 0, "Y": 1}, {"Type": "Main Axis"}])
