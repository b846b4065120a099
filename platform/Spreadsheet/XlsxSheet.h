#pragma once
// The cells, row heights and column widths of one xlsx worksheet, read as
// its member streams through expat.
#include <string>
#include <vector>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XmlStream.h"

namespace platform::Spreadsheet::detail {

// Cells of all sheets of a workbook together; past it the file is refused.
inline constexpr int64_t kMaxCells = int64_t{200} * 1000 * 1000;

// "AB12" → column 27, row 11 (zero-based); false for anything else or past
// the format's limits.
bool parseCellReference(const char* text, int& row, int& column);

// Rows of a piece of a worksheet, in the order the document gives them:
// each run is one <row>'s cells, kept in one block until they join the sheet.
struct SheetRows {
    struct Run {
        int row;
        size_t begin, end;  // into cells
    };
    std::vector<Sheet::Cell> cells;
    std::vector<Run> runs;
    std::vector<std::pair<int, double>> heights;

    void addCell(int row, const Sheet::Cell& cell) {
        if (runs.empty() || runs.back().row != row) runs.push_back({row, cells.size(), cells.size()});
        cells.push_back(cell);
        runs.back().end = cells.size();
    }
    // Moves the rows into the sheet after the ones it has.
    void appendTo(Sheet& sheet) const;
};

class SheetHandler : public XmlHandler {
public:
    // Inline texts are appended to `texts`, a cell's text index counting
    // from `textBase`; shared-string indexes must lie below `sharedCount`
    // and format indexes below `formatCount`.
    SheetHandler(Sheet& sheet, std::vector<std::string>& texts, size_t sharedCount, size_t formatCount,
                 int64_t& cellCount, size_t textBase = 0)
        : sheet_(sheet), texts_(texts), sharedCount_(sharedCount), formatCount_(formatCount), cellCount_(cellCount),
          textBase_(textBase) {}

    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(const char* text, int length) override;

    // From now on cells and row heights go into `rows` (the sheet keeps
    // its widths and defaults), and a row must name its number: a piece
    // cut out of a sheet cannot count rows from the ones before it.
    void collectRowsInto(SheetRows& rows) {
        rows_ = &rows;
        requireRowNumbers_ = true;
    }
    bool inSheetData() const { return inData_; }

private:
    enum class Kind { Number, Shared, InlineText, FormulaText, Boolean, Error, IsoDate };
    void beginCell(const char** attributes);
    void finishCell();
    Sheet& sheet_;
    std::vector<std::string>& texts_;
    size_t sharedCount_, formatCount_;
    int64_t& cellCount_;
    size_t textBase_;
    SheetRows* rows_ = nullptr;
    bool requireRowNumbers_ = false;
    int row_ = -1, nextColumn_ = 0;
    bool inData_ = false, inCell_ = false, inValue_ = false, inInline_ = false, inInlineText_ = false;
    bool hasValue_ = false;
    int phonetic_ = 0;
    Kind kind_ = Kind::Number;
    Sheet::Cell cell_;
    std::string value_, inline_;
};

}  // namespace platform::Spreadsheet::detail
