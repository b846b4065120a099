#pragma once
// An xls workbook whose formula cells hold stored results of every kind,
// as a spreadsheet program leaves them: xlwt writes the formulas, and the
// script puts the results into their FORMULA records (and a STRING record
// after each text result) before it writes the compound document. Made in
// the 1900 ("formulas.xls") and the 1904 date system ("mac.xls").
//
// Sheet "Formulas": A1 "x", B1 "y"; rows 2 to 7 hold 1 to 6 in A and in B
// the results 2.5, "two ä", TRUE, #DIV/0!, -1e-300 and the empty text;
// A8 "date", B8 a date-formatted result that is 1 January 1970 in either system.
namespace ambrel_test {

inline const char* kXlsFormulaWorkbooks = R"(
import struct, xlwt
from xlwt.CompoundDoc import XlsDoc
for mac in (False, True):
    wb = xlwt.Workbook(encoding="utf-8")
    wb.dates_1904 = mac
    ws = wb.add_sheet("Formulas")
    ws.write(0, 0, "x")
    ws.write(0, 1, "y")
    results = {}
    cached = [("n", 2.5), ("s", "two \u00e4"), ("b", 1), ("e", 0x07), ("n", -1e-300), ("s", "")]
    for i, (kind, v) in enumerate(cached, 1):
        ws.write(i, 0, i)
        ws.write(i, 1, xlwt.Formula("A%d*2" % (i + 1)))
        results[(i, 1)] = (kind, v)
    ws.write(7, 0, "date")
    ws.write(7, 1, xlwt.Formula("A2+1"), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
    results[(7, 1)] = ("n", 25569.0 - (1462 if mac else 0))
    data = wb.get_biff_data()
    out, i = bytearray(), 0
    while i < len(data):
        t, n = struct.unpack_from("<HH", data, i)
        body = bytearray(data[i + 4:i + 4 + n])
        i += 4 + n
        extra = b""
        if t == 0x0006:
            kind, v = results[struct.unpack_from("<HH", body, 0)]
            if kind == "n":
                body[6:14] = struct.pack("<d", v)
            elif kind == "s":
                body[6:14] = bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])
                s = v.encode("utf-16-le")
                extra = struct.pack("<HHHB", 0x0207, 3 + len(s), len(v), 1) + s
            else:
                body[6:14] = bytes([1 if kind == "b" else 2, 0, v, 0, 0, 0, 0xFF, 0xFF])
        out += struct.pack("<HH", t, len(body)) + body + extra
    XlsDoc().save("mac.xls" if mac else "formulas.xls", bytes(out))
)";

}  // namespace ambrel_test
