// The controller's answers to its document's questions, with and without a host delegate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// A host delegate that answers exactly the callbacks it is given, with fixed answers.
struct HostDelegate : MBControllerDelegate {
    // Looked up on every question, so a test can assign a new set in mid-course and change what
    // the host answers without setting the delegate again.
    std::set<std::string> answered;
    // All three start out permissive; a test turns one off to see which answers depend on it.
    bool axisChanges = true, cropX = true, variableAnswer = true;
    platform::UndoManager undo;
    // Appends to the menu it is handed, so the position of "Host Item" shows when the host gets
    // its turn.
    void modifyContextMenu(MBController&, platform::Menu& menu) override {
        menu.addItem(platform::MenuItem::create("Host Item"));
    }
    explicit HostDelegate(std::set<std::string> names) : answered(std::move(names)) {}
    bool answers(const std::string& callback) const override { return answered.count(callback) > 0; }
    // Points at the member, so the address can be compared in a test and is valid only as long as
    // this delegate lives.
    platform::UndoManager* undoManager() override { return &undo; }
    bool allowAxisChanges(MBController&) override { return axisChanges; }
    bool allowInteractiveCropInXAxis(MBController&, int64_t) override { return cropX; }
    bool allowChangeInVariable(MBController&, MBVariable*) override { return variableAnswer; }
};

// A command delegate that records what it is told.
struct CommandDelegate : MBCommandDelegate {
    std::set<std::string> answered;
    bool allow = true;
    // Filled in call order, so a comparison with the whole list also shows callbacks that should
    // not have come.
    std::vector<std::string> told;
    explicit CommandDelegate(std::set<std::string> names) : answered(std::move(names)) {}
    bool answers(const std::string& callback) const override { return answered.count(callback) > 0; }
    bool allowInteractiveChange(MBCommand&) override { return allow; }
    void croppingRangeChanged(MBCommand&) override { told.push_back("crop"); }
    void axisTypeChanged(MBCommand&) override { told.push_back("type"); }
    // Refuses whatever the allow flag says, and leaves a mark, so a test can tell this refusal
    // from the one of allowInteractiveChange.
    bool allowInteractiveChangeInXCroppingRangeEdge(MBCommand&) override {
        told.push_back("edge");
        return false;
    }
    // Records only the lowest row, as a std::set is ordered. The set must not be empty, because
    // its first element is read without a check.
    void clickedInPlotRowIndicies(MBCommand&, const std::set<int64_t>& rows) override {
        told.push_back("rows " + std::to_string(*rows.begin()));
    }
};

// Builds a property list in one expression; a key given twice is set twice, in the order written.
platform::PropertyList dictionary(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [key, value] : entries) d.set(key, value);
    return d;
}
// The shape in which a changed entry is reported to the controller: the entry's name under the key
// "Change".
platform::PropertyList change(const char* entry) { return dictionary({{"Change", platform::PropertyList::string(entry)}}); }

struct MBControllerDelegateTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    // Members are initialized in the order they are declared, so this reference must stay below
    // the controller it is taken from.
    AmbrelDocument& doc = controller->document();
    MBControllerDelegateTest() { platform::SystemLog::clearForTesting(); }
    // One command holds the settings of the main x and y axes together. The tests below pass it to
    // the document and see which of the two halves is asked.
    KRAxisSettings& mainAxis() { return *dynamic_cast<KRAxisSettings*>(controller->axisSettings()->command().get()); }
};

