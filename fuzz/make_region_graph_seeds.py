#!/usr/bin/env python3
"""Seeds of graph_fuzz with region commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older fill and mask keys, stored values of the wrong
kind, ranges that are not finite or flat, and several named mask rows."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
POINTS = {"Type": "Scatter", "X": 0, "Y": 1}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("region-old-keys.plist", [
    POINTS,
    {"Type": "Region", "X Range": "0,2", "Y Range": "1,3", "Region Type": 4, "Ellipse Rotation": "0.7",
     "Fill": {"Type": 5}, "Mask Points Command": {"Command": 3}},
    {"Type": "Region", "Region Type": 3, "Rounding Radius": "-5", "Mask Points Command": 4},
])
write("region-wrong-kinds.plist", [
    {"Type": "Region", "X Range": 7, "Y Range": ["0", "1"], "Region Type": "ellipse",
     "Mask Columns": "Mask", "Fill": [5], "Label Offset": {"x": 1}, "Include in Range": "YES"},
    {"Type": "Region", "Mask Columns": [3, {"Mask Name": 4}, {"Mask Points Command": "x"}, {}],
     "Label Alignment": 99, "Ellipse Rotation": {"f": 1}},
])
write("region-ranges.plist", [
    {"Type": "Region", "X Range": "-inf,inf", "Y Range": "nan,1", "Region Type": 1},
    {"Type": "Region", "X Range": "3,3", "Y Range": "0,1", "Region Type": 4, "Ellipse Rotation": "0.5"},
    {"Type": "Region", "X Range": "1e308,-1e308", "Y Range": "1,inf", "Region Type": 2,
     "Include in Range": False, "Clip With Axis": False},
    {"Type": "Region", "X Range": "0,1", "Y Range": "0,1", "Region Type": 7, "Ellipse Rotation": "-3"},
])
write("region-masks.plist", [
    POINTS,
    {"Type": "Region", "X Range": "0,1", "Y Range": "0,1",
     "Mask Columns": [{"Mask Name": "Mask", "Mask Points Command": {"Command": 3}},
                      {"Mask Name": "Mask", "Mask Points Command": {"Command": 99}},
                      {"Mask Name": "", "Mask Points Command": {"Location": -1}}]},
])
