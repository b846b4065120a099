/*
 * Drives the controller the way a host program does: it fills a document with columns, writes it,
 * reloads it, attaches views and reads back the description. Wrappers stand between host and
 * document; there is one for each column, and it is detached when its column is removed or the
 * document is replaced. Changes made on another thread pass through three stages: they are
 * recorded, committed by sync(), and replayed when the main run loop turns, which the tests do by
 * hand with drain() or runOnce(). The system log, the colour panel setting and the bundle folder
 * are shared by the whole process, so tests set them before relying on them.
 */
#include "app/Services/MBSources/MBController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <thread>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/ColorPanel.h"
#include "platform/UI/TextField.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The log is cleared after the controller has been created, so the exact comparisons of log lines
// below do not depend on what creation logs.
struct MBControllerTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBControllerTest() { platform::SystemLog::clearForTesting(); }

    // Appends the column straight to the document's table, without an undo step, and then asks the
    // controller for its wrapper. If the wrapper is not a binary one the values are left out, but
    // it is still returned so that the caller's checks can show it. Tests that need the binary
    // calls cast the result.
    std::shared_ptr<MBDataColumn> addBinary(const std::string& name, std::vector<double> values) {
        auto column = KRDataColumnBinary::createEmptyFor(&controller->document());
        column->setName(name);
        controller->document().dataTable().appendColumnRecordUndo(column, false);
        auto wrapper = controller->columnFrom(column.get());
        auto binary = std::dynamic_pointer_cast<MBBinaryDataColumn>(wrapper);
        if (binary) binary->setDataFromPointerLength(values.data(), int64_t(values.size()));
        return wrapper;
    }
    // Joins before returning, so the work may capture the test's locals by reference. The main
    // thread is blocked meanwhile, so the work must not wait for the main loop to turn; that would
    // hang both threads.
    template <class F>
    void onOtherThread(F work) {
        std::thread thread(work);
        thread.join();
    }
};

TEST_F(MBControllerTest, EmptyDocumentHasOnlyTheRowNumberColumn) {
    EXPECT_EQ(controller->numberOfDataColumns(), 1);
    ASSERT_NE(controller->dataColumnAtIndex(0), nullptr);
    EXPECT_EQ(controller->dataColumnAtIndex(0)->name(), "#");
    EXPECT_EQ(controller->dataColumnAtIndex(1), nullptr);
}

TEST_F(MBControllerTest, ColourWellsOfAHostOfferOpacity) {
    // A panel without opacity gives opaque colours; a new controller turns
    // opacity on for the whole process, so a host's wells keep their alpha.
    platform::ColorPanel::setIgnoresAlpha(true);
    KRColorWell well;
    well.setColorByUser(VQColor::rgb(1, 0, 0, 0.25));
    // The opacity of 0.25 is lost and becomes 1, while the red component is kept.
    EXPECT_DOUBLE_EQ(well.color().alpha(), 1.0);
    EXPECT_DOUBLE_EQ(well.color().components().at(0), 1.0);

    auto another = MBController::createEmpty();
    EXPECT_FALSE(platform::ColorPanel::ignoresAlpha());
    // The same well as before, not a new one: the panel's setting counts when the colour is
    // chosen, not when the well is made.
    well.setColorByUser(VQColor::rgb(1, 0, 0, 0.25));
    EXPECT_DOUBLE_EQ(well.color().alpha(), 0.25);
}

TEST_F(MBControllerTest, OneWrapperPerColumnAndRemovalDetachesIt) {
    auto wrapper = addBinary("x", {1, 2, 3});
    // The lookup by name must give the very object that columnFrom() gave, not a second wrapper
    // for the same column.
    EXPECT_EQ(controller->columnWithName("x"), wrapper);
    EXPECT_NE(std::dynamic_pointer_cast<MBBinaryDataColumn>(wrapper), nullptr);
    // Compared as a difference, because the cache may also hold wrappers for other columns, such
    // as the row number column.
    const size_t before = controller->cachedColumnCount();
    controller->removeDataColumn(wrapper);
    EXPECT_EQ(wrapper->column(), nullptr);
    EXPECT_EQ(controller->cachedColumnCount(), before - 1);
    // A wrapper that the host still holds stays usable after the removal and answers as an empty
    // column.
    EXPECT_EQ(wrapper->numberOfRows(), 0);
}

