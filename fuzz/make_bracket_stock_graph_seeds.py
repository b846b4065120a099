#!/usr/bin/env python3
"""Seeds of graph_fuzz with bracket commands, written with plistlib into
fuzz/corpus/graph_fuzz/: every placement with square brackets and braces,
labels on and beside the bar, connectors, an older document with one pair of
points for every placement, and stored values of the wrong kind."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("bracket-placements.plist", [
    {"Type": "Bracket", "Position": 1, "Starting Point": "0.2,0.3", "Ending Point": "0.8,0.5",
     "Label": ["Span"], "Horizontal Connector": 1, "Horizontal Offset": "6"},
    {"Type": "Bracket", "Position": 1, "Bracket Type": 2, "Starting Point": "-1,0.3", "Ending Point": "0.6,0.3",
     "Label Position": 2, "Label": ["On the brace"], "Horizontal Connector": 5, "Horizontal Coordinate": "0.9"},
    {"Type": "Bracket", "Position": 2, "Starting Point Vertical": "0.5,0.1", "Ending Point Vertical": "0.5,0.9",
     "Label Position": 2, "Label": ["Gap"], "Vertical Connector": 4, "Vertical Offset": "-3"},
    {"Type": "Bracket", "Position": 3, "Axis Range Vertical": "0.2,0.6", "Axis Width": "-4", "Label": ["Left"]},
    {"Type": "Bracket", "Position": 4, "Bracket Type": 2, "Axis Range Vertical": "-50,50", "Axis Offset": "3"},
    {"Type": "Bracket", "Position": 5, "Bracket Type": 2, "Axis Range": "5,9", "Label": ["Away"]},
    {"Type": "Bracket", "Position": 6, "Axis Range": "0.1,0.4", "Label Position": 2, "Label": ["Two\nlines"]},
])
write("bracket-old-and-damaged.plist", [
    {"Type": "Bracket", "Starting Point": "0,0", "Ending Point": "1,1", "Axis Range": "0.3,0.7", "Position": 2},
    {"Type": "Bracket", "Position": "Left", "Line Color": "red", "Label Position": [2], "Axis Range": 7,
     "Starting Point": {"x": 1}, "Line Width": "nan", "Label Offset": "1/0", "Axis Width": "-1/0"},
    {"Type": "Bracket", "Position": 42, "Bracket Type": -1, "Horizontal Connector": 9,
     "Axis Range Vertical": "nan,1", "Allow Dragging": "no"},
])
write("stock-settings.plist", [
    {"Type": "Stock", "Date": 0, "Low Value": 1, "High Value": 2, "Drawing Type": 2, "Marker Width Type": 2,
     "Marker Width": "2*days", "Legend": ["Prices"]},
    {"Type": "Stock", "Drawing Type": 7, "Marker Width Type": 9, "Marker Size": "1/0", "Line Width": "-3"},
    {"Type": "Stock", "Drawing Type": "bars", "Fill Positive": [1], "Legend": 5, "Marker Width": {"day": 1},
     "Mask": "rows"},
])
