// The embedding delegate asked by a real graph view: presses taken before the
// graph, presses on the commands a wrapper watches and in the background,
// overlays, drawing times, axis cropping areas, the loupe and its colour, and
// the context menu's save item.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/View.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

using PL = platform::PropertyList;

// A host that answers the callbacks it is given and records what it is asked.
struct Host : MBControllerDelegate {
    // Names of the callbacks this host claims to have. Overriding a method is not enough: a test
    // includes its name here to have it asked, and may replace the set while the host is in use.
    std::set<std::string> answered;
    // By default a press is passed on to the graph, a background click is taken and axis changes
    // are allowed, so a test sets just the answer it is about.
    bool intercept = false, catchBackground = true, axisChanges = true;
    std::vector<PL> presses, backgroundClicks;
    std::vector<VQRect> overlays;
    explicit Host(std::set<std::string> names) : answered(std::move(names)) {}
    bool answers(const std::string& callback) const override { return answered.count(callback) > 0; }
    bool interceptMouseDown(MBController&, const PL& event) override {
        // Recorded whatever the answer, so a test can tell a press that was offered and passed on
        // from one that was never offered.
        presses.push_back(event);
        return intercept;
    }
    bool catchUserClickInBackgroundWithClickInfo(const PL& info) override {
        backgroundClicks.push_back(info);
        return catchBackground;
    }
    void drawOverlayForRect(MBController&, const VQRect& rect) override { overlays.push_back(rect); }
    bool allowAxisChanges(MBController&) override { return axisChanges; }
    void modifyContextMenu(MBController&, platform::Menu& menu) override {
        menu.addItem(platform::MenuItem::create("Host Item"));
    }
};

// Records the row sets reported for a plot. The callback name is compared as text, so its spelling
// must be exactly the one asked for.
struct RowsDelegate : MBCommandDelegate {
    std::vector<std::set<int64_t>> clicked;
    bool answers(const std::string& callback) const override { return callback == "clickedInPlot:rowIndicies:"; }
    void clickedInPlotRowIndicies(MBCommand&, const std::set<int64_t>& rows) override { clicked.push_back(rows); }
};

// Binds a real view of 360 by 216 to a controller with one plot of four rows. Presses and drawing
// are sent straight to the view, so no window or event loop is needed.
struct MBControllerInteractionTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    KRDrawingView view{{360, 216}};
    std::shared_ptr<MBPlotCommand> plot;

    MBControllerInteractionTest() {
        // The log and the event tracking are shared by the whole process. Some tests compare the
        // complete list of log lines, so leftovers from an earlier test would fail them.
        platform::SystemLog::clearForTesting();
        platform::EventTracking::resetForTesting();
        plot = std::dynamic_pointer_cast<MBPlotCommand>(controller->createPlotCommand());
        auto x = controller->addStandardColumnWithName("x");
        // With the y values below, the points are (1, 1), (2, 3), (3, 2) and (4, 4). Tests that
        // press on (3, 2) therefore expect row index 2, counted from zero.
        x->setDataFromArrayRecordUndo({"1", "2", "3", "4"}, false);
        auto y = controller->addStandardColumnWithName("y");
        y->setDataFromArrayRecordUndo({"1", "3", "2", "4"}, false);
        plot->selectXColumnYColumn(x, y);
        controller->setDrawingView(&view);
        // The conversion between view points and axis values used by viewPointOf needs a layout,
        // so the graph is drawn once before a test starts.
        controller->redrawNow();
    }
    ~MBControllerInteractionTest() override {
        // Unbinds while both sides still exist. The view is declared after the controller and so
        // is destroyed first, which would otherwise leave the controller with a pointer to it.
        controller->setDrawingView(nullptr);
        platform::EventTracking::resetForTesting();
    }
    void press(_Point2D at) { view.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {at.x, at.y})); }
    // The view point that shows the data point (the nearest whole point).
    _Point2D viewPointOf(double x, double y) {
        _Point2D best{0, 0};
        // Goes through the 360 * 216 = 77760 whole points of the view, converts each to axis
        // values and keeps the closest. The conversion the graph offers runs from view to data, so
        // its inverse is found by search. Starting from infinity lets the first finite distance
        // win, and of equal distances the first one stays.
        double distance = INFINITY;
        for (int vx = 0; vx < 360; ++vx)
            for (int vy = 0; vy < 216; ++vy) {
                const _Point2D g = controller->windowLocationInDrawingView({double(vx), double(vy)});
                const double dx = controller->convertXPointForAxis(g.x, 0) - x;
                const double dy = controller->convertYPointForAxis(g.y, 0) - y;
                if (dx * dx + dy * dy < distance) distance = dx * dx + dy * dy, best = {double(vx), double(vy)};
            }
        return best;
    }
};

