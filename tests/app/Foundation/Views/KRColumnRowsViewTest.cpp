#include "app/Foundation/Views/KRColumnRowsView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"

namespace {

// The labels the table's read-outs carry, in the order they lie.
std::vector<std::string> readOuts(platform::View& view) {
    std::vector<std::string> labels;
    for (const auto& sub : view.subviews()) {
        if (!sub->accessibilityLabel().empty()) labels.push_back(sub->accessibilityLabel());
        for (const std::string& inner : readOuts(*sub)) labels.push_back(inner);
    }
    return labels;
}

// A long text is cut in the middle to its column, its read-out whole; the
// table takes the size of its columns and rows, and follows a new count.
TEST(ColumnRowsView, CellsAreCutInTheMiddleAndReadOutWhole) {
    auto table = std::make_shared<KRColumnRowsView>();
    table->setTableLabel("T");
    table->setColumns({{"n", "Name"}, {"v", "Value", 40}});
    int64_t rows = 2;
    const std::string longText = "a rather long category name for a cell";
    table->setRowCount([&] { return rows; });
    table->setCell([&](const KRColumnRowsView::Column& column, int64_t row) {
        return column.identifier == "n" ? (row == 0 ? longText : std::string("b")) : std::to_string(row * 10);
    });
    table->reload();
    EXPECT_DOUBLE_EQ(table->contentWidth(), 111);
    EXPECT_DOUBLE_EQ(table->height(), 3 * KRColumnRowsView::kRowHeight);
    const std::string cut = table->shownText(0, 0);
    EXPECT_LT(cut.size(), longText.size());
    EXPECT_EQ(cut.substr(0, 3), "a r");
    EXPECT_EQ(cut.substr(cut.size() - 3), "ell");
    EXPECT_NE(cut.find("\u2026"), std::string::npos) << cut;
    EXPECT_EQ(table->shownText(0, 1), "b");
    const std::vector<std::string> labels = readOuts(*table);
    for (const std::string& wanted : std::vector<std::string>{"T title 1: Name", "T title 2: Value", "T 1,1: " + longText, "T 2,2: 10"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << wanted;
    rows = 0;
    table->reload();
    EXPECT_EQ(table->numberOfRows(), 0);
    // One empty row's room under the titles.
    EXPECT_DOUBLE_EQ(table->height(), 2 * KRColumnRowsView::kRowHeight);
    EXPECT_EQ(readOuts(*table).size(), 2u);

    // In a scroll view narrower than the table: its clip view fills it from the start.
    std::shared_ptr<platform::ScrollView> scroller = KRColumnRowsView::inScroller(table, {8, 0, 60, 70});
    EXPECT_EQ(scroller->documentView(), table.get());
    EXPECT_DOUBLE_EQ(scroller->contentView()->width(), 60);
    EXPECT_DOUBLE_EQ(scroller->contentView()->height(), 70);
    EXPECT_DOUBLE_EQ(scroller->contentView()->bounds().x, 0);
    // A press at the bar's right end shows the table's end, one at its left end its start.
    ASSERT_EQ(scroller->subviews().size(), 2u);
    platform::View& bar = *scroller->subviews()[1];
    EXPECT_DOUBLE_EQ(bar.height(), KRColumnRowsView::kScrollerBar);
    platform::Event press;
    press.locationInWindow = {8 + 59.5, 4};
    bar.mouseDown(press);
    EXPECT_DOUBLE_EQ(scroller->contentView()->bounds().x, 111 - 60);
    press.locationInWindow = {8 + 1, 4};
    bar.mouseDragged(press);
    EXPECT_DOUBLE_EQ(scroller->contentView()->bounds().x, 0);
}

}  // namespace
