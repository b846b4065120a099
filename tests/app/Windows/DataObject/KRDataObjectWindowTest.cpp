// The data-object editor's window: a double click opens a field over a
// cell, Return hands the typed text to the editor as one undo step; the
// name field's Return renames the object as one undo step; Escape closes.
#include <gtest/gtest.h>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Windows/DataObject/KRDataObjectCellsView.h"
#include "app/Windows/DataObject/KRDataObjectEditableList.h"
#include "app/Windows/DataObject/KRDataObjectTableList.h"
#include "app/Windows/DataObject/KRDataObjectWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "tests/support/TestSupport.h"

namespace {

using List = KRDataObjectDocument::List;
using platform::PropertyList;
using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;

struct DataObjectWindow : ::testing::Test {
    DataObjectWindow() {
        {
            // The object written goes before the registry is emptied and the folder read.
            auto table = DSElementTable::createWithColumns({Numbers{1, 2}, Strings{"a", "b"}}, {"x", "t"});
            auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(table, nullptr), "");
            object->setName("Two");
            folder = (ambrel_test::freshDir("dataobject-window") / "Two.dobject").string();
            EXPECT_TRUE(object->saveWithName(folder, false));
        }
        DSServer::sharedServer().resetForTesting();
        EXPECT_TRUE(document.readFromURL(folder));
        document.windowControllerDidLoadNib();
        window = std::make_unique<KRDataObjectWindow>(document, [this] { ++closed; });
    }
    ~DataObjectWindow() override {
        window.reset();
        DSServer::sharedServer().resetForTesting();
    }
    // A press on a cell, in the window's coordinates.
    void press(int column, int64_t row, int clicks, unsigned modifiers = 0) {
        KRDataObjectCellsView& cells = window->cells();
        const platform::GraphicsRect r = cells.cellRect(column, row);
        platform::Event event = platform::Event::mouse(
            platform::EventType::LeftMouseDown, cells.convertPointToView({r.x + r.width / 2, r.y + r.height / 2}, nullptr),
            modifiers);
        event.clickCount = clicks;
        window->window()->sendEvent(event);
    }
    platform::Button* button(const std::string& title) const {
        for (const auto& view : window->window()->contentView()->subviews())
            if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->title() == title) return b;
        return nullptr;
    }
    // A double click on a cell of one of the editor's lists, its field given the text.
    bool typeInto(KRDataObjectEditableList& list, size_t column, int64_t row, const std::string& text) {
        const platform::GraphicsRect r = list.cellRect(column, row);
        platform::Event event = platform::Event::mouse(
            platform::EventType::LeftMouseDown, list.convertPointToView({r.x + r.width / 2, r.y + r.height / 2}, nullptr));
        event.clickCount = 2;
        window->window()->sendEvent(event);
        if (!list.editor().field()) return false;
        list.editor().field()->enter(text);
        return true;
    }
    std::string cell(const std::string& column, int64_t row) const {
        return document.objectValue(List::Cells, column, row).value_or("?");
    }

    std::string folder;
    KRDataObjectDocument document;
    std::unique_ptr<KRDataObjectWindow> window;
    int closed = 0;
};

TEST_F(DataObjectWindow, ADoubleClickedCellTakesTheTypedTextAsOneUndoStep) {
    press(2, 0, 1);
    EXPECT_FALSE(window->cells().field()) << "a single click opens no field";
    // The row numbers take no edit.
    press(0, 0, 2);
    EXPECT_FALSE(window->cells().field());
    press(2, 0, 2);
    ASSERT_TRUE(window->cells().field());
    platform::TextField& field = *window->cells().field();
    EXPECT_EQ(field.stringValue(), "a");
    EXPECT_TRUE(field.isEditing());
    EXPECT_TRUE(field.isTextSelected());
    field.enter("Bergen");
    EXPECT_FALSE(window->cells().field()) << "the field stays after Return";
    EXPECT_EQ(cell("t", 0), "Bergen");
    EXPECT_EQ(cell("t", 1), "b");
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager().undo();
    EXPECT_EQ(cell("t", 0), "a");
    EXPECT_FALSE(document.undoManager().canUndo());

    // A number cell takes an expression; text that is none leaves it.
    press(1, 1, 2);
    ASSERT_TRUE(window->cells().field());
    window->cells().field()->enter("2*3");
    EXPECT_EQ(cell("x", 1), "6");
    press(1, 1, 2);
    ASSERT_TRUE(window->cells().field());
    window->cells().field()->enter("six");
    EXPECT_EQ(cell("x", 1), "6");
    // The empty row below the table takes a new value.
    press(2, 2, 2);
    ASSERT_TRUE(window->cells().field());
    window->cells().field()->enter("c");
    EXPECT_EQ(cell("t", 2), "c");
    EXPECT_EQ(document.numberOfRows(List::Cells), 4);
}