TEST_F(MBControllerInteractionTest, TheHostSeesAPressBeforeTheGraph) {
    const _Point2D middle = viewPointOf(2.5, 2.5);
    auto host = std::make_shared<Host>(
        std::set<std::string>{"ambrel:interceptMouseDown:", "catchUserClickInBackgroundWithClickInfo:"});
    controller->setDelegate(host);
    // Set after the host is installed and still heeded, because the host is asked at the time of
    // each press.
    host->intercept = true;
    press(middle);
    ASSERT_EQ(host->presses.size(), 1u);
    EXPECT_EQ(host->presses[0].get("Type")->asString(), "Left Mouse Down");
    EXPECT_TRUE(host->backgroundClicks.empty());  // taken: the graph never saw it

    host->intercept = false;
    press(middle);
    ASSERT_EQ(host->backgroundClicks.size(), 1u);
    // Refers into the recorded list, so it holds until the next press appends to that list.
    const PL& click = host->backgroundClicks[0];
    // The press lands on a whole view point, so the axis value is close to 2.5 but need not equal
    // it.
    EXPECT_NEAR(click.get("X")->asReal(), 2.5, 0.1);
    EXPECT_NEAR(click.get("Y")->asReal(), 2.5, 0.1);
    EXPECT_EQ(click.get("X Axis")->asInteger(), 0);
    EXPECT_EQ(click.get("Y Axis")->asInteger(), 0);
    EXPECT_TRUE(click.get("Point")->isString());
    EXPECT_EQ(click.get("Event")->get("Click Count")->asInteger(), 1);

    // Without the interception answer the flag decides whether the graph sees the press.
    host->answered = {"catchUserClickInBackgroundWithClickInfo:"};
    // The interception name was just removed from the host, so nothing is offered to it first.
    // With the flag set, the count stays at 1, and once it is cleared the same press reaches the
    // graph.
    controller->setIgnoreMouseClicks(true);
    press(middle);
    EXPECT_EQ(host->backgroundClicks.size(), 1u);
    controller->setIgnoreMouseClicks(false);
    press(middle);
    EXPECT_EQ(host->backgroundClicks.size(), 2u);
    // Outside every axes region nothing is asked.
    press({1, 1});
    EXPECT_EQ(host->backgroundClicks.size(), 2u);
}

TEST_F(MBControllerInteractionTest, APressOnAWatchedPlotTellsItsWrappersDelegate) {
    auto rows = std::make_shared<RowsDelegate>();
    // Giving the wrapper a delegate is what makes the plot watched. The last part of this test
    // takes it away again.
    plot->setDelegate(rows);
    press(viewPointOf(3, 2));
    ASSERT_EQ(rows->clicked.size(), 1u);
    EXPECT_EQ(rows->clicked[0], (std::set<int64_t>{2}));

    // A host that refuses command changes keeps presses from the commands.
    auto host = std::make_shared<Host>(std::set<std::string>{"ambrelAllowCommandChanges:"});
    struct Refusing : Host {
        using Host::Host;
        // Answers the question with a refusal, while the plain host above claims the same name but
        // keeps the answer it inherits.
        bool allowCommandChanges(MBController&) override { return false; }
    };
    auto refusing = std::make_shared<Refusing>(std::set<std::string>{"ambrelAllowCommandChanges:"});
    controller->setDelegate(refusing);
    press(viewPointOf(3, 2));
    // Still the one click from before the refusal, so this press never reached the plot.
    EXPECT_EQ(rows->clicked.size(), 1u);
    // A plot without a delegate is not watched: its wrapper is never asked.
    controller->setDelegate(host);
    // The refusing host has been replaced by now, so the press is kept back because the plot has
    // no delegate, not because of the refusal.
    plot->setDelegate(std::weak_ptr<MBCommandDelegate>());
    press(viewPointOf(3, 2));
    EXPECT_EQ(rows->clicked.size(), 1u);
}

