#pragma once
// The styles of an xls workbook, which freexl does not give: fonts, cell
// formats (number format, alignment, fill, borders), custom number formats
// and the custom palette from the workbook globals, and from each sheet its
// cells' formats, row heights and column widths. Read from the BIFF8
// records of the "Workbook" stream, every record and field checked against
// its length; older BIFF versions give none.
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
    struct SheetStyles {
        std::vector<CellFormat> cells;  // every cell record, blank ones too
        std::vector<std::pair<int, double>> rowHeights;  // points
        struct Widths {
            int first, last;
            double width;  // characters
        };
        std::vector<Widths> columnWidths;
        std::optional<double> defaultRowHeight, defaultColumnWidth;
    };
    std::vector<Format> formats;  // one per extended format record, in order
    std::vector<Font> fonts;
    std::vector<std::pair<int, std::string>> custom;  // UTF-8
    std::vector<SheetStyles> sheets;  // in the order the globals list them
};

// The styles of the BIFF8 workbook stream; none when it is no BIFF8 stream.
std::optional<XlsStyles> readXlsStyles(std::string_view workbook);
// The same from the bytes of a whole xls file (its compound document).
std::optional<XlsStyles> readXlsFileStyles(std::string_view file);

}  // namespace platform::Spreadsheet
