#pragma once
// What freexl does not give of an xls workbook: its styles (fonts, cell
// formats with number format, alignment, fill and borders, custom number
// formats and the custom palette from the workbook globals, and from each
// sheet its cells' formats, row heights and column widths) and the results
// its formula cells held when it was last saved. Read from the records of
// the workbook stream, every record and field checked against its length:
// BIFF8 (1997 on, "Workbook") and BIFF5/BIFF7 (1993 to 1996, "Book"), whose
// texts are read in the workbook's code page. A worksheet file of the
// versions 2 to 4 (before 1993, no compound document: the file is the
// stream) gives its formulas' results, their cells' formats and its number
// formats; a workbook of version 4, which holds sheets of its own, gives none.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Spreadsheet/Spreadsheet.h"

namespace platform::Spreadsheet {

struct XlsStyles {
    struct CellFormat {
        int row, column;
        uint32_t format;
    };
    // The stored result of a formula cell: a number, a text, a boolean
    // (`number` 0 or 1) or an error (`number` the error's code, see
    // xlsErrorText). A text result longer than its records hold is cut there.
    struct FormulaResult {
        int row = 0, column = 0;
        uint32_t format = 0;
        CellType type = CellType::Number;
        double number = 0;
        std::string text;
    };
    struct SheetStyles {
        std::vector<CellFormat> cells;  // every cell record, blank ones too
        std::vector<std::pair<int, double>> rowHeights;  // points
        struct Widths {
            int first, last;
            double width;  // characters
        };
        std::vector<Widths> columnWidths;
        std::optional<double> defaultRowHeight, defaultColumnWidth;
        std::vector<FormulaResult> formulas;  // in the order of their records
    };
    std::vector<Format> formats;  // one per extended format record, in order
    std::vector<Font> fonts;
    std::vector<std::pair<int, std::string>> custom;  // UTF-8
    std::vector<SheetStyles> sheets;  // in the order the globals list them
};

// The text a spreadsheet shows for an error code ("#DIV/0!"); "#ERROR" for an unknown code.
std::string xlsErrorText(int code);

// The styles of the BIFF8 or BIFF5 workbook stream; none when it is neither.
std::optional<XlsStyles> readXlsStyles(std::string_view workbook);
// Whether the bytes start as a file of the versions 2 to 4 (its BOF record).
bool isEarlyWorksheet(std::string_view file);
// The same from the bytes of a whole xls file (its compound document, or a
// file of the versions 2 to 4).
std::optional<XlsStyles> readXlsFileStyles(std::string_view file);

}  // namespace platform::Spreadsheet
