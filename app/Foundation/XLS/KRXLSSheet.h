#pragma once
// One worksheet of an opened workbook: its used area, its cells as the
// program's numbers, dates (seconds since 1970) and texts, and its
// tab-delimited text. Valid only while its document lives.
#include <memory>
#include <optional>
#include <string>

#include "platform/Spreadsheet/Spreadsheet.h"

class KRXLSDocument;
class KRXLSFormat;
class VQUTF8String;

struct KRXLSRange {
    int location = 0;
    int length = 0;
};

class KRXLSSheet {
public:
    // What the preview draws a cell as.
    enum class CellKind { Nothing = 0, Number = 1, Text = 2, Date = 3 };

    KRXLSSheet(const platform::Spreadsheet::Sheet& sheet, const KRXLSDocument& document)
        : sheet_(sheet), document_(document) {}

    const platform::Spreadsheet::Sheet& sheetHandle() const { return sheet_; }
    const KRXLSDocument& document() const { return document_; }

    KRXLSRange rowRange() const { return {sheet_.firstRow(), sheet_.lastRow() - sheet_.firstRow()}; }
    KRXLSRange columnRange() const { return {sheet_.firstColumn(), sheet_.lastColumn() - sheet_.firstColumn()}; }
    // The name as UTF-8 (from code page 1250 when it is not); "Untitled"
    // when the workbook names none or it cannot be read.
    std::string name() const;

    CellKind cellTypeAtRowColumn(int row, int column) const;
    platform::Spreadsheet::CellType cellTypeForRowColumn(int row, int column) const {
        return sheet_.cellType(row, column);
    }
    bool isNumberRowColumn(int row, int column) const;
    bool isDateRowColumn(int row, int column) const;
    // A boolean as 0 or 1, a number (a date as seconds); none for other cells.
    std::optional<double> numberForRowColumn(int row, int column) const;
    // None only for an empty cell.
    std::optional<std::string> stringForRowColumn(int row, int column) const;
    KRXLSFormat* formatForRowColumn(int row, int column) const;

    // Each row of the used area as one line, its cells up to the last
    // non-empty one separated by tabs.
    std::shared_ptr<VQUTF8String> convertToTabDelimited() const;
    void appendTabDelimitedTo(VQUTF8String& text) const;

private:
    const platform::Spreadsheet::Sheet& sheet_;
    const KRXLSDocument& document_;
};
