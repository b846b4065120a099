/*
 * Holds a workbook's cells in rows sorted by column and answers lookups on them by halving. A
 * reader adds cells in any order, hands over the formats with setFormats and calls Book::finish
 * last, which notes the formats that show dates, mends format indexes and has each sheet sort
 * itself. Until then lookups can miss cells, texts are not found and no cell counts as a date. A
 * text cell holds only an index into the book's texts; the sheets point at that list inside the
 * book, so a finished book must not be moved.
 */
#include "platform/Spreadsheet/Spreadsheet.h"

#include <algorithm>

namespace platform::Spreadsheet {

namespace {
// Packed colours carry a marker above their 24 bits so that no packed colour
// is mistaken for a palette index (black packs to 0x1000000, not 0).
constexpr int kPackedMarker = 0x1000000;
}  // namespace

// Components outside 0 to 255 are clamped so that none spills into its neighbour or the marker:
// 300, -5, 16 packs as 255, 0, 16 to 0x1FF0010.
int packColor(int red, int green, int blue) {
    auto c = [](int v) { return std::clamp(v, 0, 255); };
    return kPackedMarker | (c(red) << 16) | (c(green) << 8) | c(blue);
}

void unpackColor(int color, int& red, int& green, int& blue) {
    // The mask also drops the marker, which sits just above red: 0x1FF0010 >> 16 is 0x1FF, and red
    // comes out as 255.
    red = (color >> 16) & 255;
    green = (color >> 8) & 255;
    blue = color & 255;
}

bool isDateFormat(int numFormat, const std::string* customText) {
    // The first three ranges are dates whatever text comes with them. Ids 50 to 58 count only
    // without a custom text, since a workbook may define these ids itself and its text then
    // decides.
    if ((numFormat >= 14 && numFormat <= 22) || (numFormat >= 27 && numFormat <= 36) ||
        (numFormat >= 45 && numFormat <= 47) || (numFormat >= 50 && numFormat <= 58 && !customText))
        return true;
    if (!customText) return false;
    // Letters inside quotes, brackets ([Red], [$-409]) and after a backslash
    // or an underscore are shown as they are; a lone "General" is a number.
    bool quoted = false;
    int bracket = 0;
    for (size_t i = 0; i < customText->size(); ++i) {
        const char ch = (*customText)[i];
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (ch == '"') quoted = true;
        else if (ch == '[') {
            // Elapsed-time brackets ([h], [mm], [ss]) are times.
            const size_t close = customText->find(']', i);
            // Only a bracket filled with h, m or s alone is a time: "[hh]" answers true at once,
            // while "[Magenta]" starts with m but fails at its first "a" and is skipped like other
            // brackets.
            if (close != std::string::npos && close > i + 1) {
                const char inner = char((*customText)[i + 1] | 0x20);
                if ((inner == 'h' || inner == 'm' || inner == 's') &&
                    customText->find_first_not_of("hHmMsS", i + 1) == close)
                    return true;
            }
            // While the depth is above 0, characters other than quotes and brackets are passed
            // over, so the letters of "[Red]" decide nothing.
            ++bracket;
        } else if (ch == ']') bracket = std::max(0, bracket - 1);
        else if (bracket > 0) continue;
        else if (ch == '\\' || ch == '_' || ch == '*') ++i;
        else if (ch == ';') return false;  // only the first section decides
        else {
            // Setting this bit lowers ASCII letters and turns no other ASCII character into one.
            // The first date letter settles it: "yyyy-mm-dd" ends at its first y, while "0.00"
            // runs to the end and gives false.
            const char lower = char(ch | 0x20);
            if (lower == 'g' && customText->compare(i, 7, "General") == 0) {
                i += 6;
                continue;
            }
            if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') return true;
        }
    }
    return false;
}

// ---- sheets ----------------------------------------------------------------------------------

const Sheet::Cell* Sheet::find(int row, int column) const {
    if (row < 0 || column < 0 || row >= int(rows_.size())) return nullptr;
    // Halving needs the row sorted by column with one cell for each, which finish() brings about.
    // The pointer given back holds only until cells are added to the row.
    const auto& cells = rows_[size_t(row)];
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const Cell& c, int col) { return int(c.column) < col; });
    return at != cells.end() && int(at->column) == column ? &*at : nullptr;
}

