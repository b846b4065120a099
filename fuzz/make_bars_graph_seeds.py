#!/usr/bin/env /usr/bin/python3
"""Seeds of graph_fuzz with bars commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older grouped bar types with and without a
direction (left stairs among them), old fill, line and error keys with an
image fill, stored values of the wrong kind and numbers that are not finite."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("bars-old-types.plist", [
    {"Type": "Bars", "Bar Type": 43, "Direction": 1, "Position": 1, "Values": 2},
    {"Type": "Bars", "Bar Type": 55},
    {"Type": "Bars", "Bar Type": 99, "Direction": 0},
    {"Type": "Bars", "Bar Type": 2, "Direction": 1, "Include Bottom": True},
])
write("bars-old-keys.plist", [
    {"Type": "Bars", "Fill Style": 4, "Graphic": "fill.png", "Fill Color": RED, "Line Color": RED,
     "Line Width": "2", "Negative Error": 3, "Positive Error": 4, "Error Style": 3},
    {"Type": "Bars", "Fill Style": 101, "Negative Color": RED, "Line Style": 5},
])
write("bars-wrong-kinds.plist", [
    {"Type": "Bars", "Bar Type": "tall", "Spaced Bar Width": 3, "Bar Offset": ["width"], "Width Value": {"a": 1},
     "From Value": "inf", "Label Placement": "end", "Label Rotation": 9, "Error Style": -4,
     "Error Bar Size": "nan", "Fill": "blue", "Line Style": [], "Mask": 7, "Color Scheme": "rainbow",
     "Legend": 12},
    {"Type": "Bars", "Bar Type": float("nan"), "Direction": float("inf"), "Error Type": float("-inf"),
     "Spaced Bar Width": "1/0", "Width Value": "-1 day"},
    {"Type": "Bars", "Bar Type": 12, "Fill": {"Type": 100}, "Color From": "x", "Include Bottom": "yes"},
])
