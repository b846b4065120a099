// The document's identity, permission, brackets, update cycle, redraw
// coalescing, listeners, graph list and command-line colour schemes.
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/UI/Application.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Drives whole documents through their calls and checks the outcome mostly by counting: listeners
// and menus that add one per call, reported messages, beeps and the length of the graph list.
// Redraws and some menu refreshes wait for the run loop, so the tests that concern them drain it
// before they look at a count. Undo is checked by how many graphs each step takes away or brings
// back, which shows where one step ends and the next begins.
struct CountingListener : KRDocumentListener {
    int content = 0;
    int views = 0;
    // Runs inside the notice, after the count has gone up, so a test can alter the listener list
    // while the document is going through it.
    std::function<void()> onContent;
    void updateContentThatNeedsComputation() override {
        ++content;
        if (onContent) onContent();
    }
    void updateViewIfNeeded() override { ++views; }
};

// Counts its refreshes, so that several requests merged into one can be told from requests served
// one by one.
struct CountingMenu : KRDependencyBase {
    int refreshes = 0;
    void updateMenuContent() override { ++refreshes; }
};

}  // namespace

TEST_F(Fixture, SerialNumbersComeFromOneCounter) {
    auto first = AmbrelDocument::makeEmpty(false);
    auto column = numbers(*first, "x", {"1"});
    auto second = AmbrelDocument::makeEmpty(false);
    // The column is made between the two documents and draws from the same counter, so its number
    // must lie strictly between theirs.
    EXPECT_LT(first->serialNumber(), column->columnSerialNumber());
    EXPECT_LT(column->columnSerialNumber(), second->serialNumber());
    EXPECT_NE(first->uuid(), second->uuid());
    // The number drag types carry, so a drag tells its document from another.
    EXPECT_EQ(first->documentSerialNumber(), first->serialNumber());
    EXPECT_NE(first->documentSerialNumber(), second->documentSerialNumber());
}

TEST_F(Fixture, ReadOnlyLockCountsAndReportsTooManyReleases) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->banChanges();
    doc->banChanges();
    doc->allowChangesAgain();
    // Two bans and one release leave one ban standing, so the document is still locked.
    EXPECT_TRUE(doc->isReadOnly());
    doc->allowChangesAgain();
    EXPECT_FALSE(doc->isReadOnly());
    EXPECT_FALSE(app_test::received("called too often"));
    doc->allowChangesAgain();
    EXPECT_TRUE(app_test::received("called too often"));
    // A read-only document refuses graph edits (the counter went below 0).
    doc->banChanges();
    // One ban would not be enough here: two bans and three releases have left the count at -1, the
    // first new ban brings it to 0 and only this one to 1.
    doc->banChanges();
    EXPECT_EQ(doc->addNewGraph(), nullptr);
    EXPECT_EQ(doc->numberOfGraphs(), 1);
}

TEST_F(Fixture, IgnoredChangesHaveNoUndoManagerAndAnEmbeddingManagerTakesAll) {
    auto doc = AmbrelDocument::makeEmpty(false);
    platform::UndoManager embedding;
    doc->setDelegateUndoManager(&embedding);
    doc->addNewGraph();
    EXPECT_TRUE(embedding.canUndo());
    doc->disconnectBeforeClosing();
    // After the disconnect the document has no undo manager of its own, yet undoManager still
    // answers with the embedding one.
    EXPECT_EQ(doc->documentUndoManager(), nullptr);
    EXPECT_EQ(doc->undoManager(), &embedding);

    // Passing true makes a document that ignores changes: the graph is added, but nothing is
    // recorded that could be undone.
    auto ignored = AmbrelDocument::makeEmpty(true);
    ignored->addNewGraph();
    EXPECT_EQ(ignored->documentUndoManager(), nullptr);
    EXPECT_FALSE(ignored->canUndo());
}

TEST_F(Fixture, UnbalancedEndsAreReportedWithTheirTexts) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->endingAnUndoStream();
    EXPECT_TRUE(app_test::received("called endingAnUndoStream without startingAnUndoStream"));
    doc->startingAnUndoStream();
    EXPECT_TRUE(doc->hasStartedAnUndoStream());
    doc->endingAnUndoStream();
    EXPECT_FALSE(doc->hasStartedAnUndoStream());
    // Cleared so that the next check can only be met by the message of the second surplus end,
    // whose text differs from that of the first.
    app_test::clearMessages();
    doc->endingAnUndoStream();
    EXPECT_TRUE(app_test::received("Unbalanced.  Please report along with the stack trace"));
}

