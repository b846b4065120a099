#!/usr/bin/env python3
"""Seeds of graph_fuzz with magnify and freehand commands, written with
plistlib into fuzz/corpus/graph_fuzz/: boxes of zero, negative and infinite
size, ranges that are not finite, flat or backwards, an anchor outside the
menu, settings of the wrong kind, and freehand rows ("Entries") with texts
that are not points, handles on only one side, closed pieces and elements
that are not rows."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
POINTS = {"Type": "Scatter", "X": 0, "Y": 1}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("zoom-boxes.plist", [
    POINTS,
    {"Type": "Zoom", "X Range": "0,1", "Y Range": "0,1", "Zoom Width": "0", "Zoom Height": "-40",
     "Anchor": 2, "Offset": "5,5", "Fill": {"Type": 2}},
    {"Type": "Zoom", "X Range": "-inf,inf", "Y Range": "-inf,inf", "Zoom Width": "1/0", "Anchor": 9,
     "Grid Option": 5, "Draw Box": False, "Connect Boxes": True},
    {"Type": "Freehand", "Magnify Option": 3, "Entries": [{"XY": "0,0"}, {"XY": "1,1"}]},
])
write("zoom-ranges.plist", [
    {"Type": "Zoom", "X Range": "3,3", "Y Range": "nan,1"},
    {"Type": "Zoom", "X Range": "1e308,-1e308", "Y Range": "0,inf", "Line Width": "1e9", "Anchor": 4},
    {"Type": "Zoom", "X Range": "-1,5", "Y Range": "0,1", "Line Width": "0/0", "Offset": "x,y"},
])
write("zoom-wrong-kinds.plist", [
    {"Type": "Zoom", "X Range": 7, "Y Range": ["0", "1"], "Zoom Width": {"w": 1}, "Anchor": "top",
     "Offset": 3, "Line Color": "black", "Fill": [2], "Above Everything": "YES", "Axis Font": 4},
])
write("freehand-entries.plist", [
    POINTS,
    {"Type": "Freehand", "X Range": "0,1", "Y Range": "0,1", "Fill Style": {"Type": 2},
     "Entries": [{"XY": "0,0", "After": "0.3,0.3"}, {"XY": "1,1", "Before": "-0.5,0", "After": "0.5,0"},
                 {"XY": "not a point", "Before": "1"}, {"XY": "x"}, {"XY": "2,0"}, {"XY": "3,1"},
                 {"XY": "2,0"}, {}, {"Before": "1,1"}]},
    {"Type": "Freehand", "Entries": [{"XY": "1e308,1e308", "After": "1e308,0"}, {"XY": "-1e308,0"},
                                     {"XY": "inf,0"}, {"XY": "0,nan"}]},
])
write("freehand-wrong-kinds.plist", [
    {"Type": "Freehand", "Entries": "0,0"},
    {"Type": "Freehand", "Entries": [3, ["0,0"], {"XY": 4, "Before": ["1", "2"], "After": {"x": 1}},
                                     {"XY": "1,2", "Other": "kept out"}],
     "Line Style": 7, "Background": "half", "What click does": [1]},
])
