#!/usr/bin/env python3
"""Seeds of graph_fuzz with function commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older line and fill keys with an image fill, stored
values of the wrong kind, function texts that do not parse, and constants
with their memory."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("function-old-keys.plist", [
    {"Type": "Function", "Function": "sin(x)", "Range": "0,7", "Line Style": 3, "Line Color": RED,
     "Line Width": "2", "Fill Style": 4, "Graphic": "fill.png", "Fill From Function": "x-5"},
    {"Type": "Function", "Function": "1/x", "Range": "-1,1", "Fill Style": 2, "Fill Color": RED},
])
write("function-wrong-kinds.plist", [
    {"Type": "Function", "Function": "a*x+b", "Range": 7, "Constant Memory": ["a"],
     "Constants": [{"Number": "3"}, "b", {"Name": 4}, {"Name": "a", "Number": {"x": 1}}],
     "Crop Y": {"Min": 0}, "Include in Y": ["1"], "Fill": "red", "Line Style": []},
    {"Type": "Function", "Function": ["x"], "Range": "1,1", "Constants": "a"},
])
write("function-unparsable.plist", [
    {"Type": "Function", "Function": "sin(", "Range": "0,1"},
    {"Type": "Function", "Function": "x,x", "Range": "-inf,inf"},
    {"Type": "Function", "Function": "k*x", "Fill From Function": "2*", "Range": "1e308,-1e308",
     "Fill": {"Type": 2}},
])
write("function-constants.plist", [
    {"Type": "Function", "Function": "a*exp(-x/t)", "Range": "0.001,1000", "Include in Y": "-3, 7",
     "Crop Y": "0,1", "Fill From Function": "c", "Fill": {"Type": 3},
     "Constants": [{"Name": "a", "Number": "2"}, {"Name": "t", "Number": "0"}],
     "Constant Memory": {"c": {"Name": "c", "Number": "-1"}, "old": {"Number": "5"}}},
])
