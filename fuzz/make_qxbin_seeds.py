#!/usr/bin/env python3
"""Writes the seed corpus of qxbin_fuzz into fuzz/corpus/qxbin/: small binary
data files in both byte orders, with and without an index block (versions 1
and 2), a half-written last entry, a damaged entry, a separate index file,
text entries naming one another: a long chain, and a chain into a loop; and
table files: a table description with its columns, one whose count claims far
more columns than it lists, and one whose tables nest deeper than allowed."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "qxbin")
CODES = {"d": (1, 8), "f": (2, 4), "i": (8, 4), "H": (9, 2), "h": (10, 2), "B": (11, 1), "b": (12, 1), "t": (20, 1)}
FMT = {"d": "d", "f": "f", "i": "i", "H": "H", "h": "h", "B": "B", "b": "b", "t": "B"}


def entry(name, kind, dims, values, order):
    code, size = CODES[kind]
    key = name.encode() + b"\0"
    data = b"".join(struct.pack(order + FMT[kind], v) for v in values)
    m, n, o = dims if data else (0, 0, 0)
    head = struct.pack(order + "qiiiii", 28 + len(key) + len(data), code, m, n, o, len(key))
    return head + key + data, code, (m, n, o), len(head) + len(key)


def build(order, entries, index_version=None):
    out = (b"Morvaine Binary File LE" if order == "<" else b"Morvaine Binary File BE") + b"\0"
    records = []
    for name, kind, dims, values in entries:
        blob, code, (m, n, o), data_start = entry(name, kind, dims, values, order)
        records.append((name, code, m, n, o, len(out) + data_start))
        out += blob
    if index_version:
        x = len(out)
        body = bytes([index_version])
        if index_version == 2:
            body += struct.pack("<i", len(records))
        for name, code, m, n, o, off in sorted(records, key=lambda r: r[0].encode()):
            body += struct.pack("<Biiiq", code, m, n, o, off) + name.encode() + b"\0"
        body += b" QX Index end \0" + struct.pack("<q", x)
        key = b" QX Index block \0"
        out += struct.pack("<qiiiii", 28 + len(key) + len(body), 12, len(body), 1, 1, len(key)) + key + body
    return out, records


SAMPLE = [
    ("x", "d", (3, 1, 1), [1.5, -2.0, 3.25]),
    ("f", "f", (2, 2, 1), [0.5, 1.5, 2.5, 3.5]),
    ("n", "i", (1, 1, 1), [42]),
    ("s", "h", (2, 1, 1), [-1, 300]),
    ("u", "H", (1, 1, 1), [65535]),
    ("c", "b", (1, 1, 2), [-3, 4]),
    ("bytes", "B", (3, 1, 1), [1, 2, 200]),
    ("text", "t", (1, 5, 1), list(b"hello")),
    ("link", "t", (1, 1, 1), list(b"x")),
    ("empty", "t", (1, 0, 1), []),
]


def text(name, target):
    return (name, "t", (len(target), 1, 1), list(target.encode()))


# n0 names n1, ..., the last names the array "end"; with `loop_to`, the last
# names that link instead, closing a loop.
def chain(count, loop_to=None):
    links = [text("n%d" % i, "n%d" % (i + 1)) for i in range(count - 1)]
    last = "n%d" % loop_to if loop_to is not None else "end"
    return [("end", "d", (1, 1, 1), [4.0])] + links + [text("n%d" % (count - 1), last)]


def table(base, members):
    """A table description under `base`: the count, then each member's name and kind."""
    out = [(base + "_N", "d", (1, 1, 1), [float(len(members))])]
    for i, (name, kind) in enumerate(members, 1):
        out += [text("%s_%dN" % (base, i), name), text("%s_%dT" % (base, i), kind)]
    return out


def nested(depth):
    out, base = [], "SeqInfo_Var"
    for _ in range(depth):
        out += [(base + "_N", "d", (1, 1, 1), [1.0]), text(base + "_1N", "t"), text(base + "_1T", "Table")]
        base += "_1T"
    return out


TABLE = table("SeqInfo_Var", [("y", "List of Numbers"), ("s", "List of Strings"), ("z", "Single Number")]) + [
    ("y", "d", (2, 1, 1), [4.0, 5.0]), ("s", "t", (4, 1, 1), list(b"a\0b\0"))]


def main():
    os.makedirs(HERE, exist_ok=True)
    files = {}
    files["le_scan.qxbin"], records = build("<", SAMPLE)
    files["le_index_v2.qxbin"], _ = build("<", SAMPLE, 2)
    files["le_index_v1.qxbin"], _ = build("<", SAMPLE, 1)
    files["be_scan.qxbin"], _ = build(">", SAMPLE)
    whole, _ = build("<", SAMPLE[:3])
    files["half_written.qxbin"] = whole[:-10]
    damaged = bytearray(whole)
    struct.pack_into("<q", damaged, 24, 10**12)
    files["damaged_length.qxbin"] = bytes(damaged)
    index = b"qxbin index file\0"
    for name, code, m, n, o, off in records:
        index += struct.pack("<qBiii", off, code, m, n, o) + name.encode() + b"\0"
    files["separate_index"] = index
    files["chain_scan.qxbin"], _ = build("<", chain(100))
    files["chain_loop_index_v2.qxbin"], _ = build("<", chain(40, loop_to=30), 2)
    files["table_index_v2.qxtable"], _ = build("<", TABLE, 2)
    files["table_count_too_large.qxtable"], _ = build("<", [(n, k, d, [1e9] if n == "SeqInfo_Var_N" else v)
                                                            for n, k, d, v in TABLE])
    files["table_nested_deep.qxtable"], _ = build("<", nested(80), 2)
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
