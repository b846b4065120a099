#pragma once
// The record loop's short way for the common converter: every field of a
// record a separated value on the record's line, kept as it was cut. The
// cutter cuts all of a record's fields from the line at once, by the rules
// the separated-values parsers read them with, so the loop neither calls a
// parser per field nor copies each field before keeping it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class DataDocumentTable_Parser;

class DataDocumentTable_ImportFieldCutter {
public:
    using ParserPtr = std::shared_ptr<DataDocumentTable_Parser>;
    // None unless every parser cuts a separated value that stays on its
    // line (no crossing) and keeps it as cut (DataDocumentTable_Parser::keepsFieldsAsCut).
    static std::optional<DataDocumentTable_ImportFieldCutter> forParsers(const std::vector<ParserPtr>& parsers);

    // Cuts the fields from `position` on in the line, moving the position as
    // the parsers would. Answers how many fields were read before the first
    // one that found the line used up (it and the later ones read nothing);
    // -1, the position untouched, when a field opens a quote (which may go
    // on over the line end: the parsers read such a record).
    int cut(std::string_view line, int32_t& position);
    // Field i of the last cut (i below its answer).
    std::string_view field(size_t i) const { return fields_[i]; }

private:
    explicit DataDocumentTable_ImportFieldCutter(std::vector<int> tags);
    std::vector<int> tags_;  // each parser's separators (DataDocumentTable_Parser_Automatic)
    std::vector<std::string_view> fields_;
};
