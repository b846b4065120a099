/*
 * Turns pasted text into columns of strings and hands them to the table. popTheQuestion reads the
 * pasteboard into lines, recomputeColumns splits these with one of two static converters, and both
 * the preview methods and hitPaste read the resulting convertedColumns_. The converters share
 * splitRecord, which may use up several lines for one record, so rows count records and not lines.
 * Clean-ups are applied when a cell is shown or pasted, so changing them needs no new conversion.
 * The sheet is open while contentAsLines_ holds a value, and sheetEnded resets it.
 */
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRNewColumnKind.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {

using Column = DataDocumentTable_PasteSpecial::Column;

// How a line is split: the separator characters, and whether spaces before
// a value are passed over (else only a run of spaces that would give an
// empty value, where a space separates).
struct Splitting {
    // When empty, isSeparator is false for every character, and an unquoted line becomes a single
    // value.
    std::string separators;
    bool skipLeadingSpaces = true;  // by the byte splitter, in ASCII lines
    bool strict = true;             // by the character splitter: strict passes over spaces before every value
    bool isSeparator(char c) const { return separators.find(c) != std::string::npos; }
};

// The cast matters because plain char may be signed, and bytes from 0x80 up would then compare as
// negative. An empty text counts as ASCII.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The character splitter passes over line breaks before a value: CR, LF and
// the line separator U+2028.
size_t pastLineBreaks(const std::string& text, size_t p) {
    // A CR LF pair takes two turns. compare accepts p equal to the size, where the empty rest
    // never matches, but throws beyond it, so p must not exceed the text.
    for (;;) {
        if (p < text.size() && (text[p] == '\r' || text[p] == '\n')) ++p;
        else if (text.compare(p, 3, "\u2028") == 0) p += 3;
        else return p;
    }
}

enum class Found { None, Tab, Bar, Semicolon, Comma };

// The scan of the first lines for a separator: a tab anywhere wins; the
// first bar, semicolon or comma is kept, except that a comma, when
// `commaOverrides`, replaces a bar or semicolon.
Found scanForSeparator(const std::vector<std::string>& lines, size_t last, bool lookForComma) {
    Found found = Found::None;
    size_t scanned = 0;
    for (size_t i = 0; i <= last && i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A tab ends the scan at once, even when an earlier line has already given a bar,
        // semicolon or comma.
        if (line.find('\t') != std::string::npos) return Found::Tab;
        const bool comma = lookForComma && line.find(',') != std::string::npos;
        if (found == Found::None) {
            if (line.find('|') != std::string::npos) found = Found::Bar;
            else if (line.find(';') != std::string::npos) found = Found::Semicolon;
            else if (comma) found = Found::Comma;
        }
        // lookForComma both admits the comma and lets it override, on the same line or a later
        // one: "a;b" followed by "c,d" gives Comma, but Semicolon when the flag is off.
        if (comma && (found == Found::Bar || found == Found::Semicolon)) found = Found::Comma;
        scanned += line.size();
        // The limit counts bytes and is tested after a line is searched, so a first line of 5000
        // bytes is still searched whole and nothing after it is.
        if (scanned >= 1000) break;
    }
    return found;
}

// Comma also splits at tabs, which matters for a tab beyond the scanned lines. Both callers handle
// None themselves before they call this.
std::string separatorsOf(Found found) {
    switch (found) {
        case Found::Tab: return "\t";
        case Found::Bar: return "|";
        case Found::Semicolon: return ";";
        case Found::Comma: return ",\t";
        case Found::None: break;
    }
    return std::string();
}

constexpr const char* kBlanks = "\t ,;";

// The first and last non-empty lines; none when every line is empty.
std::optional<std::pair<size_t, size_t>> dataRange(const std::vector<std::string>& lines) {
    // Only truly empty lines are trimmed; a line of spaces counts as data.
    size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    if (first == lines.size()) return std::nullopt;
    // This needs no lower bound, because lines[first] is known to be non-empty and stops it.
    size_t last = lines.size() - 1;
    while (lines[last].empty()) --last;
    return std::make_pair(first, last);
}

// Splits the record that starts at line i into values; a quoted value left
// open continues on the next non-empty lines up to `last`. Answers the line
// after the record. An ASCII line is split byte by byte; a line with
// characters outside ASCII character by character, where line breaks before
// a value are passed over, spaces before a value by the strict rule, a
// closing quote is followed by exactly one separator (text after it is the
// next value), and a value of one space or one no-break space is empty. A
// quoted value continued onto a line outside ASCII puts the rest of the
// record under the character rules.
size_t splitRecord(const std::vector<std::string>& lines, size_t i, size_t last, const Splitting& s,
                   std::vector<std::string>& values) {
    // A copy, because lines that continue a quoted value are appended to it.
    std::string text = lines[i];
    // Starts past i and only grows, which is what makes the loop in convert advance.
    size_t next = i + 1;
    size_t p = 0;
    bool ascii = isAscii(text);
    // A separator at the very end adds no empty value: "a,b," gives two values, while "a,,b" gives
    // three. An empty line gives none.
    while (p < text.size()) {
        if (!ascii) {
            p = pastLineBreaks(text, p);
            if (p >= text.size()) break;
            if (s.strict || s.isSeparator(text[p]))
                while (p < text.size() && text[p] == ' ') ++p;
        } else if (s.skipLeadingSpaces || s.isSeparator(' ')) {
            while (p < text.size() && text[p] == ' ') ++p;
        }
        if (p < text.size() && text[p] == '"') {
            std::string value;
            size_t q = p + 1;
            // An opening quote that is the last character of the text gives an empty value and
            // does not draw in the next line.
            const bool quoteEndsLine = q == text.size();
            for (;;) {
                if (q >= text.size()) {
                    while (next <= last && lines[next].empty()) ++next;
                    if (quoteEndsLine || next > last) break;
                    if (!isAscii(lines[next])) ascii = false;
                    // The join is a backslash, an n and a space as visible characters, not a line
                    // break. The lines "ab (with an open quote) and cd",e give the value ab\n cd
                    // and then e. Since q stays where it was, reading goes on at the join. A quote
                    // that is never closed draws in every remaining line up to last.
                    text += "\\n " + lines[next++];
                    continue;
                }
                if (text[q] == '"') {
                    // A doubled quote inside a quoted value stands for one quote and does not
                    // close it.
                    if (q + 1 < text.size() && text[q + 1] == '"') {
                        value.push_back('"');
                        q += 2;
                        continue;
                    }
                    ++q;
                    break;
                }
                value.push_back(text[q++]);
            }
            values.push_back(std::move(value));
            p = q;
            // In ASCII text whatever stands between the closing quote and the next separator is
            // dropped: "a"xyz,b gives a and b.
            if (ascii)
                while (p < text.size() && !s.isSeparator(text[p])) ++p;
        } else {
            // When skipped spaces ran to the end of the text, p equals its size and an empty value
            // is added. So "a, " split at commas gives two values, while "a," gives one.
            size_t e = p;
            while (e < text.size() && !s.isSeparator(text[e])) ++e;
            std::string value = text.substr(p, e - p);
            if (!ascii && (value == " " || value == "\u00A0")) value.clear();
            values.push_back(std::move(value));
            p = e;
        }
        if (p < text.size()) ++p;  // the separator (after a quote outside ASCII, whatever character follows)
    }
    return next;
}

// Calls add once per record, in order. An empty line inside the data range also makes a record,
// with no values.
template <typename Add>
void convert(const std::vector<std::string>& lines, const Splitting& s, VQProgress* progress, Add add) {
    const auto range = dataRange(lines);
    if (!range) return;
    const auto [first, last] = *range;
    size_t counted = 0;
    for (size_t i = first; i <= last;) {
        // Dividing by last + 1 keeps the divisor above zero and the fraction below 1.
        if (progress) progress->updatePercentage(float(double(i) / double(last + 1)));
        // The abort is asked for at every 21st record only. Stopping keeps the records already
        // added, so the converters then return a partial result.
        if (++counted % 21 == 0 && progress && progress->userHasAborted()) return;
        std::vector<std::string> values;
        const size_t next = splitRecord(lines, i, last, s, values);
        add(std::move(values));
        i = next;
    }
}

// 1234567 as "1,234,567".
std::string groupedCount(int64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right so that the positions still to come stay valid: seven digits get commas
    // at 4 and then at 1.
    for (int64_t at = int64_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

}  // namespace

// ---- the converters --------------------------------------------------------------------------

std::vector<Column> DataDocumentTable_PasteSpecial::convertLinesToColumns(const std::vector<std::string>& lines,
                                                                          bool allowTab, bool allowComma,
                                                                          bool allowSpace, VQProgress* progress) {
    const auto range = dataRange(lines);
    if (!range) return {};
    Splitting s;
    if (allowTab) {
        // allowTab means detection, not tabs alone: without a tab in the scanned lines a bar or
        // semicolon may still be chosen. allowComma only decides whether commas are considered.
        const Found found = lines[range->first].find('\t') != std::string::npos
                                ? Found::Tab
                                : scanForSeparator(lines, range->second, allowComma);
        if (found != Found::None) {
            s.separators = separatorsOf(found);
        } else {
            s.separators = allowSpace ? kBlanks : allowComma ? ",\t" : "\t";
            s.strict = false;
        }
    } else {
        // Without detection the comma takes precedence over the space, and with neither allowed
        // every unquoted line stays one value.
        s.separators = allowComma ? "," : allowSpace ? " " : "";
    }
    std::vector<Column> columns;
    size_t row = 0;
    convert(lines, s, progress, [&](std::vector<std::string> values) {
        for (size_t k = 0; k < values.size(); ++k) {
            if (k >= columns.size()) columns.emplace_back();
            // Fills the rows in which this column had no value, so that the new one lands at index
            // row. The records (a,b), (c), (d,e) give a second column of b, empty, e. Columns are
            // not filled at their end, so their lengths may differ and readers must check them.
            columns[k].resize(std::max(columns[k].size(), row));
            columns[k].push_back(std::move(values[k]));
        }
        // Counts records without values too, which keeps blank lines as blank rows.
        ++row;
    });
    return columns;
}

std::vector<Column> DataDocumentTable_PasteSpecial::convertEachLineToColumn(const std::vector<std::string>& lines,
                                                                            bool allowAutomatic, bool allowTab,
                                                                            bool allowComma, bool allowSpace,
                                                                            VQProgress* progress) {
    const auto range = dataRange(lines);
    if (!range) return {};
    Splitting s;
    bool strict = true;
    Found found = Found::None;
    if (allowAutomatic) {
        // Commas are always considered here, whatever allowComma says.
        found = lines[range->first].find('\t') != std::string::npos ? Found::Tab
                                                                    : scanForSeparator(lines, range->second, true);
        if (found != Found::None) {
            s.separators = separatorsOf(found);
        } else if (allowSpace) {
            s.separators = kBlanks;
            strict = false;
        } else {
            s.separators = ",\t";
            found = Found::Comma;
        }
    } else if (allowTab && allowComma) {
        s.separators = ",\t";
        found = Found::Comma;
    } else if (allowComma) {
        s.separators = ",";
    } else if (allowTab) {
        // Tab is taken literally here, whereas convertLinesToColumns treats the same flag as a
        // request for detection.
        s.separators = "\t";
        found = Found::Tab;
    } else if (allowSpace) {
        s.separators = " ";
        strict = false;
    }
    // Spaces before a value are kept in the bar and semicolon modes only.
    s.skipLeadingSpaces = !strict || (found != Found::Bar && found != Found::Semicolon);
    s.strict = strict;
    std::vector<Column> columns;
    // A record without values still adds an empty column, so the columns keep the order and number
    // of the records.
    convert(lines, s, progress, [&](std::vector<std::string> values) { columns.push_back(std::move(values)); });
    return columns;
}

// ---- the sheet -------------------------------------------------------------------------------

DataDocumentTable_PasteSpecial& DataDocumentTable_PasteSpecial::pasteSpecialControllerOf(DataDocumentTable& table) {
    static constexpr const char* kKey = "Paste Special";
    // The cast gives null when there is no such tool or it has another type, and a new controller
    // is then stored under the key.
    if (auto* existing = dynamic_cast<DataDocumentTable_PasteSpecial*>(table.tool(kKey))) return *existing;
    return static_cast<DataDocumentTable_PasteSpecial&>(
        table.setTool(kKey, std::make_unique<DataDocumentTable_PasteSpecial>(table)));
}

bool DataDocumentTable_PasteSpecial::popTheQuestion() {
    if (isOpen()) {
        platform::Application::beep();
        VQMessageCenter::seriousErrorMessage("Called unexpectedly (paste special)");
        return false;
    }
    auto board = platform::Pasteboard::generalPasteboard();
    std::optional<std::vector<std::string>> lines;
    std::optional<std::string> text = board->stringForType(DataDocumentTable::kTabularTextType);
    if (!text) {
        text = board->stringForType(platform::Pasteboard::kStringType);
        // Only plain text is tried as a Mathematica string; the tabular type goes straight to the
        // line splitter below.
        if (text) lines = DataDocumentTable::splitAMathematicaStringIfPossible(*text);
    }
    overwriteNamesShown_ = !table_.selectedColumnIndexes().empty() || table_.maximumRowNumberDisplayed() == 0;
    states_ = boxes_;
    // Without any text the sheet still opens, with empty content.
    contentOfClipboard_ = text.value_or(std::string());
    if (!lines) lines = VQBigTextFile::splitStringIntoLines(contentOfClipboard_);
    // From here on isOpen() is true. It must come before recomputeColumns, which reads these
    // lines.
    contentAsLines_ = std::move(lines);
    recomputeColumns();
    return true;
}

void DataDocumentTable_PasteSpecial::recomputeColumns() {
    convertedColumns_.clear();
    // A named empty vector lets both arms of the conditional be lvalues, so lines refers to the
    // stored text without a copy.
    const std::vector<std::string> none;
    const std::vector<std::string>& lines = contentAsLines_ ? *contentAsLines_ : none;
    // Tag 1 sets automatic, tab and comma together, 2 sets tab only and 3 space only. Any other
    // tag allows nothing, which leaves unquoted lines whole.
    const bool automatic = separatorTag_ == 1;
    const bool tab = separatorTag_ == 1 || separatorTag_ == 2;
    const bool comma = separatorTag_ == 1;
    const bool space = separatorTag_ == 3;
    convertedColumns_ = transpose_ ? convertEachLineToColumn(lines, automatic, tab, comma, space, nullptr)
                                   : convertLinesToColumns(lines, tab, comma, space, nullptr);
    size_t longest = 0;
    for (const Column& c : convertedColumns_) longest = std::max(longest, c.size());
    // The longest column counts, since columns may differ in length. The cap keeps the narrowing
    // to 32 bits in range.
    howManyRowsInColumns_ = int32_t(std::min<size_t>(longest, INT32_MAX));
    updateTable();
}

void DataDocumentTable_PasteSpecial::setHeadersFromFirstRow(bool on) { headersFromFirstRow_ = on; }

void DataDocumentTable_PasteSpecial::setCleanups(const KRTextCleanups::Switches& boxes) {
    boxes_ = boxes;
    // These two have no box on the sheet, so they are forced off whatever the caller passes.
    boxes_.removeQuotes = boxes_.removeCurrency = false;
    // applyFilter reads states_, so the preview follows the boxes at once.
    states_ = boxes_;
}

std::string DataDocumentTable_PasteSpecial::applyFilter(const std::string& text) const {
    std::string out = text;
    KRTextCleanups::apply(states_, out);
    return out;
}

// With 70 columns all are shown and the message is cleared; with 71 the preview drops to 50 and
// the message counts 21. previewColumnCount must use the same threshold.
void DataDocumentTable_PasteSpecial::updateTable() {
    if (convertedColumns_.size() > kMostColumnsShownWhole)
        errorField_ = VQNumberFormatter::convertToLocalizedCount(int64_t(convertedColumns_.size() - kPreviewedColumns)) +
                      " columns not displayed";
    else
        errorField_.clear();
}

size_t DataDocumentTable_PasteSpecial::previewColumnCount() const {
    return convertedColumns_.size() > kMostColumnsShownWhole ? kPreviewedColumns : convertedColumns_.size();
}

// The title is the raw first cell; the clean-ups are not applied to it.
std::string DataDocumentTable_PasteSpecial::previewColumnTitle(size_t column) const {
    if (!headersFromFirstRow_ || howManyRowsInColumns_ < 1 || column >= convertedColumns_.size()) return std::string();
    const Column& c = convertedColumns_[column];
    return c.empty() ? std::string() : c.front();
}

int64_t DataDocumentTable_PasteSpecial::numberOfRows() const {
    // With no rows and the header switch on the difference would be -1.
    return std::max<int64_t>(0, howManyRowsInColumns_ - (headersFromFirstRow_ ? 1 : 0));
}

std::string DataDocumentTable_PasteSpecial::objectValue(const std::string& identifier, int64_t row) const {
    if (identifier == "#") return groupedCount(row + 1);
    size_t index = 0;
    const auto [end, error] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), index);
    // Parsing stops at the first non-digit, so "3x" still reads column 3. A sign, an overflow or
    // an index past the columns gives an empty text.
    if (error != std::errc() || end == identifier.data() || index >= convertedColumns_.size() || row < 0)
        return std::string();
    const Column& c = convertedColumns_[index];
    // With headers on, row 0 shows the second cell, since the first serves as the title.
    const size_t at = size_t(row) + (headersFromFirstRow_ ? 1 : 0);
    return at < c.size() ? applyFilter(c[at]) : std::string();
}

