/*
 * Turns the XML events of one worksheet into cells, row heights, column widths and defaults.
 * start() opens a cell through beginCell(), text() gathers its characters, and end() has
 * finishCell() convert them by the cell's type. Cells and row heights go straight to the sheet, or
 * to a SheetRows when one is set, whose appendTo() copies them into a sheet later. A text cell
 * stores an index into the book's texts as its value. Flags for the open elements decide which
 * characters count, so they have to be reset with each cell.
 */
#include "platform/Spreadsheet/XlsxSheet.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>

#include "platform/Formatters/CivilDays.h"

namespace platform::Spreadsheet::detail {

namespace {

// Callers may use v only after true: "12x" returns false but has already written 12.
bool wholeNumber(const char* text, long long& v) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    return ec == std::errc() && p == end;
}

// from_chars takes neither blanks nor a plus sign, so both are stripped first: " +1.5" gives 1.5.
// Infinities and NaN, which it would read, are refused at the end.
bool realNumber(std::string_view text, double& v) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty() && std::isfinite(v);
}

// A fixed-width run of digits at `at`.
bool digits(const std::string& text, size_t at, size_t count, int& v) {
    if (at + count > text.size()) return false;
    auto [p, ec] = std::from_chars(text.data() + at, text.data() + at + count, v);
    return ec == std::errc() && p == text.data() + at + count;
}

// An ISO 8601 date cell ("2024-01-31", "2024-01-31T12:30:00.5") as a serial
// day of the 1900 system.
bool isoSerial(const std::string& text, double& serial) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    // The length is tested before the separators are indexed, and digits() checks the length for
    // itself, so a short text ends in false instead of a read past its end.
    if (!digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !digits(text, 5, 2, mo) || text[7] != '-' ||
        !digits(text, 8, 2, d) || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || !digits(text, 11, 2, h) || text.size() < 16 || text[13] != ':' ||
            !digits(text, 14, 2, mi))
            return false;
        if (text.size() > 17 && text[16] == ':') {
            size_t end = 17;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
            std::from_chars(text.data() + 17, text.data() + end, s);
        }
    }
    // 25569 is the serial of 1970-01-01, from which the civil days count. "2024-01-31" is day
    // 19753 and gives 45322; with "T12:30:00.5" it adds 45000.5 / 86400, about 0.5208.
    serial = double(daysFromCivil(y, mo, d) + 25569) + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

}  // namespace

void SheetRows::appendTo(Sheet& sheet) const {
    // A run is the slice of cells from begin up to, but not including, end that belongs to one
    // row.
    for (const Run& run : runs) sheet.addCells(run.row, cells.data() + run.begin, run.end - run.begin);
    for (const auto& [row, height] : heights) sheet.setRowHeight(row, height);
}

bool parseCellReference(const char* text, int& row, int& column) {
    if (!text) return false;
    const char* p = text;
    long long c = 0;
    int letters = 0;
    for (; *p >= 'A' && *p <= 'Z'; ++p, ++letters) {
        // Letters count in base 26 with A as 1, not 0. "AB12" gives 1 * 26 + 2 = 28, so column 27
        // and row 11 counted from zero. The outputs are written only on success.
        c = c * 26 + (*p - 'A' + 1);
        // letters counts those before this one, so a fourth letter is refused. This keeps c small
        // (at most 18278, for "ZZZ") however long the text is.
        if (letters >= 3) return false;
    }
    if (letters == 0 || c > Book::kMaxColumns) return false;
    long long r = 0;
    if (!wholeNumber(p, r) || r < 1 || r > Book::kMaxRows) return false;
    row = int(r - 1);
    column = int(c - 1);
    return true;
}

void SheetHandler::start(std::string_view name, const char** attributes) {
    if (name == "sheetData") {
        inData_ = true;
    } else if (!inData_) {
        if (name == "sheetFormatPr") {
            double h = 0, w = 0;
            const char* ht = attribute(attributes, "defaultRowHeight");
            const char* cw = attribute(attributes, "defaultColWidth");
            if (!cw) cw = attribute(attributes, "baseColWidth");
            // A default that is missing or unreadable is passed as 0.
            sheet_.setDefaults(ht && realNumber(ht, h) ? h : 0, cw && realNumber(cw, w) ? w : 0);
        } else if (name == "col") {
            long long first = 0, last = 0;
            double width = 0;
            const char* w = attribute(attributes, "width");
            if (wholeNumber(attribute(attributes, "min"), first) && wholeNumber(attribute(attributes, "max"), last) &&
                w && realNumber(w, width) && first >= 1 && last <= Book::kMaxColumns)
                sheet_.setColumnWidth(int(first - 1), int(last - 1), width);
        }
    } else if (name == "row") {
        long long r = 0;
        if (const char* text = attribute(attributes, "r")) {
            if (!wholeNumber(text, r) || r < 1 || r > Book::kMaxRows) return fail(std::string("bad row number ") + text);
            row_ = int(r - 1);
        } else {
            // Counting on from the previous row is right only if this handler has seen the rows
            // before it, so a caller can demand explicit numbers.
            if (requireRowNumbers_) return fail("a row without its number");
            ++row_;
            if (row_ >= Book::kMaxRows) return fail("too many rows");
        }
        nextColumn_ = 0;
        double height = 0;
        const char* ht = attribute(attributes, "ht");
        if (ht && realNumber(ht, height)) {
            if (rows_) rows_->heights.emplace_back(row_, height);
            else sheet_.setRowHeight(row_, height);
        }
    } else if (name == "c") {
        beginCell(attributes);
    } else if (inCell_) {
        if (name == "v") {
            inValue_ = true;
            hasValue_ = true;
            value_.clear();
        } else if (name == "is") {
            inInline_ = true;
            // Set by the element and not by its text, so an empty inline string still becomes a
            // text cell and not a blank one.
            hasValue_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && inInline_ && phonetic_ == 0) {
            inInlineText_ = true;
        }
    }
}

