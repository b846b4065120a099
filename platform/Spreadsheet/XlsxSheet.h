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

class SheetHandler : public XmlHandler {
public:
    // Inline texts are appended to `texts`; shared-string indexes must lie
    // below `sharedCount` and format indexes below `formatCount`.
    SheetHandler(Sheet& sheet, std::vector<std::string>& texts, size_t sharedCount, size_t formatCount,
                 int64_t& cellCount)
        : sheet_(sheet), texts_(texts), sharedCount_(sharedCount), formatCount_(formatCount), cellCount_(cellCount) {}

    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(const char* text, int length) override;

private:
    enum class Kind { Number, Shared, InlineText, FormulaText, Boolean, Error, IsoDate };
    void beginCell(const char** attributes);
    void finishCell();
    Sheet& sheet_;
    std::vector<std::string>& texts_;
    size_t sharedCount_, formatCount_;
    int64_t& cellCount_;
    int row_ = -1, nextColumn_ = 0;
    bool inData_ = false, inCell_ = false, inValue_ = false, inInline_ = false, inInlineText_ = false;
    bool hasValue_ = false;
    int phonetic_ = 0;
    Kind kind_ = Kind::Number;
    Sheet::Cell cell_;
    std::string value_, inline_;
};

}  // namespace platform::Spreadsheet::detail