TEST_F(MBControllerDelegateTest, WithoutADelegate) {
    EXPECT_TRUE(doc.allowContextMenu());
    // False means the press is not taken and goes on to the graph; once clicks are ignored the
    // controller takes it and answers true.
    EXPECT_FALSE(controller->handleMouseDown({}));
    controller->setIgnoreMouseClicks(true);
    EXPECT_FALSE(doc.allowContextMenu());
    EXPECT_TRUE(controller->handleMouseDown({}));
    // Ignoring clicks does not touch the other permissions: hit testing, cropping and variable
    // changes are still allowed.
    EXPECT_TRUE(doc.allowCheckHitTestingForCommands());
    EXPECT_TRUE(doc.delegateAllowsCropInAxis(true, 0));
    // Adding commands interactively is the exception among the permissions: without a delegate it
    // is refused.
    EXPECT_FALSE(controller->canAddDrawingCommandInteractively("Label"));
    auto parameter = KRParameterValue::createValueFor(&doc);
    EXPECT_TRUE(doc.allowInteractiveChangeForVariable(*parameter));
    EXPECT_TRUE(doc.allowInteractiveChangeFor(nullptr, {}));

    // This question is not the same as allowInteractiveChangeForVariable above: for the same
    // parameter it is refused, and the call leaves a line in the log.
    EXPECT_FALSE(doc.allowUserToChangeVariable(*parameter));
    EXPECT_EQ(platform::SystemLog::recentLines(), (std::vector<std::string>{"allowUserToChangeVariable, report this"}));
}

TEST_F(MBControllerDelegateTest, ADelegateWithOnlyAnUndoManager) {
    auto host = std::make_shared<HostDelegate>(std::set<std::string>{"undoManager"});
    controller->setDelegate(host);
    EXPECT_EQ(controller->undoManager(), &host->undo);
    // This host has no callback about changes, and both questions are answered with yes. Having a
    // delegate is what turns the label answer from no to yes.
    EXPECT_TRUE(controller->canAddDrawingCommandInteractively("Label"));
    auto parameter = KRParameterValue::createValueFor(&doc);
    EXPECT_TRUE(doc.allowInteractiveChangeForVariable(*parameter));
    // Replaces the set, so the host now answers for variables and no longer for the undo manager.
    // With its answer set to false the parameter is refused, and so is the label.
    host->answered = {"ambrel:allowChangeInVariable:"};
    host->variableAnswer = false;
    EXPECT_FALSE(doc.allowInteractiveChangeForVariable(*parameter));
    EXPECT_FALSE(controller->canAddDrawingCommandInteractively("Label"));
}

TEST_F(MBControllerDelegateTest, AxisChangesRefusedOverrideTheCropAnswers) {
    auto host = std::make_shared<HostDelegate>(
        std::set<std::string>{"ambrelAllowAxisChanges:", "ambrel:allowInteractiveCropInXAxis:"});
    controller->setDelegate(host);
    // The host allows both axis changes and x cropping here, which is the starting point for
    // turning them off one at a time.
    EXPECT_TRUE(doc.delegateAllowsCropInAxis(true, 0));
    host->cropX = false;
    EXPECT_FALSE(doc.delegateAllowsCropInAxis(true, 0));
    EXPECT_TRUE(doc.delegateAllowsCropInAxis(false, 0));  // no y answer: allowed
    // Set back to true so that the refusals below can only come from axisChanges. They cover y as
    // well, for which this host has no crop callback, and the tracking area of the axis.
    host->cropX = true;
    host->axisChanges = false;
    EXPECT_FALSE(doc.delegateAllowsCropInAxis(true, 0));
    EXPECT_FALSE(doc.delegateAllowsCropInAxis(false, 1));
    EXPECT_FALSE(controller->allowAddingTrackingAreaForAxisTypeAxisNumber(1, 0));
}

TEST_F(MBControllerDelegateTest, TheMainAxisAsksEveryHalfThatExists) {
    EXPECT_TRUE(doc.allowInteractiveChangeFor(&mainAxis(), {}));
    // Fetching the y axis creates its half of the main axis, which gives the refusing delegate
    // something to hang on.
    auto y = controller->yAxisNumber(0);
    auto refuses = std::make_shared<CommandDelegate>(std::set<std::string>{"allowInteractiveChange:"});
    refuses->allow = false;
    y->setDelegate(refuses);
    // One refusing half is enough to refuse a change to the whole main axis, even when the change
    // information is empty.
    EXPECT_FALSE(doc.allowInteractiveChangeFor(&mainAxis(), {}));

    // The x half asks its edge callback for an edge drag, not for a width drag.
    y->setDelegate(std::weak_ptr<MBCommandDelegate>());
    auto x = controller->xAxisNumber(0);
    auto edges = std::make_shared<CommandDelegate>(std::set<std::string>{"allowInteractiveChangeInXCroppingRangeEdge:"});
    x->setDelegate(edges);
    // The delegate would refuse if it were asked, so both the yes and the empty record show that a
    // width drag passes it by.
    EXPECT_TRUE(doc.allowInteractiveChangeFor(&mainAxis(), dictionary({{"Crop", platform::PropertyList::string("Change X Width")}})));
    EXPECT_TRUE(edges->told.empty());
    EXPECT_FALSE(doc.allowInteractiveChangeFor(&mainAxis(), dictionary({{"Crop", platform::PropertyList::string("Change X Edge")}})));
    EXPECT_EQ(edges->told, (std::vector<std::string>{"edge"}));
}

