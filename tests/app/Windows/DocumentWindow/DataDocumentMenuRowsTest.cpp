// The menu rows that follow the graph's picture, the flagged graphs, the
// column list, the document's file and the data store, and the toolbar's
// graph popover opened from the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRToolbarButtonController.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "tests/app/Windows/DocumentWindow/MenuRowsTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks which menu rows are enabled and which part of the window takes Copy or a paste, by
// changing the document or window and asking again after each change. Most tests go through
// validate with an action name and expect its answer to follow the state at that moment, both when
// a condition comes true and when it ends. The tests about Copy and paste send a press and its
// release through the window, then ask which area is being worked in. State that reaches beyond
// one check, such as a column's visibility or the HOME variable, is put back before the test ends.
struct MenuRows : document_window_test::MenuRowsFixture {};

}  // namespace

TEST_F(MenuRows, PictureRowsNeedADrawingInTheGraphsView) {
    for (const char* action : {"exportGraphic:", "shareUsingService:"}) EXPECT_EQ(validate(action), false) << action;
    KRDrawingView view(KRSize{400, 300});
    view.setDrawingDelegate(graph);
    graph->setDrawView(&view);
    EXPECT_EQ(validate("exportGraphic:"), false) << "a view without a drawing";
    // This call gives the view its drawing. The same view answered false just before, so the
    // change to true comes from the drawing and not from having a view.
    graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    ASSERT_NE(view.graphic(), nullptr);
    EXPECT_EQ(validate("exportGraphic:"), true);
    // The item is passed along because validating this row also hangs a submenu on it.
    platform::MenuItem share("Share", 0);
    EXPECT_EQ(validate("shareUsingService:", &share), true);
    // The services' submenu is attached once and kept.
    const std::shared_ptr<platform::Menu> services = share.submenu();
    validate("shareUsingService:", &share);
    // The same object is expected, not an equal one. Holding the first submenu keeps it alive, so
    // a replacement could not turn up at the same address.
    EXPECT_EQ(share.submenu(), services);
    view.setDrawingDelegate(nullptr);
}

// Copy acts on the graph once it is pressed in its own window, and only
// when that window is the key one: another window (a panel, a document
// closed meanwhile) is compared with it, never asked.
TEST_F(MenuRows, TheGraphIsWorkedInAfterAPressInItOnlyInItsOwnKeyWindow) {
    platform::Window& own = *window->window();
    const platform::View* area = window->scrollForDrawView().get();
    ASSERT_NE(area, nullptr);
    // Mouse events carry window coordinates, so the pane's bounds are converted first; a null
    // target view means the window itself.
    const platform::GraphicsRect inWindow = area->convertRectToView(area->bounds(), nullptr);
    const platform::GraphicsPoint middle{inWindow.x + inWindow.width / 2, inWindow.y + inWindow.height / 2};
    EXPECT_FALSE(window->graphIsWorkedIn(&own)) << "nothing pressed yet";
    own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, middle));
    own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, middle));
    EXPECT_TRUE(window->graphIsWorkedIn(&own));
    auto other = std::make_shared<platform::Window>();
    EXPECT_FALSE(window->graphIsWorkedIn(other.get()));
    EXPECT_FALSE(window->graphIsWorkedIn(nullptr));
    // The press counts for one area only: working in the graph does not also mark the list of
    // graphs.
    EXPECT_FALSE(window->graphListIsWorkedIn(&own));
}

// Copy goes to a list of rows that copies itself (a fit's parameter table)
// once it is pressed, in its own key window only; a list without a copier,
// or a press elsewhere since, leaves Copy to the rest of the window.
TEST_F(MenuRows, CopyGoesToAPressedListOfRowsThatCopiesItself) {
    platform::Window& own = *window->window();
    const std::shared_ptr<platform::View>& content = own.contentView();
    ASSERT_NE(content, nullptr);
    auto rows = std::make_shared<KRTextRowsView>();
    rows->setFrame({10, 10, 200, 60});
    rows->setRows([] { return std::vector<KRTextRowsView::Row>{{0, {}, "Slope", "2"}, {0, {}, "Intercept", "1"}}; });
    content->addSubview(rows);
    int copies = 0;
    const auto press = [&own](const platform::View& view) {
        const platform::GraphicsRect inWindow = view.convertRectToView(view.bounds(), nullptr);
        const platform::GraphicsPoint at{inWindow.x + inWindow.width / 2, inWindow.y + inWindow.height / 2};
        own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
        own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, at));
    };
    press(*rows);
    EXPECT_FALSE(window->copyInFocusedRows(&own)) << "a list without a copier copies nothing";
    EXPECT_FALSE(window->focusedRowsCopy(&own));
    // No second press is needed: the list kept its place from the first one, and the copier is
    // looked up when the window is asked.
    rows->setCopier([&copies] { ++copies; });
    EXPECT_TRUE(window->focusedRowsCopy(&own));
    EXPECT_EQ(copies, 0) << "asking copies nothing";
    // Unlike the question above, this call runs the copier, and its result tells whether a list
    // took the Copy.
    EXPECT_TRUE(window->copyInFocusedRows(&own));
    EXPECT_EQ(copies, 1);
    auto other = std::make_shared<platform::Window>();
    EXPECT_FALSE(window->copyInFocusedRows(other.get()));
    EXPECT_FALSE(window->copyInFocusedRows(nullptr));
    press(*window->scrollForDrawView());
    EXPECT_FALSE(window->copyInFocusedRows(&own)) << "the graph pressed since";
    EXPECT_FALSE(window->focusedRowsCopy(&own));
    // Still 1: the calls with another window, with none, and after the press in the graph were
    // refused without running the copier.
    EXPECT_EQ(copies, 1);
    // The window's content shares ownership of the list, whose copier refers to a local counter,
    // so the list leaves the window while that counter still exists.
    rows->removeFromSuperview();
}

