/*
 * Cuts one field at the cursor, ended by a tab, by a comma or tab, or by a space, depending on the
 * tag. read passes leading spaces, takes the text up to the separator, or through a quoted part
 * first, and leaves the cursor behind the separator for the next parser. A field that reaches the
 * line's end may be continued by crossLines, which moves the same cursor on.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"

#include <climits>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<DataDocumentTable_Parser_Automatic> DataDocumentTable_Parser_Automatic::createWithTag(int tag) {
    auto parser = std::make_shared<DataDocumentTable_Parser_Automatic>();
    parser->tag_ = tag;
    return parser;
}

bool DataDocumentTable_Parser_Automatic::isSeparator(char c) const {
    if (tag_ == 4) return c == '\t';
    if (tag_ == 5) return c == ' ';
    return c == '\t' || c == ',';
}

bool DataDocumentTable_Parser_Automatic::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                              const DataDocumentTable_SubHeaderCheck* check,
                                              DataDocumentTable_ParseResult* preview) {
    if (tag_ != 1 && tag_ != 4 && tag_ != 5) {
        VQMessageCenter::addMessage("");
        // The replaced tag is stored, so the message comes once per parser and not once per field.
        tag_ = 1;
    }
    emptyParsedString();
    auto current = lines.line(line);
    if (preview && position == 0 && check && current && check->stopForHeader(*current)) return false;
    // After the second field of "a,b," the cursor is at 4, the line's size, so the empty third
    // field is answered as missing, just as it is in "a,b".
    if (!current || position >= int64_t(current->size())) {
        return answerMissingField(preview, true);
    }
    std::string_view text = *current;
    int64_t p = position;
    int64_t end = 0;           // the field's end: a separator or the line's end
    bool quoted = false;
    int32_t start = int32_t(p);
    if (text[size_t(p)] == '\t') {
        end = p;
    } else {
        // With the space tag this makes a run of spaces one separator: in "a  b" the cursor is at
        // 2 after the first field and the next one starts at 3.
        p = ImportText::skipSpaces(text, p);
        start = ImportText::clampToCursor(p);
        if (tag_ == 1 && p < int64_t(text.size()) && text[size_t(p)] == '"') {
            quoted = true;
            int64_t q = p + 1;
            for (;;) {
                size_t k = text.find('"', size_t(q));
                if (k == std::string_view::npos) {
                    // The quote goes on over the line end, whatever the crossing setting.
                    returnString.append(text.substr(size_t(q)));
                    auto next = lines.nextLine(line);
                    if (!next) {
                        // A quote still open when the lines run out is accepted: what was gathered
                        // becomes the field.
                        position = 0;
                        if (preview) {
                            preview->st = start;
                            preview->enL = line;
                        }
                        describeField(preview, true);
                        return true;
                    }
                    returnString += ' ';
                    text = *next;
                    q = 0;
                    continue;
                }
                returnString.append(text.substr(size_t(q), k - size_t(q)));
                // Two quotes in a row stand for one inside the field, so the search goes on behind
                // both.
                if (k + 1 < text.size() && text[k + 1] == '"') {
                    returnString += '"';
                    q = int64_t(k) + 2;
                    continue;
                }
                q = int64_t(k) + 1;
                break;
            }
            size_t sep = text.find_first_of("\t,", size_t(q));
            if (sep == std::string_view::npos) sep = text.size();
            // Text between the closing quote and the separator still belongs to the field: "ab"cd
            // gives abcd. Only spaces just before the separator go; those inside the quotes are
            // kept.
            std::string_view tail = text.substr(size_t(q), sep - size_t(q));
            while (!tail.empty() && tail.back() == ' ') tail.remove_suffix(1);
            returnString.append(tail);
            end = int64_t(sep);
        } else {
            end = p;
            while (end < int64_t(text.size()) && !isSeparator(text[size_t(end)])) ++end;
            returnString.assign(ImportText::trimSpaces(text.substr(size_t(p), size_t(end - p))));
        }
    }
    // `line` may have moved on within a quoted field, so the preview takes its first line from the
    // result the caller filled.
    const int32_t startLine = preview ? preview->stL : line;
    bool atLineEnd = end >= int64_t(text.size());
    if (atLineEnd && !quoted && allowToCrossLineBoundary) {
        crossLines(lines, line, position);
    } else {
        // At a line's end there is no separator to step over: in "ab,c" the cursor goes to 3 after
        // the first field and to 4, the line's size, after the second.
        position = ImportText::clampToCursor(end + (atLineEnd ? 0 : 1));
    }
    if (preview) {
        preview->stL = startLine;
        preview->st = start;
        preview->enL = line;
        preview->en = quoted || line != startLine ? ImportText::clampToCursor(end)
                                                  : ImportText::clampToCursor(start + int64_t(returnString.size()));
    }
    describeField(preview, true);
    return true;
}

// Called for an unquoted field that ran into its line's end. It takes in lines until one has a
// separator and puts the cursor behind that; empty lines add nothing. When the lines run out, the
// text gathered so far stays the field.
void DataDocumentTable_Parser_Automatic::crossLines(DataDocumentTable_ImportLines& lines, int32_t& line,
                                                    int32_t& position) {
    for (;;) {
        auto next = lines.nextLine(line);
        if (!next) {
            position = 0;
            return;
        }
        std::string_view text = *next;
        if (text.empty()) continue;
        size_t sep = 0;
        while (sep < text.size() && !isSeparator(text[sep])) ++sep;
        if (sep == text.size()) {
            returnString += ' ';
            returnString.append(text);
            continue;
        }
        returnString.append(text.substr(0, sep));
        position = ImportText::clampToCursor(int64_t(sep) + 1);
        return;
    }
}
