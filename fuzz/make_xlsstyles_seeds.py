#!/usr/bin/env python3
"""Writes the seeds of xlsstyles_fuzz: small xls workbooks made by xlwt
(fonts, fills, borders, alignment, a custom number format, row heights and
column widths, two sheets) as whole files, and the workbook stream of each
on its own, taken out of the file by xlrd's compound-document reader.

Run with Debian's Python from the top of the tree:
  /usr/bin/python3 fuzz/make_xlsstyles_seeds.py
"""
import datetime
import io
import os

import xlrd.compdoc
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "xlsstyles_fuzz")


def workbook(styled):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Styled")
    if styled:
        st = xlwt.easyxf("font: name Arial, bold on, italic on, height 280, colour red;"
                         "pattern: pattern solid, fore_colour yellow;"
                         "borders: left thin, right medium, top dashed, bottom double, bottom_colour blue;"
                         "align: horiz right, vert centre")
        ws.write(0, 0, 1.5, st)
        ws.write(1, 1, "", xlwt.easyxf("pattern: pattern fine_dots, fore_colour light_green"))
        ws.row(0).height_mismatch = True
        ws.row(0).height = 600
        ws.col(0).width = 256 * 20
    ws.write(2, 0, datetime.date(2020, 1, 2), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
    ws.write(2, 2, "t\u00e9xt")
    for c in range(6):
        ws.write(3, c, c * 1000)
    wb.add_sheet("Second").write(0, 0, 7)
    buffer = io.BytesIO()
    wb.save(buffer)
    return buffer.getvalue()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, styled in (("styled", True), ("plain", False)):
        data = workbook(styled)
        with open(os.path.join(OUT, name + ".xls"), "wb") as f:
            f.write(data)
        stream = xlrd.compdoc.CompDoc(data, logfile=io.StringIO()).get_named_stream("Workbook")
        with open(os.path.join(OUT, name + ".workbook"), "wb") as f:
            f.write(stream)


if __name__ == "__main__":
    main()