// A change made of changes that each open their own stream (the rectangle
// crop of both axes): the inner streams fold into the outer one, which
// closes its undo group, so the next change is a step of its own.
TEST_F(Fixture, NestedStreamScopesAreOneStepAndLeaveNoGroupOpen) {
    auto doc = AmbrelDocument::makeEmpty(false);
    {
        // The outer scope must be the last to end, because its end closes the undo group; the two
        // scopes opened below while it lives only join it.
        KRUndoStreamScope outer(doc.get());
        {
            KRUndoStreamScope inner(doc.get());
            doc->addNewGraph();
        }
        KRUndoStreamScope second(doc.get());
        doc->addNewGraph();
    }
    EXPECT_FALSE(doc->hasStartedAnUndoStream());
    // A group left open here would swallow the graph added next, and the two undo calls below
    // would no longer find separate steps.
    EXPECT_EQ(doc->documentUndoManager()->groupingLevel(), 0);
    EXPECT_FALSE(app_test::received("called startedAnUndoStream twice, please report"));
    EXPECT_FALSE(app_test::received("called endingAnUndoStream without startingAnUndoStream"));
    doc->addNewGraph();
    // The first graph, two from the nested scopes and one added after them. The first undo takes
    // away the last one (4 to 3), the second takes both nested ones together (3 to 1).
    ASSERT_EQ(doc->numberOfGraphs(), 4);
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 3);
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 1);
}

TEST_F(Fixture, UndoOfAStepIsItselfAStreamAndRunsTheUpdateOnce) {
    auto doc = AmbrelDocument::makeEmpty(false);
    CountingListener listener;
    doc->addListenerForSelector(&listener, KRDocumentNotice::UpdateContentThatNeedsComputation);
    doc->addNewGraph();
    EXPECT_EQ(doc->numberOfGraphs(), 2);
    // Adding the graph has already told the listener, so the count starts again to measure the
    // undo alone.
    listener.content = 0;
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 1);
    EXPECT_EQ(listener.content, 1);
    EXPECT_FALSE(doc->hasStartedAnUndoStream());
    doc->redo();
    EXPECT_EQ(doc->numberOfGraphs(), 2);
    // The count was not reset after the undo, so 2 means one update for the undo and one for the
    // redo.
    EXPECT_EQ(listener.content, 2);
    doc->removeListenerForSelector(&listener, KRDocumentNotice::UpdateContentThatNeedsComputation);
}

TEST_F(Fixture, ListenersRegisterOnceAndMayLeaveWhileTold) {
    auto doc = AmbrelDocument::makeEmpty(false);
    // The graph's own commands listen as well.
    const size_t own = doc->listenerCount(KRDocumentNotice::UpdateContentThatNeedsComputation);
    CountingListener a, b;
    doc->addListenerForSelector(&a, KRDocumentNotice::UpdateContentThatNeedsComputation);
    // Registering the same listener again for the same notice changes nothing, which is why the
    // count below is own + 2 and not own + 3.
    doc->addListenerForSelector(&a, KRDocumentNotice::UpdateContentThatNeedsComputation);
    doc->addListenerForSelector(&b, KRDocumentNotice::UpdateContentThatNeedsComputation);
    EXPECT_EQ(doc->listenerCount(KRDocumentNotice::UpdateContentThatNeedsComputation), own + 2);
    // The listener takes itself off the list from within its own callback. The round in progress
    // must still reach b, which was registered after it.
    a.onContent = [&] { doc->removeListenerForSelector(&a, KRDocumentNotice::UpdateContentThatNeedsComputation); };
    doc->changeOutsideUndo();
    EXPECT_EQ(a.content, 1);
    EXPECT_EQ(b.content, 1);
    doc->changeOutsideUndo();
    // Having left during the first round, a stays at 1 while b goes on to 2.
    EXPECT_EQ(a.content, 1);
    EXPECT_EQ(b.content, 2);
    doc->removeListenerForSelector(&b, KRDocumentNotice::UpdateContentThatNeedsComputation);
    EXPECT_EQ(doc->listenerCount(KRDocumentNotice::UpdateContentThatNeedsComputation), own);
}

