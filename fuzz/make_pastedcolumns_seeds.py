#!/usr/bin/python3
"""Writes the seeds of pastedcolumns_fuzz into fuzz/corpus/pastedcolumns_fuzz/:
"QXDataColumns" payloads as other programs put them on the pasteboard (binary
and XML property lists, with Python's plistlib), and some the reader refuses."""
import os
import plistlib
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pastedcolumns_fuzz")
os.makedirs(out, exist_ok=True)


def numbers(values, m=None, **extra):
    d = {"Data": struct.pack("<%dd" % len(values), *values), "m": len(values) if m is None else m,
         "VQType": "Double", "Endian": "Little"}
    d.update(extra)
    return d


seeds = {
    "numbers-and-texts": {"Columns": [numbers([1.5, float("nan"), -2.0]), ["a", "b"]], "Titles": ["x", "t"]},
    "texts-only": {"Columns": [["1", "2", "3"], []]},
    "titles-not-texts": {"Columns": [["a"]], "Titles": ["x", 3]},
    "matrix": {"Columns": [numbers([1.0, 2.0, 3.0, 4.0], m=2, n=2)]},
    "short-data": {"Columns": [numbers([1.0], m=5)]},
    "mixed-list": {"Columns": [["a", 2]]},
    "columns-not-list": {"Columns": "x"},
    "root-list": [["a"]],
}
for name, value in seeds.items():
    with open(os.path.join(out, name + ".bplist"), "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_BINARY)
with open(os.path.join(out, "texts-only.xml"), "wb") as f:
    plistlib.dump(seeds["texts-only"], f, fmt=plistlib.FMT_XML)
with open(os.path.join(out, "not-a-plist"), "wb") as f:
    f.write(b"bplist00\x00\x01garbage")