TEST_F(DataObjectWindow, TheNameFieldRenamesAsOneUndoStepAndEscapeCloses) {
    EXPECT_EQ(window->nameField().stringValue(), "Two");
    EXPECT_EQ(window->window()->title(), "Two.dobject");
    window->nameField().enter("Cities");
    EXPECT_EQ(document.object()->name(), "Cities");
    // The same name again is no edit.
    window->nameField().enter("Cities");
    document.undoManager().undo();
    EXPECT_EQ(document.object()->name(), "Two");
    EXPECT_FALSE(document.undoManager().canUndo());
    window->refresh();
    EXPECT_EQ(window->nameField().stringValue(), "Two");

    window->window()->contentView()->keyDown(platform::Event::key(53, 0, "\x1b"));
    EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

TEST_F(DataObjectWindow, AddTableShowsTheNewTableAndAClickOnTheListShowsAnother) {
    platform::Button* add = nullptr;
    for (const auto& view : window->window()->contentView()->subviews())
        if (auto* button = dynamic_cast<platform::Button*>(view.get()); button && button->title() == "Add Table")
            add = button;
    ASSERT_TRUE(add);
    add->sendAction();
    EXPECT_EQ(document.numberOfRows(List::Tables), 2);
    EXPECT_EQ(document.whichSequenceIsSelected(), 1);
    EXPECT_EQ(cell("t", 0), "") << "the new table is not the one shown";
    // A press on the first table's row shows it again; one below the rows does nothing.
    KRDataObjectTableList& tables = window->tables();
    const auto pressRow = [&](int64_t row) {
        const platform::GraphicsPoint inList{20, tables.height() - KRSheetPreview::kRowHeight * (double(row) + 1.5)};
        window->window()->sendEvent(
            platform::Event::mouse(platform::EventType::LeftMouseDown, tables.convertPointToView(inList, nullptr)));
    };
    pressRow(0);
    EXPECT_EQ(document.whichSequenceIsSelected(), 0);
    EXPECT_EQ(cell("t", 0), "a");
    pressRow(4);
    EXPECT_EQ(document.whichSequenceIsSelected(), 0);
    document.undoManager().undo();
    EXPECT_EQ(document.numberOfRows(List::Tables), 1);
}

}  // namespace

namespace {

// Rows chosen by clicks (Ctrl adds one, Shift a range) go with Delete or
// Backspace as one undo step; without a selection nothing goes.
TEST_F(DataObjectWindow, SelectedRowsGoWithDeleteAsOneUndoStep) {
    KRDataObjectCellsView& cells = window->cells();
    EXPECT_FALSE(window->deleteSelectedRows());
    EXPECT_FALSE(window->message().empty());
    // Three rows: a, b, c.
    press(2, 2, 2);
    ASSERT_TRUE(cells.field());
    cells.field()->enter("c");
    press(1, 0, 1);
    press(1, 2, 1, platform::ModifierFlags::kCommand);
    EXPECT_EQ(cells.selectedRows(), (std::vector<int64_t>{0, 2}));
    window->window()->sendEvent(platform::Event::key(platform::KeyCode::kDelete, 0, "\x7f"));
    EXPECT_EQ(cell("t", 0), "b");
    EXPECT_EQ(cell("x", 0), "2");
    EXPECT_EQ(document.numberOfRows(List::Cells), 2);
    EXPECT_TRUE(cells.selectedRows().empty());
    document.undoManager().undo();
    EXPECT_EQ(cell("t", 0), "a");
    EXPECT_EQ(cell("t", 2), "c");
    EXPECT_EQ(cell("x", 1), "2");
    // Shift and a click select the range from the row clicked before.
    press(1, 0, 1);
    press(1, 1, 1, platform::ModifierFlags::kShift);
    EXPECT_TRUE(window->deleteSelectedRows());
    EXPECT_EQ(cell("t", 0), "c");
    EXPECT_EQ(cell("x", 0), "");
}

// The parameters and the tables' descriptions take typing; a type that is
// no whole number and an empty name are refused with a message.
TEST_F(DataObjectWindow, ParametersAndTableDescriptionsAreEdited) {
    platform::Button* add = button("Add Parameter");
    ASSERT_TRUE(add);
    add->sendAction();
    ASSERT_EQ(document.numberOfRows(List::Parameters), 1);
    KRDataObjectEditableList& parameters = window->parameters();
    ASSERT_TRUE(typeInto(parameters, 0, 0, "scale"));
    ASSERT_TRUE(typeInto(parameters, 2, 0, "2*21"));
    PropertyList p = document.object()->parameterNumber(0);
    EXPECT_EQ(p.get("Name")->asString(), "scale");
    ASSERT_TRUE(p.get("Value"));
    EXPECT_DOUBLE_EQ(p.get("Value")->asReal(), 42);
    for (const std::string bad : {"one", "1.5", ""}) {
        ASSERT_TRUE(typeInto(parameters, 1, 0, bad));
        EXPECT_NE(window->message().find("whole number"), std::string::npos) << bad;
        EXPECT_EQ(document.object()->parameterNumber(0), p) << bad;
    }
    ASSERT_TRUE(typeInto(parameters, 0, 0, ""));
    EXPECT_EQ(document.object()->parameterNumber(0).get("Name")->asString(), "scale");
    // Another type has no value.
    ASSERT_TRUE(typeInto(parameters, 1, 0, "3"));
    EXPECT_TRUE(window->message().empty());
    EXPECT_FALSE(document.object()->parameterNumber(0).get("Value"));
    document.undoManager().undo();
    EXPECT_EQ(document.object()->parameterNumber(0), p);

    // The description column of the table list; the other columns take no typing.
    KRDataObjectTableList& tables = window->tables();
    EXPECT_FALSE(typeInto(tables, 1, 0, "9"));
    ASSERT_TRUE(typeInto(tables, 2, 0, "The cities"));
    EXPECT_EQ(document.object()->latestVersion()->descriptionForElementAtIndex(0).value_or(""), "The cities");
    document.undoManager().undo();
    EXPECT_EQ(document.object()->latestVersion()->descriptionForElementAtIndex(0).value_or(""), "");
}

}  // namespace
