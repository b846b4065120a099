#!/usr/bin/env python3
"""Seeds of graph_fuzz with histogram commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older line, fill and mask keys with an image fill
and a text block that becomes a companion command, stored values of the
wrong kind and unknown menu tags, and every bar type with its units,
cumulative forms, spacings and calendar steps."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("histogram-old-keys.plist", [
    {"Type": "Histogram", "Line Style": 3, "Line Color": RED, "Fill Style": 4, "Graphic": "fill.png",
     "Mask": 2, "Mask Type": 1, "Mask Value": "3", "Which X Axis": 0, "Which Y Axis": 0,
     "Description Alignment": 4, "Description Font": 2, "Description Font Color": RED,
     "Description Offset": "5,5", "Hide": False,
     "Description": [{"Text": "Mean = "}, {"Parameter": "Average"}, "loose text", 7]},
    {"Type": "Histogram", "Fill Style": 2, "Fill Color": RED, "Description": []},
])
write("histogram-wrong-kinds.plist", [
    {"Type": "Histogram", "Bar Type": "steps", "Units": 7, "CDF": -1, "Orientation": 3, "Spacing": 99,
     "Width Option": [], "Date Step": -5, "Width Slider": {"Value": 2}, "Width Field": 3,
     "Step Size": ["1"], "Crop Values": 4, "Probability Lines": {"p": 1}, "Clip Probability Lines": "yes",
     "Spaced Bar Width": "wide", "Legend": 12, "Data": "Values", "Weight": [1],
     "Mask": "rows", "Fill": "blue", "Line Style": [], "Description": "text"},
    {"Type": "Histogram", "Bar Type": 1 << 40, "Step Size": "1e-300", "Spacing": 2,
     "Crop Values": "1e308,-1e308", "Width Field": "width/0", "Description": [{"Parameter": 3}]},
])
write("histogram-bar-types.plist", [
    {"Type": "Histogram", "Bar Type": bar, "Units": units, "CDF": cdf, "Orientation": orientation,
     "Spacing": spacing, "Step Size": step, "Date Step": date, "Width Option": option,
     "Width Field": "width/20", "Probability Lines": "25%, 50%, 1.5", "Crop Values": crop}
    for bar, units, cdf, orientation, spacing, step, date, option, crop in [
        (1, 1, 1, 1, 1, "1", 1, 1, "-inf,inf"),
        (2, 2, 2, 2, 2, "0.5", 1, 1, "0,10"),
        (3, 3, 3, 1, 3, "2", 1, 1, "5,1"),
        (4, 4, 1, 2, 4, "10", 1, 1, "0,inf"),
        (5, 1, 2, 1, 5, "1", 10, 1, "-inf,inf"),
        (6, 2, 3, 2, 5, "1", 11, 1, "-inf,inf"),
        (10, 4, 2, 1, 1, "1", 40, 2, "1,3"),
        (10, 1, 3, 2, 5, "1", 99, 1, "-inf,inf"),
        (20, 1, 1, 1, 1, "0", 20, 1, "-inf,inf"),
    ]
])
