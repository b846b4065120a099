#!/usr/bin/python3
"""Writes the seeds of vartable_fuzz into fuzz/corpus/vartable_fuzz/: table
files with a "Var" table of a number, a text and a date member, as one table
and as a series of steps (times going backward, a short mask, indexed and
packed texts, a step missing, a row count far larger than the data)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "vartable_fuzz")


class File:
    def __init__(self):
        self.data = bytearray(b"Morvaine Binary File LE\0")

    def entry(self, name, code, m, payload):
        key = name.encode() + b"\0"
        self.data += struct.pack("<qiiiii", 28 + len(key) + len(payload), code, m, 1, 1, len(key))
        self.data += key + payload

    def text(self, name, value):
        self.entry(name, 20, len(value), value.encode())

    def numbers(self, name, values):
        self.entry(name, 1, len(values), struct.pack("<%dd" % len(values), *values))

    def bytes(self, name, values):
        self.entry(name, 20, len(values), bytes(values))

    def ints(self, name, values):
        self.entry(name, 8, len(values), struct.pack("<%di" % len(values), *values))


def table(f):
    f.text("Seq_Var", "Table")
    f.numbers("SeqInfo_Var_N", [3])
    for i, (kind, name) in enumerate([("Number", "x"), ("String", "label"), ("Date", "when")]):
        f.text("SeqInfo_Var_%dT" % (i + 1), kind)
        f.text("SeqInfo_Var_%dN" % (i + 1), name)


def main():
    os.makedirs(HERE, exist_ok=True)
    one = File()
    table(one)
    one.text("Var", "Table")
    one.numbers("Var_R", [3])
    one.numbers("Var_0V", [1, 2, 3])
    one.text("Var_1V_T", "UTF8")
    one.bytes("Var_1V", b"a\0\0c\0")
    with open(os.path.join(HERE, "one_table.qxtable"), "wb") as out:
        out.write(one.data)

    series = File()
    table(series)
    for t, time in enumerate([0, 2, 1]):
        s = "Var_%d" % t
        series.text(s, "Table")
        series.numbers(s + "_time", [time])
        series.numbers(s + "_R", [2 if t != 2 else 1000])
        series.text(s + "_0V_T", "Number")
        series.numbers(s + "_0V", [t, t + 0.5])
        series.bytes(s + "_0V_mask", [1])
        series.text(s + "_2V_T", "Date")
        series.numbers(s + "_2V", [3600.0 * t])
    series.text("Var_0_1V_T", "Indexed")
    series.bytes("Var_0_1V_S", b"u\0v\0")
    series.ints("Var_0_1V", [1, -1, 9])
    with open(os.path.join(HERE, "series.qxtable"), "wb") as out:
        out.write(series.data)


if __name__ == "__main__":
    main()
