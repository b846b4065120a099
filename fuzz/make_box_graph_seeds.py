#!/usr/bin/env /usr/bin/python3
"""Seeds of graph_fuzz with box commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older fill, mask, violin and interval keys, every
display type with its whisker, interval and end-cap choices, and stored
values of the wrong kind and numbers that are not finite."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("box-old-keys.plist", [
    {"Type": "Box", "Fill Style": 2, "Fill Color": RED, "Gradient": {"Stops": []}, "Mask": 3, "Mask Type": 2,
     "Mask Range": "1,2", "Violin Max": "2", "Probability Maximum": "0.5"},
    {"Type": "Box", "intervalMethod": 1, "intervalPoint": 1, "Box Type": 11},
    {"Type": "Box", "Fill Style": "solid", "Mask": "three", "intervalPoint": 1},
])
write("box-display-types.plist", [
    {"Type": "Box", "Box Type": t, "Whisker Bars": 1 + t % 3, "intervalMethod": 1 + t % 4,
     "intervalEndCap": 1 + t % 5, "X or Y": 1 + t % 2, "Number Format": [1, 13, 53, 104, 202][t % 5],
     "Whisker Locations": "10%,90%,10%,150%", "Percentages": "95%,0.95,5%", "Fill": {"Type": [1, 2, 3, 5, 100][t % 5]}}
    for t in range(0, 13)
])
write("box-wrong-kinds.plist", [
    {"Type": "Box", "Box Type": "violin", "Width": ["1"], "Location": {"x": 1}, "Offset for Bins": "inf",
     "Bin Size": "0", "Kernel Width": "-1", "intervalPercent": "150%", "Whisker Locations": 3,
     "Percentages": {"a": 1}, "Bin Type": 2, "Bin For Locations": "nan", "Line Width": "1e400",
     "Point Size": "-3", "Draw Outliers": "yes", "Fill Scheme": 4, "Fill Color Method": 2},
    {"Type": "Box", "Box Type": float("nan"), "X or Y": float("inf"), "Width": "1/0", "Location": "-1e308",
     "intervalMethod": float("-inf"), "Violin PDF Max": "pdfMax*1e308", "Violin Count Max": "countMax/0"},
])