TEST_F(MBControllerDelegateTest, ChangesAreReportedOnlyToWrappersWithADelegate) {
    auto plot = controller->createPlotCommand();
    auto* command = plot->command().get();
    // The wrapper exists already but has no delegate, so there is nobody to report to.
    EXPECT_FALSE(doc.shouldReportChangeInDrawingCommand(command));
    auto delegate = std::make_shared<CommandDelegate>(std::set<std::string>{"croppingRangeChanged:", "axisTypeChanged:"});
    plot->setDelegate(delegate);
    EXPECT_TRUE(doc.shouldReportChangeInDrawingCommand(command));

    // The main axis reports to the halves that exist, each for its own entries.
    EXPECT_TRUE(doc.shouldReportChangeInDrawingCommand(&mainAxis()) == false);
    // Fetching the x axis creates that half, and this alone makes the main axis worth reporting;
    // its delegate is set only afterwards.
    auto x = controller->xAxisNumber(0);
    EXPECT_TRUE(doc.shouldReportChangeInDrawingCommand(&mainAxis()));
    x->setDelegate(delegate);
    // "Crop X" and "X Type" reach the x half as crop and type. "X Title" leaves no record, and
    // "Crop Y" belongs to the y half, which was never fetched, so the list ends with two entries
    // instead of four.
    for (const char* entry : {"Crop X", "X Title", "X Type", "Crop Y"})
        controller->reportChangeInControllerForCommandInfo(doc, mainAxis(), change(entry));
    EXPECT_EQ(delegate->told, (std::vector<std::string>{"crop", "type"}));
}

TEST_F(MBControllerDelegateTest, PlotClicksGoToTheWrapperDelegate) {
    auto plot = controller->createPlotCommand();
    auto* command = plot->command().get();
    // Without a delegate on its wrapper the plot is not even tested for hits.
    EXPECT_FALSE(controller->checkForHitInCommand(command));
    const auto hit = dictionary({{"Hits a Point", platform::PropertyList::boolean(true)},
                                 {"Row Index", platform::PropertyList::integer(4)}});
    // Answers only for line segments while the hit is on a point: the plot is tested and the click
    // is taken, but there is no callback to pass it to.
    auto segments = std::make_shared<CommandDelegate>(std::set<std::string>{"clickedInPlot:lineSegmentFrom:to:"});
    plot->setDelegate(segments);
    EXPECT_TRUE(controller->checkForHitInCommand(command));
    EXPECT_TRUE(controller->handleMouseClickInAtPointHitInfo(command, {1, 2}, hit));  // taken, nothing told
    EXPECT_TRUE(segments->told.empty());

    auto rows = std::make_shared<CommandDelegate>(std::set<std::string>{"clickedInPlot:rowIndicies:"});
    plot->setDelegate(rows);
    // The first click hits a point, and its row index 4 arrives as the record "rows 4". The second
    // hits line segment 2 and no point, and this delegate has no callback for segments, so it adds
    // nothing.
    controller->handleMouseClickInAtPointHitInfo(command, {1, 2}, hit);
    controller->handleMouseClickInAtPointHitInfo(
        command, {1, 2}, dictionary({{"Hits a Point", platform::PropertyList::boolean(false)},
                                     {"Line Segment", platform::PropertyList::integer(2)}}));
    EXPECT_EQ(rows->told, (std::vector<std::string>{"rows 4"}));
}