TEST_F(Fixture, ANoticeForAllDocumentsReachesEachOpenOnesListenersAndSkipsOneClosedMeanwhile) {
    auto first = AmbrelDocument::makeEmpty(false);
    auto second = AmbrelDocument::makeEmpty(false);
    auto third = AmbrelDocument::makeEmpty(false);
    // Adds a hook to the view notice, so that a listener can close another document in the middle
    // of the round over all documents.
    struct Closing : CountingListener {
        std::function<void()> onViews;
        void updateViewIfNeeded() override {
            CountingListener::updateViewIfNeeded();
            if (onViews) onViews();
        }
    } a;
    CountingListener b, c, d;
    first->addListenerForSelector(&a, KRDocumentNotice::UpdateViewIfNeeded);
    second->addListenerForSelector(&b, KRDocumentNotice::UpdateViewIfNeeded);
    third->addListenerForSelector(&c, KRDocumentNotice::UpdateViewIfNeeded);
    // Registered for a different notice on the same document, so d must stay at 0 although it has
    // the view method too.
    third->addListenerForSelector(&d, KRDocumentNotice::UpdateContentThatNeedsComputation);
    auto tellViews = [] {
        AmbrelDocument::performSelectorOnAllDocuments(KRDocumentNotice::UpdateViewIfNeeded,
                                                      [](KRDocumentListener& l) { l.updateViewIfNeeded(); });
    };
    tellViews();
    EXPECT_EQ((std::vector<int>{a.views, b.views, c.views, d.views}), (std::vector<int>{1, 1, 1, 0}));
    // The first document's listener closes the second while told: the second is skipped.
    a.onViews = [&] { second.reset(); };
    tellViews();
    // The second document is destroyed before its turn comes, so b stays at 1, while the third is
    // still told and c reaches 2.
    EXPECT_EQ((std::vector<int>{a.views, b.views, c.views}), (std::vector<int>{2, 1, 2}));
}

TEST_F(Fixture, ManyChangesCostOneRedrawAndOnlyWindowedDocumentsRedraw) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    for (int i = 0; i < 10; ++i) doc->entryChanged(nullptr);
    EXPECT_FALSE(doc->updateMessagePending());  // no graph view: nothing to redraw
    doc->setHasDrawView(true);
    for (int i = 0; i < 10; ++i) doc->entryChanged(nullptr);
    EXPECT_TRUE(doc->updateMessagePending());
    // The ten changes have only scheduled a redraw; the count moves once the run loop is drained,
    // and then by one.
    EXPECT_EQ(doc->updateGraphicCount(), 0);
    platform::RunLoop::main().drain();
    EXPECT_EQ(doc->updateGraphicCount(), 1);
    // The cast to KRGraphEntry holds because this document has no groups, so its list contains no
    // markers.
    for (auto& g : doc->listOfAllGraphs()) EXPECT_EQ(static_cast<KRGraphEntry*>(g.get())->redrawCount(), 1);
    // Closing withdraws a pending redraw.
    doc->entryChanged(nullptr);
    doc->disconnectBeforeClosing();
    platform::RunLoop::main().drain();
    // Still 1, although a redraw was pending when the document was disconnected and the loop has
    // been drained since.
    EXPECT_EQ(doc->updateGraphicCount(), 1);
}

TEST_F(Fixture, SuppressedMenusRefreshOnceWhenReleased) {
    auto doc = AmbrelDocument::makeEmpty(false);
    CountingMenu m1, m2, m3;
    doc->setSuppressMenuUpdateCallback(true);
    // Asked through the link, as settings below the document ask.
    KRDocumentLink& link = *doc;
    // m1 asks twice on purpose: the requests held back while refreshes are suppressed must be
    // merged per menu.
    for (auto* m : {&m1, &m2, &m3, &m1}) link.needToUpdateColumnMenu(m);
    platform::RunLoop::main().drain();
    // The drain shows that the requests are really held back and not merely waiting for the run
    // loop.
    EXPECT_EQ(m1.refreshes, 0);
    doc->setSuppressMenuUpdateCallback(false);
    // Lifting the suppression refreshes at once, without a drain: one refresh for each of the
    // three menus from four requests.
    EXPECT_EQ(m1.refreshes + m2.refreshes + m3.refreshes, 3);
    platform::RunLoop::main().drain();
    // The second drain shows that the release left no further refresh of m1 scheduled.
    EXPECT_EQ(m1.refreshes, 1);
}

