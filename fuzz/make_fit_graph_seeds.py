#!/usr/bin/python3
"""Seeds of graph_fuzz with fit commands, written with plistlib into
fuzz/corpus/graph_fuzz/: older line, guess and mask keys with a description
block, stored values of the wrong kind, unknown and absurd model tags and
numbers, the expression model with constants, their memory and their
ranges, and the Gaussian and peak models with their settings."""
import os
import plistlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RED = {"Space": "NSDeviceRGBColorSpace", "Red": 1.0, "Green": 0.0, "Blue": 0.0}


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


write("fit-old-keys.plist", [
    {"Type": "Fit", "X": 0, "Y": 1, "Line Style": 3, "Line Color": RED, "Line Width": "2",
     "Guess Style": 6, "Guess Color": RED, "Guess Width": "4", "Mask": 2, "Mask Value": 1.5,
     "Mask Range": "0,1", "Mask Type": 2, "Mask Match": "a",
     "Description": [{"Text": "slope"}, {"Parameter": "Slope"}, "loose", 7],
     "Description Alignment": 4, "Description Font Color": RED, "Description Offset": "3,4"},
    {"Type": "Fit", "Description": "not a list", "Description Alignment": "left"},
])
write("fit-wrong-kinds.plist", [
    {"Type": "Fit", "Function Type": "linear", "Constants": "a", "Constant Memory": ["b"],
     "Residual Visible": "yes", "LOESS Radius Slider": "wide", "Polynomial Order": [], "Fill": 7,
     "Display Range Include": {"a": 1}, "Fit Range Interval": 3, "Confidence Percentage": [95]},
    {"Type": "Fit", "Function Type": 7, "Constants": [{"Number": "3"}, "b", {"Name": 4},
                                                      {"Name": "a", "Number": {"x": 1}}]},
])
write("fit-absurd-numbers.plist", [
    {"Type": "Fit", "Function Type": 5, "Polynomial Order": "1e308", "Digits in Expression": "-40",
     "Outlier Distance": "1e308\u03c3", "Remove Outliers": True, "Confidence Option": 3,
     "Confidence Percentage": "100.5%", "Display Range Type": 2, "Display Range Interval": "1e308,-1e308"},
    {"Type": "Fit", "Function Type": 20, "LOESS Options": 9, "LOESS Radius": "1/0", "LOESS Radius Slider": 1e300},
    {"Type": "Fit", "Function Type": 99},
    {"Type": "Fit", "Function Type": -2147483648, "Fit Range Type": 2, "Fit Range Interval": "nan,1"},
])
write("fit-constants.plist", [
    {"Type": "Fit", "Function Type": 30, "Expression": "a*exp(-x/t)+c", "Draw Guess": 3,
     "Guess Style": {"Type": 5, "Width": "2"},
     "Constants": [{"Name": "a", "Number": "2", "Optimize": False, "Range": "0,inf"},
                   {"Name": "t", "Slider": {"Value": "4"}, "Number Type": 2, "Field": "9"}],
     "Constant Memory": {"c": {"Name": "c", "Number": "-1"}, "old": {"Number": "5"}, "x": 3}},
    {"Type": "Fit", "Function Type": 30, "Expression": "sin(", "Constants": []},
])
write("fit-peaks.plist", [
    {"Type": "Fit", "Function Type": 40, "Gaussian Offset": True},
    {"Type": "Fit", "Function Type": 40, "Gaussian Offset": "yes"},
    {"Type": "Fit", "Function Type": 41, "Number of Peaks": "250", "Type of Peak": 2},
    {"Type": "Fit", "Function Type": 41, "Number of Peaks": "-3", "Type of Peak": 1},
    {"Type": "Fit", "Function Type": 41, "Number of Peaks": "nan", "Type of Peak": "Lorentzian"},
    {"Type": "Fit", "Function Type": 41, "Number of Peaks": [2.9], "Type of Peak": -1},
])
write("fit-bounded-constants.plist", [
    {"Type": "Fit", "Function Type": 30, "Expression": "a+b*sin(c*x)", "Value Error Type": 2,
     "Constants": [{"Name": "a", "Number": "0", "Optimize": True, "Range": "0,inf"},
                   {"Name": "b", "Number": "3", "Optimize": True, "Range": "1,3"},
                   {"Name": "c", "Number": "1e308", "Optimize": True, "Range": "-inf,0"},
                   {"Number": "2", "Range": "1,1"}]},
    {"Type": "Fit", "Function Type": 30, "Expression": "a*x", "Value Error Type": "relative",
     "Constants": [{"Name": "a", "Number": "1/0", "Range": "3,1"}]},
])
