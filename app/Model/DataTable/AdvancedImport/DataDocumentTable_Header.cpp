#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"

#include <climits>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"

void DataDocumentTable_Header_Action::skipFileLineNumberPosition(VQBigTextFileStream& stream, int32_t& line,
                                                                 int32_t& position) const {
    DataDocumentTable_StreamLines lines(stream);
    move(lines, line, position);
}

void DataDocumentTable_Header_Action::skipLineNumberPosition(const DataDocumentTable_Parser::Lines& lines,
                                                             int32_t& line, int32_t& position) const {
    DataDocumentTable_ArrayLines source(lines);
    move(source, line, position);
}

std::shared_ptr<DataDocumentTable_Header_Action_Skip> DataDocumentTable_Header_Action_Skip::createWithLinesCharacters(
    int lines, int characters) {
    auto action = std::make_shared<DataDocumentTable_Header_Action_Skip>();
    action->skipLine = std::max(lines, 0);
    action->skipCharacters = std::max(characters, 0);
    return action;
}

void DataDocumentTable_Header_Action_Skip::move(DataDocumentTable_ImportLines& lines, int32_t& line,
                                                int32_t& position) const {
    if (skipLine > 0) {
        line = ImportText::clampToCursor(int64_t(line) + skipLine);
        position = 0;
        if (lines.isPreview() && line > lines.numberOfLines()) line = ImportText::clampToCursor(lines.numberOfLines());
    }
    if (auto text = lines.line(line)) position = ImportText::clampToCursor(ImportText::stepCharacters(*text, position, skipCharacters));
}

std::shared_ptr<DataDocumentTable_Header_Action_Search>
DataDocumentTable_Header_Action_Search::createWithMethodStringAction(int where, const std::string& text, int thenWhat) {
    auto action = std::make_shared<DataDocumentTable_Header_Action_Search>();
    action->where = where;
    action->searchFor = text;
    action->thenWhat = thenWhat;
    return action;
}

void DataDocumentTable_Header_Action_Search::move(DataDocumentTable_ImportLines& lines, int32_t& line,
                                                  int32_t& position) const {
    DataDocumentTable_searchFromCursor(lines, line, position, searchFor, where, thenWhat, nullptr);
}

std::shared_ptr<DataDocumentTable_Header_Action> DataDocumentTable_Header_SkipLines::headerParser() const {
    int lines = DataDocumentTable_countFrom(number("Lines"));
    int characters = DataDocumentTable_countFrom(number("Characters"));
    if (lines == 0 && characters == 0) return nullptr;
    return DataDocumentTable_Header_Action_Skip::createWithLinesCharacters(lines, characters);
}

std::shared_ptr<DataDocumentTable_Header_Action> DataDocumentTable_Header_Search::headerParser() const {
    std::string wanted = text("Search For");
    if (wanted.empty()) return nullptr;
    return DataDocumentTable_Header_Action_Search::createWithMethodStringAction(tag("Search Method", 1), wanted,
                                                                              tag("Then What", 2));
}
