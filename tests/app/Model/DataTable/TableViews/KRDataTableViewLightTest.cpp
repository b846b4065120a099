/*
 * Checks a two-column, two-row KRDataTableViewLight from outside: mouse clicks, copying, menu
 * commands and an edit outside the rows. The fixture hangs the view in a window, fills a delegate
 * with rows and loads the view from it before each test body runs. The tests then read either the
 * calls the delegate recorded or what the view left on the pasteboard and in the message center.
 * Those last two are shared by the whole process, so they are reset before a test relies on them.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/Model/DataTable/TableViews/KRDataTableViewLight.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/TableViews/TableViewsTestSupport.h"

using namespace std::chrono_literals;
using tableviews_test::Delegate;

namespace {

struct Light : ::testing::Test {
    // Declared first and so destroyed last: the table is given the plain address of this object
    // and must not outlive it.
    Delegate delegate;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRDataTableViewLight> table = std::make_shared<KRDataTableViewLight>(tableviews_test::identifiers(2));

    void SetUp() override {
        window->setContentView(content);
        content->setFrame({0, 0, 400, 200});
        table->setFrame({0, 0, 200, 200});
        content->addSubview(table);
        table->awakeFromNib();
        delegate.rows = {{"1", "2"}, {"3", "4"}};
        table->setDelegate(&delegate);
        table->reloadData();
        // A payload left by an earlier test would make "paste:" valid in MenuCommands.
        platform::Pasteboard::resetForTesting();
    }
    // A click on the cell (column, row) of the flipped table, whose top is at y = 200.
    void click(int column, int row) {
        // Aims inside the cell, 10 right of its left edge and 5 below its top. Column 1, row 1
        // gives x = 110 and y = 200 - 22 = 178, which lies in the second 17-high row.
        table->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown,
                                                {column * 100.0 + 10, 200 - (row * 17.0 + 5)}));
    }
};

TEST_F(Light, TwoQuickClicksOnOneCellAreADoubleClick) {
    platform::RunLoop::TestClock clock;
    // Before the first click the stored row is a number that no row here has, so that click cannot
    // pair with an earlier one.
    EXPECT_EQ(table->lastClickRow(), std::numeric_limits<int64_t>::max());
    click(1, 0);
    clock.advance(200ms);
    click(1, 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"doubleClick 0 1"}));
    // Quick clicks on two cells, and a slow second click, are single clicks.
    delegate.calls.clear();
    // Separates the next click from the double click above, so that only the pairs below are
    // measured.
    clock.advance(1s);
    click(0, 1);
    clock.advance(100ms);
    click(1, 1);
    // 600 ms on the same cell is too slow, while 200 ms above was quick enough, so the limit lies
    // between them.
    clock.advance(600ms);
    click(1, 1);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<int64_t>{1}));
    EXPECT_EQ(table->lastClickColumn(), 1);
}

TEST_F(Light, ItsOwnCopyPutsTextAndTextColumns) {
    table->setColumnTitle(0, "x");
    table->setColumnTitle(1, "y");
    // The delegate turns the copy down, which makes the view write the pasteboard itself.
    delegate.handles = false;
    table->copy();
    auto board = platform::Pasteboard::generalPasteboard();
    // The titles form the first line, and both rows follow although none is selected.
    EXPECT_EQ(board->stringForType(KRDataTableViewLight::kTabularTextType), "x\ty\n1\t2\n3\t4\n");
    auto bytes = board->dataForType("AmbrelData");
    ASSERT_TRUE(bytes);
    auto copies = platform::PropertyListCodec::fromBinary(*bytes);
    ASSERT_TRUE(copies && copies->isArray());
    // The binary form holds one entry per column, so index 1 is the column titled "y".
    ASSERT_EQ(copies->asArray().size(), 2u);
    EXPECT_NE(platform::PropertyListCodec::toXML(copies->asArray()[1]).find("<string>y</string>"), std::string::npos);
    // With the delegate's copy the view copies nothing itself.
    platform::Pasteboard::resetForTesting();
    delegate.handles = true;
    table->copy();
    EXPECT_FALSE(platform::Pasteboard::generalPasteboard()->hasPayloadForType("AmbrelData"));
}

TEST_F(Light, MenuCommands) {
    EXPECT_FALSE(table->validateMenuItem("selectAll:"));
    EXPECT_FALSE(table->validateMenuItem("copy:"));
    EXPECT_FALSE(table->validateMenuItem("paste:"));
    // A selected row is what turns "selectAll:" and "cut:" on; "delete:" stays off even then.
    table->selectRowIndexesByExtendingSelection({0}, false);
    EXPECT_TRUE(table->validateMenuItem("selectAll:"));
    EXPECT_TRUE(table->validateMenuItem("cut:"));
    EXPECT_FALSE(table->validateMenuItem("delete:"));
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({"AmbrelData"});
    board->setStringForType("x", "AmbrelData");
    EXPECT_TRUE(table->validateMenuItem("paste:"));
    table->setDelegate(nullptr);
    EXPECT_FALSE(table->validateMenuItem("copy:"));
}

TEST_F(Light, ItsRowErrorNamesNoColumnCountAndItHasNoCutOrPasteSpecial) {
    VQMessageCenter::resetForTesting();
    // With two rows, 2 is the first index past the end; the message gives the row asked for and
    // the row count.
    table->editColumnRowWithEventSelect(0, 2, true);
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].shortDescription(), "edit column: row out of bounds (2/2)");
    delegate.calls.clear();
    table->cutFromTable();
    table->pasteSpecial();
    table->cut();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"cutFromTable"}));
}

}  // namespace
