#!/usr/bin/python3
"""Seeds of graph_fuzz with multidimensional fit commands, written with
plistlib into fuzz/corpus/graph_fuzz/: rows and constants of the wrong kind
or without a name, drawn rows out of range or of the wrong kind, an older
mask key, and the expression model with constants and their memory."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


def row(name, column, include=True):
    return {"Name": name, "Column": column, "Include": include}


write("ndfit-wrong-kinds.plist", [
    {"Type": "ND Fit", "Y Column": 1, "Columns": "x1", "Which Column Drawn": "first", "Constants": {"a": 1},
     "Constant Memory": ["b"], "Fit Type": "linear", "Mask": 2, "Mask Value": 1},
    {"Type": "ND Fit", "Y Column": 1, "Columns": [row("a", 2), "loose", 7, {"Column": {"x": 1}}, {"Name": 3}],
     "Which Column Drawn": 7, "Constants": [{"Number": "3"}, "b", {"Name": 4}]},
    {"Type": "ND Fit", "Columns": [], "Which Column Drawn": -1},
    {"Type": "ND Fit", "Columns": [row("a", 0), row("a", 1)], "Which Column Drawn": 1e300, "Fit Type": 2,
     "Weight": 1},
])
write("ndfit-expression.plist", [
    {"Type": "ND Fit", "Y Column": 1, "Fit Type": 30, "Arbitrary Expression": "p*exp(q*u)+k*v",
     "Value Error Type": 2, "Columns": [row("u", 1), row("v", 0, False)], "Which Column Drawn": 1,
     "Constants": [{"Name": "p", "Number": "2", "Optimize": False}, {"Name": "q", "Number": "1/0"}],
     "Constant Memory": {"k": {"Name": "k", "Number": "-1"}, "old": {"Number": "5"}, "x": 3}},
    {"Type": "ND Fit", "Y Column": 1, "Fit Type": 30, "Arbitrary Expression": "sin(", "Constants": []},
    {"Type": "ND Fit", "Y Column": 1, "Fit Type": 30, "Arbitrary Expression": "a,b",
     "Columns": [row("a", 1)]},
    {"Type": "ND Fit", "Fit Type": -2147483648, "Value Error Type": 99},
])
