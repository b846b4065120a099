#!/usr/bin/env python3
"""Lists the entries of a binary data file, read on its own from the byte
layout (magic line, then per entry: total length int64, type code, m, n, o,
name length int32, the name with its terminating zero, the values), one line
per entry: name, type code, m x n x o, the values. Index blocks are skipped.
Used by the mesh tests as a reader independent of the program's own."""
import struct
import sys

SIZES = {1: ("d", 8), 2: ("f", 4), 8: ("i", 4), 9: ("H", 2), 10: ("h", 2), 11: ("B", 1), 12: ("b", 1), 20: ("B", 1)}


def entries(data):
    magic = data[:24]
    order = "<" if magic.startswith(b"Morvaine Binary File LE") else ">"
    at = 24
    while at + 28 <= len(data):
        total, code, m, n, o, key_length = struct.unpack_from(order + "qiiiii", data, at)
        if total < 28 or at + total > len(data):
            break
        name = data[at + 28:at + 28 + key_length].rstrip(b"\0").decode()
        start = at + 28 + key_length
        at += total
        if name.startswith(" QX Index"):
            continue
        kind, size = SIZES[code]
        count = (total - 28 - key_length) // size
        values = struct.unpack_from(order + kind * count, data, start)
        yield name, code, (m, n, o), values


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    for name, code, (m, n, o), values in entries(data):
        text = " ".join(repr(float(v)) if code in (1, 2) else str(v) for v in values)
        print(f"{name} {code} {m}x{n}x{o} {text}".rstrip())


if __name__ == "__main__":
    main()
