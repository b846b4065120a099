#pragma once
// The sheets of a workbook as column description lists for the table
// import: names from a header row, cells as texts, and a type per column
// voted by its cells (texts, numbers, dates).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "platform/Spreadsheet/Spreadsheet.h"

class KRXLSSheet;

// {"Column List": [...], "Name": sheet name} for a single converted sheet,
// {"List": [those lists]} for several; none when the file does not open
// (the reason in `error` when given) or no sheet has any value. With a
// sheet name only the sheet of exactly that name converts. A sheet whose
// columns would need more than `availableMemory` bytes (-1: no limit) is
// refused, with the reason in `error`.
std::optional<platform::PropertyList> KRConvertXLSDocument(const std::string& path,
                                                           const std::optional<std::string>& sheetName,
                                                           std::string* error = nullptr,
                                                           int64_t availableMemory = -1);
// {"Column List": [...]} of one sheet; none when it has no value, or (with
// the reason in *tooLarge) when its columns would need more than
// `availableMemory` bytes (-1: no limit). The work is in proportion to the
// cells the sheet holds and the places of its columns, not to its used area.
std::optional<platform::PropertyList> KRConvertXLSSheet(const KRXLSSheet& sheet, int64_t availableMemory = -1,
                                                        std::string* tooLarge = nullptr);

struct KRXLSCellFlags {
    bool isNumber = false, isDate = false, isText = false;
};
// The text of one cell for the conversion, the flags saying what it held.
std::string readStringEntry(const platform::Spreadsheet::Sheet& sheet, int row, int column, bool dateFrom1904,
                            bool isDate, const std::string& defaultText, KRXLSCellFlags& flags);
