#pragma once
// The workbook the sheet preview's tests lay out and press on: five rows of
// 20 points and five columns 5 characters wide (50 units), each cell
// holding r × 10 + c; saved as "grid.xlsx" by openpyxl.
namespace ambrel_test {

inline const char* const kGridWorkbookScript = R"(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for r in range(1, 6):
    ws.row_dimensions[r].height = 20
    for c in range(1, 6):
        ws.cell(r, c, r * 10 + c)
for letter in "ABCDE":
    ws.column_dimensions[letter].width = 5
wb.save("grid.xlsx")
)";

}  // namespace ambrel_test
