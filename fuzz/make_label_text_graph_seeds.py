#!/usr/bin/python3
"""Seeds of graph_fuzz with labels and text blocks, written with plistlib into
fuzz/corpus/graph_fuzz/: every placement and route, older keys, stored values
of the wrong kind, positions that are not finite, and rows that are not
lists."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("label-placements.plist", [
    {"Type": "Label", "Label": ["x = ", {"Label": "X String"}], "Anchor": "1,2", "End Type": 3, "End Point": "3,4",
     "Line Style": 8, "Arrow Style": 5, "Rotation": 10, "Specified Rotation": "33"},
    {"Type": "Label", "Arrow Location": 4, "Arrow X - X pos": "0.5", "Arrow X - Y pos": "20", "Line Style": 6,
     "Arrow Style": 1, "Arrow Type": 10, "Arrowhead Size": "12", "Background Options": 2},
    {"Type": "Label", "Arrow Location": 8, "Arrow Y - Y pos": "2", "Line Style": 2, "End Type": 12,
     "Corner Offset": "10,10", "Background Options": 3, "Outline Width": "500"},
    {"Type": "Label", "Arrow Location": 2, "Line Style": 10, "Arrow Style": 4},
])
write("label-old-and-damaged.plist", [
    {"Type": "Label", "Label": "old", "Font Color": RED, "Font Style": {"Font": 4}, "Draw Background": 1,
     "Hot Spot": "0.25,0.75", "End Type": 11, "Corner Offset": "5,6"},
    {"Type": "Label", "Label": {"a": 1}, "Offset": 7, "Arrow Type": "big", "Arrow Color": "red",
     "Anchor": "1/0,2", "Arrow X - Y pos": "inf", "End Point": "a,b", "Allow dragging": [1]},
    {"Type": "Label", "Anchor": "1e308,1e308", "Offset": "-1e308,1e308", "Arrow Size": "1e308",
     "Arrowhead Size": "-5", "Line Style": 7},
])
write("text-positions.plist", [
    {"Type": "Multiple Lines", "Lines": [["a=1"], "total=22", "", "line\\n break"], "Alignment": 4,
     "Position": 22, "Inside Anchor": 9, "Border Style": {"Type": 3, "Width": "2"}, "Background": {"Type": 2}},
    {"Type": "Multiple Lines", "Lines": ["x"], "Position": 30, "Inside Coordinate": "0.5,0.5",
     "Inside Coordinate Alignment": 3, "Line Spacing": 4, "Line Spacing Pixels": "nan"},
    {"Type": "Multiple Lines", "Lines": ["y"], "Position": 6, "Top/Bottom Anchor": 4, "Y Value": "3",
     "Box Width": 2, "Box Width Exactly": "-1", "Background": {"Type": 100}, "Offset Width": "1e9"},
    {"Type": "Multiple Lines", "Lines": [], "Position": 11},
])
write("text-old-and-damaged.plist", [
    {"Type": "Multiple Lines", "Background Color": RED, "Draw Background": 1, "Font Color": RED,
     "Font Style": {"Font": 1}},
    {"Type": "Multiple Lines", "Lines": "one", "Position": "top", "Inside Offset": "1/0,0", "Background": 3,
     "Border Style": "thick", "Offset Width": [2]},
    {"Type": "Multiple Lines", "Lines": [{"Text": 1}, 7, [{"Label": "missing"}]], "Alignment": 99},
])
