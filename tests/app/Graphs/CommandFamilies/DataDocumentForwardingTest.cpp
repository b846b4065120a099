// The actions the document window passes on: table tools, the current
// graph's selection actions, the colour spaces over graph and definitions,
// deleting, the side panel and the table's row selection.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDataMergeController.h"
#include "app/Document/KRSearchReplaceColumnController.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/ViewList/VQViewList.h"

using platform::GraphicsSize;

namespace {

using Cells = std::vector<std::string>;

// Every test gets a fresh empty document with its window and two three-row columns put in at index
// 1: the number column is column 1 and the text column is column 2, and the tests use those
// indexes directly. Actions go in through perform(), and the results are read from the document,
// its table or the window.
struct Forwarding : ::testing::Test {
    Forwarding() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, GraphicsSize{1000, 700});
        window->adjustViewsInContentView();
        number = KRDataColumnSpecified::createFromListForDocument({"1", "", "3"}, doc.get());
        text = KRDataColumnString::createFromListForDocument({"a", "b", "c"}, doc.get());
        doc->dataTable().insertColumnsAt({number, text}, 1, false);
        // Putting the columns in must not count as a step, so that canUndo() and undo() in a test
        // speak of the action under test alone.
        doc->undoManager()->removeAllActions();
    }
    // The window was built on a reference to the document, so it goes first. The run loop is
    // drained here because members die only after this body, so work still queued runs while the
    // document exists.
    ~Forwarding() override {
        window.reset();
        platform::RunLoop::main().drain();
    }
    // Sends the action the way a menu does, through an untitled item made for this one call. The
    // result tells whether the window carried it out: false stands for an unknown action as well
    // as for one refused in the present state, such as an empty selection.
    bool perform(const std::string& action) {
        auto item = platform::MenuItem::create("");
        item->setAction(action);
        return window->performMenuAction(*item);
    }
    // Reads as many rows as the column says it has, so a column that dropped its trailing empty
    // cells gives a shorter list. A row without a string version becomes "?", which keeps it apart
    // from an empty cell.
    static Cells cells(AmbrelColumn& c) {
        Cells out;
        for (int64_t r = 0; r < c.howManyEntries(); ++r) out.push_back(c.stringVersionForRow(r).value_or("?"));
        return out;
    }
    // Looks the column up in the table each time instead of using the text member, which would
    // still hold the old object after a change. Null means column 2 is no longer a text column.
    KRDataColumnString* textColumn() {
        // A kind change replaces the column object.
        return dynamic_cast<KRDataColumnString*>(doc->dataTable().columnNumber(2));
    }
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
    std::shared_ptr<KRDataColumnSpecified> number;
    std::shared_ptr<KRDataColumnString> text;
};

}  // namespace

