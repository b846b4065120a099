#!/usr/bin/env /usr/bin/python3
"""Seeds of graph_fuzz with multi-column plots ("Plots"), lines and connections, written with
plistlib into fuzz/corpus/graph_fuzz/: the older form with one colour per
line and the old line and marker keys, every plot type, connection, step,
fill and drawing order with offsets (some not finite), and stored values of
the wrong kind, unknown tags and rows that are not dictionaries; lines in
every type and extent and connections of every kind and cap, with older and
damaged values."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


def rows(count, **extra):
    return [dict({"Column": {"Number": i % 3, "Column Name": "c%d" % i}, "Point Type": 1 + i % 4}, **extra)
            for i in range(count)]


old = {"Type": "Plots", "Line Style": 3, "Line Width": "2", "Line Color": RED, "Point Style": 1,
       "Columns": rows(7)}
for i in range(1, 7):
    if i != 4:
        old["Line Color %d" % i] = dict(RED, Green=i / 10.0)
write("plots-old-keys.plist", [old, {"Type": "Plots", "Point Style": 2, "Line Width": "1"}])

write("plots-choices.plist", [
    {"Type": "Plots", "Plot Type": t, "Connections": c, "Step Type": 1 + t % 2, "Fill": 1 + (t + c) % 5,
     "Drawing Order": 1 + c % 2, "Spline Type": t, "X Offset": "1.5", "Y Offset": "-2",
     "Locations": {"Number": 0}, "Columns": rows(3)}
    for t in (1, 2, 3, 4) for c in (1, 2, 3)
] + [
    {"Type": "Plots", "X Offset": "1/0", "Y Offset": "nan", "Fill": 5, "Columns": rows(2)},
])

write("plots-wrong-kinds.plist", [
    {"Type": "Plots", "Plot Type": "two", "Connections": 9, "Fill": -1, "X Offset": [1], "Y Offset": {"a": 1},
     "Point Size": "huge", "Drawing Order": 1e300, "Mask": 7, "Include in legend": "yes",
     "Columns": [4, "row", [], {"Column": "x", "Color": 3, "Point Type": "big", "Mask": []}]},
    {"Type": "Plots", "Columns": "not a list", "Locations": -5},
    {"Type": "Plots", "Columns": []},
    {"Type": "Plots", "Line Style": 3, "Line Width": "1", "Columns": {"0": {}}},
])

# Lines: every line type and extent, infinite and typed ends, end columns,
# labels, older line keys and a missing extent, values of the wrong kind.
write("lines-extents.plist", [
    {"Type": "Lines", "Line Type": t, "Extent": e, "Number List": "1, 2, 3", "From Value": f, "To Value": to,
     "Single Label": "L", "Label Position": 1 + t % 2, "Label Offset": "-5,0"}
    for t in (1, 2) for e in (1, 2, 3) for (f, to) in (("-∞", "∞"), ("2", "2"), ("1/0", "nan"))
] + [
    {"Type": "Lines", "Values": {"Number": 0}, "Extent": 3, "From": {"Number": 1}, "To": {"Number": 2},
     "Label": {"Number": 2}},
])
write("lines-old-and-damaged.plist", [
    {"Type": "Lines", "Line Style": 3, "Line Width": "2", "Line Color": RED, "From Value": "0"},
    {"Type": "Lines", "Line Type": "up", "Extent": [3], "Number List": 7, "Label Offset": {"x": 1},
     "Exclude from Range": "no", "Mask": "rows"},
])

# Connections: every line type with every cap, size and label placement,
# typed ends that are not finite, width and label columns, wrong kinds.
write("connection-kinds.plist", [
    {"Type": "Connection", "Line Type": t, "End Caps": k, "End Cap Size": 1 + (t + k) % 4, "X1 value": "1",
     "Y1 value": "2", "X2 value": "3", "Y2 value": str(2 + k), "Straight Line Type": 1 + k % 3,
     "Step Line Type": 1 + k % 5, "Curved Line Type": 1 + t % 2, "Single Label": "c", "Label Rotation": 1 + k % 3}
    for t in (1, 2, 3, 4) for k in (1, 2, 3, 4, 5)
] + [
    {"Type": "Connection", "X1": {"Number": 1}, "Y1": {"Number": 2}, "X2": {"Number": 0}, "Y2 value": "inf",
     "Line Width Variable": {"Number": 1}, "Line Width Scale": "0", "Labels": {"Number": 0}},
])
write("connection-wrong-kinds.plist", [
    {"Type": "Connection", "X1": "first", "X1 value": [1], "Line Type": "curvy", "End Caps": 1e300,
     "Middle Offset": {"a": 2}, "Line Width Scale": "-1", "Color Scheme": 4, "Label Font": "big"},
    {"Type": "Connection", "X1": {"Number": 0}},
])