void DataDocumentTable_PasteSpecial::hitPaste() {
    const bool names = namesTaken();
    std::vector<KRColumnDescription> list;
    for (const Column& c : convertedColumns_) {
        KRColumnDescription d;
        // The name is set only when overwriting is on, but the loop below leaves out the first
        // cell whenever names are taken. With overwriting off, the cells Mass, 1, 2 paste as 1, 2
        // without a name.
        if (names && overwriteColumnNames_ && !c.empty()) d.name = c.front();
        KRColumnDescription::Strings strings;
        for (size_t i = names ? 1 : 0; i < c.size(); ++i) strings.push_back(applyFilter(c[i]));
        // The kind the first cells decide, as every import's new columns.
        const KRNewColumnKind::Decided decided = KRNewColumnKind::forCells(strings);
        d.type = decided.description.type.empty() ? "Ascii" : decided.description.type;
        d.settings = decided.description.settings;
        // Moved only after forCells has read the cells.
        d.strings = std::move(strings);
        list.push_back(std::move(d));
    }
    // Clears convertedColumns_, so it must follow the loop; list already owns everything the paste
    // needs.
    sheetEnded();
    KRTablePaste(table_).overwriteSelectionWithStringContent(list, overwriteColumnNames_, false);
}

// The separator, transpose, header and clean-up choices are kept for the next opening.
void DataDocumentTable_PasteSpecial::sheetEnded() {
    contentOfClipboard_.clear();
    contentAsLines_.reset();
    convertedColumns_.clear();
    howManyRowsInColumns_ = 0;
}
