// A text column's settings view: loaded on a template and taken over, the
// map table shown only for Map (and the panel growing with it), the table
// reading, colouring and editing the entries, and the views moving between
// columns and going again.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/FieldTableView.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using PL = platform::PropertyList;
using app_test::received;

namespace {

constexpr int kMap = 10;

struct TextPanel : Fixture {
    std::shared_ptr<KRDataColumnString> make(const AmbrelColumn::Strings& texts) {
        return doc.add(KRDataColumnString::createFromListForDocument(texts, &doc));
    }
    static PL entry(const std::string& key, const std::string& value) {
        return PL::dictionary({{"Key", PL::string(key)}, {"Value", PL::string(value)}});
    }
    static platform::PopUpButton& valueTypePopUp(KRDataColumnString& c) { return *c.valueTypeInput()->popUpMenu(); }
    static void choose(KRDataColumnString& c, int tag) {
        platform::PopUpButton& p = valueTypePopUp(c);
        p.userSelects(p.indexOfItemWithTag(tag));
    }
    static double boxHeight(AmbrelColumn& c) { return c.settingsPanel()->rectForBox().height; }
};

TEST_F(TextPanel, TheViewIsLoadedOnATemplateAndShowsTheColumnsOwnSettings) {
    auto c = make({"b", "a"});
    c->setName("Kind");
    c->valueTypeInput()->setTagRecordUndo(3, false);
    c->displayInput()->setSelectionRecordUndo(true, false);
    EXPECT_FALSE(c->viewExists());
    const std::shared_ptr<platform::View> panel = c->containingView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(c->containingView(), panel);  // made once
    EXPECT_EQ(c->containingListView(), panel);
    ASSERT_TRUE(c->listNameField());
    EXPECT_EQ(c->listNameField()->stringValue(), "Kind");
    EXPECT_EQ(valueTypePopUp(*c).selectedTag(), 3);
    EXPECT_EQ(valueTypePopUp(*c).itemAtIndex(valueTypePopUp(*c).indexOfItemWithTag(kMap))->title(), "Map");
    ASSERT_TRUE(c->displayInput()->button());
    EXPECT_EQ(c->displayInput()->button()->state(), platform::Button::kOn);
    EXPECT_EQ(c->displayInput()->button()->imageName(), "Check Box") << "a box that shows its state";
    EXPECT_EQ(c->disclosureButton()->target(), c.get());
    EXPECT_EQ(c->helpButton()->target(), c.get());
    // The map table exists with the view but is shown only for Map.
    ASSERT_TRUE(c->mapTable());
    EXPECT_EQ(c->mapTableView()->superview(), nullptr);
    EXPECT_EQ(c->mapTable()->columnIdentifiers(), (std::vector<std::string>{"Key", "Value"}));
    EXPECT_EQ(c->mapTable()->dataSource(), c.get());
    EXPECT_EQ(c->mapTable()->target(), c.get());
    EXPECT_EQ(c->mapTable()->doubleAction(), "doubleClickedOnTable:");
    // Named for a screen reader as the lines are.
    EXPECT_EQ(valueTypePopUp(*c).accessibilityLabel(), "Value Type");
    EXPECT_EQ(c->mapTable()->accessibilityLabel(), "Map Table");
    EXPECT_EQ(c->displayInput()->button()->accessibilityLabel(), "Display");

    // The controls work the column's settings.
    choose(*c, 2);
    EXPECT_EQ(c->valueType(), 2);
    c->displayInput()->button()->click();
    EXPECT_FALSE(c->displayValues());
}

TEST_F(TextPanel, TheMapTableIsShownExactlyForMapAndTheOpenPanelGrowsWithIt) {
    auto c = make({"a"});
    c->containingView();
    c->openToggle();
    const double box = boxHeight(*c), toggle = c->toggleView()->height();
    const double table = c->mapTableView()->height();
    ASSERT_GT(table, 0);
    choose(*c, kMap);
    EXPECT_EQ(c->mapTableView()->superview(), c->toggleView().get());
    EXPECT_EQ(c->mapTableView()->frameOrigin().x, 0);
    EXPECT_EQ(c->mapTableView()->frameOrigin().y, 0);
    EXPECT_EQ(c->toggleView()->height(), toggle + table);
    EXPECT_EQ(boxHeight(*c), box + table);
    c->updateTableView();  // already in place: nothing moves
    EXPECT_EQ(boxHeight(*c), box + table);
    choose(*c, 4);
    EXPECT_EQ(c->mapTableView()->superview(), nullptr);
    EXPECT_EQ(c->toggleView()->height(), toggle);
    EXPECT_EQ(boxHeight(*c), box);

    // Closed, only the toggle view grows; opening then shows all of it.
    c->closeToggle();
    const double closed = boxHeight(*c);
    choose(*c, kMap);
    EXPECT_EQ(boxHeight(*c), closed);
    c->openToggle();
    EXPECT_EQ(boxHeight(*c), box + table);

    const KRInputController* valueType = c->valueTypeInput();
    const KRInputController* display = c->displayInput();
    EXPECT_TRUE(c->viewWillBeChangedByMenuInput(valueType, {c->mapTableView().get()}));
    EXPECT_FALSE(c->viewWillBeChangedByMenuInput(valueType, {c->toggleView().get()}));
    EXPECT_FALSE(c->viewWillBeChangedByMenuInput(display, {c->mapTableView().get()}));
}

TEST_F(TextPanel, TheTableShowsColoursAndEditsTheEntries) {
    auto c = make({"a", "b"});
    c->valueTypeInput()->setTagRecordUndo(kMap, false);
    c->setMapList(PL::array({entry("a", "1"), entry("b", "x")}));
    c->containingView();
    platform::TableView& t = *c->mapTable();
    EXPECT_EQ(t.numberOfRows(), 3);  // two entries and the adding row
    EXPECT_EQ(t.preparedCell(0, 0).text, "a");
    EXPECT_EQ(t.preparedCell(1, 1).text, "x");
    EXPECT_EQ(t.preparedCell(0, 2).text, "");
    const platform::GraphicsColor red{1, 0, 0, 1};
    EXPECT_EQ(t.preparedCell(1, 1).textColor, red);  // "x" gives no number
    EXPECT_EQ(t.preparedCell(1, 0).textColor, AmbrelColumn::mainTextColorForTable());
    EXPECT_FALSE(t.preparedCell(1, 0).textColorWasSet);  // already the cell's colour
    EXPECT_FALSE(t.preparedCell(0, 2).textColorWasSet);

    // A double click edits the cell; beside the rows it does nothing.
    t.userDoubleClicks(0, 7);
    EXPECT_EQ(t.editedRow(), -1);
    t.userDoubleClicks(0, 2);
    EXPECT_EQ(t.editedColumn(), 0);
    EXPECT_EQ(t.editedRow(), 2);
    EXPECT_TRUE(t.editedTextSelected());
    const int reloads = t.reloadCount();
    t.userEndsEditing("c");
    EXPECT_EQ(c->tableContent().size(), 3u);
    EXPECT_EQ(t.numberOfRows(), 4);
    EXPECT_GT(t.reloadCount(), reloads);
    doc.undo.undo();
    EXPECT_EQ(t.numberOfRows(), 3);

    // The table's selection is the one the edits use; a deletion clears it.
    t.selectRowIndexes({0, 2}, false);
    EXPECT_EQ(c->selectedMapRows(), (std::set<int64_t>{0, 2}));
    c->deleteTableSelection();
    ASSERT_EQ(c->tableContent().size(), 1u);
    EXPECT_EQ(c->tableContent()[0].get("Key")->asString(), "b");
    EXPECT_TRUE(t.selectedRowIndexes().empty());
    EXPECT_EQ(t.numberOfRows(), 2);
    // Selections made through the column show in the table.
    c->selectMapColumns({"Value"});
    EXPECT_EQ(t.selectedColumnIdentifiers(), (std::set<std::string>{"Value"}));

    // A whole-table change ends the editing in the table first.
    t.userDoubleClicks(1, 0);
    c->sortAlphabetically();
    EXPECT_EQ(t.editedRow(), -1);
}

TEST_F(TextPanel, ViewsMoveOnlyBetweenTextColumnsAndAColumnWorksAfterTheyGo) {
    auto a = make({"a"});
    auto b = make({"b"});
    auto number = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    number->containingView();
    b->moveUIFrom(number.get());
    EXPECT_FALSE(b->viewExists());
    EXPECT_TRUE(number->viewExists());
    EXPECT_TRUE(received("Wrong type - KRDataColumnSpecified"));
    app_test::clearMessages();
    KRButtonInputController box;
    number->moveUIFrom(&box);  // not a column at all
    EXPECT_TRUE(received("Wrong type - KRDataColumnSpecified"));

    a->setName("first");
    b->setName("second");
    b->valueTypeInput()->setTagRecordUndo(kMap, false);
    const std::shared_ptr<platform::View> panel = a->containingView();
    const std::shared_ptr<platform::TableView> table = a->mapTable();
    b->moveUIFrom(a.get());
    EXPECT_FALSE(a->viewExists());
    EXPECT_FALSE(a->mapTable());
    EXPECT_EQ(b->settingsPanel(), panel);
    EXPECT_EQ(b->mapTable(), table);
    EXPECT_EQ(table->dataSource(), b.get());
    EXPECT_EQ(b->listNameField()->stringValue(), "second");
    EXPECT_EQ(b->mapTableView()->superview(), b->toggleView().get());  // b maps
    choose(*b, 3);
    EXPECT_EQ(b->valueType(), 3);
    EXPECT_EQ(a->valueType(), 1);

    b->disconnectUI();
    EXPECT_FALSE(b->viewExists());
    EXPECT_FALSE(b->mapTable());
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_FALSE(b->valueTypeInput()->popUpMenu());
    b->valueTypeInput()->setTagRecordUndo(kMap, false);
    b->editMapCell(0, "Key", "b");
    b->editMapCell(0, "Value", "5");
    EXPECT_EQ(b->valueAtRow(0), 5);
}

}  // namespace