std::span<const Sheet::Cell> Sheet::cellsOfRow(int row) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    return rows_[size_t(row)];
}

CellType Sheet::cellType(int row, int column) const {
    const Cell* c = find(row, column);
    return c ? c->type : CellType::Empty;
}

double Sheet::readNumber(int row, int column) const {
    const Cell* c = find(row, column);
    // A boolean reads as its stored value; a text cell gives 0, so that its index is never
    // mistaken for a number.
    return c && (c->type == CellType::Number || c->type == CellType::Boolean) ? c->value : 0;
}

const std::string* Sheet::readText(int row, int column) const {
    const Cell* c = find(row, column);
    return c ? textOf(*c) : nullptr;
}

const std::string* Sheet::textOf(const Cell& c) const {
    if (c.type != CellType::Text || !texts_) return nullptr;
    // The index was stored as a double; it is checked against the list because the cell's value
    // comes from a reader.
    const auto index = size_t(c.value);
    return index < texts_->size() ? &(*texts_)[index] : nullptr;
}

bool Sheet::readBool(int row, int column) const {
    const Cell* c = find(row, column);
    return c && c->type == CellType::Boolean && c->value != 0;
}

uint32_t Sheet::cellFormat(int row, int column) const {
    const Cell* c = find(row, column);
    return c ? c->format : 0;
}

double Sheet::rowHeight(int row) const {
    // Relies on the heights being sorted by finish(). When a row was given two heights, the stable
    // sort keeps their order and this finds the first.
    auto at = std::lower_bound(rowHeights_.begin(), rowHeights_.end(), row,
                               [](const auto& h, int r) { return h.first < r; });
    return at != rowHeights_.end() && at->first == row ? at->second : defaultRowHeight_;
}

double Sheet::columnWidth(int column) const {
    // Ranges are tried in the order given, so where two overlap the earlier one holds.
    for (const auto& w : columnWidths_)
        if (column >= w.first && column <= w.last) return w.width;
    return defaultColumnWidth_;
}

void Sheet::addCell(int row, const Cell& cell) {
    // Checked before the resize, so a row number from a damaged file cannot grow the table beyond
    // kMaxRows.
    if (row < 0 || row >= Book::kMaxRows) return;
    if (size_t(row) >= rows_.size()) rows_.resize(size_t(row) + 1);
    rows_[size_t(row)].push_back(cell);
}

void Sheet::addCells(int row, const Cell* cells, size_t count) {
    // An empty batch returns early and so does not lengthen the table. The cells passed in must
    // not lie in this row itself, as the insert may move its storage.
    if (row < 0 || row >= Book::kMaxRows || count == 0) return;
    if (size_t(row) >= rows_.size()) rows_.resize(size_t(row) + 1);
    auto& to = rows_[size_t(row)];
    to.insert(to.end(), cells, cells + count);
}

void Sheet::setRowHeight(int row, double height) {
    if (row >= 0 && height >= 0) rowHeights_.emplace_back(row, height);
}

void Sheet::setColumnWidth(int first, int last, double width) {
    if (first >= 0 && last >= first && width >= 0) columnWidths_.push_back({first, last, width});
}

void Sheet::setDefaults(double rowHeight, double columnWidth) {
    // Zero or less leaves the default as it was, unlike the setters for single rows and columns,
    // which keep a zero.
    if (rowHeight > 0) defaultRowHeight_ = rowHeight;
    if (columnWidth > 0) defaultColumnWidth_ = columnWidth;
}