TEST_F(MBControllerInteractionTest, OverlaysAndDrawingTimes) {
    auto host = std::make_shared<Host>(std::set<std::string>{"ambrel:drawOverlayForRect:"});
    controller->setDelegate(host);
    // A bitmap with one pixel to the point stands in for the screen. Calling drawRect on it draws
    // the view at once, so each call can be counted.
    auto context = platform::GraphicsContext::createBitmap(360, 216, 360, 216);
    view.drawRect(*context, {0, 0, 360, 216});
    ASSERT_EQ(host->overlays.size(), 1u);
    EXPECT_EQ(host->overlays[0].width, 360);

    // The graph reports each layout, the view each drawing.
    auto timed = [&](const char* start) {
        int n = 0;
        // Searching backwards from position 0 can match just the start of the line, so this counts
        // lines that begin with the text. The log is not emptied between the steps, so counts add
        // up over the test.
        for (const std::string& line : platform::SystemLog::recentLines()) n += line.rfind(start, 0) == 0;
        return n;
    };
    controller->redrawNow();
    view.drawRect(*context, {0, 0, 360, 216});
    // Both a layout and a drawing have happened by now, so zero lines show that the flag is off
    // from the start.
    EXPECT_EQ(timed("Computing graphic ("), 0);
    EXPECT_EQ(timed("Drawing time ("), 0);
    controller->setDisplayTimingResults(true);
    controller->redrawNow();
    view.drawRect(*context, {0, 0, 360, 216});
    // One redraw may lay the graph out more than once, so the number is a minimum. The view was
    // drawn exactly once since the flag was set, so its line must appear exactly once.
    EXPECT_GE(timed("Computing graphic ("), 1);
    EXPECT_EQ(timed("Drawing time ("), 1);
}

TEST_F(MBControllerInteractionTest, AxisChangesRefusedLeaveNoCroppingAreas) {
    // The crop lies inside the data range of 1 to 4. It is what gives the view tracking areas in
    // this test.
    controller->xAxisNumber(0)->setCrop("1.5,3.5");
    controller->redrawNow();
    const size_t cropped = view.trackingAreas().size();
    EXPECT_GT(cropped, 0u);
    auto host = std::make_shared<Host>(std::set<std::string>{"ambrelAllowAxisChanges:"});
    host->axisChanges = false;
    controller->setDelegate(host);
    controller->redrawNow();
    // Refusal removes the areas but not the crop itself: the same number comes back below without
    // the crop being set again.
    EXPECT_TRUE(view.trackingAreas().empty());
    // The host is asked anew on each redraw, so changing its answer is enough and it need not be
    // installed again.
    host->axisChanges = true;
    controller->redrawNow();
    EXPECT_EQ(view.trackingAreas().size(), cropped);
}