void SheetHandler::beginCell(const char** attributes) {
    if (row_ < 0) return fail("a cell outside a row");
    // Without a reference the cell follows the one before it. With one, the reference decides even
    // against the row element, and row_ takes over its row further down.
    int row = row_, column = nextColumn_;
    if (const char* ref = attribute(attributes, "r")) {
        if (!parseCellReference(ref, row, column)) return fail(std::string("bad cell reference ") + ref);
    }
    // A parsed reference is already within the limit; this catches a cell without one after the
    // last column, before its column is narrowed to 16 bits.
    if (column >= Book::kMaxColumns) return fail("too many columns");
    nextColumn_ = column + 1;
    if (++cellCount_ > kMaxCells) return fail("more than " + std::to_string(kMaxCells) + " cells");
    long long style = 0;
    if (const char* s = attribute(attributes, "s")) {
        if (!wholeNumber(s, style) || style < 0 || uint64_t(style) >= formatCount_)
            return fail(std::string("a cell names format ") + s + " of " + std::to_string(formatCount_));
    }
    const char* t = attribute(attributes, "t");
    const std::string_view type = t ? t : "n";
    kind_ = type == "s"           ? Kind::Shared
            : type == "inlineStr" ? Kind::InlineText
            : type == "str"       ? Kind::FormulaText
            : type == "b"         ? Kind::Boolean
            : type == "e"         ? Kind::Error
            : type == "d"         ? Kind::IsoDate
                                  : Kind::Number;
    cell_ = Sheet::Cell{};
    cell_.format = uint32_t(style);
    cell_.column = uint16_t(column);
    row_ = row;
    inCell_ = true;
    hasValue_ = false;
    value_.clear();
    inline_.clear();
}

void SheetHandler::finishCell() {
    inCell_ = inValue_ = inInline_ = inInlineText_ = false;
    phonetic_ = 0;
    Sheet::Cell c = cell_;
    // A formula whose result was never computed keeps an empty value.
    if (!hasValue_ || (kind_ != Kind::InlineText && value_.empty())) {
        c.type = CellType::Blank;
    } else {
        switch (kind_) {
        case Kind::Number:
            // An unreadable number makes an error cell and does not stop the load, unlike a bad
            // shared text index below.
            c.type = realNumber(value_, c.value) ? CellType::Number : CellType::Error;
            break;
        case Kind::Shared: {
            long long index = 0;
            // Checked against the shared count and not the size of texts_, which also holds inline
            // texts.
            if (!wholeNumber(value_.c_str(), index) || index < 0 || uint64_t(index) >= sharedCount_)
                return fail("a cell names shared text " + value_ + " of " + std::to_string(sharedCount_));
            c.type = CellType::Text;
            c.value = double(index);
            break;
        }
        case Kind::InlineText:
        case Kind::FormulaText:
            c.type = CellType::Text;
            // The index is taken before the push, so it is that of the text about to be added. The
            // moved-from strings are cleared in beginCell() before their next use.
            c.value = double(textBase_ + texts_.size());
            texts_.push_back(kind_ == Kind::InlineText ? std::move(inline_) : std::move(value_));
            break;
        case Kind::Boolean: {
            double v = 0;
            c.type = realNumber(value_, v) ? CellType::Boolean : CellType::Error;
            c.value = v != 0 ? 1 : 0;
            break;
        }
        case Kind::Error:
            c.type = CellType::Error;
            break;
        case Kind::IsoDate:
            c.type = isoSerial(value_, c.value) ? CellType::Number : CellType::Error;
            break;
        }
    }
    if (rows_) rows_->addCell(row_, c);
    else sheet_.addCell(row_, c);
}

void SheetHandler::end(std::string_view name) {
    if (name == "sheetData") {
        inData_ = false;
    } else if (!inCell_) {
        return;
    } else if (name == "c") {
        finishCell();
    } else if (name == "v") {
        inValue_ = false;
    } else if (name == "is") {
        inInline_ = false;
    } else if (name == "rPh" && phonetic_ > 0) {
        --phonetic_;
    } else if (name == "t") {
        inInlineText_ = false;
    }
}

void SheetHandler::text(const char* text, int length) {
    // Text may arrive in pieces, so it is appended. Characters of other elements, such as a
    // formula's f, meet no flag and are dropped.
    if (inValue_) value_.append(text, size_t(length));
    else if (inInlineText_) inline_.append(text, size_t(length));
}

}  // namespace platform::Spreadsheet::detail
