/*
 * Turns the settings of the termination and sub-header blocks into an optional rule through one
 * shared helper, so both sections treat a missing choice or text alike.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"

namespace {

std::optional<DataDocumentTable_LineRule> ruleOf(const DataDocumentTable_ImportItem& block) {
    // A menu with no tag chosen answers 1.
    int choice = block.tag("Choice", 1);
    std::string text = block.text("Text");
    if (choice == 1 || text.empty()) return std::nullopt;
    // A tag other than 1 is passed on as it is, without a range test.
    return DataDocumentTable_LineRule{std::move(text), choice};
}

}  // namespace

std::optional<DataDocumentTable_LineRule> DataDocumentTable_Terminate_UIBlock::terminationInfo() const {
    return ruleOf(*this);
}

std::optional<DataDocumentTable_LineRule> DataDocumentTable_SubHeader_UIBlock::subHeaderInfo() const {
    return ruleOf(*this);
}
