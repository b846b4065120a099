#pragma once
// The parser kinds: separated values, fixed width, up to a match text, the
// rest of the line, a search and a skip.
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"

// Separated values: tag 1 a comma or a tab (double quotes honoured), 4 a
// tab, 5 a space.
class DataDocumentTable_Parser_Automatic final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_Automatic> createWithTag(int tag);
    void setAllowToCrossBoundary(bool flag) { allowToCrossLineBoundary = flag; }
    bool crossesLines() const { return allowToCrossLineBoundary; }
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "Automatic"; }
    int tag() const { return tag_; }

private:
    bool isSeparator(char c) const;
    // Adds the following lines while the field ended at a line's end.
    void crossLines(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position);
    int tag_ = 1;
    bool allowToCrossLineBoundary = false;
};

class DataDocumentTable_Parser_FixedWidth final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_FixedWidth> createWithWidth(int width);
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "FixedWidth"; }

private:
    int width = 0;
};

class DataDocumentTable_Parser_UntilMatch final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_UntilMatch> createWithMatchSkipMatchAllowReturns(
        const std::string& match, bool skip, bool allowReturns);
    void setAllowToCrossBoundary(bool flag) { allowToCrossLineBoundary = flag; }
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "UntilMatch"; }

private:
    bool allowToCrossLineBoundary = false;
    bool skipOverMatch = false;
    std::string matchStringUTF8;
};

class DataDocumentTable_Parser_EndOfLine final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_EndOfLine> create();
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "EndOfLine"; }
    bool endsAtTheBeginningOfALine() const override { return true; }
};

// Moves the cursor to a text. `where` 1 anywhere in a line, else at a line's
// start; `whatToDo` 1 after the match, 2 at it, 3 next line, 4 its line's start.
class DataDocumentTable_Parser_Search final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_Search> createWithStringWhereOptionSkipOption(
        const std::string& text, int where, int whatToDo);
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "Search"; }
    bool isADataColumn() const override { return false; }

private:
    bool searchLines(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                     const DataDocumentTable_SubHeaderCheck* check);
    int where = 1;
    int whatToDo = 2;
    std::string strUTF8;
};

class DataDocumentTable_Parser_Skip final : public DataDocumentTable_Parser {
public:
    static std::shared_ptr<DataDocumentTable_Parser_Skip> createWithLinesCharacters(int lines, int characters);
    bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
              const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview) override;
    std::string type() const override { return "Skip"; }
    bool isADataColumn() const override { return false; }
    bool endsAtTheBeginningOfALine() const override { return lines_ > 0 && characters_ == 0; }

private:
    int lines_ = 0;
    int characters_ = 0;
};

// Places the cursor after a match at (line, m) by a "Then What" tag; shared
// with the header search.
void DataDocumentTable_placeAfterMatch(int thenWhat, int64_t matchLine, int64_t m, size_t textLength, int32_t& line,
                                       int32_t& position);

// Moves the cursor to the next occurrence of a text, as a search does: the
// rest of the cursor's line first (`where` 1, inside a line), then whole
// lines that contain it (`where` 1) or start with it. With a check, a
// sub-header line stops the search (false); running out of lines with a
// check is false too. A stream that cannot be searched answers false.
bool DataDocumentTable_searchFromCursor(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                                        const std::string& wanted, int where, int thenWhat,
                                        const DataDocumentTable_SubHeaderCheck* check);
