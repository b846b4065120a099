#pragma once
// xls workbooks of the versions before 1997 (BIFF5/BIFF7, the "Book" stream
// of a compound document), written record by record as those programs left
// them: formula cells with their stored results (a STRING record after each
// text result, its bytes in the workbook's code page 1252), a custom date
// format, and the other cells as plain values. xlwt's compound-document
// writer holds the stream, renamed "Book". Made in the 1900 ("old.xls") and
// the 1904 date system ("oldmac.xls").
//
// Sheet "Old": A1 "x", B1 "y"; rows 2 to 6 hold 1 to 5 in A and in B the
// results 2.5, "café – two" (é and the en dash single bytes), TRUE,
// #DIV/0! and the empty text; A7 "date", B7 a date-formatted result that is
// 1 January 1970 in either system; A8 "after".
namespace ambrel_test {

inline const char* kXlsOldWorkbooks = R"(
import io, struct
from xlwt import CompoundDoc
def rec(t, body):
    return struct.pack("<HH", t, len(body)) + body
def text(s, wide=True):
    b = s.encode("cp1252")
    return (struct.pack("<H", len(b)) if wide else bytes([len(b)])) + b
def xf(number_format, style):
    return rec(0x00E0, struct.pack("<HHHBBII", 0, number_format, 0xFFF5 if style else 0x0001, 0x20, 0, 0x20C0, 0))
def bof(kind):
    return rec(0x0809, struct.pack("<HHHH", 0x0500, kind, 0x0DBB, 0x07CC))
def formula(row, column, format, result):
    return rec(0x0006, struct.pack("<HHH", row, column, format) + result + struct.pack("<HIH", 0, 0, 3) + bytes([0x1E, 2, 0]))
def label(row, column, s):
    return rec(0x0204, struct.pack("<HHH", row, column, 15) + text(s))
def book(mac):
    start = bof(0x0005) + rec(0x0042, struct.pack("<H", 1252)) + rec(0x0022, struct.pack("<H", int(mac)))
    start += rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + text("Arial", False))
    start += rec(0x041E, struct.pack("<H", 164) + text("yyyy\\-mm\\-dd", False))
    start += b"".join(xf(0, True) for _ in range(15)) + xf(0, False) + xf(164, False)
    eof = rec(0x000A, b"")
    cells = bof(0x0010) + rec(0x0000, struct.pack("<HHHHH", 0, 8, 0, 2, 0)) + label(0, 0, "x") + label(0, 1, "y")
    for row, (kind, v) in enumerate([("n", 2.5), ("s", "caf\u00e9 \u2013 two"), ("b", 1), ("e", 0x07), ("s", "")], 1):
        cells += rec(0x0203, struct.pack("<HHHd", row, 0, 15, float(row)))
        if kind == "n":
            result = struct.pack("<d", v)
        elif kind == "s":
            result = bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])
        else:
            result = bytes([1 if kind == "b" else 2, 0, v, 0, 0, 0, 0xFF, 0xFF])
        cells += formula(row, 1, 15, result)
        if kind == "s":
            cells += rec(0x0207, text(v))
    cells += label(6, 0, "date") + formula(6, 1, 16, struct.pack("<d", 25569.0 - (1462 if mac else 0)))
    cells += label(7, 0, "after") + eof
    sheet = lambda at: rec(0x0085, struct.pack("<IH", at, 0) + text("Old", False))
    return start + sheet(len(start) + len(sheet(0)) + len(eof)) + eof + cells
for name, mac in (("old.xls", False), ("oldmac.xls", True)):
    out = io.BytesIO()
    CompoundDoc.XlsDoc().save(out, book(mac))
    data = bytearray(out.getvalue())
    # The stream's directory entry: its name, and the name's length in bytes with the terminator.
    at = data.find("Workbook\x00".encode("utf-16-le"))
    data[at:at + 64] = "Book\x00".encode("utf-16-le").ljust(64, b"\x00")
    data[at + 64:at + 66] = struct.pack("<H", 10)
    open(name, "wb").write(bytes(data))
)";

// Worksheet files of the versions 2, 3 and 4 (before 1993: no compound
// document, the file is the one stream), each with the number formats
// "General" and "yyyy-mm-dd" (their places 0 and 1) and two cell formats
// using them. A1 1.5, A2 "x"; in B the formulas' results 3, "café" (a
// STRING record after it), TRUE, #DIV/0! and, in the date format, the
// serial day 25569 (1 January 1970). "book4.xls" is a workbook of version 4,
// which holds sheets of its own.
inline const char* kXlsEarlyWorksheets = R"(
import struct
def rec(t, body):
    return struct.pack("<HH", t, len(body)) + body
def text(s, wide):
    b = s.encode("cp1252")
    return (struct.pack("<H", len(b)) if wide else bytes([len(b)])) + b
def sheet(v, kind=0x0010):
    bof = {2: 0x0009, 3: 0x0209, 4: 0x0409}[v]
    out = rec(bof, struct.pack("<HH", 0, kind) + (b"" if v == 2 else struct.pack("<H", 0)))
    out += rec(0x0042, struct.pack("<H", 1252))
    if v == 2:
        out += rec(0x0000, struct.pack("<HHHH", 0, 6, 0, 2))
    else:
        out += rec(0x0200, struct.pack("<HHHHH", 0, 6, 0, 2, 0))
    for f in ("General", "yyyy\\-mm\\-dd"):
        out += rec(0x041E, struct.pack("<H", 0) + text(f, False)) if v == 4 else rec(0x001E, text(f, False))
    for place in (0, 1):
        out += rec(0x0043, bytes([0, 0, place, 0])) if v == 2 else rec({3: 0x0243, 4: 0x0443}[v], bytes([0, place]) + bytes(10))
    def cell(row, column, xf):
        return struct.pack("<HH", row, column) + (bytes([xf, 0, 0]) if v == 2 else struct.pack("<H", xf))
    out += rec(0x0003 if v == 2 else 0x0203, cell(0, 0, 0) + struct.pack("<d", 1.5))
    out += rec(0x0004, cell(1, 0, 0) + text("x", False)) if v == 2 else rec(0x0204, cell(1, 0, 0) + text("x", True))
    def formula(row, xf, result):
        tail = bytes([0, 3]) if v == 2 else struct.pack("<HH", 0, 3)
        return rec({2: 0x0006, 3: 0x0206, 4: 0x0406}[v], cell(row, 1, xf) + result + tail + bytes([0x1E, 3, 0]))
    out += formula(0, 0, struct.pack("<d", 3.0))
    out += formula(1, 0, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF]))
    out += rec(0x0007, text("café", False)) if v == 2 else rec(0x0207, text("café", True))
    out += formula(2, 0, bytes([1, 0, 1, 0, 0, 0, 0xFF, 0xFF]))
    out += formula(3, 0, bytes([2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF]))
    out += formula(4, 1, struct.pack("<d", 25569.0))
    return out + rec(0x000A, b"")
for v in (2, 3, 4):
    open("v%d.xls" % v, "wb").write(sheet(v))
open("book4.xls", "wb").write(sheet(4, 0x0100))
)";

}  // namespace ambrel_test