TEST_F(MBControllerInteractionTest, TheLoupeFollowsTheFlagOverTheBoundView) {
    // Starts without a view to show that the wish for a loupe is remembered apart from the loupe
    // itself.
    controller->setDrawingView(nullptr);
    // The view is in no window in this test, so its place on a screen of 1440 by 900 is given by
    // hand for the magnifier.
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{100, 100}, {0, 0, 1440, 900}});
    controller->setDisplayLoupe(true);  // no view: only the flag
    EXPECT_TRUE(controller->displayLoupe());
    EXPECT_EQ(controller->loupe(), nullptr);

    controller->setDrawingView(&view);  // the loupe wanted opens over the view that comes
    VQMagnificationWindow* loupe = controller->loupe();
    ASSERT_NE(loupe, nullptr);
    EXPECT_EQ(loupe->forView().get(), &view);
    // The magnifier's background is the graph wrapper's colour.
    EXPECT_EQ(view.backgroundColorForMagnification(*loupe), std::nullopt);
    controller->currentGraph()->setBackgroundColor(VQColor::rgb(1, 0, 0));
    EXPECT_EQ(view.backgroundColorForMagnification(*loupe), (platform::GraphicsColor{1, 0, 0, 1}));

    // With a view bound, the flag takes effect at once in both directions.
    controller->setDisplayLoupe(false);
    EXPECT_EQ(controller->loupe(), nullptr);
    controller->setDisplayLoupe(true);
    ASSERT_NE(controller->loupe(), nullptr);
    controller->setDrawingView(nullptr);  // the loupe goes with the view
    EXPECT_EQ(controller->loupe(), nullptr);
    // Cleared while no view is bound. Binding one afterwards opens nothing, in contrast to the
    // start of the test, where the flag was still set.
    controller->setDisplayLoupe(false);
    controller->setDrawingView(&view);
    EXPECT_EQ(controller->loupe(), nullptr);
}

TEST_F(MBControllerInteractionTest, TheSaveItemWritesACopyThatTheApplicationOpens) {
    // A cast to a reference throws when the type is wrong, so a graph of another class fails the
    // test here instead of giving a null pointer.
    auto& graph = dynamic_cast<DataDocumentDrawingGraph&>(*controller->document().currentGraph());
    auto host = std::make_shared<Host>(std::set<std::string>{"ambrel:modifyContextMenu:"});
    controller->setDelegate(host);
    auto menu = graph.menuAtPoint({180, 108});
    const auto& items = menu->items();
    // The items are counted from the end below. With fewer than three, size() - 3 would wrap
    // around to a huge index.
    ASSERT_GE(items.size(), 3u);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    const auto save = items[items.size() - 2];
    EXPECT_EQ(save->title(), "Save as Ambrel File...");
    EXPECT_EQ(items.back()->title(), "Host Item");  // the host's items follow
    EXPECT_TRUE(save->isEnabled());
    // The menu item sends its action to the controller, so performing it on the target below does
    // what choosing the item would do.
    EXPECT_EQ(save->target(), controller.get());

    // Without a window, or with a closed one, there is nowhere to show the panel.
    save->target()->performAction(save->action(), *save);
    auto window = std::make_shared<platform::Window>();
    view.setWindow(window);
    window->close();
    save->target()->performAction(save->action(), *save);
    // The whole log is compared in order: the first line comes from the view without a window, the
    // second from the closed window.
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{"writeScript: no window to use for the save panel",
                                        "writeScript: window is not visible"}));
    EXPECT_EQ(platform::SavePanel::shownSheet(), nullptr);

    std::vector<std::pair<std::string, std::string>> opened;
    // Replaces the opening of files by a record of path and application. The handler refers to the
    // local list above, so it must be taken out before the test returns, as the last line does.
    platform::Workspace::setOpenHandler([&](const std::string& path, const std::string& application) {
        opened.emplace_back(path, application);
        return true;
    });
    auto shown = std::make_shared<platform::Window>();
    view.setWindow(shown);
    save->target()->performAction(save->action(), *save);
    auto panel = platform::SavePanel::shownSheet();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sheetWindow(), shown);
    EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"ambrl"}));
    // Chosen without an extension, so that "copy" becoming "copy.ambrl" shows the extension being
    // added.
    const std::string chosen = (folder / "copy").string();
    panel->userChooses(chosen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<std::string, std::string>{chosen + ".ambrl", "Ambrel"}));
    // Reading the file back shows that it holds a document with its columns, not merely that a
    // file exists.
    auto reopened = MBController::controllerWithContentsOfFile(chosen + ".ambrl");
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->columnWithName("y"), nullptr);
    EXPECT_EQ(controller->document().documentFilePath(), "");  // a copy: the document stays where it was

    // A cancelled panel writes nothing.
    save->target()->performAction(save->action(), *save);
    platform::SavePanel::shownSheet()->userCancels();
    // The folder holds just copy.ambrl from the save above. A second entry would mean that the
    // cancelled panel had written something.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // A copy that cannot be written is reported, not opened.
    platform::SystemLog::clearForTesting();
    save->target()->performAction(save->action(), *save);
    // The subfolder "missing" was never created, so the path is valid as text but the write fails.
    platform::SavePanel::shownSheet()->userChooses((folder / "missing" / "copy").string());
    const auto lines = platform::SystemLog::recentLines();
    ASSERT_EQ(lines.size(), 1u);
    // Compares just the beginning of the line, which leaves the text after the quoted path open.
    EXPECT_EQ(lines[0].rfind("writeScript: could not write \"" + (folder / "missing" / "copy.ambrl").string() + "\"", 0), 0u)
        << lines[0];
    EXPECT_EQ(opened.size(), 1u);
    platform::Workspace::setOpenHandler(nullptr);
}

