#!/usr/bin/env python3
"""Writes the seeds of xlsx_fuzz: the members of small workbooks made by
openpyxl (values of every kind, styles with fonts, fills and borders, a
1904 workbook, a chart sheet, inline and rich texts) as records of a name
line, a 4-byte little-endian length and the bytes.

Run with Debian's Python from the top of the tree:
  /usr/bin/python3 fuzz/make_xlsx_seeds.py
"""
import datetime
import io
import os
import struct
import zipfile

import openpyxl
from openpyxl.styles import Border, Font, PatternFill, Side

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "xlsx_fuzz")


def records(data):
    out = b""
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        for name in z.namelist():
            body = z.read(name)
            out += name.encode() + b"\n" + struct.pack("<I", len(body)) + body
    return out


def packed(members):
    return b"".join(n.encode() + b"\n" + struct.pack("<I", len(b.encode())) + b.encode() for n, b in members.items())


def save(wb):
    buffer = io.BytesIO()
    wb.save(buffer)
    return buffer.getvalue()


def main():
    os.makedirs(OUT, exist_ok=True)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["x", "y", "when", "flag"])
    ws.append([1.5, -2, datetime.datetime(2024, 1, 31, 12, 30), True])
    ws["A1"].font = Font(bold=True, italic=True, color="FF0000", name="Carlito", size=14)
    ws["B2"].fill = PatternFill("solid", fgColor="FFFF00")
    ws["B2"].border = Border(bottom=Side(style="double", color="0000FF"))
    ws["C3"].number_format = "[h]:mm"
    ws["C3"] = 0.75
    ws.row_dimensions[1].height = 30
    ws.column_dimensions["A"].width = 18
    wb.create_chartsheet("Chart")
    seeds = {"styled": save(wb)}

    mac = openpyxl.Workbook()
    mac.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    mac.active["A1"] = datetime.date(1904, 1, 2)
    seeds["mac1904"] = save(mac)

    # Hand-written members: an inline text, rich runs with phonetic text, a
    # cell without a reference, an ISO date cell and an error cell.
    hand = {
        "_rels/.rels": '<Relationships><Relationship Id="r" Type="x/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<workbook><workbookPr date1904="0"/><sheets><sheet name="S" sheetId="1" r:id="a"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<Relationships><Relationship Id="a" Type="x/worksheet" Target="worksheets/s.xml"/></Relationships>',
        "xl/sharedStrings.xml": "<sst><si><r><t>a</t></r><r><t>b</t></r><rPh><t>x</t></rPh></si></sst>",
        "xl/worksheets/s.xml": '<worksheet><sheetData><row r="2"><c r="B2" t="inlineStr"><is><t>in</t></is></c>'
        '<c t="s"><v>0</v></c><c t="d"><v>2024-02-29T06:00:00</v></c><c t="e"><v>#N/A</v></c></row></sheetData></worksheet>',
    }
    seeds["hand"] = packed(hand)

    # A font size far past the range of an int, on which the reader once cast
    # the double unchecked (undefined behaviour), beside one that is not a number.
    huge = dict(hand)
    huge["xl/_rels/workbook.xml.rels"] = (
        '<Relationships><Relationship Id="a" Type="x/worksheet" Target="worksheets/s.xml"/>'
        '<Relationship Id="b" Type="x/styles" Target="styles.xml"/></Relationships>')
    huge["xl/styles.xml"] = ('<styleSheet><fonts><font><sz val="1e300"/></font><font><sz val="nan"/></font></fonts>'
                             '<cellXfs><xf fontId="0"/><xf fontId="1"/></cellXfs></styleSheet>')
    seeds["font-size-past-int"] = packed(huge)

    for name, data in seeds.items():
        body = data if name in ("hand", "font-size-past-int") else records(data)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(body)


if __name__ == "__main__":
    main()