TEST_F(MBControllerDelegateTest, ContextMenuItemsOfTheControllerAndTheHost) {
    auto& graph = dynamic_cast<DataDocumentDrawingGraph&>(*doc.currentGraph());
    // The graph is given a 300 by 200 graphic first, and the menus are asked for at its center.
    graph.createGraphic({300, 200}, 1, true, nullptr, nullptr, nullptr);
    auto titles = [&] { return app_test::menuTitles(*graph.menuAtPoint({150, 100})); };
    const auto before = titles();
    EXPECT_EQ(std::count(before.begin(), before.end(), "Undo"), 0);  // no undo manager of its own yet

    // Called for its effect: the controller now has an undo manager, and from then on the menu
    // contains Undo and Redo.
    controller->undoManager();  // without a delegate: the controller's own
    auto host = std::make_shared<HostDelegate>(std::set<std::string>{"ambrel:modifyContextMenu:"});
    controller->setDelegate(host);
    const auto menu = titles();
    // Guards the end() - 6 below, which would leave the vector if the menu were shorter.
    ASSERT_GE(menu.size(), 6u);
    // The host's item comes after all of the controller's, so the host is handed a menu that is
    // already filled.
    EXPECT_EQ(std::vector<std::string>(menu.end() - 6, menu.end()),
              (std::vector<std::string>{"-", "Undo", "Redo", "-", "Save as Ambrel File...", "Host Item"}));

    // Ignoring clicks suppresses the whole menu, although the host is still set and ready to add
    // to it.
    controller->setIgnoreMouseClicks(true);
    EXPECT_EQ(graph.menuForViewPoint({150, 100}), nullptr);
}

// The context menu's Undo and Redo run the controller's own undo manager
// and are enabled as it can undo and redo.
TEST_F(MBControllerDelegateTest, UndoAndRedoItemsRunTheControllersOwnUndoManager) {
    auto& graph = dynamic_cast<DataDocumentDrawingGraph&>(*doc.currentGraph());
    graph.createGraphic({300, 200}, 1, true, nullptr, nullptr, nullptr);
    platform::UndoManager* undo = controller->undoManager();
    ASSERT_NE(undo, nullptr);
    int value = 0;
    // Switches between 0 and 1 and registers itself as its own reverse. Run by an undo, it
    // registers the redo in the same way: 0 to 1 at first, 1 to 0 on undo, 0 to 1 on redo.
    std::function<void()> setTo = [&] {
        const int old = value;
        value = old == 0 ? 1 : 0;
        undo->registerUndo(setTo);
    };
    // The explicit group makes the change one step, so a single Undo reverts it.
    undo->beginUndoGrouping();
    setTo();
    undo->endUndoGrouping();
    ASSERT_EQ(value, 1);

    // Asks for a new menu on every call, so the enabled state is that of the moment. The returned
    // pointer keeps the item alive after its menu is gone.
    auto item = [&](const char* title) -> std::shared_ptr<platform::MenuItem> {
        const auto menu = graph.menuAtPoint({150, 100});
        for (const auto& entry : menu->items())
            if (entry->title() == title) return entry;
        return nullptr;
    };
    auto undoItem = item("Undo"), redoItem = item("Redo");
    ASSERT_NE(undoItem, nullptr);
    ASSERT_NE(redoItem, nullptr);
    EXPECT_TRUE(undoItem->isEnabled());
    EXPECT_FALSE(redoItem->isEnabled());
    // Goes through the item's target and action, the way a chosen menu item does, and so checks
    // the wiring as well as the undo itself.
    undoItem->target()->performAction(undoItem->action(), *undoItem);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(item("Undo")->isEnabled());
    EXPECT_TRUE(item("Redo")->isEnabled());
    controller->redoAction();
    EXPECT_EQ(value, 1);
    // With an empty redo stack the call does nothing; had setTo run again, the value would be back
    // at 0.
    controller->redoAction();  // nothing left to redo
    EXPECT_EQ(value, 1);
    // The redo has made the change undoable again, so Undo validates. An item with an action the
    // controller does not know is left enabled.
    EXPECT_TRUE(controller->validateMenuItem(*item("Undo")));
    EXPECT_TRUE(controller->validateMenuItem(*platform::MenuItem::createWithAction("Other", controller.get(), "other:")));
}

