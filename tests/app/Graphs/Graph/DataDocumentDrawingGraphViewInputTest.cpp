// The graph behind its view: presses, drags, the context menu and the hover
// regions played as events on the view reach the graph and its commands.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace data_document_drawing_graph_view_input_test_file {

namespace {

using platform::Event;
using platform::EventTracking;
using platform::EventType;

// The graph lives in the base class, so the view, a member here, is destroyed before it; the
// destructor takes the graph off the view as delegate before either goes.
struct Fixture : cartesian_test::GraphFixture {
    KRDrawingView view{{400, 300}};
    KRAxisSettings* main = graph->mainAxisCommand();

    Fixture() {
        // The event queue is shared by the whole test program, so it is emptied before and after
        // each fixture; a drag left over from one test would otherwise be played in the next.
        EventTracking::resetForTesting();
        main->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        main->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 10));
        graph->setDrawView(&view);
        view.setDrawingDelegate(graph.get());
        // A first drawing has to exist before at() can be used, since it reads the drawing info of
        // the last pass.
        draw();
    }
    ~Fixture() {
        view.setDrawingDelegate(nullptr);
        EventTracking::resetForTesting();
    }
    // The size equals the view's and the scale is 1, so points taken from the drawing serve
    // directly as event positions on the view.
    void draw() { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
    // Turns data coordinates into view points by the layout of the last draw; after a range is
    // changed directly, draw() must run before new points are taken.
    _Point2D at(double x, double y) const {
        auto info = graph->lastDrawInfo()->objectAtIJ(0, 0);
        return {info->transformX(x), info->transformY(y)};
    }
    // A press at the first point dragged through the others, then released.
    void drag(_Point2D from, std::initializer_list<_Point2D> moves) {
        // The moves are queued before the press because mouseDown tracks the whole drag and the
        // tests check its result as soon as it returns. Moves posted afterwards would come too
        // late.
        for (const _Point2D& p : moves) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {p.x, p.y}));
        view.mouseDown(Event::mouse(EventType::LeftMouseDown, {from.x, from.y}));
    }
    VQBoundingRange cropX() const { return main->currentXCroppingRange(); }
};

TEST(DataDocumentDrawingGraphViewInput, ABandDraggedOnTheViewCropsInOneUndoStep) {
    Fixture f;
    const _Point2D a = f.at(2, 5), b = f.at(6, 5);
    // Both points lie at y = 5, so the drag is purely horizontal and only the x direction may be
    // cropped.
    f.drag(a, {{(a.x + b.x) / 2, a.y}, b, b});
    EXPECT_TRUE(f.main->xIsCropped());
    EXPECT_FALSE(f.main->yIsCropped());
    // Ten units span at most 400 points, so a tolerance of 0.2 units is at most eight points of
    // pointer rounding.
    EXPECT_NEAR(f.cropX().minR, 2, 0.2);
    EXPECT_NEAR(f.cropX().maxR, 6, 0.2);
    f.doc.undo.undo();
    EXPECT_FALSE(f.main->xIsCropped());

    // A press released where it was crops nothing.
    f.drag(a, {});
    EXPECT_FALSE(f.main->xIsCropped());

    // A rectangle crops both directions, undone together.
    const _Point2D c = f.at(2, 2), d = f.at(6, 6);
    f.drag(c, {{(c.x + d.x) / 2, (c.y + d.y) / 2}, d, d});
    EXPECT_TRUE(f.main->xIsCropped());
    EXPECT_TRUE(f.main->yIsCropped());
    f.doc.undo.undo();
    EXPECT_FALSE(f.main->xIsCropped());
    EXPECT_FALSE(f.main->yIsCropped());
}

TEST(DataDocumentDrawingGraphViewInput, DraggingTheCroppedAxisLabelsThroughTheViewIsOneUndoStep) {
    Fixture f;
    // Cropped without an undo record, so the step undone below is the drag and not this
    // preparation.
    f.main->axis(0).crop->setRangeStringRecordUndo("2,4", false);
    // The label band and the x transform both come from the last drawing, so the crop has to be
    // drawn before they are read.
    f.draw();
    const VQRect band = f.main->rectForXLabels();
    ASSERT_GT(band.height, 0);
    auto x = [&](double v) { return f.main->lastXInfo()->transformX(v); };
    const double y = band.y + band.height / 2;
    f.drag({x(3), y}, {{x(3.5), y}, {x(4), y}});
    // The number under the pointer moves with it: the label 3 is pulled to where 4 was, one unit
    // to the right, so the range 2..4 becomes 1..3.
    EXPECT_NEAR(f.cropX().minR, 1, 0.02);
    EXPECT_NEAR(f.cropX().maxR, 3, 0.02);
    f.doc.undo.undo();
    EXPECT_DOUBLE_EQ(f.cropX().minR, 2);
    EXPECT_DOUBLE_EQ(f.cropX().maxR, 4);
}