// A paste goes into the list of graphs after a press in the strip, and
// into the graph again after a press there.
TEST_F(MenuRows, TheListOfGraphsIsWorkedInAfterAPressInTheStrip) {
    platform::Window& own = *window->window();
    const auto press = [&own](const platform::View& view) {
        const platform::GraphicsRect inWindow = view.convertRectToView(view.bounds(), nullptr);
        // Five in from the right edge at half height: a view at x 0 and 800 wide is pressed at x
        // 795.
        const platform::GraphicsPoint at{inWindow.x + inWindow.width - 5, inWindow.y + inWindow.height / 2};
        own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
        own.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, at));
    };
    ASSERT_NE(window->thumbnailStrip(), nullptr);
    ASSERT_NE(window->scrollForDrawView(), nullptr);
    press(*window->thumbnailStrip());
    EXPECT_TRUE(window->graphListIsWorkedIn(&own));
    EXPECT_FALSE(window->graphIsWorkedIn(&own));
    // The temporary window lives until the end of the whole expression, so the pointer is valid
    // during the call.
    EXPECT_FALSE(window->graphListIsWorkedIn(std::make_shared<platform::Window>().get()));
    press(*window->scrollForDrawView());
    EXPECT_FALSE(window->graphListIsWorkedIn(&own));
    EXPECT_TRUE(window->graphIsWorkedIn(&own));
}

TEST_F(MenuRows, FlaggedExportAndTheArchiveFollowTheGraphListAndTheFile) {
    EXPECT_EQ(validate("exportFlaggedGraphs:"), false);
    doc->addNewGraph();
    // Graphs are counted from 0, so index 1 needs a second graph in the list.
    doc->setGraphFlagged(1, true);
    EXPECT_EQ(validate("exportFlaggedGraphs:"), true);
    doc->setGraphFlagged(1, false);
    EXPECT_EQ(validate("exportFlaggedGraphs:"), false);
    EXPECT_EQ(validate("shareAsZipArchive:"), false) << "an untitled document has no file";
}

TEST_F(MenuRows, HidingAndShowingFollowTheColumnListBeforeTheGrid) {
    DataDocumentTable& table = doc->dataTable();
    struct Case {
        const char* name;
        std::vector<int64_t> grid;
        // Only whether this is empty matters: the null entry is a placeholder, and the loop
        // selects column b in its place.
        std::vector<AmbrelColumn*> list;
        bool hideB;
        bool hide, show;
    };
    const Case cases[] = {
        {"nothing", {}, {}, false, false, false},
        {"only the row numbers", {0}, {}, false, false, false},
        {"one column of the grid", {2}, {}, false, true, false},
        {"two columns of the grid", {0, 1}, {}, false, true, false},
        {"a shown entry of the list", {}, {nullptr}, false, true, false},
        {"a hidden entry of the list", {}, {nullptr}, true, false, true},
        {"the list decides over one grid column", {1}, {nullptr}, true, false, true},
    };
    for (const Case& c : cases) {
        // Clears what the previous case selected, so that each row of the table stands alone.
        table.deselectAllColumnControllers();
        table.selectColumnNumbers(c.grid);
        b->setShouldShow(!c.hideB);
        // In the last case grid column 1 alone would offer hiding, but the hidden b selected in
        // the list turns that into hide false, show true.
        if (!c.list.empty()) table.selectColumnInList(b.get());
        EXPECT_EQ(validate("hideSelectedColumns:"), c.hide) << c.name;
        EXPECT_EQ(validate("showSelectedColumns:"), c.show) << c.name;
    }
    b->setShouldShow(true);
}

TEST_F(MenuRows, DataObjectsNeedSelectedColumnsAndTheStoreInTheHomeFolder) {
    const fs::path home = fs::temp_directory_path() / ("ambrel-store-" + std::to_string(getpid()));
    fs::create_directories(home);
    const char* before = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether HOME was set at all.
    const std::string saved = before ? before : "";
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(validate("createDataObject:"), false);
    doc->dataTable().selectColumnNumbers({1});
    EXPECT_EQ(validate("createDataObject:"), true);
    EXPECT_EQ(validate("createDataObjectInStore:"), false) << "no data store yet";
    // An empty folder of this name in the home folder is enough; column 1 is still selected from
    // above.
    fs::create_directories(home / "Data.datastorage");
    EXPECT_EQ(validate("createDataObjectInStore:"), true);
    // The table out of sight: neither.
    window->togglePrepForFullscreen();
    window->showDataInFullScreen(false);
    EXPECT_EQ(validate("createDataObject:"), false);
    EXPECT_EQ(validate("findRows:"), true) << "the full-screen layout brings the data forward";
    // The two steps are undone in reverse order, so the window leaves the test in its ordinary
    // layout.
    window->showDataInFullScreen(true);
    window->togglePrepForFullscreen();
    // The checks above are EXPECTs, which carry on after a failure, so HOME is restored even then.
    // A variable that was unset is removed again, not left empty.
    if (before) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(home);
}

