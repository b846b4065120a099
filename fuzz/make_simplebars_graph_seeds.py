#!/usr/bin/env /usr/bin/python3
"""Seeds of graph_fuzz with simple bars commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older "Style" numbers with a single pattern
background, every bar type and style with bar rows, error columns and labels,
and stored values of the wrong kind, sizes out of range and numbers that are
not finite."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


def row(column, **more):
    entry = {"Column": column, "Legend": "bar", "Error Type": 1, "Negative Error": -1, "Positive Error": -1,
             "Label": -1}
    entry.update(more)
    return entry


write("simplebars-old-styles.plist", [
    {"Type": "Simple Bars", "Style": style, "Pattern Background": RED, "Columns": [row(1)]}
    for style in (2, 3, 4, 5, 6, 7)
] + [{"Type": "Simple Bars", "Style": 3, "Noise Size": 9}])
write("simplebars-types.plist", [
    {"Type": "Simple Bars", "Bar Type": bar_type, "Style": style, "Between Bars": between,
     "Combined Width": width, "Error Style": 3, "Label Placement": placement, "Label Rotation": rotation,
     "Pattern Size": 10, "Pattern Size Exactly": "3mm",
     "Columns": [row(1, **{"Positive Error": 2, "Label": 3}), row(2, **{"Error Type": 2, "Negative Error": 1}), row(3)]}
    for bar_type, style, between, width, placement, rotation in (
        (1, 1, "-0.1", "0.9", 1, 1), (2, 20, "0.1", "width/2", 2, 2), (3, 30, "0", "1.5", 3, 3),
        (4, 10, "-0.2", "0.9", 4, 1), (5, 30, "0", "0.9", 9, 2), (11, 20, "0.3", "80", 3, 3),
        (12, 1, "0", "0", 1, 1), (13, 10, "0", "0.9", 2, 2), (14, 30, "1", "0.9", 3, 1), (15, 20, "0", "-3", 4, 3))
])
write("simplebars-wrong-kinds.plist", [
    {"Type": "Simple Bars", "Bar Type": "tall", "Style": [6], "Combined Width": {"a": 1}, "Between Bars": "1/0",
     "Position Offset": "nan", "Error Width": -80, "Line Width": "500", "Pattern Line Width": "-2",
     "Noise Size": float("nan"), "Pattern Size": 99, "Label Placement": "end", "Solid Color 3": "red",
     "Pattern Type 2": 77, "Columns": "none"},
    {"Type": "Simple Bars", "Bar Type": float("inf"), "Style": float("-inf"), "Columns": []},
    {"Type": "Simple Bars", "Columns": [7, "row", {"Column": "x", "Error Type": [], "Label": {"b": 2}}, row(10 ** 9)]},
])
