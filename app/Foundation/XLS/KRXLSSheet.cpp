/*
 * Reads the cells of one sheet as kinds, numbers or texts and writes the whole sheet as
 * tab-delimited text. The single-cell readers go by the stored cell type and ask the workbook
 * whether a number is a date; date values pass through KRXLSSecondsOfDateCell, so numbers and
 * texts follow the same date system. The export walks the stored cells row by row instead and
 * shares the number formatting with the readers.
 */
#include "app/Foundation/XLS/KRXLSSheet.h"

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Utilities/VQUTF8String.h"

using platform::Spreadsheet::CellType;

namespace {

// The text of a number cell: a date's as a time or a date, others with 15 digits.
std::string numberText(double v, bool isDate, bool dateFrom1904) {
    if (!isDate) return VQNumberFormatter::convert(v);
    const double seconds = KRXLSSecondsOfDateCell(v, dateFrom1904);
    // The limit applies to the day count and must match the one in KRXLSSecondsOfDateCell, where
    // the result changes from a time of day to seconds since 1970. 0.03 gives 2592 seconds, shown
    // as minutes and seconds; 25570 gives 86400, shown as a date.
    return v < 1.0 / 24 ? VQNumberFormatter::convertToMinuteSeconds(seconds)
                        : VQNumberFormatter::convertFromDate(seconds);
}

}  // namespace

std::string KRXLSSheet::name() const {
    if (!sheet_.name) return "Untitled";
    return KRXLSDecodeText(*sheet_.name).value_or("Untitled");
}

bool KRXLSSheet::isNumberRowColumn(int row, int column) const {
    const CellType t = sheet_.cellType(row, column);
    return t == CellType::Number || t == CellType::Boolean;
}

bool KRXLSSheet::isDateRowColumn(int row, int column) const {
    return document_.bookHandle().isDate(sheet_, row, column);
}

KRXLSSheet::CellKind KRXLSSheet::cellTypeAtRowColumn(int row, int column) const {
    switch (sheet_.cellType(row, column)) {
    case CellType::Number:
    case CellType::Boolean:
        return isDateRowColumn(row, column) ? CellKind::Date : CellKind::Number;
    case CellType::Text:
        return CellKind::Text;
    default:
        // Blank, error and empty cells all end here, though stringForRowColumn separates them as
        // "", "error" and none.
        return CellKind::Nothing;
    }
}

std::optional<double> KRXLSSheet::numberForRowColumn(int row, int column) const {
    switch (sheet_.cellType(row, column)) {
    case CellType::Boolean:
        return sheet_.readBool(row, column) ? 1 : 0;
    case CellType::Number: {
        const double v = sheet_.readNumber(row, column);
        return isDateRowColumn(row, column) ? KRXLSSecondsOfDateCell(v, document_.dateFrom1904()) : v;
    }
    // Text gives none even when it reads like a number, such as "12".
    default:
        return std::nullopt;
    }
}

std::optional<std::string> KRXLSSheet::stringForRowColumn(int row, int column) const {
    switch (sheet_.cellType(row, column)) {
    case CellType::Number:
        return numberText(sheet_.readNumber(row, column), isDateRowColumn(row, column), document_.dateFrom1904());
    case CellType::Text: {
        const std::string* text = sheet_.readText(row, column);
        if (!text) return std::string();
        return KRXLSDecodeText(*text).value_or("can't be converted");
    }
    case CellType::Boolean:
        return std::string(sheet_.readBool(row, column) ? "1" : "0");
    case CellType::Blank:
        return std::string();
    case CellType::Error:
        return std::string("error");
    case CellType::Empty:
        break;
    }
    // None means no cell at all; a blank cell or a text cell without text gives an empty string.
    return std::nullopt;
}

KRXLSFormat* KRXLSSheet::formatForRowColumn(int row, int column) const {
    return document_.formatFor(document_.bookHandle().format(sheet_.cellFormat(row, column)));
}

std::shared_ptr<VQUTF8String> KRXLSSheet::convertToTabDelimited() const {
    auto text = VQUTF8String::createWithCapacity(100);
    appendTabDelimitedTo(*text);
    return text;
}

// Row by row through the cells the sheet holds: a used area can span the
// whole sheet with a few cells.
void KRXLSSheet::appendTabDelimitedTo(VQUTF8String& text) const {
    const KRXLSRange rows = rowRange(), columns = columnRange();
    const int c0 = columns.location, c1 = columns.location + columns.length;
    const bool from1904 = document_.dateFrom1904();
    for (int r = rows.location; r < rows.location + rows.length; ++r) {
        // Length of the text up to the row's last filled cell. It begins at the row's start, so a
        // row without filled cells shrinks to a bare newline.
        int64_t keep = text.length();
        int c = c0;
        for (const auto& cell : sheet_.cellsOfRow(r)) {
            if (int(cell.column) < c0 || int(cell.column) >= c1) continue;
            // One tab for each column without a stored cell. `c` only moves forward, so the row's
            // cells must come in ascending column order; afterwards it equals the cell's column,
            // which the date check below relies on.
            for (; c < int(cell.column); ++c) text.appendCharacter('\t');
            bool filled = true;
            switch (cell.type) {
            case CellType::Number:
                text.appendString(numberText(cell.value, isDateRowColumn(r, c), from1904));
                break;
            case CellType::Text:
                // The workbook's bytes unchanged; a text cell counts even when empty.
                if (const std::string* t = sheet_.textOf(cell)) text.appendUTF8(t->data(), int64_t(t->size()));
                break;
            case CellType::Boolean:
                text.appendCharacter(cell.value != 0 ? '1' : '0');
                break;
            case CellType::Error:
                text.appendString("error");
                break;
            default:
                filled = false;
            }
            if (filled) keep = text.length();
            text.appendCharacter('\t');
            ++c;
        }
        // Drops the tabs after the last filled cell. With "a" in the first column, 5 in the third
        // and a blank in the fifth, the loop writes "a", two tabs, "5" and three tabs; for a row
        // at the start of the text `keep` is 4, so the last three go.
        if (text.length() > keep) text.resetLength(keep);
        text.appendCharacter('\n');
    }
}
