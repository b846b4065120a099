// The field kinds that stay on one line unless told otherwise: fixed width,
// up to a match text, and the rest of the line.
#include <climits>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"

namespace {

// The highlighted range of a field cut from text[from, to) and trimmed.
void highlightTrimmed(DataDocumentTable_ParseResult* preview, std::string_view text, int64_t from, int64_t to,
                      int32_t line) {
    // The offset from run to trimmed counts the leading spaces, which works because trimSpaces
    // answers a view into run and not a copy. A run "  ab " cut at 4 to 9 gives a range of 6 to 8.
    // The end is measured from the trimmed start, so st has to be set first.
    if (!preview) return;
    std::string_view run = text.substr(size_t(from), size_t(to - from));
    std::string_view trimmed = ImportText::trimSpaces(run);
    preview->st = ImportText::clampToCursor(from + int64_t(trimmed.data() - run.data()));
    preview->en = ImportText::clampToCursor(preview->st + int64_t(trimmed.size()));
    preview->stL = preview->enL = line;
}

}  // namespace

std::shared_ptr<DataDocumentTable_Parser_FixedWidth> DataDocumentTable_Parser_FixedWidth::createWithWidth(int width) {
    auto parser = std::make_shared<DataDocumentTable_Parser_FixedWidth>();
    // A negative width counts as 0.
    parser->width = width < 0 ? 0 : width;
    return parser;
}

bool DataDocumentTable_Parser_FixedWidth::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                               const DataDocumentTable_SubHeaderCheck*,
                                               DataDocumentTable_ParseResult* preview) {
    emptyParsedString();
    auto current = lines.line(line);
    // A missing line and a cursor at or past the end of the line both count as a missing field, so
    // an empty line always does. The cursor is left where it was, and this kind never moves to
    // another line.
    if (!current || position >= int64_t(current->size())) return answerMissingField(preview, false);
    std::string_view text = *current;
    // The width counts characters while the cursor counts bytes. Three characters of "é12x" from 0
    // end at byte 4, because "é" takes two bytes.
    int64_t end = ImportText::stepCharacters(text, position, width);
    returnString.assign(ImportText::trimSpaces(text.substr(size_t(position), size_t(end - position))));
    highlightTrimmed(preview, text, position, end, line);
    // The cursor goes to the end of the untrimmed cut, so padding belongs to this field and the
    // next one starts at its own column.
    position = ImportText::clampToCursor(end);
    describeField(preview, false);
    return true;
}

std::shared_ptr<DataDocumentTable_Parser_UntilMatch>
DataDocumentTable_Parser_UntilMatch::createWithMatchSkipMatchAllowReturns(const std::string& match, bool skip,
                                                                          bool allowReturns) {
    auto parser = std::make_shared<DataDocumentTable_Parser_UntilMatch>();
    parser->matchStringUTF8 = match;
    parser->skipOverMatch = skip;
    parser->allowToCrossLineBoundary = allowReturns;
    return parser;
}

// Reads up to the match text, or takes the rest of the line when the text is not there. A failed
// match is still a successful read, and only a missing line makes the field missing. A cursor at
// the end of the line reads an empty text.
bool DataDocumentTable_Parser_UntilMatch::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                               const DataDocumentTable_SubHeaderCheck*,
                                               DataDocumentTable_ParseResult* preview) {
    emptyParsedString();
    auto current = lines.line(line);
    if (!current) return answerMissingField(preview, true);
    std::string_view text = *current;
    // Keeps the start within the line, since substr throws when it starts beyond the end.
    const int64_t from = std::min<int64_t>(std::max(position, 0), int64_t(text.size()));
    // An empty match text is never found.
    auto find = [&](std::string_view in, int64_t start) {
        // Without this test find would answer start for an empty text, and the field would end
        // where it began.
        if (matchStringUTF8.empty()) return std::string_view::npos;
        return in.find(matchStringUTF8, size_t(start));
    };
    // The preview ends before the match text even when the cursor goes past it. With ";" found at
    // 2 in "ab;cd", en is 2 and the cursor goes to 3 when skipping, or stays at 2 when not. In
    // that second case a following search for the same text matches at once.
    auto placeAt = [&](int64_t m) {
        position = ImportText::clampToCursor(m + (skipOverMatch ? int64_t(matchStringUTF8.size()) : 0));
        if (preview) preview->en = ImportText::clampToCursor(m);
    };
    size_t m = find(text, from);
    if (m != std::string_view::npos) {
        returnString.assign(ImportText::trimSpaces(text.substr(size_t(from), m - size_t(from))));
        placeAt(int64_t(m));
    } else {
        returnString.assign(text.substr(size_t(from)));
        position = ImportText::clampToCursor(int64_t(text.size()));
        if (preview) preview->en = position;
        // Goes on until a line holds the match text or no line is left. When the lines run out,
        // the text gathered so far is still the field, and the cursor stands at position 0.
        while (allowToCrossLineBoundary) {
            auto next = lines.nextLine(line);
            if (!next) {
                position = 0;
                if (preview) preview->en = 0;
                break;
            }
            size_t k = find(*next, 0);
            if (k == std::string_view::npos) {
                returnString += ' ';
                returnString.append(*next);
                continue;
            }
            returnString.append(ImportText::trimSpaces(next->substr(0, k)));
            placeAt(int64_t(k));
            break;
        }
    }
    // Set after the loop, because the field may have ended on a later line than it began.
    if (preview) preview->enL = line;
    describeField(preview, true);
    return true;
}

std::shared_ptr<DataDocumentTable_Parser_EndOfLine> DataDocumentTable_Parser_EndOfLine::create() {
    return std::make_shared<DataDocumentTable_Parser_EndOfLine>();
}

bool DataDocumentTable_Parser_EndOfLine::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                              const DataDocumentTable_SubHeaderCheck*,
                                              DataDocumentTable_ParseResult* preview) {
    emptyParsedString();
    auto current = lines.line(line);
    if (!current) return answerMissingField(preview, false);
    std::string_view text = *current;
    // A cursor past the end is drawn back to it, which gives an empty field and not a missing one.
    const int64_t from = std::min<int64_t>(std::max(position, 0), int64_t(text.size()));
    returnString.assign(ImportText::trimSpaces(text.substr(size_t(from))));
    // The end is recorded before the cursor moves on, so that it names the line the field was read
    // from.
    if (preview) {
        preview->en = ImportText::clampToCursor(int64_t(text.size()));
        preview->enL = line;
    }
    // Goes to the start of the next line. At INT32_MAX the line stays as it is, since a signed
    // overflow is undefined.
    if (line < INT32_MAX) ++line;
    position = 0;
    describeField(preview, false);
    return true;
}