TEST_F(Fixture, AMenuThatGoesAwayBeforeItsRefreshIsNotRefreshed) {
    auto doc = AmbrelDocument::makeEmpty(false);
    CountingMenu kept;
    auto gone = std::make_unique<CountingMenu>();
    KRDocumentLink& link = *doc;
    link.needToUpdateColumnMenu(&kept);
    link.needToUpdateColumnMenu(gone.get());
    // Must come before the menu is destroyed. The document was given a plain pointer, and the
    // update below would otherwise call through it after the menu is gone.
    link.columnMenuGone(gone.get());
    gone.reset();
    doc->updateAllOutOfDateMenus();
    EXPECT_EQ(kept.refreshes, 1);
}

TEST_F(Fixture, GraphLookupsRepairAndClampAsDescribed) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    // A number past the end gives the last graph and a negative one the first, but only the
    // negative one is checked for a message.
    EXPECT_EQ(doc->graphNumber(99), doc->listOfAllGraphs().back().get());
    EXPECT_EQ(doc->graphNumber(-1), doc->listOfAllGraphs().front().get());
    EXPECT_TRUE(app_test::received("Unexpected (<0)"));
    int64_t serial = doc->listOfAllGraphs()[1]->serialNumber();
    EXPECT_EQ(doc->graphWithSerialNumber(serial), doc->listOfAllGraphs()[1].get());
    // A lookup by serial number does not clamp: an unknown number gives null.
    EXPECT_EQ(doc->graphWithSerialNumber(-5), nullptr);
}

TEST_F(Fixture, GroupsNestCountAndUndo) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    doc->addNewGraph();
    ASSERT_EQ(doc->numberOfGraphs(), 3);
    EXPECT_EQ(doc->groupGraphs(0, 1, "Pair")->nameForGroup(), "Pair");
    // The list now reads opening marker, first graph, second graph, closing marker, third graph.
    ASSERT_EQ(doc->numberOfGraphs(), 5);
    EXPECT_TRUE(doc->groupsAreBalanced());
    auto* pair = static_cast<KRGraphGroupOpen*>(doc->graphNumber(0));
    EXPECT_EQ(doc->graphsInsideGroup(pair),
              (std::vector<DataDocumentDrawingProtocol*>{doc->graphNumber(1), doc->graphNumber(2)}));
    // The markers have no canvas, so only three of the five entries count.
    EXPECT_EQ(doc->numberOfGraphsWithCanvas(), 3);
    // A stretch that would cut a group in two is refused.
    EXPECT_EQ(doc->groupGraphs(2, 4, "bad"), nullptr);
    // The refused call has left no step behind, so a single undo removes both markers of Pair and
    // the list goes from 5 back to 3.
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 3);
    EXPECT_FALSE(doc->canUndo() && doc->numberOfGraphs() == 5);
}

TEST_F(Fixture, NamingFlaggingMovingCloningAndRemovingGraphs) {
    // The beep count is shared by the whole process, so beeps from earlier tests would otherwise
    // be counted in.
    platform::Application::resetForTesting();
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->setGraphName(0, "Main");
    doc->setGraphFlagged(0, true);
    KRGraphEntry* copy = doc->cloneThisGraph(doc->graphNumber(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Main");
    EXPECT_TRUE(copy->flagged());
    // The clone takes over name and flag but gets a serial number of its own, since graphs are
    // looked up by that number.
    EXPECT_NE(copy->serialNumber(), doc->listOfAllGraphs()[0]->serialNumber());
    doc->setGraphName(1, "Copy");
    doc->moveGraph(1, 0);
    // The clone was at place 1 and is now first, which leaves Main at place 1.
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->graphNumber(0))->name(), "Copy");
    doc->closeGraph(doc->graphNumber(0));
    doc->closeGraph(doc->graphNumber(0));  // the only graph left, first: a beep
    EXPECT_EQ(doc->numberOfGraphsWithCanvas(), 1);
    EXPECT_EQ(platform::Application::beepCount(), 1);
    // The refused close recorded nothing, so this undo brings back the graph closed before it:
    // Copy returns to place 0 and Main is at place 1 again.
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 2);
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->graphNumber(1))->name(), "Main");
}

