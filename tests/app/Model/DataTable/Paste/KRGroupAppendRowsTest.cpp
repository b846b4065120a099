// A group's "Append rows": the pasted columns' rows go below the group's
// longest editable member through the column-merge sheet.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Connections = std::map<size_t, size_t>;

struct GroupAppendRows : table_test::Fixture {
    GroupAppendRows() { KRColumnMergeController::install(); }
    ~GroupAppendRows() override {
        KRColumnMergeController::mergeControllerOf(table()).cancelMergeAction();
        DataDocumentTable::setColumnMerger(nullptr);
    }
};

TEST_F(GroupAppendRows, MatchingCopiesMergeAtOnceBelowTheLongestMember) {
    auto g = group("G");
    auto x = numbers("x", {"1", "2"});
    auto t = texts("t", {"a"});
    close();
    KRColumnGroupMenus menus(table(), *g);
    menus.copyColumnsInGroupToClipboard();
    ASSERT_TRUE(menus.appendDataFromClipboard());
    EXPECT_FALSE(KRColumnMergeController::mergeControllerOf(table()).isOpen());
    EXPECT_EQ(cells(*x), (Cells{"1", "2", "1", "2"}));
    ASSERT_GE(cells(*t).size(), 3u);
    EXPECT_EQ(cells(*t)[2], "a");  // from row 2, the longest member's end, not the text column's own
    EXPECT_EQ(cells(*t)[1], "");
    doc.undo.undo();
    EXPECT_EQ(cells(*x), (Cells{"1", "2"}));
    EXPECT_EQ(cells(*t), (Cells{"a"}));
}

TEST_F(GroupAppendRows, ColumnsInAnotherOrderAreConnectedInTheSheetByName) {
    auto g = group("G");
    auto x = numbers("x", {"1", "2"});
    auto t = texts("t", {"a", "b"});
    close();
    // Copies of other columns, t before x: the sheet opens with each input
    // connected to the member of its name.
    auto t2 = texts("t", {"c"});
    auto x2 = numbers("x", {"3"});
    DataDocumentTable::copyColumnsToClipboardWhichRows({t2.get(), x2.get()}, std::nullopt);
    KRColumnGroupMenus menus(table(), *g);
    ASSERT_TRUE(menus.appendDataFromClipboard());
    KRColumnMergeController& merge = KRColumnMergeController::mergeControllerOf(table());
    ASSERT_TRUE(merge.isOpen());
    // The group's members only are offered, markers left out.
    ASSERT_EQ(merge.targetCount(), 2u);
    EXPECT_EQ(merge.target(0), x.get());
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}, {1, 0}}));
    merge.mergeAction();
    EXPECT_EQ(cells(*x), (Cells{"1", "2", "3"}));
    EXPECT_EQ(cells(*t), (Cells{"a", "b", "c"}));
    EXPECT_EQ(cells(*x2), (Cells{"3"}));  // the copied column outside the group is untouched
}

TEST_F(GroupAppendRows, NothingUsableOnThePasteboardChangesNothing) {
    auto g = group("G");
    auto x = numbers("x", {"1"});
    close();
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({DataDocumentTable::kColumnDataType});
    board->setDataForType(std::vector<uint8_t>{'n', 'o', 'p', 'e'}, DataDocumentTable::kColumnDataType);
    KRColumnGroupMenus menus(table(), *g);
    EXPECT_FALSE(menus.appendDataFromClipboard());
    EXPECT_FALSE(KRColumnMergeController::mergeControllerOf(table()).isOpen());
    EXPECT_EQ(cells(*x), (Cells{"1"}));
}

}  // namespace
