#pragma once
// The five section blocks that divide a converter's flat entry list into its
// header, termination, sub-header, record and mask sections, with the
// settings each section holds.
#include <optional>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"

// A termination or sub-header rule: the text and the Choice tag.
struct DataDocumentTable_LineRule {
    std::string string;
    int type = 1;
};

class DataDocumentTable_Header_UIBlock final : public DataDocumentTable_ImportItem {
public:
    std::string type() const override { return "Header UI"; }
    // The header actions apply to the first file of a batch only.
    bool shouldOnlyIncludeForFirstFile() const { return flag("Only for First", false); }
};

class DataDocumentTable_Terminate_UIBlock final : public DataDocumentTable_ImportItem {
public:
    std::string type() const override { return "Terminate UI"; }
    // 2 the data ends at a line that starts with the text, 3 at one that
    // contains it; none for tag 1 or an empty text.
    std::optional<DataDocumentTable_LineRule> terminationInfo() const;
};

class DataDocumentTable_SubHeader_UIBlock final : public DataDocumentTable_ImportItem {
public:
    std::string type() const override { return "Sub Header UI"; }
    // 2 a sub-header line starts with the text, 3 contains it, 4 does not
    // start with it; none for tag 1 or an empty text.
    std::optional<DataDocumentTable_LineRule> subHeaderInfo() const;
};

// "Skip Empty Lines" and "Mask Type" are saved with the converter, so that a
// converter read back imports as it did before it was saved; converters
// saved without them read the defaults.
class DataDocumentTable_Record_UIBlock final : public DataDocumentTable_ImportItem {
public:
    static constexpr bool kSkipEmptyLinesDefault = false;
    std::string type() const override { return "Record UI"; }
    bool shouldSkipEmptyLines() const { return flag("Skip Empty Lines", kSkipEmptyLinesDefault); }
};

class DataDocumentTable_Mask_UIBlock final : public DataDocumentTable_ImportItem {
public:
    static constexpr int kMaskTypeDefault = 1;
    std::string type() const override { return "Mask UI"; }
    // 1 all tests pass, 2 any passes, 3 none passes, 4 not all pass.
    int maskType() const { return tag("Mask Type", kMaskTypeDefault); }
};
