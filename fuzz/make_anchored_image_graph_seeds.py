#!/usr/bin/env python3
"""Seeds of graph_fuzz with anchored image commands, written with plistlib
into fuzz/corpus/graph_fuzz/: every position and anchor, crops and
rotations, QR codes (one far too long for any symbol), stored content in
each dictionary form (damaged ones too), content file names that try to
leave the "Graphics" folder, older keys and an online slot with a pass key."""
import os
import plistlib
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_fuzz")
HEAD = [{"Type": "Style Settings"}, {"Type": "Canvas Settings"}, {"Type": "Main Axis"}]


def png(w, h):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes([40, 90, 200] * w) for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write(name, commands):
    with open(os.path.join(HERE, name), "wb") as f:
        plistlib.dump({"Command": HEAD + commands}, f, fmt=plistlib.FMT_XML)


IMAGE = {"Data - Image": png(6, 4), "Size": "{6, 4}"}

write("anchored-image-positions.plist", [
    {"Type": "Anchored Image", "Image": IMAGE, "Position": position, "Inside Anchor": anchor,
     "Coordinate Anchor": anchor % 6, "X Alignment": 10, "Y Alignment": anchor % 4, "X Anchor": "2",
     "Y Anchor": "nan", "Rotation": anchor % 5, "Crop X": "1,5", "Crop Y": "-inf,3", "Scale": "1.5",
     "Transparency": "0.5", "Clip with Axis Rectangle": anchor % 2 == 0}
    for position, anchor in [(1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6), (7, 7), (10, 8), (11, 9), (12, 0)]
])
write("anchored-image-qr.plist", [
    {"Type": "Anchored Image", "Graphic Type": 3, "QR Text": "https://example.org/a?b=c", "QR Quality": 4,
     "QR Background": 3, "QR Border Size": "8", "QR Size": "100"},
    {"Type": "Anchored Image", "Graphic Type": 3, "QR Text": "x" * 8000, "QR Quality": 4},
    {"Type": "Anchored Image", "Graphic Type": 3, "QR Text": "", "QR Size": "1e300", "QR Border Size": "-inf"},
    {"Type": "Anchored Image", "Graphic Type": 4, "Scale": "inf"},
    {"Type": "Anchored Image", "Graphic Type": 2, "Which Graph": {"Graph": 0}},
])
write("anchored-image-stored-forms.plist", [
    {"Type": "Anchored Image", "Image": {"Data - Image": b"\x89PNG\r\n\x1a\nbroken", "Size": "{1e9, 2}"}},
    {"Type": "Anchored Image", "Image": {"Data - BitmapRep": png(2, 2), "Size": 7}},
    {"Type": "Anchored Image", "Image": {"Data - PDF": b"\x04\x0bstreamtyped", "Size": "{10, 10}"}},
    {"Type": "Anchored Image", "Image": {"Data - Graphic": {"Type": "Group", "Objects": [3, {}]}, "Size": "{5,"}},
    {"Type": "Anchored Image", "Image": {"Data - Bitmap": b"x"}},
    {"Type": "Anchored Image", "Image": {"File": "../../etc/passwd"}},
    {"Type": "Anchored Image", "Image": {"File": "/etc/passwd"}},
    {"Type": "Anchored Image", "Image": {"File": ".."}},
    {"Type": "Anchored Image", "Image": {"Stored File": "/etc/passwd"}},
    {"Type": "Anchored Image", "Image": "not a dictionary", "Cloud Information": "slot"},
])
write("anchored-image-older.plist", [
    {"Type": "Graphic", "Offset": "3,4", "Anchor Type": 2, "X Alignment": 1, "Y Alignment": 2,
     "Image": dict(IMAGE, Crop="{{0.25, 0}, {0.5, 1}}"), "Arrow Type": 1},
    {"Type": "Graphic", "Image": dict(IMAGE, Crop="{{nan, 0}, {inf, 1}}"), "Arrow Type": 3},
    {"Type": "Anchored Image", "Cloud Information": {"ID": 417, "Pass Key": "s3cret", "Width": "w"}},
])