TEST_F(MBControllerInteractionTest, AddingCommandsFromTheGraphFollowsTheHostsUndoSupport) {
    AmbrelDocument& doc = controller->document();
    auto& drawing = dynamic_cast<DataDocumentDrawingGraph&>(*doc.currentGraph());
    const _Point2D middle{180, 108};  // inside the graph region of the drawn layout
    // Builds the menu afresh on each call, so a change of host shows at once. A missing menu
    // counts as not offering the item, and so does a negative index.
    const auto offersLabel = [&] {
        auto menu = drawing.menuAtPoint(middle);
        return menu && menu->indexOfItemWithTitle("Add Text Label") >= 0;
    };
    EXPECT_FALSE(doc.embeddingAllowsAddingCommandInteractively("Label"));  // embedded, no host
    EXPECT_FALSE(offersLabel());
    // This host overrides no callback of that name. Claiming to answer it is enough for the
    // document to allow added commands.
    auto host = std::make_shared<Host>(std::set<std::string>{"undoManager"});
    controller->setDelegate(host);
    EXPECT_TRUE(doc.embeddingAllowsAddingCommandInteractively("Label"));
    EXPECT_TRUE(offersLabel());
    // A document of its own, without an embedding program, always offers it.
    auto plain = AmbrelDocument::makeEmpty(true);
    EXPECT_TRUE(plain->embeddingAllowsAddingCommandInteractively("Label"));
    // This document was made without a controller, so the test disconnects it itself before
    // letting it go.
    plain->disconnectBeforeClosing();
}

TEST_F(MBControllerInteractionTest, AGraphTakesOnlyAGraphView) {
    // A view the magnifier could work with but of a class other than KRDrawingView, with answers
    // that hold no real screen or bounds.
    struct OtherView : VQMagnifiedView {
        std::optional<platform::Screen> screenForMagnification() const override { return std::nullopt; }
        platform::GraphicsPoint convertScreenPointToMagnifiedView(platform::GraphicsPoint p) const override { return p; }
        platform::GraphicsRect boundsForMagnification() const override { return {}; }
    } other;
    auto graph = controller->currentGraph();
    auto& drawing = dynamic_cast<DataDocumentDrawingGraph&>(*controller->document().currentGraph());
    graph->setDrawingView(&other);
    // The wrong view is turned away with a log line and the old one stays bound, instead of the
    // graph being left without a view.
    EXPECT_EQ(drawing.drawView(), &view);  // unchanged
    EXPECT_EQ(platform::SystemLog::recentLines(),
              (std::vector<std::string>{"setDrawingView: The view needs to be a KRDrawingView.  KRDrawingView is "
                                        "derived from NSView, simple change in interface builder."}));
    KRDrawingView second({100, 100});
    graph->setDrawingView(&second);
    EXPECT_EQ(drawing.drawView(), &second);
    // A null view is accepted as unbinding and not reported as a wrong class. It also drops the
    // second view before that local goes out of scope.
    graph->setDrawingView(nullptr);
    EXPECT_EQ(drawing.drawView(), nullptr);
}

}  // namespace
