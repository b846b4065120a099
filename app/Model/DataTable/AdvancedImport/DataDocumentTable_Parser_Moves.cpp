// The kinds that read no field: a search for a text and a skip.
#include <climits>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Records where a move ended. A search sets skipped and a skip sets strike; the other flag is left
// as it was.
void markMove(DataDocumentTable_ParseResult* preview, int32_t line, int32_t position, bool skipped) {
    if (!preview) return;
    preview->enL = line;
    preview->en = position;
    (skipped ? preview->skipped : preview->strike) = true;
}

}  // namespace

void DataDocumentTable_placeAfterMatch(int thenWhat, int64_t matchLine, int64_t m, size_t textLength, int32_t& line,
                                       int32_t& position) {
    switch (thenWhat) {
        case 1: line = ImportText::clampToCursor(matchLine); position = ImportText::clampToCursor(m + int64_t(textLength)); break;
        case 3: line = ImportText::clampToCursor(matchLine + 1); position = 0; break;
        case 4: line = ImportText::clampToCursor(matchLine); position = 0; break;
        default: line = ImportText::clampToCursor(matchLine); position = ImportText::clampToCursor(m); break;
    }
}

std::shared_ptr<DataDocumentTable_Parser_Search> DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption(
    const std::string& text, int where, int whatToDo) {
    auto parser = std::make_shared<DataDocumentTable_Parser_Search>();
    parser->strUTF8 = text;
    parser->where = where;
    parser->whatToDo = whatToDo;
    parser->createsColumn_ = false;
    return parser;
}

bool DataDocumentTable_Parser_Search::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                           const DataDocumentTable_SubHeaderCheck* check,
                                           DataDocumentTable_ParseResult* preview) {
    bool done = searchLines(lines, line, position, check);
    // In a preview a failed search is not marked. Without a preview markMove does nothing, and the
    // result is passed on.
    if (preview && !done) return false;
    markMove(preview, line, position, true);
    return done;
}

bool DataDocumentTable_Parser_Search::searchLines(DataDocumentTable_ImportLines& lines, int32_t& line,
                                                  int32_t& position, const DataDocumentTable_SubHeaderCheck* check) {
    // An empty text has no place to be found, so only the moves that need no match are made: 4
    // goes to the start of this line and 3 to the start of the next. With other values the cursor
    // stays, and the search counts as done.
    if (strUTF8.empty()) {
        if (whatToDo == 4) position = 0;
        if (whatToDo == 3) DataDocumentTable_placeAfterMatch(3, line, 0, 0, line, position);
        return true;
    }
    return DataDocumentTable_searchFromCursor(lines, line, position, strUTF8, where, whatToDo, check);
}

// Finds wanted from the cursor on and places the cursor by thenWhat. With where equal to 1 the
// text may stand anywhere in a line, otherwise only at its start.
bool DataDocumentTable_searchFromCursor(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                        const std::string& wanted, int where, int thenWhat,
                                        const DataDocumentTable_SubHeaderCheck* check) {
    const bool anywhere = where == 1;
    auto matchIn = [&](std::string_view text) {
        return anywhere ? text.find(wanted) : (text.starts_with(wanted) ? 0 : std::string_view::npos);
    };
    if (position > 0) {
        if (anywhere)
            if (auto current = lines.line(line); current && position <= int64_t(current->size()))
                if (size_t m = current->find(wanted, size_t(position)); m != std::string_view::npos) {
                    DataDocumentTable_placeAfterMatch(thenWhat, line, int64_t(m), wanted.size(), line, position);
                    return true;
                }
        line = ImportText::clampToCursor(int64_t(line) + 1);
        position = 0;
    }
    // With a check each line is tested for a header before it is searched, so a header that
    // contains the text ends the search and does not match. The cursor is then left at the start
    // of that header, or of the first line that does not exist.
    if (check) {
        for (int64_t n = line;; ++n) {
            auto text = lines.line(n);
            if (!text || check->stopForHeader(*text)) {
                line = ImportText::clampToCursor(n);
                position = 0;
                return false;
            }
            if (size_t m = matchIn(*text); m != std::string_view::npos) {
                DataDocumentTable_placeAfterMatch(thenWhat, n, int64_t(m), wanted.size(), line, position);
                return true;
            }
        }
    }
    bool lost = false;
    int64_t n = lines.findLine(line, wanted, !anywhere, &lost);
    if (lost) return false;
    line = ImportText::clampToCursor(n);
    auto text = lines.line(n);
    // Running out of lines counts as done here, while the loop with a check answers false for it.
    if (!text) {
        position = 0;
        return true;
    }
    // findLine gives only the line, so the match is looked up again for its byte offset.
    size_t m = matchIn(*text);
    if (m == std::string_view::npos) {
        // The stream stopped before its end on a line without the text: say
        // so and go on from that line.
        if (lines.reachedEnd()) position = 0;
        else VQMessageCenter::seriousErrorMessage("Unexpected, please consider sending the file and parse method.");
        return true;
    }
    DataDocumentTable_placeAfterMatch(thenWhat, n, int64_t(m), wanted.size(), line, position);
    // The next line is read so that a stream stands on it.
    if (thenWhat == 3) lines.line(line);
    return true;
}

std::shared_ptr<DataDocumentTable_Parser_Skip> DataDocumentTable_Parser_Skip::createWithLinesCharacters(int lines,
                                                                                                    int characters) {
    auto parser = std::make_shared<DataDocumentTable_Parser_Skip>();
    parser->lines_ = lines < 0 ? 0 : lines;
    parser->characters_ = characters < 0 ? 0 : characters;
    parser->createsColumn_ = false;
    return parser;
}

// Skips lines first and then characters. After a line skip the characters count from the start of
// the line reached; with no lines to skip they count from the cursor.
bool DataDocumentTable_Parser_Skip::read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                         const DataDocumentTable_SubHeaderCheck* check,
                                         DataDocumentTable_ParseResult* preview) {
    if (lines_ > 0) {
        const int64_t target = int64_t(line) + lines_;
        if (check) {
            // At position 0 the current line is itself about to be skipped, so it is tested as
            // well. Further in, it has already been begun and is not tested.
            if (position == 0) {
                auto current = lines.line(line);
                if ((!current && !preview) || (current && check->stopForHeader(*current))) return false;
            }
            for (int64_t n = int64_t(line) + 1; n < target; ++n) {
                auto passed = lines.line(n);
                if (!passed || check->stopForHeader(*passed)) {
                    line = ImportText::clampToCursor(n);
                    position = 0;
                    return false;
                }
            }
        }
        line = ImportText::clampToCursor(target);
        position = 0;
        // A preview does not go further than the number of lines, so its mark stays near the text.
        if (preview && line > lines.numberOfLines()) line = ImportText::clampToCursor(lines.numberOfLines());
    }
    auto current = lines.line(line);
    // Without a line to stand on an import fails, while a preview still marks how far it came.
    if (!current && !preview) return false;
    if (current) position = ImportText::clampToCursor(ImportText::stepCharacters(*current, position, characters_));
    markMove(preview, line, position, false);
    return true;
}
