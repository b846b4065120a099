#!/usr/bin/env python3
"""Seeds of graph_fuzz with region and range commands, written with plistlib
into fuzz/corpus/graph_fuzz/: older fill, line and mask keys, stored values of
the wrong kind, ranges that are not finite or flat, several named mask rows,
strides and calendar bands at their caps, and intervals from columns."""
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

write("range-old-keys.plist", [
    {"Type": "Range", "X Type": 2, "Xmin Xmax": "0,1", "Line Style": 3, "Line Color": {"Red": 1},
     "Line Width": "2", "Fill Style": 5, "Fill Color": {"Green": 0.5}, "Gradient": 7, "Pattern": "x"},
    {"Type": "Range", "X Type": 1, "Y Type": 2, "Ymin Ymax": "-1,1", "Fill": {"Type": 5}},
])
write("range-wrong-kinds.plist", [
    {"Type": "Range", "X Type": "columns", "Y Type": [4], "Xmin Xmax": 3, "X Start Stride": {"x": 0},
     "Fill": "solid", "Line Style": [1, 2], "X Date Range Type": "week", "Overlap X Numbers": "YES"},
    {"Type": "Range", "X Type": 99, "Y Type": -3, "Ymin Ymax": ["0", "1"], "Exclude from Range": 7},
])
write("range-strides-and-calendar.plist", [
    {"Type": "Range", "X Type": 3, "X Start Stride": "0,1e-300", "Y Type": 3, "Y Start Stride": "0,-1"},
    {"Type": "Range", "X Type": 3, "X Start Stride": "-1e308,2*week", "Y Type": 1},
    {"Type": "Range", "X Type": 5, "X Date Range Type": 8, "X Date Range Even/Odd": 2,
     "Y Type": 5, "Y Date Range Type": 1, "Y Date Range Even/Odd": 1},
    {"Type": "Range", "X Type": 5, "X Date Range Type": 42, "Y Type": 2, "Ymin Ymax": "nan,inf"},
    {"Type": "Range", "X Type": 1, "Y Type": 1, "Overlap X Numbers": True, "Overlap Y Numbers": True,
     "Fill": {"Type": 100}},
])
write("range-columns.plist", [
    POINTS,
    {"Type": "Range", "X Type": 4, "X Start": 0, "X End": 1, "Y Type": 4, "Y Start": 1, "Y End": 0,
     "Fill": {"Type": 100}, "Color From": 0, "Color Scheme": "Nothing", "Crop With": {"Command": 3}},
    {"Type": "Range", "X Type": 4, "X Start": 99, "X End": -1, "Y Type": 2, "Ymin Ymax": "1,0"},
])
