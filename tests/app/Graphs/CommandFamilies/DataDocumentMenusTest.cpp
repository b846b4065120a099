// Menu validation for given selections: enabled states, titles and check marks.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"

using platform::GraphicsSize;

namespace {

// Asks a document window to validate menu items by action name and checks the enabled answer, the
// title and the check mark it gives back. The fixture builds a small table of known columns and a
// window over it, and each test then changes one kind of state, such as the selection, the
// pasteboard or full screen, before it asks again. Selections use column numbers: 0 is the
// row-number column, 1 the numbers, 2 the text and 3 the dates. Tests that need an answer from a
// second window build the menu item by hand, because the helper asks the fixture's window.
struct WindowMenus : ::testing::Test {
    WindowMenus() {
        KRVariableKinds::registerBuiltIn();
        // Preferences and the pasteboard are shared by the whole process, so both are reset before
        // the document exists; otherwise a string left by one test could enable paste in the next.
        KRPreferencesController::sharedPreferences().resetForTesting();
        platform::Pasteboard::resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, GraphicsSize{1000, 700});
        window->adjustViewsInContentView();
        // "#", a number column, a text column, a date column.
        auto number = KRDataColumnSpecified::createFromListForDocument({"1", "2", "3"}, doc.get());
        auto text = KRDataColumnString::createFromListForDocument({"a", "b", "c"}, doc.get());
        auto date = KRDataColumnDate::createEmptyFor(doc.get());
        // Inserting at 1 keeps the row-number column at 0, so the three new columns get the
        // numbers 1, 2 and 3 that the selections below rely on.
        doc->dataTable().insertColumnsAt({number, text, date}, 1, false);
    }
    ~WindowMenus() override {
        // The window goes before the run loop is drained, so work still queued on the main loop
        // runs while the document is alive but the window is gone.
        window.reset();
        platform::RunLoop::main().drain();
    }
    // Each call uses a fresh item with an empty title, so a title read back was set by this
    // validation. The result has three values: an empty optional means the window doesn't know the
    // action, and it does not compare equal to false, so a check against false demands a real
    // refusal.
    std::optional<bool> validate(const std::string& action, std::string* title = nullptr, int* state = nullptr) {
        auto item = platform::MenuItem::create("");
        item->setAction(action);
        auto answer = window->validateMenuItem(*item);
        if (title) *title = item->title();
        if (state) *state = item->state();
        return answer;
    }
    std::unique_ptr<AmbrelDocument> doc;
    // Declared after the document because the window is built on a reference to it; members are
    // destroyed in reverse order.
    std::unique_ptr<DataDocument> window;
};

}  // namespace

TEST_F(WindowMenus, ColumnConversionsFollowTheKindsOfTheSelectedColumns) {
    struct Case {
        std::vector<int64_t> selection;
        bool toNumber, toBinary, toText, hide, comma;
    };
    // Number conversion needs a selected column that isn't a number yet, so {1} refuses it while
    // {1, 2} allows it for the text column. Binary conversion goes the other way: one text column
    // in the selection turns it off. Removing commas needs a number column, which {2, 3} lacks.
    const Case cases[] = {
        {{1, 2}, true, false, true, true, true},      // a number and a text column
        {{1}, false, true, true, true, true},         // only a number column
        {{0}, false, false, false, false, false},     // only the row-number column
        {{2, 3}, true, false, true, true, false},     // text and date
        {{}, false, false, false, false, false},      // nothing selected
    };
    for (const Case& c : cases) {
        // Each call replaces the previous selection, and an empty list clears it.
        doc->dataTable().selectColumnNumbers(c.selection);
        const std::string label = ::testing::PrintToString(c.selection);
        EXPECT_EQ(validate("changeToNumberColumn:"), c.toNumber) << label;
        EXPECT_EQ(validate("changeToBinaryColumn:"), c.toBinary) << label;
        EXPECT_EQ(validate("changeToStringColumn:"), c.toText) << label;
        EXPECT_EQ(validate("hideSelectedColumns:"), c.hide) << label;
        EXPECT_EQ(validate("removeComma:"), c.comma) << label;
    }
    // A hidden table enables none of them.
    doc->dataTable().selectColumnNumbers({1, 2});
    // Columns 1 and 2 enabled the number conversion in the first case, so the refusal here comes
    // from the missing table view alone.
    window->viewForTable()->removeFromSuperview();
    EXPECT_EQ(validate("changeToNumberColumn:"), false);
    EXPECT_EQ(validate("importFile:"), false);
}

TEST_F(WindowMenus, ExportDataNamesWhatItWouldExport) {
    struct Case {
        std::vector<int64_t> columns, rows;
        std::string title;
        bool enabled;
    };
    // Rows count from 0, so the three values fill rows 0 to 2 and row 3 holds nothing to export.
    // With both columns and rows selected, the title speaks of the rows.
    const Case cases[] = {
        {{}, {}, "Export Data (All Visible Columns) ...", true},
        {{1}, {}, "Export Data (Selected Columns Only) ...", true},
        {{1}, {1}, "Export Data (Selected Rows Only) ...", true},
        {{1}, {3}, "Export Data (Nothing in Selected Rows)", false},  // the empty row after the data
    };
    for (const Case& c : cases) {
        doc->dataTable().selectColumnNumbers(c.columns);
        doc->dataTable().selectRowNumbersExtendSelection(c.rows, false);
        std::string title;
        EXPECT_EQ(validate("exportData:", &title), c.enabled) << c.title;
        EXPECT_EQ(title, c.title);
    }
    auto empty = AmbrelDocument::makeEmpty(false);
    DataDocument emptyWindow(*empty, {800, 600});
    auto item = platform::MenuItem::create("");
    item->setAction("exportData:");
    EXPECT_EQ(emptyWindow.validateMenuItem(*item), false);
    EXPECT_EQ(item->title(), "Export Data (No Column Visible)");
}

