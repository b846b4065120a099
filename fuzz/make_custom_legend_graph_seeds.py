#!/usr/bin/env python3
"""Seeds of graph_fuzz with custom legends, written with plistlib into
fuzz/corpus/graph_fuzz/: one entry of every kind over two columns, an older
colour legend with and without its keys, and stored entries and layouts of
the wrong kind or size."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("custom-legend-entries.plist", [
    {"Type": "Scatter"},
    {"Type": "Custom Legend", "Layout": 2, "Legend Title": ["Key"], "Entries": [
        {"Type": "Marker", "Point Style": 17, "Point Size": "point*2", "Line Width": "pen", "Legend": ["Mark"]},
        {"Type": "Color", "Legend": ["Two\nlines"], "Border": True},
        {"Type": "Color", "Legend": ["Old, no border"]},
        {"Type": "Pattern", "Legend": ["Hatched"]},
        {"Type": "Title", "Legend": ["Section"]},
        {"Type": "Command", "Command": {"Command": 3}, "Represent": "Marker"},
        {"Type": "Variable", "Variable": {"Type": "Color Scheme", "Location": 0}},
    ]},
])
write("custom-legend-color-legend.plist", [
    {"Type": "Color Legend", "Legend Name": ["Groups"], "Column Width": "80", "Border": 1, "Color Scheme": 0},
    {"Type": "Color Legend", "Legend Name": ["No scheme, no width"]},
])
write("custom-legend-damaged.plist", [
    {"Type": "Custom Legend", "Layout": 0, "Entries": "none"},
    {"Type": "Custom Legend", "Layout": -7, "Entries": [
        "not an entry", 5, {"Type": "Marker", "Point Style": "big", "Point Size": [1], "Legend": {"x": 1}},
        {"Type": "Unknown Kind", "Variable": "cs"}, {"Type": "Command", "Command": -1, "Represent": 3},
        {"Type": "Color", "Color": "red", "Border": "yes"},
    ]},
    {"Type": "Custom Legend", "Layout": 100000000},
])
