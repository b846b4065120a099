#!/usr/bin/env python3
"""Seeds of graph_fuzz with scalar field commands and colour ramp legends,
written with plistlib into fuzz/corpus/graph_fuzz/: the older layout and
contour keys, uniform grids with negative, zero and absurd steps and sizes,
stored values of the wrong kind, and legends in every position."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("scalar-field-old-keys.plist", [
    {"Type": "Scalar Field", "Layout": layout, "Contour Draw Values": layout % 2,
     "Include Contouring": 1, "Contour Values Column": layout - 3, "Contour Values List": "1,2,3"}
    for layout in (2, 3, 4, 5)
])
write("scalar-field-uniform.plist", [
    {"Type": "Scalar Field", "Layout": 6, "Uniform Origin": "10,0", "Uniform Size": "5,3", "Unifor Step": "-0.5,1",
     "Include Grid": True, "Include Values": True, "Include Contouring": True, "Contour Value Option": 4,
     "Contour Value Stride": "0.001", "Refine Grid": True, "Predefined Ramp": 21},
    {"Type": "Scalar Field", "Layout": 6, "Uniform Size": "1e12,1e12", "Unifor Step": "0"},
    {"Type": "Scalar Field", "Layout": 6, "Uniform Size": "nan,-3", "Unifor Step": "1,2,3",
     "Predefined Ramp Range": "maxV,minV"},
    {"Type": "Scalar Field", "Layout": 7, "XY List Type": 2, "Uniform Size": "3,2", "Col Vs Row": 2},
    {"Type": "Scalar Field", "Layout": 99, "Predefined Ramp": 5, "Contour Value Option": 1},
])
write("scalar-field-wrong-kinds.plist", [
    {"Type": "Scalar Field", "Layout": "uniform", "Unifor Step": [1, 2], "Uniform Origin": {"x": 1},
     "Contour Values List": 5, "Coloring Open": "YES", "Contouring Open": 3, "Value Alignment": -4,
     "Value Formatter Option": 1000, "Value Formatter Prefix": ["a"], "Mask": "rows", "Ramp": 7},
    {"Type": "Color Ramp Legend", "Position": "right", "Axis Range": 3, "Thickness": ["20"],
     "Drawing Command": {"Command": 99}, "Tick space": 10, "Exact Space": "nan"},
])
write("color-ramp-legends.plist", [
    {"Type": "Scalar Field", "Layout": 6, "Uniform Size": "4,4", "Include Contouring": True},
] + [
    {"Type": "Color Ramp Legend", "Position": position, "Drawing Command": {"Command": 3},
     "Legend Title": "Level\\nin m", "Axis Range": axis, "Offset": "1cm", "Tick space": position + 1}
    for position, axis in ((1, "0,1"), (2, "0.2,0.8"), (3, "1,0"), (4, "-inf,inf"))
])