TEST_F(WindowMenus, TitlesAndCheckMarksFollowTheWindow) {
    std::string title;
    int state = -1;
    EXPECT_EQ(validate("toggleDefinitionDrawer:", &title), true);
    EXPECT_EQ(title, "Show Data Side Panel");
    window->setViewOnLeftOpen(true);
    window->adjustViewsInContentView();
    validate("toggleDefinitionDrawer:", &title);
    EXPECT_EQ(title, "Hide Data Side Panel");
    EXPECT_EQ(validate("togglePrepForFullscreen:", nullptr, &state), true);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(validate("toggleSeparateGraphWindow:", nullptr, &state), true);
    EXPECT_EQ(state, 0);
    window->togglePrepForFullscreen();
    EXPECT_EQ(validate("togglePrepForFullscreen:", nullptr, &state), true);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(validate("toggleSeparateGraphWindow:"), false);
    EXPECT_EQ(validate("selectPresentationMode:"), false);
    // In full screen the table counts as visible while its tab is shown.
    EXPECT_EQ(validate("importFile:"), true);
    // Passing false leaves the table's tab, so the import that was allowed a moment ago is
    // refused.
    window->showDataInFullScreen(false);
    EXPECT_EQ(validate("importFile:"), false);
}

TEST_F(WindowMenus, AlwaysNeverPasteAndTheAddCommandActions) {
    EXPECT_EQ(validate("addNewGraph:"), true);
    EXPECT_EQ(validate("changeFontColor:"), false);
    EXPECT_EQ(validate("addScatter:"), true);
    EXPECT_EQ(validate("addColorLegend:"), false);
    // An unknown action gets no answer at all, unlike the refusals around it.
    EXPECT_EQ(validate("somethingElse:"), std::nullopt);
    EXPECT_EQ(validate("paste:"), false);
    EXPECT_EQ(validate("pasteSpecial:"), false);
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    pasteboard->setStringForType("1\t2", platform::Pasteboard::kStringType);
    EXPECT_EQ(validate("paste:"), true);
    EXPECT_EQ(validate("pasteSpecial:"), true);
    // Nothing selected: no copy, cut or delete.
    EXPECT_EQ(validate("copy:"), false);
    doc->dataTable().selectColumnNumbers({1});
    EXPECT_EQ(validate("copy:"), true);
    EXPECT_EQ(validate("delete:"), true);
    // Column 1 is still selected, so only the ban can turn delete off.
    doc->banChanges();
    EXPECT_EQ(validate("delete:"), false);
    std::string title;
    EXPECT_EQ(validate("deleteSelection:", &title), false);
    EXPECT_EQ(title, "Remove Selected Entry");
}

TEST_F(WindowMenus, TheDataSheetsSayWhyTheyCannotOpen) {
    struct Case {
        std::string action;
        std::vector<int64_t> selection;
        bool copied, enabled;
        std::string title;
    };
    // Search and replace treats no selection as all columns, but refuses a selection of just the
    // row numbers. Each refused merge fails one condition: no column, a first column that isn't
    // text, or nothing copied. {2, 3} passes because only the first selected column must be text.
    const Case cases[] = {
        {"findAndReplace:", {}, false, true, "Search and Replace in All Columns\u2026"},
        {"findAndReplace:", {2}, false, true, "Search and Replace in Selected Columns\u2026"},
        {"findAndReplace:", {0}, false, false, "Search and Replace (No Text, Number or Date Column Selected)"},
        {"pasteSpecial:", {}, false, false, "Paste Special (No Text on the Clipboard)"},
        {"mergeClipboard:", {}, true, false, "Merge Clipboard by Key (No Column Selected)"},
        {"mergeClipboard:", {1, 2}, true, false, "Merge Clipboard by Key (First Selected Column Not Text)"},
        {"mergeClipboard:", {2}, false, false, "Merge Clipboard by Key (No Copied Columns on the Clipboard)"},
        {"mergeClipboard:", {2, 3}, true, true, "Merge Clipboard by Key\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + " " + c.title);
        // Without this, columns copied for the {1, 2} case would still be there for {2}, which
        // expects none.
        platform::Pasteboard::resetForTesting();
        if (c.copied) {
            auto pasteboard = platform::Pasteboard::generalPasteboard();
            pasteboard->declareTypes({DataDocumentTable::kColumnDataType});
            pasteboard->setDataForType({'(', ')'}, DataDocumentTable::kColumnDataType);
        }
        doc->dataTable().selectColumnNumbers(c.selection);
        std::string title;
        EXPECT_EQ(validate(c.action, &title), c.enabled);
        EXPECT_EQ(title, c.title);
    }
}