TEST_F(Forwarding, TableToolsOfTheMenusReachTheTable) {
    struct Case {
        std::string action;
        std::vector<int64_t> columns;
        // The numbers are compared cell by cell, the texts by their count alone.
        Cells numbers, texts;
    };
    const Case cases[] = {
        {"reverseRowOrder:", {1}, {"3", "", "1"}, {"a", "b", "c"}},
        {"changeEmptyTo0:", {1}, {"1", "0", "3"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        doc->dataTable().selectColumnNumbers(c.columns);
        EXPECT_TRUE(perform(c.action)) << c.action;
        EXPECT_EQ(cells(*number), c.numbers) << c.action;
        EXPECT_EQ(cells(*text).size(), c.texts.size()) << c.action;
        EXPECT_TRUE(doc->undoManager()->canUndo()) << c.action;
        // Takes the step back so that the next case starts from "1", "", "3" again. Without it the
        // second case would fill the gap in the reversed column.
        doc->undoManager()->undo();
        EXPECT_EQ(cells(*number), (Cells{"1", "", "3"})) << c.action;
    }
    // A kind change through the menu.
    doc->dataTable().selectColumnNumbers({2});
    EXPECT_TRUE(perform("changeToNumberColumn:"));
    EXPECT_EQ(textColumn(), nullptr);
    // Titles from a row need a selected row.
    doc->undoManager()->undo();
    // An empty list clears the row selection, which leaves the titles action nothing to work on.
    doc->dataTable().selectRowIndexes({});
    EXPECT_FALSE(perform("useRowForTitles:"));
    // The table's text copy of its selected column.
    platform::Pasteboard::resetForTesting();
    doc->dataTable().selectColumnNumbers({1});
    EXPECT_TRUE(perform("copyAsText:"));
    const std::optional<std::string> copied =
        platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType);
    ASSERT_TRUE(copied);
    // Only the digit of the last number is looked for, so the test does not depend on how the copy
    // separates or formats its cells.
    EXPECT_NE(copied->find('3'), std::string::npos) << *copied;
    // An action the window does not pass on stays with its sender.
    EXPECT_FALSE(perform("noSuchAction:"));
}

TEST_F(Forwarding, TheGraphsSelectionActionsGoToTheCurrentGraph) {
    DataDocumentDrawing* graph = doc->currentGraph();
    ASSERT_NE(graph, nullptr);
    auto label = DataDrawingCommand::createNewFor<KRLabelCommand>(graph);
    graph->finishCommand(label);
    doc->undoManager()->removeAllActions();
    // Drops whatever selection adding the label may have left, so the first hideSelection: really
    // meets an empty one.
    graph->deselectAllCommands();
    // Nothing selected: the item is disabled and nothing changes.
    EXPECT_FALSE(perform("hideSelection:"));
    graph->selectCommandWithEvent(label.get());
    EXPECT_TRUE(perform("hideSelection:"));
    EXPECT_TRUE(label->hide());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Hide Selection");
    // The label is still selected although it is hidden, which is what lets this action find it
    // again.
    EXPECT_TRUE(perform("unHideSelection:"));
    EXPECT_FALSE(label->hide());
}

TEST_F(Forwarding, ColourSpacesConvertTheGraphAndTheSchemesInOneStep) {
    // Without a scheme nothing is named "Change to ...".
    EXPECT_TRUE(perform("setAllRGB:"));
    EXPECT_NE(doc->undoManager()->undoActionName(), "Change to RGB");

    auto* scheme = dynamic_cast<KRColorScheme*>(doc->performDefinitionAction("addColorScheme:"));
    ASSERT_NE(scheme, nullptr);
    ASSERT_FALSE(scheme->allLines().empty());
    // A known pure red in RGB gives both checks below a fixed start: the space after converting
    // and the exact colour after undoing.
    scheme->allLines().front()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    doc->undoManager()->removeAllActions();

    struct Case {
        std::string action, name;
        VQColor::Space space;
    };
    const Case cases[] = {
        {"setAllCMYK:", "Change to CMYK", VQColor::Space::DeviceCMYK},
        {"setAllGrayscale:", "Change to Grayscale", VQColor::Space::CalibratedWhite},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(perform(c.action)) << c.action;
        EXPECT_EQ(scheme->allLines().front()->colorValue().space(), c.space) << c.action;
        EXPECT_EQ(doc->undoManager()->undoActionName(), c.name);
        // One step takes the whole conversion back.
        doc->undoManager()->undo();
        // The whole colour is compared, not just its space. Gray keeps no hue, so red can only
        // return if undo restores the stored value; converting back would not do.
        EXPECT_EQ(scheme->allLines().front()->colorValue(), VQColor::rgb(1, 0, 0)) << c.action;
    }
}

// A definition added from the Data menu takes the keys at once: its name
// field is the window's focus, being edited with its text selected, so
// the name typed next goes into it.
TEST_F(Forwarding, ANewDefinitionsNameFieldTakesTheKeysAtOnce) {
    // The definitions list shown in the window, as the desktop shows it.
    auto shown = std::make_shared<VQViewList>();
    shown->setFrame({0, 0, 300, 400});
    window->window()->contentView()->addSubview(shown);
    doc->definedObjectsController().connectViewList(shown);
    for (const char* action : {"addParameterField:", "addParameterSlider:", "addParameterString:"}) {
        SCOPED_TRACE(action);
        KRVariable* added = doc->performDefinitionAction(action);
        ASSERT_TRUE(added);
        // Runs what adding the definition left queued before the field is asked about its focus
        // and editing state.
        platform::RunLoop::main().drain();
        const std::shared_ptr<platform::TextField> field = added->nameField();
        ASSERT_TRUE(field) << "the list shows no row for the new definition";
        EXPECT_EQ(window->window()->firstResponder(), field.get());
        EXPECT_TRUE(field->isEditing());
        // Because the old name is selected, typing replaces it. With only a cursor in the field
        // the result would be the old name joined with "width".
        EXPECT_TRUE(field->isTextSelected());
        field->typeText("width");
        field->endEditing();
        EXPECT_EQ(field->stringValue(), "width");
    }
    doc->definedObjectsController().disconnectViewList();
}

TEST_F(Forwarding, DeletingRemovesEverySelectedDefinitionWhateverTheOrder) {
    for (int i = 0; i < 4; ++i) doc->performDefinitionAction("addParameterComment:");
    auto& list = doc->definedObjectsController();
    ASSERT_EQ(list.controllers().size(), 4u);
    // A copy, not a reference into the list, since the list changes when the others are deleted.
    const auto kept = list.controllers()[1];
    list.deselectAll();
    // The order 3, 0, 2 is deliberately unsorted. Deleting by position in that order would go
    // wrong: once 3 and 0 are gone two entries remain, and position 2 no longer exists.
    for (size_t p : {3u, 0u, 2u}) list.selectEntry(list.controllers()[p]);
    EXPECT_TRUE(perform("deleteSelection:"));
    ASSERT_EQ(list.controllers().size(), 1u);
    EXPECT_EQ(list.controllers().front(), kept);
    doc->undoManager()->undo();
    EXPECT_EQ(list.controllers().size(), 4u);
}

TEST_F(Forwarding, GroupPutsTheSelectedDefinitionsOrColumnsInAGroup) {
    ASSERT_TRUE(perform("openParameterDrawer:"));
    for (int i = 0; i < 3; ++i) doc->performDefinitionAction("addParameterField:");
    auto& list = doc->definedObjectsController();
    list.deselectAll();
    for (size_t p : {1u, 2u}) list.selectEntry(list.controllers()[p]);
    // Selected columns take the group action before definitions do, as the second half shows, so
    // none may be selected here.
    doc->dataTable().selectColumnNumbers({});
    EXPECT_TRUE(perform("group:"));
    std::string shape;
    // Writes the list as a string: type 1 opens a group, type 2 closes it, anything else is a
    // plain definition. Grouping entries 1 and 2 of three adds two markers, giving "v[vv]", five
    // entries in all.
    for (KRVariable* v : doc->definedVariables()) shape += v->collapserType() == 1 ? "[" : v->collapserType() == 2 ? "]" : "v";
    EXPECT_EQ(shape, "v[vv]");
    doc->undoManager()->undo();
    EXPECT_EQ(doc->definedVariables().size(), 3u);
    // Selected columns are grouped in the table, and the definitions are left alone.
    const int64_t before = doc->dataTable().numberOfColumns();
    doc->dataTable().selectColumnNumbers({1, 2});
    EXPECT_TRUE(perform("group:"));
    EXPECT_GT(doc->dataTable().numberOfColumns(), before) << "the group's marker";
    EXPECT_EQ(doc->definedVariables().size(), 3u);
}

TEST_F(Forwarding, TheSidePanelAndTheRowSelection) {
    EXPECT_TRUE(perform("openParameterDrawer:"));
    EXPECT_TRUE(window->viewOnLeftOpen());
    EXPECT_TRUE(window->leftPanelInWindow());
    EXPECT_TRUE(perform("closeParameterDrawer:"));
    EXPECT_FALSE(window->viewOnLeftOpen());
    EXPECT_FALSE(window->leftPanelInWindow());

    // In the full-screen layout the definitions show there; the window's flag stays.
    window->togglePrepForFullscreen();
    ASSERT_TRUE(window->inFullScreenMode());
    // Remembers whether this layout showed the definitions, so that they can be put back before
    // the layout is left.
    const bool shown = window->fullScreenShowDefinitions();
    window->openParameterDrawer();
    EXPECT_TRUE(window->fullScreenShowDefinitions());
    EXPECT_FALSE(window->viewOnLeftOpen());
    window->closeParameterDrawer();
    EXPECT_FALSE(window->fullScreenShowDefinitions());
    if (shown) window->openParameterDrawer();
    window->togglePrepForFullscreen();

    window->selectRowIndexes({0, 2});
    EXPECT_EQ(doc->dataTable().selectedRows(), (std::vector<int64_t>{0, 2}));
    // Selecting rows through the window also moves the keyboard focus to the table.
    EXPECT_EQ(window->mainWindow().firstResponder(), window->viewForTable().get());
}

TEST_F(Forwarding, TheTablesRestructuringFindAndMergeActionsReachTheTable) {
    DataDocumentTable& table = doc->dataTable();
    // Hiding goes through the menu's rule and the table's operation.
    table.selectColumnNumbers({1});
    EXPECT_TRUE(perform("hideSelectedColumns:"));
    EXPECT_FALSE(number->shouldShow());
    doc->undoManager()->undo();
    EXPECT_TRUE(number->shouldShow());
    // Combining needs two number or text columns.
    EXPECT_FALSE(perform("combineSelectedColumns:"));
    table.selectColumnNumbers({1, 2});
    EXPECT_TRUE(perform("combineSelectedColumns:"));
    // The combined column stands right after its two sources. Cells are joined with a space, but
    // an empty one adds none: "" and "b" give "b".
    EXPECT_EQ(cells(*table.columnNumber(3)), (Cells{"1 a", "b", "3 c"}));
    doc->undoManager()->undo();
    // A row shifts across the two shown columns.
    table.selectRowIndexes({2});
    EXPECT_TRUE(perform("shiftRowsInColumnsRight:"));
    // The 3 of the last row moves into the text column and pushes "c" out. That leaves "1", "", ""
    // here, and both empty cells are trimmed.
    EXPECT_EQ(cells(*number), (Cells{"1"}));  // no empty cells kept at the end
    EXPECT_EQ(cells(*text), (Cells{"a", "b", "3"}));
    doc->undoManager()->undo();
    table.selectRowIndexes({});

    // Search and replace takes the shown columns when none is selected.
    table.selectColumnNumbers({});
    EXPECT_TRUE(perform("findAndReplace:"));
    KRSearchReplaceColumnController& search = KRSearchReplaceColumnController::searchControllerOf(table);
    EXPECT_TRUE(search.isOpen());
    // Compared by address and in table order, so the undos above must have left the original
    // column objects in place.
    EXPECT_EQ(search.columnsAffected(), (std::vector<AmbrelColumn*>{number.get(), text.get()}));
    search.cancelSearchAction();

    // The merge needs a text column chosen and columns on the clipboard.
    platform::Pasteboard::resetForTesting();
    table.selectColumnNumbers({2});
    // The text column is chosen, so the empty clipboard alone is the reason for the refusal.
    EXPECT_FALSE(perform("mergeClipboard:"));
    DataDocumentTable::copyColumnsToClipboardWhichRows({text.get(), number.get()}, std::nullopt);
    EXPECT_TRUE(perform("mergeClipboard:"));
    EXPECT_TRUE(KRDataMergeController::mergeControllerOf(table).isOpen());
    KRDataMergeController::mergeControllerOf(table).cancelSearchAction();
    // Sets the beep count back to zero for the exact count below.
    platform::Application::resetForTesting();
    table.selectColumnNumbers({});
    // Now the clipboard is filled but no column is chosen. The call goes straight to the table
    // action, which refuses with one beep.
    EXPECT_FALSE(window->performTableSheetAction("mergeClipboard:"));
    EXPECT_EQ(platform::Application::beepCount(), 1);

    // Finding in the full-screen layout brings the data forward first.
    window->togglePrepForFullscreen();
    ASSERT_TRUE(window->inFullScreenMode());
    // Hides the data first, so that its being shown afterwards must come from findRows:.
    window->showDataInFullScreen(false);
    EXPECT_TRUE(perform("findRows:"));
    EXPECT_TRUE(window->fullScreenShowData());
    EXPECT_TRUE(table.findFieldOpen());
    window->togglePrepForFullscreen();
}

TEST_F(Forwarding, TheLoupeAndHoverButtonsSwitchTheApplicationsTools) {
    std::vector<std::string> switched;
    // The hook is set on the class, not on this window, and holds a reference to a local list. It
    // has to be cleared before the test ends, or a later call would write to a list that is gone.
    DataDocument::setApplicationTools([&switched](const std::string& action) { switched.push_back(action); });
    EXPECT_TRUE(perform("toggleLoupe:"));
    EXPECT_TRUE(perform("toggleHoverTool:"));
    // The loupe's action is passed on under another name, the hover tool's under its own.
    EXPECT_EQ(switched, (std::vector<std::string>{"toggleLoupeTool:", "toggleHoverTool:"}));
    DataDocument::setApplicationTools(nullptr);
    // With no hook set there is nobody to switch the tool, and the action reports false.
    EXPECT_FALSE(perform("toggleLoupe:"));
}