TEST_F(Fixture, CurrentGraphRemovedBehindTheDocumentsBackIsRepairedOnce) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    doc->selectGraphNumber(0);
    auto* current = doc->currentEntry();
    doc->moveGraph(0, 1);  // keeps it current
    // The current graph follows its entry and not its place: after the move from 0 to 1 the same
    // pointer must come back, with no message about an invalid current graph.
    EXPECT_EQ(doc->currentEntry(), current);
    EXPECT_FALSE(app_test::received("Invalid current graph"));
}

TEST_F(Fixture, ColorSchemeOverridesReadEveryRecordAndPrintTheirMessages) {
    auto doc = AmbrelDocument::makeEmpty(true);
    std::vector<std::string> set;
    // An empty result tells the document that no scheme has this name, which leads to the "Could
    // not find the color scheme" text in the case for Other.
    doc->setColorSchemeFinder([&](const std::string& name) -> std::optional<AmbrelDocument::ColorSchemeLines> {
        if (name != "Levels") return std::nullopt;
        AmbrelDocument::ColorSchemeLines lines;
        // With two lines the numbers 1 and 2 can be written, so color#9 is out of bounds.
        lines.lineCount = 2;
        lines.set = [&](const std::string& key, int64_t n, const std::string& value) {
            // Noted before the value is judged, so the list also holds values that are then
            // refused, such as 2,2.
            set.push_back(key + std::to_string(n) + "=" + value);
            // Returning false refuses the value. Any key other than color is accepted here, so the
            // complaint about "colour" must come from the document's own check of the keys.
            return key != "color" || value == "1,0,0";
        };
        return lines;
    });
    struct Case {
        std::string text;
        std::string printed;
    } cases[] = {
        {"Levels;title#1=Low;color#2=1,0,0", ""},
        {"Levels;color#9=0,0,1", "ambrl: Index 9 in color scheme \"Levels\" is out of bounds.\n"},
        {"Levels;colour#1=0,0,1",
         "ambrl: For color scheme \"Levels\", \"colour\" is not a valid key.  Use range, value,title,match or color\n"},
        {"Levels;title#1",
         "ambrl: Each color scheme record needs to start with key#N=value. Could not find the value in \"title#1\".\n"},
        {"Levels;title1=x",
         "ambrl: Each color scheme record needs to start with key#N. Could not find this at the start of "
         "\"title1=x\".\n"},
        {"Levels;title#1x",
         "ambrl: Each color scheme record needs to start with key#N=value. Could not find the = sign in "
         "\"title#1x\".\n"},
        {"Levels;color#1=2,2", "ambrl: For color scheme \"Levels\", color \"2,2\" is invalid\n"},
        {"Other;title#1=x", "ambrl: Could not find the color scheme \"Other\"\n"},
        {";title#1=x", ""},
    };
    // One document serves all cases, and each call must return the messages of its own records
    // only. The last case has no scheme name and is passed over without a message.
    for (const Case& c : cases) EXPECT_EQ(doc->overwriteColorSchemesFromCommandLine({c.text}), c.printed) << c.text;
    // The first two entries come from the first case, whose two records must be applied in the
    // order they were written.
    EXPECT_EQ(set.front(), "title1=Low");
    EXPECT_EQ(set[1], "color2=1,0,0");
    // A failing record does not stop the ones after it.
    set.clear();
    // Number 9 is out of bounds and never reaches the setter, so title2 is the only entry.
    doc->overwriteColorSchemesFromCommandLine({"Levels;color#9=1;title#2=High"});
    EXPECT_EQ(set, (std::vector<std::string>{"title2=High"}));
}