TEST(DataDocumentDrawingGraphViewInput, ControlClickPopsUpTheGraphMenuAtTheClick) {
    platform::Menu::resetForTesting();
    Fixture f;
    const _Point2D p = f.at(2, 3);
    f.view.mouseDown(Event::mouse(EventType::LeftMouseDown, {p.x, p.y}, platform::ModifierFlags::kControl));
    const auto& menu = platform::Menu::lastPopUp().menu;
    ASSERT_TRUE(menu);
    ASSERT_GT(menu->numberOfItems(), 0);
    // rfind with position 0 tests for a prefix, so any decimals after the 2 and the whole y value
    // are left open.
    EXPECT_EQ(menu->itemAtIndex(0)->title().rfind("(x,y) = (2", 0), 0u) << menu->itemAtIndex(0)->title();
}

TEST(DataDocumentDrawingGraphViewInput, AClosedCroppingWindowDoesNotOpenAgainUntilThePointerLeaves) {
    platform::RunLoop::TestClock clock;
    Fixture f;
    f.view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {0, 0, 1920, 1080}});
    f.main->axis(0).crop->setRangeStringRecordUndo("2,4", false);
    f.draw();
    const KRTrackingArea* band = cartesian_test::trackingAreaOfType(f.view, 1);
    ASSERT_TRUE(band);
    const _Point2D inside{band->rect.x + band->rect.width / 2, band->rect.y + band->rect.height / 2};
    const Event over = Event::mouse(EventType::MouseMoved, {inside.x, inside.y});
    f.view.mouseMoved(over);
    KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::current();
    ASSERT_TRUE(window);
    window->closeFloatingWindow();
    // Closing leaves work to the run loop; the clock has to advance before the blocking rectangle
    // can be expected.
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(f.view.blockingRectangle());
    f.view.mouseMoved(over);
    EXPECT_FALSE(KRFloatingCroppingWindow::current());
    // A point far outside the view counts as leaving, which lifts the block, so the same move over
    // the band opens a window again.
    f.view.mouseMoved(Event::mouse(EventType::MouseMoved, {-500, -500}));
    f.view.mouseMoved(over);
    EXPECT_TRUE(KRFloatingCroppingWindow::current());
    // The current window is reachable through a static call, so it is closed and the clock
    // advanced to keep it from outliving this test.
    KRFloatingCroppingWindow::current()->closeFloatingWindow();
    clock.advance(std::chrono::milliseconds(1));
}

}  // namespace

// Graph and view each keep a pointer to the other; whichever goes first,
// the other is left with none (a sanitizer build sees a stale one).
TEST(DataDocumentDrawingGraphViewInput, AViewOrAGraphThatGoesFirstLeavesNoPointerBehind) {
    cartesian_test::GraphFixture f;
    {
        KRDrawingView view{{200, 100}};
        f.graph->setDrawView(&view);
        view.setDrawingDelegate(f.graph.get());
        ASSERT_EQ(f.graph->drawView(), &view);
    }
    // The view was destroyed at the end of the block while the graph lives on.
    EXPECT_EQ(f.graph->drawView(), nullptr);

    KRDrawingView view{{200, 100}};
    {
        // Now the graph goes first: it is declared inside the block and the view outside. The
        // second view is declared after the graph, so it is destroyed before it.
        cartesian_test::GraphFixture other;
        other.graph->setDrawView(&view);
        view.setDrawingDelegate(other.graph.get());
        // Moving to another view lets go of this one.
        KRDrawingView second{{10, 10}};
        other.graph->setDrawView(&second);
        other.graph->setDrawView(&view);
    }
    EXPECT_EQ(view.drawingDelegate(), nullptr);
}

}  // namespace data_document_drawing_graph_view_input_test_file
