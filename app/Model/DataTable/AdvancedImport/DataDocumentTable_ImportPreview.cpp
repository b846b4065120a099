/*
 * Runs a converter's parsers over the first lines of a file held in memory and returns the rows,
 * the displayed text and the highlights. One cursor of line and byte position passes from the
 * header actions to the sub-header and content parsers, each going on where the one before
 * stopped. At the start of each record the termination line is tried first, then the sub-header,
 * then the content. Fields are collected as they are read and become highlights only at the end,
 * once the character offset of each line is known.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Field = DataDocumentTable_PreviewField;
using Highlight = DataDocumentTable_PreviewHighlight;

// An index out of range or a null line reads as empty text, so callers need no checks of their
// own.
std::string_view textOf(const DataDocumentTable_ImportPreview::Lines& lines, int64_t n) {
    return n >= 0 && n < int64_t(lines.size()) && lines[size_t(n)] ? lines[size_t(n)]->view() : std::string_view();
}

// The highlights of the fields, in the order they were read, over lines
// whose starts (in characters) are known.
class HighlightBuilder {
public:
    HighlightBuilder(const DataDocumentTable_ImportPreview::Lines& lines, int64_t count,
                     const std::vector<int64_t>& starts, std::vector<Highlight>& out)
        : lines_(lines), count_(count), starts_(starts), out_(out) {}

    // False when the field ends before it starts: nothing after it is shown.
    bool add(const Field& f) {
        // The order of the tests sets the precedence: termination, then strike, then an ordinary
        // field. The check for a reversed field comes first, so even a field shown plain can end
        // the highlighting.
        const auto& r = f.read;
        if (r.enL < r.stL) return false;
        Highlight h;
        if (f.termination) h.style = Highlight::Style::Termination;
        else if (r.strike) h.style = Highlight::Style::Strike;
        else if (r.attribute && !r.skipped) h.style = Highlight::Style::Field;
        else return true;  // shown plain
        h.colour = f.colour;
        if (r.stL == r.enL) {
            range(r.stL, r.st, r.en, h);
            return true;
        }
        range(r.stL, r.st, INT64_MAX, h);
        for (int64_t l = int64_t(r.stL) + 1; l < r.enL; ++l) range(l, 0, INT64_MAX, h);
        range(r.enL, 0, r.en, h);
        return true;
    }

private:
    // Bytes [from, to) of line l; INT64_MAX is its end. A range past the
    // line's end is left plain.
    void range(int64_t l, int64_t from, int64_t to, Highlight h) {
        // The highlight comes in by value, so each line sets its own start and length while
        // sharing style and colour.
        if (l < 0 || l >= count_) return;
        const std::string_view text = textOf(lines_, l);
        if (to == INT64_MAX) to = int64_t(text.size());
        if (from < 0 || to <= from || to > int64_t(text.size())) return;
        // Parsers count bytes, the display counts characters. In the UTF-8 text "é,b" the "b" is
        // byte 3 but character 2; on a line starting at 10 its highlight starts at 12 with length
        // 1.
        const int64_t a = ImportText::characterCount(text, from), b = ImportText::characterCount(text, to);
        h.start = starts_[size_t(l)] + a;
        h.length = b - a;
        out_.push_back(h);
    }

    const DataDocumentTable_ImportPreview::Lines& lines_;
    int64_t count_;
    const std::vector<int64_t>& starts_;
    std::vector<Highlight>& out_;
};

}  // namespace

DataDocumentTable_ImportPreview::Colour DataDocumentTable_ImportPreview::colourNumber(int k, bool darkMode) {
    static constexpr int kPalette[kPaletteSize][3] = {{166, 206, 227}, {31, 120, 180}, {178, 223, 138}, {51, 160, 44},
                                                      {251, 154, 153}, {253, 191, 111}, {255, 127, 0},  {202, 178, 214},
                                                      {106, 61, 154},  {255, 255, 153}, {177, 89, 40}};
    // The remainder of a negative number is negative in C++, so the size is added and the
    // remainder taken again: 13 gives 2 and -1 gives 10.
    const int* c = kPalette[((k % kPaletteSize) + kPaletteSize) % kPaletteSize];
    const Colour colour{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
    // The dark appearance shows each half and half with black.
    return darkMode ? colour.shadowWithLevel(0.5) : colour;
}

// Each control character becomes exactly one visible character. Highlights are counted on the raw
// line, so a replacement of two characters would shift every later one.
std::string DataDocumentTable_ImportPreview::displayedLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\t') out += "\xE2\x87\xA5";       // ⇥
        else if (c == '\f') out += "\xE2\x86\xA1";  // ↡
        else out += c;
    }
    return out;
}

DataDocumentTable_PreviewResult DataDocumentTable_ImportPreview::computeParserForPreview(
    const Lines& allLines, bool skipEmptyLines, const Parsers& content, int64_t howMany,
    const std::vector<std::shared_ptr<DataDocumentTable_Header_Action>>& header,
    const std::optional<DataDocumentTable_LineRule>& termination, const Parsers& subHeader,
    const std::optional<DataDocumentTable_LineRule>& subHeaderInfo) {
    DataDocumentTable_PreviewResult result;
    // At least one line is asked for, but never more than exist: 0 of 50 lines gives 1, and an
    // empty file gives 0.
    const int64_t n = std::min<int64_t>(std::max<int64_t>(howMany, 1), int64_t(allLines.size()));
    // The parsers get this shortened copy, so a field cannot run on into lines beyond the preview.
    const Lines lines(allLines.begin(), allLines.begin() + n);
    const int32_t count = ImportText::clampToCursor(n);

    int32_t line = 0, position = 0;
    for (const auto& action : header)
        if (action) action->skipLineNumberPosition(lines, line, position);
    // Header actions may move past the end; the cursor is brought back so that headerLines stays
    // within the preview.
    if (line > count) line = count;
    result.headerLines = line;

    std::map<const DataDocumentTable_Parser*, int> colours;
    int next = 0;
    for (const auto* group : {&subHeader, &content})
        for (const auto& p : *group)
            if (p->isADataColumn()) colours[p.get()] = next++ % kPaletteSize;
    auto colourOf = [&](const DataDocumentTable_Parser& p) {
        auto it = colours.find(&p);
        return it == colours.end() ? -1 : it->second;
    };
    const auto check = DataDocumentTable_ImportSections::subHeaderCheckFor(subHeaderInfo);
    // These values outlive a record: each row starts with the latest ones until another sub-header
    // replaces them.
    std::vector<std::optional<Field>> subValues(subHeader.size());
    std::vector<Field> fields;
    std::optional<Field> terminationMark;

    while (!content.empty()) {
        if (skipEmptyLines)
            while (line < count && textOf(lines, line).empty()) ++line, position = 0;
        if (line >= count) break;
        const int32_t rememberedLine = line, rememberedPosition = position;
        const std::string_view text = textOf(lines, line);
        if (auto at = DataDocumentTable_ImportSections::terminationIn(termination, text)) {
            Field mark;
            mark.termination = true;
            mark.read.st = int32_t(*at);
            // The mark covers just the matched string: found at byte 3 with length 4, it spans 3
            // to 7.
            mark.read.en = int32_t(*at + int64_t(termination->string.size()));
            mark.read.stL = mark.read.enL = line;
            mark.read.attribute = true;
            fields.push_back(mark);
            terminationMark = mark;
            break;
        }
        if (check && check->stopForHeader(text)) {
            size_t i = 0;
            for (; i < subHeader.size() && line < count; ++i) {
                auto read = subHeader[i]->parseLineNumberPosition(lines, line, position, nullptr);
                if (!read) break;
                subValues[i] = Field{*read, colourOf(*subHeader[i]), false};
                fields.push_back(*subValues[i]);
            }
            // Slots not read this time are cleared, or values of the previous sub-header would
            // show beside the new ones. If the second of three parsers fails, only the first slot
            // stays filled.
            for (size_t j = i; j < subHeader.size(); ++j) subValues[j].reset();
            // Goes on to a fresh line after a partly read one. It also steps over a sub-header
            // that consumed nothing; the `continue` below skips the check for progress, so the
            // loop would otherwise stay on this line.
            if (position > 0 || line == rememberedLine) ++line, position = 0;
            if (line >= count) break;
            continue;
        }
        // Starting from all sub-header slots, filled or not, keeps content field k at index
        // subHeader.size() + k.
        std::vector<std::optional<Field>> row(subValues);
        bool anyData = false, lastAnswered = false;
        for (size_t k = 0; k < content.size() && line < count; ++k) {
            auto read = content[k]->parseLineNumberPosition(lines, line, position, check.get());
            lastAnswered = read.has_value();
            if (!read) break;
            Field f{*read, colourOf(*content[k]), false};
            row.push_back(f);
            fields.push_back(f);
            if (content[k]->isADataColumn()) anyData = true;
        }
        // A record without any data column gives no row, though its fields are still highlighted.
        if (anyData) result.parsedResult.push_back(std::move(row));
        // This is the answer of the last parser tried. After a failure the cursor stays where it
        // is, and the next record starts there.
        if (lastAnswered) {
            if (!content.back()->endsAtTheBeginningOfALine()) {
                ++line, position = 0;
            } else if (position > 0) {
                VQMessageCenter::addMessage("Isn't at the beginning");
                ++line, position = 0;
            }
        }
        if (result.parsedResult.size() >= kMostRows) break;
        // A pass that moved neither line nor position would repeat forever, so it ends the
        // preview.
        if ((line == rememberedLine && position == rememberedPosition) || line >= count) break;
    }
    if (terminationMark) result.parsedResult.push_back({terminationMark});

    // The displayed text: every line and a line end; the highlights by character.
    int64_t offset = 0;
    // Offsets count characters plus one for the line end: lines of 4 and 1 characters start at 0
    // and 5. Empty lines get an entry too, so the index here equals the line number used by the
    // fields.
    for (int64_t l = 0; l < n; ++l) {
        const std::string_view text = textOf(lines, l);
        result.whereALineStarts.push_back(offset);
        result.totalText += displayedLine(text);
        result.totalText += '\n';
        offset += ImportText::characterCount(text, int64_t(text.size())) + 1;
    }
    HighlightBuilder highlights(lines, n, result.whereALineStarts, result.highlights);
    // The first reversed field stops the loop, so fields read after it stay plain while their rows
    // are kept.
    for (const auto& f : fields)
        if (!highlights.add(f)) break;
    return result;
}