TEST_F(MBControllerTest, FailedReplaceKeepsDocumentAndWrappers) {
    auto wrapper = addBinary("x", {1, 2});
    // Comparing addresses shows that the document object itself stayed, rather than being replaced
    // by one with equal content.
    AmbrelDocument* old = &controller->document();
    EXPECT_FALSE(controller->replaceWithFile((folder / "missing.ambrl").string()));
    EXPECT_EQ(&controller->document(), old);
    EXPECT_NE(wrapper->column(), nullptr);
    const auto lines = platform::SystemLog::recentLines();
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "MBController - replaceWithFile: Could not read the document \"" +
                                (folder / "missing.ambrl").string() + "\"");
}

TEST_F(MBControllerTest, WrittenDocumentReopensAndReplacingDetachesOldWrappers) {
    auto wrapper = addBinary("x", {4, 5, 6});
    document_test::Fixture::numbers(controller->document(), "y", {"1", "2", "3"});
    // writeToPath adds the document extension when the path ends in another one, so "copy.txt" is
    // written as "copy.txt.ambrl".
    ASSERT_TRUE(controller->writeToPath((folder / "copy.txt").string()));
    const auto written = folder / "copy.txt.ambrl";
    ASSERT_TRUE(std::filesystem::exists(written));
    ASSERT_TRUE(controller->replaceWithFile(written.string()));
    // Detached as soon as the replacement returns, before the main loop has turned.
    EXPECT_EQ(wrapper->column(), nullptr);
    platform::RunLoop::main().drain();
    auto again = controller->columnWithName("x");
    ASSERT_NE(again, nullptr);
    // The old wrapper is still held here, so its address cannot have been reused and the
    // comparison is reliable.
    EXPECT_NE(again, wrapper);
    ASSERT_NE(controller->columnWithName("y"), nullptr);
    EXPECT_EQ(controller->columnWithName("y")->numberOfRows(), 3);
    auto reopened = MBController::controllerWithContentsOfFile(written.string());
    ASSERT_NE(reopened, nullptr);
    // The row number column, "x" and "y".
    EXPECT_EQ(reopened->numberOfDataColumns(), 3);
    // Loaded documents are not kept at their file.
    EXPECT_EQ(reopened->scriptName(), std::nullopt);
    EXPECT_EQ(controller->scriptName(), std::nullopt);

    // Written at exactly the path given, whatever its extension.
    ASSERT_TRUE(reopened->writeToURL((folder / "exact.pdf").string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "exact.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "exact.pdf.ambrl"));
    // Reading does not go by the extension either: the document in "exact.pdf" loads with its
    // three columns.
    ASSERT_TRUE(controller->overwriteWithScriptFile((folder / "exact.pdf").string()));
    EXPECT_EQ(controller->numberOfDataColumns(), 3);
    EXPECT_EQ(reopened->scriptName(), std::nullopt);  // a copy: its own file stays none
    std::string why;
    // Missing folders are not created. The write fails and puts its reason into the string passed
    // in.
    EXPECT_FALSE(reopened->writeToURL((folder / "no such folder" / "x.ambrl").string(), &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(MBControllerTest, OffMainReadsAreRefusedWithNeutralAnswers) {
    auto wrapper = addBinary("x", {1});
    // Neither -1 nor the true values, 2 columns and 1 row, can be mistaken for the neutral answer
    // 0.
    int64_t columns = -1, rows = -1;
    onOtherThread([&] {
        columns = controller->numberOfDataColumns();
        rows = wrapper->numberOfRows();
    });
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{"numberOfDataColumns Not thread safe, please call this in the main thread.",
                                        "numberOfRows: Can not be called from outside the main thread."}));
}

// Follows one change through recording, commit and replay. The row count is read on the main
// thread after each stage and stays at 1 until the last.
TEST_F(MBControllerTest, OffMainChangesWaitForSyncAndTheMainLoop) {
    auto wrapper = std::dynamic_pointer_cast<MBBinaryDataColumn>(addBinary("x", {1}));
    ASSERT_NE(wrapper, nullptr);
    std::vector<double> values{7, 8, 9, 10};
    onOtherThread([&] { wrapper->setDataFromPointerLength(values.data(), 4); });
    values.assign(4, -1);  // copied at the call: the host's buffer is its own again
    platform::RunLoop::main().drain();
    EXPECT_EQ(wrapper->numberOfRows(), 1);  // recorded, not committed
    onOtherThread([&] { controller->sync(); });
    EXPECT_EQ(wrapper->numberOfRows(), 1);  // committed, the main loop has not turned
    onOtherThread([&] { controller->sync(); });  // coalesced into the same replay
    platform::RunLoop::main().drain();
    // Stops the test on a wrong count, so that the values are read only when all four are there.
    ASSERT_EQ(wrapper->numberOfRows(), 4);
    double out[4] = {};
    ASSERT_TRUE(wrapper->copyNumbersIntoPointerLength(out, 4));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[3], 10);
}

// Committed calls are not replayed strictly in the order they were recorded. Calls on columns go
// first, so the controller's call, though recorded first, sees the 1 row from the start plus the 2
// appended ones.
TEST_F(MBControllerTest, ColumnCallsReplayBeforeTheControllersOwn) {
    auto wrapper = std::dynamic_pointer_cast<MBBinaryDataColumn>(addBinary("x", {1}));
    int64_t rowsSeenByController = -1;
    onOtherThread([&] {
        controller->addStreamingCall([&] { rowsSeenByController = wrapper->numberOfRows(); });
        // This array is gone before the main loop replays the append, which works because the
        // values are copied at the call.
        const double more[2] = {2, 3};
        wrapper->appendValuesFromPointerLength(more, 2);  // recorded after, replayed before
        controller->sync();
    });
    platform::RunLoop::main().drain();
    EXPECT_EQ(rowsSeenByController, 3);
}

// Even on the main thread a streaming call is only recorded. Turning the loop does not commit it;
// only sync() does.
TEST_F(MBControllerTest, StreamingCallWithoutSyncNeverRuns) {
    bool ran = false;
    controller->addStreamingCall([&] { ran = true; });
    platform::RunLoop::main().drain();
    EXPECT_FALSE(ran);
}

TEST_F(MBControllerTest, OneShotCallRunsAfterCommittedCallsAndReturnsItsResult) {
    auto wrapper = std::dynamic_pointer_cast<MBBinaryDataColumn>(addBinary("x", {1}));
    // Written by the host thread while the main thread polls it, hence atomic. The value -1 stands
    // for no answer yet and ends the loop below once it is replaced.
    std::atomic<int64_t> rows{-1};
    // A thread of its own instead of onOtherThread(): the one-shot call waits for the main loop,
    // so joining before the loop has turned would never end.
    std::thread host([&] {
        const double values[5] = {1, 2, 3, 4, 5};
        wrapper->setDataFromPointerLength(values, 5);
        controller->sync();
        // The five values were committed just before, so the call must see 5 rows and not the
        // single one from the start.
        rows = controller->fullySyncAndCall([&] { return wrapper->numberOfRows(); });
    });
    // The main loop turns until the host's one-shot call has been answered.
    while (rows < 0) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    host.join();
    EXPECT_EQ(rows, 5);
}

// The bracket does not nest. The second start is reported and opens nothing further, so the first
// end closes the bracket and the second end is reported too.
TEST_F(MBControllerTest, RestoreBracketLogsMisuse) {
    controller->startingRestore();
    controller->startingRestore();
    controller->endingRestore();
    controller->endingRestore();
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{"MBController - calling startingRestore twice",
                                        "MBController - calling endingRestore without startingRestore"}));
}

