#pragma once
// The header of a file: entries that run once, in order, before any record
// is read, each through a small action that moves the cursor (skip lines and
// characters, or search for a text and stand relative to it).
#include <memory>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"

class DataDocumentTable_Header_Action {
public:
    virtual ~DataDocumentTable_Header_Action() = default;
    // The conversion, over the forward file stream.
    void skipFileLineNumberPosition(VQBigTextFileStream& stream, int32_t& line, int32_t& position) const;
    // The preview, over lines in memory.
    void skipLineNumberPosition(const DataDocumentTable_Parser::Lines& lines, int32_t& line, int32_t& position) const;
    virtual void move(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position) const = 0;
};

class DataDocumentTable_Header_Action_Skip final : public DataDocumentTable_Header_Action {
public:
    static std::shared_ptr<DataDocumentTable_Header_Action_Skip> createWithLinesCharacters(int lines, int characters);
    void move(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position) const override;

private:
    int skipLine = 0;
    int skipCharacters = 0;
};

class DataDocumentTable_Header_Action_Search final : public DataDocumentTable_Header_Action {
public:
    static std::shared_ptr<DataDocumentTable_Header_Action_Search> createWithMethodStringAction(int where,
                                                                                             const std::string& text,
                                                                                             int thenWhat);
    void move(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position) const override;

private:
    int where = 1;
    std::string searchFor;
    int thenWhat = 2;
};

class DataDocumentTable_Header : public DataDocumentTable_ImportItem {
public:
    // None when the entry would not move the cursor.
    virtual std::shared_ptr<DataDocumentTable_Header_Action> headerParser() const = 0;
};

class DataDocumentTable_Header_SkipLines final : public DataDocumentTable_Header {
public:
    std::string type() const override { return "Header Skip"; }
    std::shared_ptr<DataDocumentTable_Header_Action> headerParser() const override;
    // "Lines" and "Characters": 0 to 20, whole numbers.
    std::optional<SliderRange> rangeOfSliderFor(std::string_view key) const override;
};

class DataDocumentTable_Header_Search final : public DataDocumentTable_Header {
public:
    std::string type() const override { return "Header Search"; }
    std::shared_ptr<DataDocumentTable_Header_Action> headerParser() const override;
};
