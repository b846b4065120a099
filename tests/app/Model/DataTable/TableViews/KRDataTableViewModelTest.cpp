/*
 * Joins a real data table to a KRDataTableViewNew through KRDataTableViewModel and checks both
 * directions. Column contents, row numbers and row views travel from the table to the view, while
 * edits, selections and key commands travel back. Each test creates its columns first and then
 * calls make(), which builds the window and the link. After the table's rows change, the tests
 * call reload() on the link before they read the view's row count again.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableField.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewModel.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Event.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

struct ViewModel : table_test::Fixture {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRDataTableViewNew> view = std::make_shared<KRDataTableViewNew>(std::vector<std::string>{});
    std::unique_ptr<KRDataTableViewModel> link;

    // The view starts with no columns of its own; the link made in the last step gives it those
    // the table has by then.
    void make() {
        // Runs whatever is already queued on the main run loop before the view and the link come
        // into play.
        platform::RunLoop::main().drain();
        window->setContentView(content);
        content->setFrame({0, 0, 600, 400});
        view->setFrame({0, 0, 600, 400});
        content->addSubview(view);
        view->awakeFromNib();
        link = std::make_unique<KRDataTableViewModel>(table(), *view);
    }
    ~ViewModel() override {
        // The link was made from references to the table and the view, so it goes first, while
        // both still exist.
        link.reset();
        view->removeFromSuperview();
    }
    // Asks for the cell as the view would show it, so the text comes through the link and not
    // straight from the column.
    std::string cell(int column, int64_t row) { return view->preparedCell(column, row).text; }
};

TEST_F(ViewModel, RowNumbersAndShownColumnsAsTheModelHasThem) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = texts("b", {"x", "y", "z"});
    make();
    // Two data columns plus the row numbers, which take shown column 0 and move a and b to 1 and
    // 2.
    ASSERT_EQ(view->numberOfColumns(), 3);
    EXPECT_EQ(view->numberOfRows(), 3);
    EXPECT_EQ(view->columnTitle(1), "a");
    EXPECT_EQ(view->columnTitle(2), "b");
    EXPECT_FALSE(view->isColumnEditable(0));
    EXPECT_TRUE(view->isColumnEditable(1));
    // Row numbers count from one: row index 2 shows "3".
    EXPECT_EQ(cell(0, 2), "3");
    EXPECT_EQ(cell(1, 1), "2");
    EXPECT_EQ(cell(2, 0), "x");
    // A row past the end yields empty text and no error.
    EXPECT_EQ(cell(2, 7), "");
    // A search shows only its matches, numbered by their data rows.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{2}; });
    table().applySearchIfNeeded();
    link->reload();
    EXPECT_EQ(view->numberOfRows(), 1);
    EXPECT_EQ(cell(0, 0), "3");
    EXPECT_EQ(cell(2, 0), "z");
}

TEST_F(ViewModel, TheModelSuppliesTheTablesRowViewsKnowingTheirRows) {
    auto a = numbers("a", {"1", "2", "3"});
    make();
    auto row = view->addRowView(2);
    ASSERT_TRUE(row);
    // This identifier tells a row view supplied through the link from one the view makes for
    // itself.
    EXPECT_EQ(row->identifier(), "SingleRow");
    EXPECT_EQ(row->rowNumber(), 2);
    EXPECT_EQ(row->superview(), view.get());
    // Without the model the table makes its own rows, numbered all the same.
    link.reset();
    auto own = view->addRowView(1);
    EXPECT_EQ(own->identifier(), "");
    EXPECT_EQ(own->rowNumber(), 1);
}

TEST_F(ViewModel, EditsGoToTheModelAsOneUndoStepAndTabMovesOn) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"5", "6"});
    make();
    view->editColumnRowWithEventSelect(1, 0, true);
    ASSERT_TRUE(view->editingField());
    // The cell knows its data column and row.
    EXPECT_EQ(table().columnNumber(view->editingCell()->colNumber()), a.get());
    EXPECT_EQ(view->editingCell()->rowNumber(), 0);
    view->editingField()->typeText("42");
    view->editingField()->performEditingCommand("insertTab:");
    // Tab stores the text before the next cell opens, so column a already holds 42 while b is
    // being edited.
    EXPECT_EQ(table_test::Fixture::cells(*a), (std::vector<std::string>{"42", "2"}));
    EXPECT_EQ(view->editingCell()->displayColumnNumber(), 2);
    view->editingField()->typeText("7");
    view->editingField()->performEditingCommand("insertTab:");  // wraps past the row numbers to a, next row
    EXPECT_EQ(table_test::Fixture::cells(*b), (std::vector<std::string>{"7", "6"}));
    EXPECT_EQ(view->editingCell()->displayColumnNumber(), 1);
    EXPECT_EQ(view->editingCell()->displayRowNumber(), 1);
}

TEST_F(ViewModel, SelectionKeysAndCommandsReachTheModel) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"4", "5", "6"});
    make();
    // Rows 0 and 2 are chosen with a gap so that the delete below must leave exactly the middle
    // value, "2".
    view->selectRowIndexesByExtendingSelection({0, 2}, false);
    EXPECT_EQ(table().selectedRows(), (std::vector<int64_t>{0, 2}));
    view->copy();
    EXPECT_TRUE(platform::Pasteboard::generalPasteboard()->hasPayloadForType(DataDocumentTable::kTabularTextType));
    view->keyDown(platform::Event::key(platform::KeyCode::kDelete));
    EXPECT_EQ(table_test::Fixture::cells(*a), (std::vector<std::string>{"2"}));
    link->reload();
    EXPECT_EQ(view->numberOfRows(), 1);

    view->selectColumnIndexesByExtendingSelection({2}, false);
    // A column selection arrives in the table under the same index as in the view, with the row
    // numbers counted as 0.
    EXPECT_EQ(table().selectedColumnIndexes(), (DataDocumentTable::IndexSet{2}));
    int toggles = 0;
    // The observer listens to this table alone and captures the local counter by reference, so it
    // has to be removed before the test returns.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, DataDocumentTable::kToggleQuickLookNotification, &table(), [&](const platform::Notification&) { ++toggles; });
    view->keyDown(platform::Event::key(platform::KeyCode::kSpace));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The count is read without running the run loop, so the notification must be delivered during
    // keyDown.
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(view->acceptsFirstResponder());
}

}  // namespace