TEST_F(MBControllerTest, UndoManagerComesFromTheHostWhenItGivesOne) {
    platform::UndoManager* own = controller->undoManager();
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(controller->undoManager(), own);
    // A source that gives null is taken at its word: the controller does not fall back on its own
    // undo manager.
    controller->setUndoManagerSource([] { return static_cast<platform::UndoManager*>(nullptr); });
    EXPECT_EQ(controller->undoManager(), nullptr);
}

TEST_F(MBControllerTest, HostViewFollowsTheCurrentGraphAcrossReplacement) {
    // The controller gets a plain pointer to this local view, which is destroyed before the
    // fixture's controller. The test therefore unsets it at the end.
    KRDrawingView view(KRSize{300, 200});
    controller->setDrawingView(&view);
    EXPECT_EQ(controller->drawingView(), &view);
    KRDrawingViewDelegate* first = view.drawingDelegate();
    ASSERT_NE(first, nullptr);
    controller->redrawNow();
    platform::RunLoop::main().drain();
    EXPECT_NE(view.graphic(), nullptr);
    controller->setDrawingView(&view);  // the same view again changes nothing
    EXPECT_EQ(view.drawingDelegate(), first);

    // Without a path the document is replaced by a new empty one. The view stays attached, but its
    // delegate must now belong to the new graph.
    ASSERT_TRUE(controller->replaceWithFile(std::nullopt));
    EXPECT_EQ(controller->drawingView(), &view);
    EXPECT_NE(view.drawingDelegate(), nullptr);
    EXPECT_NE(view.drawingDelegate(), first);
    // Unsetting works in both directions: the controller forgets the view, and the view loses its
    // graphic and its delegate.
    controller->setDrawingView(nullptr);
    EXPECT_EQ(controller->drawingView(), nullptr);
    EXPECT_EQ(view.graphic(), nullptr);
    EXPECT_EQ(view.drawingDelegate(), nullptr);
}

