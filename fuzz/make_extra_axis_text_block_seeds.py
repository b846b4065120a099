#!/usr/bin/python3
"""Seeds of graph_fuzz with extra axes and text blocks, and of textviewer_fuzz
with the RTF of RTFD packages, written into fuzz/corpus/: extra axes in every
location, type, drawing style and conversion, with older keys and numbers that
are not finite; text blocks with data, damaged heights, package file names
that leave the package and temporary files of another process."""
import os
import plistlib

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]
RTF = b"{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 Note\\par second line}"


def write(name, commands):
    with open(os.path.join(CORPUS, "graph_fuzz", name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


def axis(**keys):
    d = {"Type": "Extra Axis"}
    d.update(keys)
    return d


write("extra-axis-placements.plist", [
    axis(**{"Axis Location": location, "Axis Type": kind, "Drawing Style": style, "Title Offset": "4",
            "Axis Title": "T", "Axis Title Position": 1 + location % 3, "Position Inside": "0.5",
            "Major Grid Lines": {"Type": 2}, "Minor Grid Lines": {"Type": 200}})
    for location, kind, style in [(1, 1, 1), (1, 2, 5), (2, 1, 6), (3, 2, 2), (4, 1, 3), (4, 2, 4), (5, 1, 7),
                                  (5, 2, 8), (6, 1, 1), (7, 1, 6), (6, 2, 1), (9, 1, 1)]
])
write("extra-axis-conversions.plist", [
    axis(**{"Unit Conversion": 2, "Graph Units": "inch", "Axis Units": "cm", "Axis Range": "-1,5"}),
    axis(**{"Unit Conversion": 3, "Graph Temperature": 1, "Axis Temperature": 2, "Axis Type": 2}),
    axis(**{"Unit Conversion": 3, "Graph Temperature": 2, "Axis Temperature": 7}),
    axis(**{"Unit Conversion": 4, "OU Origin": "10", "OU Unit": "0"}),
    axis(**{"Unit Conversion": 4, "OU Origin": "1/0", "OU Unit": "-2", "Ticks Choice": 2, "Ticks Stride": "0.001",
            "Ticks Between": True}),
    axis(**{"Unit Conversion": 2, "Graph Units": "1/0", "Axis Units": "0"}),
    axis(**{"Unit Conversion": 5, "Reciprocal Sale": "2", "Ticks Choice": 3, "Major Ticks Values": "1,2,nan"}),
])
write("extra-axis-old-and-damaged.plist", [
    axis(**{"Orientation": 3, "Draw Grid Lines": 1}),
    axis(**{"Orientation": -1, "Draw Grid Lines": "yes", "Unit Conversion": "two"}),
    axis(**{"Position Inside": "1e308", "Title Offset": "-1e308", "Axis Line Width": "1/0",
            "X Label Height": 20, "X Label Height Exactly": "nan", "Y Label Width": 20, "Label Rotation": 1e9}),
    axis(**{"Axis Range": "5,5", "Ticks Choice": 8, "Currency": 99, "Automatic Format": 40}),
])
write("text-block-stored.plist", [
    {"Type": "Text Block", "Height": 30.0, "Data": RTF},
    {"Type": "Text Block", "Height": 30.0, "Data": b"{\\rtf1 {\\b unterminated"},
    {"Type": "Text Block", "Height": float("nan"), "Data": RTF},
    {"Type": "Text Block", "Height": "20", "Data": RTF},
    {"Type": "Text Block", "Height": 15.0, "File": "../../Content.plist"},
    {"Type": "Text Block", "Height": 15.0, "File": "Text 1.rtfd"},
    {"Type": "Text Block", "Height": 15.0, "Content": "/etc/passwd", "Data": RTF},
    {"Type": "Text Block", "Height": 15.0, "textData": "TextBlock_0"},
    {"Type": "Text Block"},
])

# The RTF of RTFD packages: attachments named in the text, and a damaged one.
with open(os.path.join(CORPUS, "textviewer_fuzz", "rtfd-attachment.rtf"), "wb") as f:
    f.write(b"{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580{\\fonttbl\\f0\\fswiss Helvetica;}\n"
            b"\\pard\\f0\\fs24 Before {{\\NeXTGraphic plot.png \\width2000 \\height1000 \\appleattachmentpadding0}"
            b"\\uc0\\u-4 } after\\par\n\\u8364? and \\'e9}\n")
with open(os.path.join(CORPUS, "textviewer_fuzz", "rtfd-damaged.rtf"), "wb") as f:
    f.write(b"{\\rtf1{\\*\\shppict{\\pict\\pngblip 89504e47{{{{\\bin999999 \\u99999999999 \\'zz")