// The map table's rows are fields with a remove button each: typed into, a
// row comes and the shown table grows by a row's height; a row's button
// removes its entry as one undo step, and the table shrinks again.
TEST_F(TextPanel, TheMapTablesFieldsTypeAndRemoveRowsAndTheTableFollows) {
    auto c = make({"a", "b"});
    c->containingView();
    c->openToggle();
    choose(*c, kMap);
    auto* fields = dynamic_cast<platform::FieldTableView*>(c->mapTable().get());
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->shownRows(), 1);  // the empty row for a new entry
    const double table = c->mapTableView()->height(), box = boxHeight(*c);
    for (auto [column, text] : {std::pair{0, "a"}, std::pair{1, "7"}}) {
        platform::TextField* field = fields->fieldAt(column, 0);
        ASSERT_NE(field, nullptr);
        field->setStringValue(text);
        field->sendAction();
    }
    ASSERT_EQ(c->tableContent().size(), 1u);
    EXPECT_EQ(c->tableContent()[0].get("Value")->asString(), "7");
    EXPECT_EQ(fields->shownRows(), 2);
    EXPECT_EQ(c->mapTableView()->height(), table + platform::FieldTableView::kRowHeight);
    EXPECT_EQ(boxHeight(*c), box + platform::FieldTableView::kRowHeight);

    fields->removeButtonAt(0)->click();
    EXPECT_TRUE(c->tableContent().empty());
    EXPECT_EQ(c->mapTableView()->height(), table);
    EXPECT_EQ(boxHeight(*c), box);
    doc.undo.undo();
    ASSERT_EQ(c->tableContent().size(), 1u);
    EXPECT_EQ(c->tableContent()[0].get("Key")->asString(), "a");
}