void Sheet::finish(const std::vector<std::string>* texts) {
    texts_ = texts;
    std::stable_sort(rowHeights_.begin(), rowHeights_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Starting values that no cell can have: firstRow stays -1 until a row with cells turns up,
    // and firstColumn starts at the limit so that the first minimum replaces it.
    int firstRow = -1, lastRow = -1, firstColumn = Book::kMaxColumns, lastColumn = -1;
    for (size_t r = 0; r < rows_.size(); ++r) {
        auto& cells = rows_[r];
        if (cells.empty()) continue;
        auto byColumn = [](const Cell& a, const Cell& b) { return a.column < b.column; };
        // The sort must be stable: cells of the same column have to stay in the order given, or
        // the step below could not tell which came last.
        if (!std::is_sorted(cells.begin(), cells.end(), byColumn)) std::stable_sort(cells.begin(), cells.end(), byColumn);
        // A cell given twice keeps its last value.
        auto last = std::unique(cells.rbegin(), cells.rend(),
                                [](const Cell& a, const Cell& b) { return a.column == b.column; });
        // Working from the back, unique packs the kept cells at the row's end, and base() is the
        // first of them. For columns 1, 1, 2 it points at the second cell, and the erase drops the
        // older 1.
        cells.erase(cells.begin(), last.base());
        if (firstRow < 0) firstRow = int(r);
        lastRow = int(r);
        firstColumn = std::min(firstColumn, int(cells.front().column));
        lastColumn = std::max(lastColumn, int(cells.back().column));
    }
    if (firstRow < 0) {
        firstRow_ = lastRow_ = firstColumn_ = lastColumn_ = 0;
        return;
    }
    firstRow_ = firstRow;
    // Ends are one past the last: a single cell in row 4 gives the rows 4 to 5.
    lastRow_ = lastRow + 1;
    firstColumn_ = firstColumn;
    lastColumn_ = lastColumn + 1;
}

// ---- books -----------------------------------------------------------------------------------

const Sheet* Book::sheet(int index) const {
    return index >= 0 && index < int(sheets_.size()) ? &sheets_[size_t(index)] : nullptr;
}

const Format* Book::format(uint32_t index) const { return index < formats_.size() ? &formats_[index] : nullptr; }

const Font* Book::font(int index) const {
    return index >= 0 && index < int(fonts_.size()) ? &fonts_[size_t(index)] : nullptr;
}

const std::string* Book::customNumberFormat(int id) const {
    // A plain search in which the first entry of an id wins.
    for (const auto& [key, text] : custom_)
        if (key == id) return &text;
    return nullptr;
}

bool Book::isDate(const Sheet& sheet, int row, int column) const {
    const Sheet::Cell* c = sheet.find(row, column);
    return c && isDateCell(*c);
}

bool Book::isDateFormatIndex(uint32_t index) const {
    // Worked out from the format itself rather than from the table finish() fills, so readers can
    // ask while they are still adding cells.
    return index < formats_.size() && isDateFormat(formats_[index].numFormat, customNumberFormat(formats_[index].numFormat));
}

void Book::setFormats(std::vector<Format> formats, std::vector<Font> fonts,
                      std::vector<std::pair<int, std::string>> custom) {
    formats_ = std::move(formats);
    // Format 0 has to exist, because finish() sends cells with a bad index to it and cellFormat
    // answers 0 for a missing cell.
    if (formats_.empty()) formats_.push_back(Format{});
    // The fonts go in before the check below, which measures the font indexes against the new
    // list.
    fonts_ = std::move(fonts);
    custom_ = std::move(custom);
    // A format pointing at a font that is not there has none.
    for (auto& f : formats_)
        if (f.font >= int(fonts_.size())) f.font = -1;
}

void Book::finish() {
    // One entry for each format, so that isDateCell needs only a lookup instead of reading the
    // format's text for each cell. Formats set after this would not be reflected in it.
    dateFormats_.assign(formats_.size(), 0);
    for (size_t i = 0; i < formats_.size(); ++i)
        dateFormats_[i] = isDateFormatIndex(uint32_t(i));
    for (auto& s : sheets_) {
        // Cells naming a format that does not exist use the default one.
        for (auto& row : s.rows_)
            for (auto& c : row)
                if (c.format >= formats_.size()) c.format = 0;
        s.finish(&texts_);
    }
}

}  // namespace platform::Spreadsheet