TEST_F(MBControllerTest, DescriptionListsColumnsVariablesAndCommandsByIndex) {
    addBinary("speed", {1, 2});
    // Hiding the axis is what puts the "H" into its line of the description.
    controller->axisSettings()->setHidden(true);
    const std::string text = controller->description();
    EXPECT_NE(text.find("No view set\n"), std::string::npos);
    // Index 0 is the row number column, so the first added column is listed as 1. The line breaks
    // in the expected text make it match the whole line, padding included.
    EXPECT_NE(text.find("\n 1   speed          Binary\n"), std::string::npos) << text;
    EXPECT_NE(text.find("---- No variables.\n"), std::string::npos);
    EXPECT_NE(text.find("\n 2   Main Axis      H  \n"), std::string::npos) << text;
}

// Listed numbers are table indexes, and the collapser columns count too: "#" is 0, the opening one
// 1, "speed" 2, the closing one 3 and "after" 4. The opening one appears as an unnumbered heading,
// the closing one prints nothing, and "speed" is indented because it lies between them.
TEST_F(MBControllerTest, DescriptionIndentsGroupsAndListsSplitAxesAndBoundCommands) {
    auto& table = controller->document().dataTable();
    auto open = KRDataColumnCollapserOpen::createEmptyFor(&controller->document());
    open->setName("runs");
    table.appendColumnRecordUndo(open, false);
    addBinary("speed", {1, 2});
    table.appendColumnRecordUndo(KRDataColumnCollapserClose::createEmptyFor(&controller->document()), false);
    addBinary("after", {3});
    ASSERT_NE(controller->addXAxis(), nullptr);
    ASSERT_NE(controller->addXAxis(), nullptr);
    ASSERT_NE(controller->addYAxis(), nullptr);
    auto field = std::make_shared<platform::TextField>();
    // Binding a field to one of its entries is what marks the command with "*" in the list, where
    // an unbound one has a space.
    ASSERT_TRUE(controller->axisSettings()->connectFieldToEntry(field, "X Prefix"));

    const std::string text = controller->description();
    // The description contains the controller's address, which differs from run to run, so the
    // expected text is built with the same pointer format.
    char self[32];
    std::snprintf(self, sizeof self, "%p", static_cast<const void*>(controller.get()));
    EXPECT_NE(text.find("\nCollapser - \"runs\"\n   2   speed          Binary\n 4   after          Binary\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Canvas\n Extra X        po [" + std::string(self) + " xAxisNumber:#]\n Extra X\n Extra Y        po [" +
                        self + " yxisNumber:#]\n---- Commands:"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n 2 * Main Axis         \n"), std::string::npos) << text;  // a host field is bound
}

TEST_F(MBControllerTest, AHostTableViewShowsTheDocumentsTable) {
    addBinary("speed", {1, 2, 3});
    auto view = std::make_shared<KRDataTableViewNew>(std::vector<std::string>{});
    controller->setDataTable(view);
    EXPECT_EQ(controller->dataTable(), view);
    EXPECT_NE(view->delegate(), nullptr);
    // The view also shows the row number column, so "speed" has index 1.
    ASSERT_EQ(view->numberOfColumns(), 2);
    EXPECT_EQ(view->columnTitle(1), "speed");
    EXPECT_EQ(view->numberOfRows(), 3);
    EXPECT_TRUE(platform::SystemLog::recentLines().empty());

    // Any other table is refused and the binding stays.
    controller->setDataTable(std::make_shared<platform::TableView>(std::vector<std::string>{"a"}));
    // A refused table leaves the earlier view in place instead of clearing the binding.
    EXPECT_EQ(controller->dataTable(), view);
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{"setDataTable: The table needs to have the type KRDataTableViewNew.  "
                                        "KRDataTableView is derived from NSTableView."}));
    // A new document does not take the view over; the view no longer asks the old table.
    ASSERT_TRUE(controller->replaceWithFile(std::nullopt));
    EXPECT_EQ(controller->dataTable(), nullptr);
    EXPECT_EQ(view->delegate(), nullptr);
    // The same view can be attached again and then shows the new document's table, which has no
    // rows.
    controller->setDataTable(view);
    EXPECT_EQ(view->numberOfRows(), 0);
    controller->setDataTable(nullptr);
    EXPECT_EQ(view->delegate(), nullptr);
}

