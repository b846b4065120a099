#!/usr/bin/python3
"""Writes NAME.expected beside each NAME.xls here: one line per cell that
holds a value, as xlrd reads it (formula cells with the results the
workbook stored): sheet index, row, column, kind (number, text, boolean,
error) and the value (repr of the number; the text; the error code),
tab-separated. Run once with Debian's python3-xlrd; the test does not need it."""
import glob, os
import xlrd

here = os.path.dirname(os.path.abspath(__file__))
kinds = {xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "number", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error"}
for path in sorted(glob.glob(os.path.join(here, "*.xls"))):
    book = xlrd.open_workbook(path)
    lines = []
    for s, sheet in enumerate(book.sheets()):
        for r in range(sheet.nrows):
            for c, cell in enumerate(sheet.row(r)):
                kind = kinds.get(cell.ctype)
                if kind is None:
                    continue
                value = repr(float(cell.value)) if kind == "number" else str(int(cell.value)) if kind != "text" else cell.value
                lines.append("\t".join([str(s), str(r), str(c), kind, value]))
    with open(path[:-4] + ".expected", "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
