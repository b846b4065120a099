#!/usr/bin/env /usr/bin/python3
"""Seeds of graph_fuzz with automatic legends and pie commands, written with
plistlib into fuzz/corpus/graph_fuzz/: legends of the older format (a border
style number with its colour and width, a font colour, a background style),
every frame placement, column count and order beside commands that take part,
a "Layout" of 0 or less; pies with every anchor, start, fill and label
choice, rings and pull-outs, and stored values of the wrong kind, sizes out
of range and numbers that are not finite."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}
BARS = {"Type": "Simple Bars", "Columns": [{"Column": 1, "Legend": "first"}, {"Column": 2, "Legend": "second\nline"}]}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("legend-older.plist", [BARS, {
    "Type": "Legend", "Border Style": 2, "Border Color": RED, "Border Line Width": 1.5,
    "Font Style": {"Font": 4}, "Font Color": RED, "Background Style": 2, "Background Color": RED}])
write("legend-placements.plist", [BARS] + [
    {"Type": "Legend", "Graph Position": graph, "Position": corner, "Horizontal Position": horizontal,
     "Vertical Position": vertical, "Layout": layout, "Order": order, "Reverse": reverse, "Legend Size": size,
     "Line Spacing": spacing, "Line Spacing Pixels": "12", "Width": width, "Offset": "5,5", "Legend Title": "Title"}
    for graph, corner, horizontal, vertical, layout, order, reverse, size, spacing, width in (
        (1, 1, 1, 1, 1, 1, False, 1, 1, "150"), (1, 3, 1, 1, 3, 2, True, 2, 2, "2"), (2, 1, 5, 1, 2, 1, False, 1, 3, "1in"),
        (3, 1, 3, 1, 1, 1, True, 2, 4, "80"), (4, 1, 1, 5, 4, 2, False, 1, 1, "60"), (4, 1, 1, 4, 1, 1, False, 1, 1, "60"),
        (9, 7, 9, 9, 1, 1, False, 1, 1, "150"))])
write("legend-wrong-kinds.plist", [BARS,
    {"Type": "Legend", "Layout": 0}, {"Type": "Legend", "Layout": -3, "Order": 2},
    {"Type": "Legend", "Layout": "two", "Width": "nan", "Offset": "1/0,2", "Border Style": [1], "Font Color": 3,
     "Font Style": "big", "Background Style": {"a": 1}, "Include Position": float("inf"), "Reverse": "yes"},
    {"Type": "Legend", "Layout": 10 ** 12, "Width": "-1e308", "Line Spacing": 4, "Line Spacing Pixels": "inf"}])
write("pie-choices.plist", [
    {"Type": "Pie", "Values": 1, "Name": 3, "Labels": 3, "From": from_, "Width": width, "Offset": offset,
     "Anchor Option": anchor, "Anchor Offset": anchor_from, "Anchor Offset Coordinate": "10,-5",
     "Anchor Coordinate": "2,3", "Start Option": start, "Start Value": start_value, "Fill Option": fill,
     "Display Option": display, "Display Digits for %": digits, "Orientation": clockwise,
     "Default From": default_from, "Default Width": default_width, "Default Offset": "-10", "Line Style": line}
    for from_, width, offset, anchor, anchor_from, start, start_value, fill, display, digits, clockwise,
        default_from, default_width, line in (
        (-1, -1, -1, 1, 1, 1, "0", 1, 2, 1, False, "0", "100", 2),
        (2, -1, 2, 2, 5, 10, "450", 2, 4, 3, True, "50", "50", 1),
        (-1, 2, -1, 3, 1, 2, "-90", 3, 8, 2, False, "-10", "0", 5),
        (2, 2, 2, 1, 9, 10, "1e308", 1, 9, 6, True, "nan", "-5", 14))])
write("pie-wrong-kinds.plist", [
    {"Type": "Pie", "Values": "x", "Anchor Option": [2], "Start Value": {"a": 1}, "Display Option": float("nan"),
     "Display Digits for %": 10 ** 10, "Solid Color 3": "red", "Single Color": 7, "Default Width": "1/0"},
    {"Type": "Pie", "Values": 10 ** 9, "Display Digits for %": -4, "Anchor Coordinate": "inf,nan"},
    {"Type": "Pie"}])