TEST_F(MBControllerTest, DocumentsInTheBundleAreFoundInTheFolderOrder) {
    const auto bundle = folder / "Bundle";
    std::filesystem::create_directories(bundle / "Contents" / "Resources" / "Column Look");
    addBinary("only here", {1});
    // Only Resources holds the document here, the last of the folders searched, so finding it
    // shows that the search goes on past the folders that lack it.
    ASSERT_TRUE(controller->writeToPath((bundle / "Contents" / "Resources" / "Column Look" / "Text.ambrl").string()));
    // The bundle folder holds for the whole process. It is put back before the final comparison,
    // and nothing in between can end the test early on a failed check, so later tests get the old
    // value.
    const std::string before = VQDataApp::bundleFolder();
    VQDataApp::setBundleFolder(bundle.string());
    auto fresh = MBController::createEmpty();
    // The extension may be left out or given: "Column Look/Text" and "Column Look/Text.ambrl" both
    // find the document.
    EXPECT_TRUE(fresh->overwriteWithScriptFileInBundle("Column Look/Text"));
    EXPECT_NE(fresh->columnWithName("only here"), nullptr);
    EXPECT_NE(MBController::controllerWithFileInBundle("Column Look/Text.ambrl"), nullptr);
    platform::SystemLog::clearForTesting();
    // A miss logs two lines, first from the search with the folders it tried, then from the call
    // that wanted the document. Both name the file with the extension added.
    EXPECT_FALSE(fresh->overwriteWithScriptFileInBundle("Column Look/Nothing"));
    VQDataApp::setBundleFolder(before);
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{
                  "MBController did not find the file \"Column Look/Nothing.ambrl\" inside the application wrapper.  Needs "
                  "to be in one of the folders Ambrel, Library/Ambrel, Resources/Ambrel, Library, Resources inside the "
                  "Contents folder",
                  "MBController - overwriteWithScriptFileInBundle; Could not find \"Column Look/Nothing.ambrl\""}));
}

// Settings go from one document to another without a file. The second controller starts empty, and
// its axis must show the prefix set in the first, including the trailing space.
TEST_F(MBControllerTest, CommandsAndVariablesTravelAsAPropertyList) {
    auto axis = controller->axisSettings();
    ASSERT_EQ(axis->type(), "Main Axis");
    axis->setStringForEntry("kg ", "Y Prefix");
    auto other = MBController::createEmpty();
    other->restoreCommandsAndVariablesFromPropertyList(controller->propertyListForCommandsAndVariables());
    auto otherAxis = other->axisSettings();
    ASSERT_NE(otherAxis, nullptr);
    EXPECT_EQ(otherAxis->getStringForEntry("Y Prefix"), "kg ");
}

}  // namespace
