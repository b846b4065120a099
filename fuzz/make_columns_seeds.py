#!/usr/bin/env python3
"""Writes the seed corpus of columns_fuzz into fuzz/corpus/columns_fuzz/:
column data files as documents save them (a number column's UTF-8 cells, a
text column's unique texts with 8- and 16-bit indexes, one index past the
texts, a date column's cells, a binary column's values and mask named by
checksum, a mask of another length) and a raw UTF-8 column file whose last
text lacks its NUL."""
import hashlib
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_qxbin_seeds import build  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "columns_fuzz")


def chars(name, raw):
    return (name, "b", (len(raw), 1, 1), [b - 256 if b > 127 else b for b in raw])


def main():
    os.makedirs(HERE, exist_ok=True)
    values = [1.5, 2.0, -3.0]
    vbytes = b"".join(struct.pack("<d", v) for v in values)
    mask = bytes([1, 0, 1])
    files = {
        "number.qxbin": [chars("Number_1", b"1\x002*3\x00\x00x\x00")],
        "text8.qxbin": [chars("TextList_2", b"a\x00b\x00"), ("TextReference_2", "B", (4, 1, 1), [0, 1, 255, 7])],
        "text16.qxbin": [chars("TextList_3", b"a\x00"), ("TextReference_3", "H", (3, 1, 1), [0, 65535, 300])],
        "date.qxbin": [chars("Date_4", b"3/15/08\x00\x00x\x00")],
        "binary.qxbin": [(hashlib.md5(vbytes).hexdigest(), "d", (3, 1, 1), values),
                         chars(hashlib.md5(mask).hexdigest(), mask)],
        "short_mask.qxbin": [("values", "d", (3, 1, 1), values), chars("mask", b"\x01")],
    }
    for name, entries in files.items():
        data, _ = build("<", entries, index_version=2)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    with open(os.path.join(HERE, "raw_stream.binary"), "wb") as f:
        f.write(b"ab\x00\x00c")


if __name__ == "__main__":
    main()