TEST_F(MBControllerDelegateTest, AnotherControllerStandsInForTheHostsDelegate) {
    auto standIn = MBController::createEmpty();
    // Every selector of the protocol has its answer; others none.
    for (const char* selector :
         {"undoManager", "undoManagerForMB:", "animationStarted:", "animationStopped:", "ambrel:allowChangeInVariable:",
          "ambrel:allowChangeInCommand:fullInformation:", "ambrel:allowChangeInCommand:",
          "catchUserClickInBackgroundWithClickInfo:", "catchUserClickInDrawingContent:clickInfo:",
          "ambrelAllowContextMenu:", "ambrel:modifyContextMenu:", "ambrel:interceptMouseDown:",
          "ambrel:drawOverlayForRect:", "ambrelAllowCommandChanges:", "ambrelAllowAxisChanges:",
          "ambrel:allowInteractiveCropInXAxis:", "ambrel:allowInteractiveCropInYAxis:", "allowContextMenuFor:",
          "MBerrorCallback:"})
        EXPECT_TRUE(standIn->answers(selector)) << selector;
    // Selectors must match exactly: "undoManagerFor:" is refused although it is close to
    // "undoManagerForMB:", and so is the empty name.
    for (const char* other : {"backgroundForMagnification:", "undoManagerFor:", ""}) EXPECT_FALSE(standIn->answers(other));

    controller->setDelegate(standIn);
    // Its fixed answers, as the document and the graph get them.
    EXPECT_EQ(controller->undoManager(), nullptr);  // none for the asking controller
    // A delegate is present and raises no objection, so a label may be added, which the controller
    // alone refuses.
    EXPECT_TRUE(controller->canAddDrawingCommandInteractively("Label"));
    auto parameter = KRParameterValue::createValueFor(&doc);
    EXPECT_TRUE(doc.allowInteractiveChangeForVariable(*parameter));
    EXPECT_TRUE(doc.allowInteractiveChangeFor(nullptr, {}));
    EXPECT_FALSE(doc.allowCheckHitTestingForCommands());
    EXPECT_FALSE(doc.delegateAllowsCropInAxis(true, 0));
    EXPECT_FALSE(doc.delegateAllowsCropInAxis(false, 1));
    EXPECT_FALSE(controller->allowAddingTrackingAreaForAxisTypeAxisNumber(1, 0));
    EXPECT_FALSE(controller->handleMouseClickInBackgroundHitInfo(platform::PropertyList::dictionary()));
    // Presses and the context menu follow the stand-in's flag, not the asking controller's.
    controller->setIgnoreMouseClicks(true);
    EXPECT_FALSE(controller->handleMouseDown({}));
    EXPECT_TRUE(doc.allowContextMenu());
    standIn->setIgnoreMouseClicks(true);
    EXPECT_FALSE(doc.allowContextMenu());
    // Both flags are reset so that the menu asked for below is not suppressed by either
    // controller.
    controller->setIgnoreMouseClicks(false);
    standIn->setIgnoreMouseClicks(false);
    auto& graph = dynamic_cast<DataDocumentDrawingGraph&>(*doc.currentGraph());
    graph.createGraphic({300, 200}, 1, true, nullptr, nullptr, nullptr);
    const auto menu = app_test::menuTitles(*graph.menuAtPoint({150, 100}));
    // Reading back() of an empty vector is undefined, so the test stops here if there are no
    // titles.
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.back(), "Save as Ambrel File...");  // the stand-in adds nothing

    // As the process's error callback it takes the reports and shows none.
    MBController::setErrorCallbackDelegate(standIn.get());
    MBController::errorMessage("a report nobody sees");
    MBController::setErrorCallbackDelegate(nullptr);
    // The log was last cleared by the fixture, so this also shows that none of the questions
    // earlier in the test left a line.
    EXPECT_TRUE(platform::SystemLog::recentLines().empty());
}

}  // namespace