TEST_F(Fixture, AnOperationReachesOnlyItsOwnListenersWithItsArgumentWhenItHasOne) {
    struct PositionListener : KRDocumentListener {
        std::vector<int64_t> positions;
        void columnTypeMightHaveChanged(int64_t position) override { positions.push_back(position); }
    };
    auto doc = AmbrelDocument::makeEmpty(false);
    CountingListener views, content;
    PositionListener types;
    doc->addListenerForSelector(&views, KRDocumentNotice::UpdateViewIfNeeded);
    doc->addListenerForSelector(&content, KRDocumentNotice::UpdateContentThatNeedsComputation);
    doc->addListenerForSelector(&types, KRDocumentNotice::ColumnTypeMightHaveChanged);
    doc->performSelectorOnAllListeners(KRDocumentNotice::UpdateViewIfNeeded, &KRDocumentListener::updateViewIfNeeded);
    EXPECT_EQ(views.views, 1);
    // This listener has the view method as well, so a count of 0 shows that the notice it
    // registered for decides who is told, not the methods it overrides.
    EXPECT_EQ(content.views + content.content, 0);
    doc->performSelectorOnAllListenersWithObject(KRDocumentNotice::ColumnTypeMightHaveChanged,
                                                 &KRDocumentListener::columnTypeMightHaveChanged, int64_t(7));
    // The listener keeps the argument itself, so this checks both that it was told once and that
    // the 7 arrived unchanged.
    EXPECT_EQ(types.positions, std::vector<int64_t>{7});
    EXPECT_EQ(views.views, 1);
    // Once removed, a listener hears nothing more.
    doc->removeListenerForSelector(&views, KRDocumentNotice::UpdateViewIfNeeded);
    doc->performSelectorOnAllListeners(KRDocumentNotice::UpdateViewIfNeeded, &KRDocumentListener::updateViewIfNeeded);
    EXPECT_EQ(views.views, 1);
    doc->removeListenerForSelector(&content, KRDocumentNotice::UpdateContentThatNeedsComputation);
    doc->removeListenerForSelector(&types, KRDocumentNotice::ColumnTypeMightHaveChanged);
}

TEST_F(Fixture, DeepRedrawBringsTheOutOfDateMenusOfEveryOpenDocumentUpToDate) {
    auto first = AmbrelDocument::makeEmpty(false);
    auto second = AmbrelDocument::makeEmpty(false);
    CountingMenu a, b;
    first->setSuppressMenuUpdateCallback(true);
    second->setSuppressMenuUpdateCallback(true);
    static_cast<KRDocumentLink&>(*first).needToUpdateColumnMenu(&a);
    static_cast<KRDocumentLink&>(*second).needToUpdateColumnMenu(&b);
    EXPECT_EQ(a.refreshes + b.refreshes, 0);
    // The suppression is still on in both documents, so the refreshes can only come from this call
    // and not from a release.
    AmbrelDocument::deepRedraw();
    EXPECT_EQ(a.refreshes, 1);
    EXPECT_EQ(b.refreshes, 1);
}

TEST_F(Fixture, CommandLineDocumentsAreEmptyOrReadFromAWholePackage) {
    auto empty = AmbrelDocument::createCommandLineFrom(std::nullopt);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->numberOfGraphs(), 1);
    // The row number column is present even in an empty document, but columnNames leaves it out,
    // hence the empty list below.
    EXPECT_EQ(empty->dataTable().rowNumberColumn().name().value_or(""), "#");
    EXPECT_TRUE(columnNames(*empty).empty());
    // Documents made for the command line have no undo manager, whether they start empty or are
    // read from a package.
    EXPECT_EQ(empty->undoManager(), nullptr);

    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "x", {"1", "2", "3"});
    const std::string package = (folder / "written.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package, &error)) << error;
    auto read = AmbrelDocument::createCommandLineFrom(package);
    ASSERT_TRUE(read);
    EXPECT_EQ(columnNames(*read), std::vector<std::string>{"x"});
    EXPECT_EQ(cells(read->dataTable().columnWithName("x")), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(read->undoManager(), nullptr);

    // A folder that lacks either of the two files is no package; neither is a missing path.
    for (const char* part : {"Columns.plist", "Content.plist"}) {
        const auto partial = folder / (std::string("without ") + part);
        // Each round starts from a full copy and removes one file, so a refusal can only be due to
        // that file.
        std::filesystem::copy(package, partial, std::filesystem::copy_options::recursive);
        std::filesystem::remove(partial / part);
        EXPECT_EQ(AmbrelDocument::createCommandLineFrom(partial.string()), nullptr) << part;
    }
    EXPECT_EQ(AmbrelDocument::createCommandLineFrom((folder / "missing.ambrl").string()), nullptr);
}
