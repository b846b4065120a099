// The pointer on a Cartesian graph, as scripted event sequences: a press,
// drags and a release crop the axes under a rectangle; "Do Not Crop" and
// "Zoom out" undo crops; the context menu offers coordinates and the axis
// settings; the tick labels of a cropped main axis drag its crop window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Graph/KRHoverSearch.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace data_document_drawing_graph_mouse_test_file {

namespace {

using PL = platform::PropertyList;
// An open end of a cropping range is an infinity. Infinities compare equal to themselves exactly,
// so the tests check open ends with EXPECT_EQ, while finite ends that come from a pointer position
// need a tolerance.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A graph whose data runs from 0 to 10 in both directions, drawn once at 400 by 300 before a test
// body starts. Settings changed afterwards show in info(), region() and at() after another draw(),
// because these three read the last drawing.
struct Fixture : cartesian_test::GraphFixture {
    KRDrawingView view{{400, 300}};
    // Not owned here. The initializer reads graph, a member of the base, which is already
    // constructed when the members of this struct are.
    KRAxisSettings* main = graph->mainAxisCommand();

    Fixture() {
        // Without padding the axes end at the data's ends, so the left edge of the plot stands for
        // 0 and the right edge for 10. The tests that drag to an edge or count in tenths of the
        // range rely on this.
        main->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        main->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 10));
        graph->setDrawView(&view);
        // Comes last, since the drawing has to take in the padding, the data and the view set
        // above; until it has run there is no last drawing for info() to read.
        draw();
    }
    void draw() { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
    // Fetched anew at each call instead of being kept, so after a draw() it gives the conversions
    // of the new drawing for the first cell of the graph.
    std::shared_ptr<VQ1DAdezDrawingInfo> info() const { return graph->lastDrawInfo()->objectAtIJ(0, 0); }
    VQRect region() const { return info()->graphRegion(); }
    // Turns data values into the point where the last drawing shows them. After a crop is set the
    // answers stay those of the old scale until draw() runs, so a test that wants the cropped
    // scale draws first.
    _Point2D at(double x, double y) const { return {info()->transformX(x), info()->transformY(y)}; }

    // A press, the moves given and a release; the drag record afterwards.
    PL gesture(_Point2D from, std::initializer_list<_Point2D> moves) {
        // The record carries the state of one gesture: the press fills it, and the moves and the
        // release get the same object. A new one per gesture keeps two gestures from mixing.
        PL record = PL::dictionary();
        // The press decides who gets the moves: a command that took it, or the graph itself. If
        // neither did, the loop below sends nothing and the record comes back as the press left
        // it.
        auto taker = graph->mouseDownAt(from, record);
        bool first = true;
        for (const _Point2D& p : moves) {
            if (taker.command)
                taker.command->mouseMovedFirstEvent(p, first, record);
            else if (taker.graph)
                graph->mouseMovedFirstEvent(p, first, record);
            // The flag is true for the first move alone. A crop needs a second move as well,
            // because the move that starts the drag makes no rectangle yet; that is why callers
            // pass their end point twice.
            first = false;
        }
        // The release goes to the graph when the graph took the press. A test that drags a command
        // sends the release to that command itself.
        if (taker.graph) graph->mouseUpWithData(record);
        return record;
    }
    // Uncropped, both ends are infinite; cropped, the range is in data values. It is read from the
    // settings, so it is current without a redraw.
    VQBoundingRange cropX() const { return main->currentXCroppingRange(); }
    // The x axis cropped to 2..4 and drawn on a screen, the pointer entering
    // its cropping band: the window that opens, none without one.
    KRFloatingCroppingWindow* pointerOverTheCroppedXAxis() {
        // The view is put at the origin of a 1920 by 1080 screen, so a point on the screen and the
        // same point in the view have equal coordinates. The window test that compares the two
        // depends on it.
        view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {0, 0, 1920, 1080}});
        main->axis(0).crop->setRangeStringRecordUndo("2,4", false);
        // The band is looked up among the tracking areas of the view after this drawing, so the
        // crop has to be set before it.
        draw();
        const KRTrackingArea* band = cartesian_test::trackingAreaOfType(view, 1);
        if (!band) return nullptr;
        // The middle of the band, well away from its borders, so that rounding at an edge cannot
        // decide whether the pointer is inside.
        view.pointerEnteredAt({band->rect.x + band->rect.width / 2, band->rect.y + band->rect.height / 2});
        // The window is reached through a static call and not through the graph, so it can outlast
        // a test. Tests that open it also see to it that it is gone at their end.
        return KRFloatingCroppingWindow::current();
    }
    VQBoundingRange cropY() const { return main->currentYCroppingRange(); }
};

// Gives one entry per menu item, with "-" for a separator. Positions in the result are therefore
// positions in the menu, and a test may pass an index found here to itemAtIndex.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

// Follows one gesture call by call instead of through gesture(), because the state between the
// moves is what matters: first the threshold, then the choice of directions, then the rectangle,
// and last the way back that cancels it.
TEST(DataDocumentDrawingGraphMouse, TheCropGestureStartsPastFiftyPointsAndEndsBackWithinTen) {
    Fixture f;
    const _Point2D p = f.at(5, 5);
    PL record = PL::dictionary();
    ASSERT_TRUE(f.graph->mouseDownAt(p, record).graph);
    EXPECT_DOUBLE_EQ(record.get("Scale")->asReal(), 1.0);
    EXPECT_EQ(record.get("I")->asInteger(), 0);

    f.graph->mouseMovedFirstEvent({p.x + 40, p.y}, true, record);
    EXPECT_FALSE(record.get("Drag Started")) << "40 points do not start it";
    // 60 points across and 5 up pass the threshold. The directions are chosen one by one: x has
    // moved far enough to be cropped, and y, with its 5 points, has not.
    f.graph->mouseMovedFirstEvent({p.x + 60, p.y + 5}, false, record);
    ASSERT_TRUE(record.get("Drag Started"));
    EXPECT_TRUE(record.get("Crop X"));
    EXPECT_FALSE(record.get("Crop Y"));
    EXPECT_FALSE(f.graph->currentSelectionRectangle()) << "the call that starts the drag draws nothing yet";

    // The same point again: the drag is already under way, so this call makes the rectangle. It
    // spans x alone, as chosen when the drag started, and the graph now waits for an update to
    // show it.
    f.graph->mouseMovedFirstEvent({p.x + 60, p.y + 5}, false, record);
    ASSERT_TRUE(f.graph->currentSelectionRectangle());
    EXPECT_TRUE(f.graph->currentSelectionRectangle()->cropX);
    EXPECT_FALSE(f.graph->currentSelectionRectangle()->cropY);
    EXPECT_TRUE(f.graph->waitingForAnUpdateCall());

    // 4 and 3 points from the press make a distance of 5, which is within the ten that cancel. The
    // rectangle and the selection in the record both go, so the release that follows has nothing
    // to crop.
    f.graph->mouseMovedFirstEvent({p.x + 4, p.y + 3}, false, record);
    EXPECT_FALSE(f.graph->currentSelectionRectangle());
    EXPECT_FALSE(record.get("Selection"));
    f.graph->mouseUpWithData(record);
    EXPECT_FALSE(f.main->xIsCropped());
    EXPECT_FALSE(f.main->yIsCropped());
}

TEST(DataDocumentDrawingGraphMouse, ARectangleFromTheLeftEdgeCropsXOpenBelowAndRoundedOutward) {
    Fixture f;
    const VQRect g = f.region();
    // One point inside the left edge: near enough to count as the edge, which leaves the lower end
    // open, and still within the plot so that the press is taken.
    const _Point2D from{g.x + 1, f.at(5, 5).y};
    // The 0.2 in y is a fiftieth of the range. On a plot less than 300 points high that is less
    // than 6 points, too little to crop y.
    const _Point2D to = f.at(5, 5.2);
    f.gesture(from, {{to.x, to.y}, {to.x, to.y}});
    const VQBoundingRange r = f.cropX();
    EXPECT_EQ(r.minR, -kInf);
    // Outward rounding may raise the upper end but not lower it below the value pointed at. The
    // small allowance covers the error of going from value to point and back.
    EXPECT_GE(r.maxR, 5.0 - 1e-9);
    EXPECT_LT(r.maxR, 5.2) << "rounded to a nice value near the edge, not to the next tick";
    EXPECT_FALSE(f.main->yIsCropped()) << "a drag of a few points in y does not crop y";
    EXPECT_FALSE(f.graph->currentSelectionRectangle());

    // One undo step gives the uncropped axis back.
    f.doc.undo.undo();
    EXPECT_FALSE(f.main->xIsCropped());
}

TEST(DataDocumentDrawingGraphMouse, ASecondCropNarrowsTheFirstAndBothDirectionsCanBeCropped) {
    Fixture f;
    // Both directions move by six tenths of the plot, so both are cropped by one rectangle from
    // (2,2) to (8,8).
    f.gesture(f.at(2, 2), {f.at(8, 8), f.at(8, 8)});
    const VQBoundingRange first = f.cropX();
    EXPECT_NEAR(first.minR, 2, 0.1);
    EXPECT_NEAR(first.maxR, 8, 0.1);
    EXPECT_NEAR(f.cropY().minR, 2, 0.1);
    EXPECT_NEAR(f.cropY().maxR, 8, 0.1);
    // The ends may move outward alone: the lower to 2 or less, the upper to 8 or more. Together
    // with the checks above, each lies within 0.1 outside the rectangle.
    EXPECT_LE(first.minR, 2 + 1e-9);
    EXPECT_GE(first.maxR, 8 - 1e-9);

    // The axis now shows 2..8: a rectangle over the old 0..5 keeps only 2..5.
    f.draw();
    // Opens the y axis again by giving both ends as infinite, so that the second gesture deals
    // with the x crop alone. The redraw after it brings region() and at() up to date.
    f.main->axis(1).crop->setRangeStringRecordUndo("-\u221E,\u221E", false);
    f.draw();
    const VQRect g = f.region();
    // Drawn from right to left, from value 5 to the left edge. The edge alone would give an open
    // lower end; cut with the crop already there, about 2 to 8, the result is about 2 to 5.
    f.gesture({f.at(5, 5).x, g.y + g.height / 2}, {{g.x + 1, g.y + g.height / 2 + 5}, {g.x + 1, g.y + g.height / 2 + 5}});
    EXPECT_NEAR(f.cropX().minR, first.minR, 1e-9) << "the intersection keeps the old lower end";
    EXPECT_NEAR(f.cropX().maxR, 5, 0.1);
}

TEST(DataDocumentDrawingGraphMouse, OnAReversedAxisTheLeftEdgeGivesTheUpperEnd) {
    Fixture f;
    // The assertion on scaleX below is what shows that this tag reverses the axis: with a negative
    // scale, larger values lie further left.
    f.main->axis(0).linOrLog->setTagRecordUndo(3, false);
    f.draw();
    ASSERT_LT(f.info()->scaleX(), 0);
    const VQRect g = f.region();
    const double y = g.y + g.height / 2;
    // From the left edge (value 10) to the point of value 4.
    f.gesture({g.x + 1, y}, {{f.at(4, 5).x, y}, {f.at(4, 5).x, y}});
    EXPECT_NEAR(f.cropX().minR, 4, 0.1);
    // On this axis the left edge is where the values are largest, so the end left open is the
    // upper one. The pointer's value 4 becomes the lower end.
    EXPECT_EQ(f.cropX().maxR, kInf);
}

TEST(DataDocumentDrawingGraphMouse, ReadOnlyDocumentsAndRefusingDelegatesStartNoCrop) {
    struct Refusing : graph_test::GraphDocument {
        bool hasEmbeddingDelegate() override { return true; }
    };
    {
        Fixture f;
        // Set after the fixture is built, so the graph is complete and drawn, and the refusal of
        // the press comes from the flag and not from a missing drawing.
        f.doc.readOnly = true;
        PL record = PL::dictionary();
        EXPECT_FALSE(f.graph->mouseDownAt(f.at(5, 5), record).taken());
        // Both ways of removing crops are called directly, past the menu. Neither may leave an
        // undo step in a document that is read only.
        f.graph->uncropAll();
        f.graph->doNotCrop(0);
        EXPECT_EQ(f.doc.undo.undoCount(), 0u);
    }
    // A delegate that allows no axis, and crop fields shown nowhere: no gesture.
    Refusing doc;
    // The fixture brings its own document, so the graph for the refusing one is built by hand: a
    // command with data, a view, and a drawing, without which there would be no conversions for
    // the press point.
    auto graph = doc.addGraph();
    auto c = DataDrawingCommand::createNewFor<cartesian_test::StandInCommand>(graph.get());
    c->xRange = c->yRange = VQBoundingRangeCreate(0, 10);
    graph->appendCommand(c);
    KRDrawingView view{{400, 300}};
    graph->setDrawView(&view);
    graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    ASSERT_TRUE(graph->lastDrawInfo());
    auto info = graph->lastDrawInfo()->objectAtIJ(0, 0);
    PL record = PL::dictionary();
    EXPECT_FALSE(graph->mouseDownAt({info->transformX(5), info->transformY(5)}, record).taken());
}

TEST(DataDocumentDrawingGraphMouse, DoNotCropAndZoomOutEachUndoInOneStep) {
    Fixture f;
    f.gesture(f.at(2, 2), {f.at(8, 8), f.at(8, 8)});
    ASSERT_TRUE(f.main->xIsCropped());
    f.draw();
    // The menu is asked after a redraw, so it describes the cropped axes. With a single axis in
    // each direction the tag of the item is 0 + 0 * 1 = 0, the main pair.
    auto menu = f.graph->menuAtPoint(f.at(5, 5));
    const int index = menu->indexOfItemWithTitle("Do Not Crop");
    ASSERT_GE(index, 0);
    EXPECT_EQ(menu->itemAtIndex(index)->tag(), 0);
    menu->itemAtIndex(index)->choose();
    EXPECT_FALSE(f.main->xIsCropped());
    EXPECT_FALSE(f.main->yIsCropped());
    EXPECT_EQ(f.doc.undo.undoActionName(), "Do Not Crop");
    // One undo brings back x and y together: the removal of both crops is a single step, though
    // two axes changed.
    f.doc.undo.undo();
    EXPECT_TRUE(f.main->xIsCropped());
    EXPECT_TRUE(f.main->yIsCropped());

    f.draw();
    EXPECT_GE(f.graph->menuAtPoint(f.at(5, 5))->indexOfItemWithTitle("Do Not Crop"), 0);
    f.graph->uncropAll();
    EXPECT_FALSE(f.main->xIsCropped());
    EXPECT_FALSE(f.main->yIsCropped());
    EXPECT_EQ(f.doc.undo.undoActionName(), "Zoom out");
    f.draw();
    // The index is negative when no item has the title, so less than zero means that the entry is
    // absent.
    EXPECT_LT(f.graph->menuAtPoint(f.at(5, 5))->indexOfItemWithTitle("Do Not Crop"), 0) << "nothing cropped";
    f.doc.undo.undo();
    EXPECT_TRUE(f.main->xIsCropped());
}

TEST(DataDocumentDrawingGraphMouse, DoNotCropReadsItsTagAsXPlusYTimesTheNumberOfXAxes) {
    Fixture f;
    // The main axes have index 0, so this first split x axis has index 1, and the second split y
    // axis below has index 2. The casts are needed because cropping is set through the single axis
    // type.
    auto x1 = std::dynamic_pointer_cast<KRSingleAxisCommand>(f.graph->addSplitXAxis());
    f.graph->addSplitXAxis();
    f.graph->addSplitYAxis();
    auto y2 = std::dynamic_pointer_cast<KRSingleAxisCommand>(f.graph->addSplitYAxis());
    ASSERT_TRUE(x1 && y2);
    x1->setCroppingRangeRecordUndo(VQBoundingRangeCreate(1, 2), false);
    y2->setCroppingRangeRecordUndo(VQBoundingRangeCreate(3, 4), false);
    f.draw();
    // The number of x axes is the divisor for the tag. With three of them, 7 gives x axis 7 % 3 =
    // 1 and y axis 7 / 3 = 2; another count would name another pair.
    ASSERT_EQ(f.graph->lastXAxisDrawInfo()->count(), 3u);
    f.graph->doNotCrop(7);  // x axis 1, y axis 2
    EXPECT_FALSE(x1->isCropped());
    EXPECT_FALSE(y2->isCropped());
}

TEST(DataDocumentDrawingGraphMouse, TheContextMenuShowsCoordinatesAndTheirDifferenceFromTheSecondOn) {
    Fixture f;
    auto first = f.graph->menuAtPoint(f.at(2, 3));
    ASSERT_GT(first->numberOfItems(), 0);
    // rfind with position 0 tests for a prefix, so digits after the 2 do no harm. The point went
    // from value to pixels and back, and need not read exactly 2.
    EXPECT_EQ(first->itemAtIndex(0)->title().rfind("(x,y) = (2", 0), 0u) << first->itemAtIndex(0)->title();
    for (const auto& t : titles(*first)) EXPECT_EQ(t.find("\u0394"), std::string::npos) << t;
    EXPECT_NE(titles(*first).back(), "-");

    // The graph remembers the place of the previous menu. From (2,3) to (5,7) the difference is 3
    // and 4, shown in the row after the coordinates.
    auto second = f.graph->menuAtPoint(f.at(5, 7));
    ASSERT_GT(second->numberOfItems(), 1);
    EXPECT_EQ(second->itemAtIndex(1)->title().rfind("(\u0394x,\u0394y) = (3", 0), 0u) << second->itemAtIndex(1)->title();
    EXPECT_NE(second->itemAtIndex(1)->title().find(",4"), std::string::npos) << second->itemAtIndex(1)->title();
}

TEST(DataDocumentDrawingGraphMouse, TheXTickLabelsOfferTheAxisMenusAndTheTitleItemWhileUntitled) {
    Fixture f;
    const VQRect g = f.region();
    // Five points below the plot, in the middle: y grows upward here, so the tick labels of the x
    // axis lie at smaller y than the region.
    const _Point2D labels{g.x + g.width / 2, g.y - 5};
    auto menu = f.graph->menuAtPoint(labels);
    auto t = titles(*menu);
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 5),
              (std::vector<std::string>{"Add X title", "X Axis", "X Padding", "X Tick Marks", "X Space"}));
    // The menu may go on after these five or may end; if it goes on, the next row has to be a
    // separator, which shows that the axis added nothing more.
    EXPECT_EQ(t.size() > 5 ? t[5] : "-", "-") << "nothing else from the axis on an automatic axis";

    f.main->axis(0).title->setStringValueRecordUndo("Time", false);
    f.draw();
    auto titled = titles(*f.graph->menuAtPoint(labels));
    EXPECT_EQ(std::find(titled.begin(), titled.end(), "Add X title"), titled.end());
    EXPECT_NE(std::find(titled.begin(), titled.end(), "X Axis"), titled.end());
}

TEST(DataDocumentDrawingGraphMouse, TheCroppingWindowsTicksAreSpacedForItsSmallNumbers) {
    Fixture f;
    KRFontInputController* font = f.graph->styleSettingsCommand()->axisFont();
    ASSERT_TRUE(font && font->fontStyle());
    // The style is switched to the user's font before the font is given, and the size is then
    // asserted, so that the comparison below really has an axis with 48-point numbers.
    font->fontStyle()->setTagRecordUndo(KRFontInputController::kUserFont, false);
    font->setFontRecordUndo(platform::GraphicsFont::userFont(48), false);
    ASSERT_EQ(font->fontSize(), 48);
    const VQBoundingRange range = VQBoundingRangeCreate(0, 1000);
    // Both tick sets are asked for the same range and the same 200 points of length, so their
    // counts can be compared directly.
    auto own = f.main->computeXAxisTicksForRange(range, false, 200);
    auto slider = f.graph->croppingAxisTicks(true, 0, range, 200);
    ASSERT_TRUE(own && slider && own->majorTickMarks() && slider->majorTickMarks());
    EXPECT_GT(slider->majorTickMarks()->size(), own->majorTickMarks()->size())
        << "9-point numbers leave room for more ticks than the axis's 48-point ones";
}

TEST(DataDocumentDrawingGraphMouse, ACategoryAxisOffersItsLabelColumnInTheMenu) {
    Fixture f;
    for (int axis : {0, 1}) {
        f.main->axis(axis).ticksChoice->setTagRecordUndo(KRAxisSettings::kTicksCategories, false);
        platform::Menu menu("Context");
        // The two names are the types of the click areas of the main axis, the same strings that
        // its hit rectangles carry. The axis chooses its entries by them.
        f.main->addToContextMenuInfo(menu, axis == 0 ? "X Axis" : "Y Axis Click");
        ASSERT_FALSE(menu.items().empty());
        const auto& last = menu.items().back();
        EXPECT_EQ(last->title(), "Category Labels") << axis;
        EXPECT_TRUE(last->submenu()) << "the column choices";
    }
}

TEST(DataDocumentDrawingGraphMouse, DraggingTheLabelsOfACroppedMainAxisSlidesTheCropInOneUndoStep) {
    Fixture f;
    f.main->axis(0).crop->setRangeStringRecordUndo("2,4", false);
    f.draw();
    ASSERT_TRUE(f.main->lastXInfo());
    const VQRect band = f.main->rectForXLabels();
    ASSERT_GT(band.height, 0);
    // Converts with the drawing made at 2 to 4. No redraw happens between the moves, so the later
    // points are measured on the same scale although the crop has already shifted.
    auto x = [&](double v) { return f.main->lastXInfo()->transformX(v); };
    const double y = band.y + band.height / 2;

    // Data follows the pointer: moving from 3 to 4 shows 1..3.
    PL record = PL::dictionary();
    auto taker = f.graph->mouseDownAt({x(3), y}, record);
    ASSERT_EQ(taker.command, f.main);
    EXPECT_EQ(record.get("Which Axis")->asString(), "X");
    // The pointer goes one unit to the right and the data with it, so the window of values goes
    // one unit down: 2..4 becomes 1..3.
    f.main->mouseMovedFirstEvent({x(4), y}, true, record);
    EXPECT_NEAR(f.cropX().minR, 1, 0.02);
    EXPECT_NEAR(f.cropX().maxR, 3, 0.02);
    // A further 3 would pass the data's start: held at 0 with the width kept.
    f.main->mouseMovedFirstEvent({x(7), y}, false, record);
    EXPECT_NEAR(f.cropX().minR, 0, 0.02);
    EXPECT_NEAR(f.cropX().maxR, 2, 0.02);
    f.main->mouseUpWithData(record);

    // Two moves changed the crop, yet one undo leads back to the range from before the press and
    // not to the 1..3 in between.
    f.doc.undo.undo();
    EXPECT_DOUBLE_EQ(f.cropX().minR, 2);
    EXPECT_DOUBLE_EQ(f.cropX().maxR, 4);
}

TEST(DataDocumentDrawingGraphMouse, AnUncroppedMainAxisHasNoLabelBandButStillItsClickAreas) {
    Fixture f;
    EXPECT_FALSE(f.main->lastXInfo());
    const VQRect g = f.region();
    PL record = PL::dictionary();
    // Without a crop there is nothing to slide, so the press on the labels is left untaken. The
    // click areas found below are still registered, since the menus use them.
    EXPECT_FALSE(f.graph->mouseDownAt({g.x + g.width / 2, g.y - 5}, record).taken());
    bool xArea = false, yArea = false;
    // Several areas may be registered, so the loop gathers the answers over all of them instead of
    // expecting a place in the list.
    for (const auto& r : f.graph->informationAboutDrawingElements().regions.hitRects) {
        xArea |= r.type == "X Axis" && r.target == f.main;
        yArea |= r.type == "Y Axis Click" && r.target == f.main;
    }
    EXPECT_TRUE(xArea);
    EXPECT_TRUE(yArea);
}

}  // namespace

namespace {

TEST(DataDocumentDrawingGraphMouse, ThePointerOverACroppedAxisOpensTheCroppingWindowThatSetsTheCrop) {
    // Declared before the fixture, so it is in place while the graph and the window are used and
    // is destroyed after the fixture.
    platform::RunLoop::TestClock clock;
    Fixture f;
    KRFloatingCroppingWindow* window = f.pointerOverTheCroppedXAxis();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isXAxis());

    // Drag the filled part right by a tenth of the slider: the crop moves by
    // a tenth of the data, rounded outward, as one undo step.
    const VQRect part = window->filledRect();
    ASSERT_GT(part.width, 0);
    const double slider = window->sliderRect().width;
    ASSERT_TRUE(window->mouseDown({part.x + part.width / 2, part.y + 5}));
    // The two moves add up to a tenth of the slider. The slider stands for 0 to 10, so the crop
    // moves by 1, from 2..4 to 3..5; a single undo must take back both moves.
    window->mouseDragged(slider / 20);
    window->mouseDragged(slider / 20);
    window->mouseUp();
    EXPECT_NEAR(f.cropX().minR, 3, 0.05);
    EXPECT_NEAR(f.cropX().maxR, 5, 0.05);
    f.doc.undo.undo();
    EXPECT_DOUBLE_EQ(f.cropX().minR, 2);
    EXPECT_DOUBLE_EQ(f.cropX().maxR, 4);

    f.doc.readOnly = true;
    EXPECT_FALSE(window->mouseDown({part.x + part.width / 2, part.y + 5})) << "a read-only document";
    window->closeFloatingWindow();
    // Closing takes effect when the run loop gets its turn, so the clock is moved on before
    // asking. Without this the window would still count as existing.
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
}

}  // namespace

namespace {

// A command that adds its own entry to the context menu and draws a small
// bubble away from the origin.
class WithEntries : public cartesian_test::StandInCommand {
public:
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override {
        // Notes the point and accepts any place, so the test can tell from the list how often the
        // command was asked and with which point.
        asked.push_back(point);
        menu.addItem(platform::MenuItem::create("Own Entry"));
        return true;
    }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr&, KRDrawingScratch&) override {
        ++computed;
        // The position has fractions on purpose for the copying test: a move by whole points
        // cannot bring such a drawing exactly to the origin. The counter above shows whether a
        // drawing was computed again.
        return KRHoverSearch::bubble({60.4, 40.7}, "copied", std::numeric_limits<double>::infinity());
    }
    std::vector<_Point2D> asked;
    int computed = 0;
};

}  // namespace

// After the select items the commands add their entries; a point in a graph
// region offers "Add Text Label"; the menu ends with the "Copy" submenu the
// graph fills, and the point is handed to the graph base.
TEST(DataDocumentDrawingGraphMouse, TheContextMenuGivesCommandEntriesAddTextLabelAndCopy) {
    Fixture f;
    auto own = DataDrawingCommand::createNewFor<WithEntries>(f.graph.get());
    f.graph->appendCommand(own);
    f.draw();
    const _Point2D p = f.at(5, 5);
    auto menu = f.graph->menuAtPoint(p);
    const auto t = titles(*menu);
    ASSERT_EQ(own->asked.size(), 1u);
    EXPECT_EQ(own->asked[0].x, p.x);
    const auto entry = std::find(t.begin(), t.end(), "Own Entry");
    const auto label = std::find(t.begin(), t.end(), "Add Text Label");
    ASSERT_NE(entry, t.end());
    ASSERT_NE(label, t.end());
    EXPECT_LT(entry, label);
    EXPECT_EQ(t.back(), "Copy");
    auto copy = menu->itemAtIndex(menu->numberOfItems() - 1);
    ASSERT_TRUE(copy->submenu());
    EXPECT_EQ(copy->submenu()->title(), "Copy");
    EXPECT_EQ(copy->submenu()->delegate(), f.graph.get());
    // The submenu is filled when it is about to open, through its delegate. Calling this twice
    // stands for opening it twice, and the count below shows that the entries are not added again.
    copy->submenu()->delegate()->menuNeedsUpdate(*copy->submenu());
    copy->submenu()->delegate()->menuNeedsUpdate(*copy->submenu());
    ASSERT_GE(copy->submenu()->numberOfItems(), 5);
    EXPECT_EQ(copy->submenu()->itemAtIndex(1)->title(), "Copy Figure");
    const auto copyTitles = titles(*copy->submenu());
    EXPECT_EQ(std::count(copyTitles.begin(), copyTitles.end(), "Copy Figure"), 1) << "opened twice, filled once";
    const auto labelItem = menu->itemAtIndex(int64_t(label - t.begin()));
    EXPECT_EQ(labelItem->imageName(), "Label12");
    EXPECT_EQ(labelItem->target(), f.graph.get());
    EXPECT_EQ(DataDocumentDrawing::contextPointClicked().x, p.x);
    // Outside every graph region there is no label to add.
    const auto outside = titles(*f.graph->menuAtPoint({1, 1}));
    EXPECT_EQ(std::find(outside.begin(), outside.end(), "Add Text Label"), outside.end());
    // Hidden commands add nothing.
    own->asked.clear();
    own->setHidden(true);
    f.graph->menuAtPoint(p);
    EXPECT_TRUE(own->asked.empty());
}

// The graph-wide settings are one group: their menus in "Graph Style", none
// of them among the menu's own rows.
TEST(DataDocumentDrawingGraphMouse, TheGraphsStyleMenusAreGroupedInOneSubmenu) {
    Fixture f;
    auto menu = f.graph->menuAtPoint(f.at(5, 5));
    const auto t = titles(*menu);
    for (const char* title : {"Box Style", "Grid Lines", "Minor Grid", "Tick Marks", "Decimal Separator"})
        EXPECT_EQ(std::find(t.begin(), t.end(), title), t.end()) << title;
    const int64_t at = menu->indexOfItemWithTitle("Graph Style");
    ASSERT_GE(at, 0);
    ASSERT_TRUE(menu->itemAtIndex(at)->submenu());
    const auto grouped = titles(*menu->itemAtIndex(at)->submenu());
    for (const char* title : {"Box Style", "Grid Lines", "Tick Marks"})
        EXPECT_NE(std::find(grouped.begin(), grouped.end(), title), grouped.end()) << title;
    // If "Copy" were missing its index would be negative, and as the position of the group is at
    // least 0 this check would fail too.
    EXPECT_LT(at, menu->indexOfItemWithTitle("Copy"));
}

// "Add Text Label" puts a label whose tip is where the menu was asked, as
// one undo step; a coordinate item copies its numbers, the difference too.
TEST(DataDocumentDrawingGraphMouse, AddTextLabelAndTheCoordinateItemsAct) {
    Fixture f;
    const _Point2D p = f.at(4, 6);
    // This first menu is asked for its point alone: the one after it then has a previous place and
    // offers a difference, (4,6) less (1,1), which is the "3,5" copied below.
    f.graph->menuAtPoint(f.at(1, 1));
    auto menu = f.graph->menuAtPoint(p);
    const size_t before = f.graph->commandList().size();
    const int64_t at = menu->indexOfItemWithTitle("Add Text Label");
    ASSERT_GE(at, 0);
    ASSERT_TRUE(menu->itemAtIndex(at)->choose());
    ASSERT_EQ(f.graph->commandList().size(), before + 1);
    KRLabelCommand* label = nullptr;
    for (const auto& c : f.graph->commandList())
        if (auto* l = dynamic_cast<KRLabelCommand*>(c.get())) label = l;
    ASSERT_NE(label, nullptr);
    // The expected text is made by the label's own conversion of the clicked point, so the check
    // does not depend on how many digits an anchor is written with.
    EXPECT_EQ(label->anchor().currentString(), label->stringFromPixelPoint(p, *f.info()));
    EXPECT_EQ(f.doc.undo.undoActionName(), "Add Text Label");
    f.doc.undo.undo();
    EXPECT_EQ(f.graph->commandList().size(), before);

    auto pasteboard = platform::Pasteboard::generalPasteboard();
    ASSERT_GE(menu->numberOfItems(), 2);
    ASSERT_TRUE(menu->itemAtIndex(0)->choose());
    EXPECT_EQ(pasteboard->stringForType(platform::Pasteboard::kStringType), "4,6");
    ASSERT_TRUE(menu->itemAtIndex(1)->choose());
    EXPECT_EQ(pasteboard->stringForType(platform::Pasteboard::kStringType), "3,5") << menu->itemAtIndex(1)->title();

    f.doc.readOnly = true;
    // Called directly, because the refusal must hold in the action itself and not depend on what
    // the menu offers.
    f.graph->addTextLabelAtPoint();
    EXPECT_EQ(f.graph->commandList().size(), before);
}

// One command's drawing is computed afresh and copied moved to the origin
// by whole points; a position outside the list copies nothing.
TEST(DataDocumentDrawingGraphMouse, CopySingleContentMovesTheDrawingToTheOrigin) {
    Fixture f;
    auto own = DataDrawingCommand::createNewFor<WithEntries>(f.graph.get());
    f.graph->appendCommand(own);
    f.draw();
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // The pasteboard is shared by the whole program. Emptied first, it can show that the index one
    // past the end puts nothing there.
    pasteboard->clearContents();
    f.graph->copySingleContent(int64_t(f.graph->commandList().size()));
    EXPECT_FALSE(pasteboard->dataForType(KRDrawingView::kGraphicType));
    const int computed = own->computed;
    // The command was appended last, so its index is one less than the size of the list.
    f.graph->copySingleContent(int64_t(f.graph->commandList().size()) - 1);
    EXPECT_EQ(own->computed, computed + 1);
    const auto bytes = pasteboard->dataForType(KRDrawingView::kGraphicType);
    ASSERT_TRUE(bytes);
    auto copied = VQDrawingGroup::createFromPasteboardData(*bytes);
    ASSERT_TRUE(copied);
    // Drawn at (60.4, 40.7), the copy starts at the origin (its outline's
    // box takes in the line width).
    const VQRect box = copied->boundingRectangle();
    EXPECT_GT(box.width, 10);
    // A shift by whole points can leave a fraction of a point, and the outline adds its line
    // width, hence the allowance of 2 instead of an exact zero.
    EXPECT_LE(std::abs(box.x), 2) << box.x;
    EXPECT_LE(std::abs(box.y), 2) << box.y;
    EXPECT_GT(pasteboard->types().size(), 1u) << "a bitmap too";
}

// Over the real main axis the window's ticks are the axis's own for the
// whole data range, and its "don't crop" button uncrops the axis as one undo step.
TEST(DataDocumentDrawingGraphMouse, TheCroppingWindowShowsTheAxisTicksAndItsButtonUncrops) {
    platform::RunLoop::TestClock clock;
    Fixture f;
    KRFloatingCroppingWindow* window = f.pointerOverTheCroppedXAxis();
    ASSERT_TRUE(window);
    auto ticks = f.graph->croppingAxisTicks(true, 0, VQBoundingRangeCreate(0, 10), window->sliderRect().width);
    ASSERT_TRUE(ticks);
    ASSERT_TRUE(ticks->majorTickMarks());
    EXPECT_GE(ticks->majorTickMarks()->size(), 2u);
    // The first tick lies at 0 or before it, so the ticks cover the start of the data and not just
    // the cropped part from 2 to 4.
    EXPECT_LE(ticks->majorTickMarks()->front(), 0 + 1e-9);
    EXPECT_TRUE(window->axisGraphic());
    EXPECT_GT(window->axisGraphic()->count(), 1u) << "numbers and the tick marks";

    // A right press in the window asks the graph's menu for that place of its view.
    const _Point2D inWindow{window->sliderRect().x + 10, window->sliderRect().y + 5};
    ASSERT_TRUE(window->contextMenuAt(inWindow));
    // The origin of the window's frame turns a point in the window into one on the screen, and the
    // view then turns that into a point of the graphic, the one the graph should have been asked
    // for.
    const _Point2D onScreen{window->frame().x + inWindow.x, window->frame().y + inWindow.y};
    ASSERT_TRUE(f.graph->pointWhereMenuWasAsked());
    const _Point2D asked = f.view.mapToPointInGraphic(onScreen);  // the view lies at the screen's origin
    EXPECT_DOUBLE_EQ(f.graph->pointWhereMenuWasAsked()->x, asked.x);
    EXPECT_DOUBLE_EQ(f.graph->pointWhereMenuWasAsked()->y, asked.y);

    // A redraw of the graph redraws the window.
    const int redraws = window->redrawRequests();
    f.draw();
    EXPECT_GT(window->redrawRequests(), redraws);

    window->pressButton(KRFloatingCroppingWindow::Button::DontCrop);
    EXPECT_TRUE(std::isinf(f.cropX().minR));
    EXPECT_TRUE(std::isinf(f.cropX().maxR));
    EXPECT_EQ(f.doc.undo.undoActionName(), "Do Not Crop");
    f.doc.undo.undo();
    EXPECT_DOUBLE_EQ(f.cropX().minR, 2);
    // No close is asked for here: once the button has been pressed, the window is gone as soon as
    // the run loop has had its turn.
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
}

// Over a title the main axis offers the style sheet's title font; its
// commands' drawing entry answers nothing and says it was asked.
TEST(DataDocumentDrawingGraphMouse, TheTitleAreaOffersTheTitleFont) {
    Fixture f;
    platform::Menu menu("Context");
    f.main->addToContextMenuInfo(menu, "Change Label Font");
    const auto t = titles(menu);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "X/Y Title font");
    EXPECT_TRUE(menu.itemAtIndex(0)->submenu()) << "the font's choices";

    // Messages from earlier tests could satisfy the last check, so the center is emptied just
    // before the call that should send one.
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(f.main->drawingForBbox({0, 0, 10, 10}, 0, 0));
    EXPECT_TRUE(app_test::received("Where is this used?"));
}

namespace {

TEST(DataDocumentDrawingGraphMouse, DoubleClickingTheTickLabelsOpensTheAxisSettingsOfThatAxis) {
    // The panel is shared between tests. It is reset before the fixture is made, so that no target
    // or field from an earlier test remains.
    KRMiniPanel::resetForTesting();
    Fixture f;
    f.main->axis(0).crop->setRangeStringRecordUndo("2,4", false);
    f.main->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPad5Percent, false);
    f.draw();
    const VQRect g = f.region();
    ASSERT_TRUE(f.graph->handleDoubleClickAtScale({g.x + g.width / 2, g.y - 5}, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Axis Settings");
    EXPECT_EQ(panel->currentTarget(), f.main);
    ASSERT_TRUE(f.main->miniViews());
    const KRAxisSettings::MiniViews x = *f.main->miniViews();  // kept past the panel's next use
    EXPECT_TRUE(x.xAxis);
    EXPECT_EQ(x.crop->stringValue(), "2,4");
    EXPECT_EQ(x.padding->selectedTag(), KRAxisSettings::kPad5Percent);
    EXPECT_EQ(x.include->stringValue(), f.main->axis(0).include->currentString());
    EXPECT_FALSE(x.reset->isHidden()) << "the axis is cropped";
    // The window holds the lines, the button's among them while it shows:
    // it grows and shrinks from its bottom, the top edge and the fields staying.
    const std::shared_ptr<KRMiniPanelWindow> window = panel->miniWindow();
    const double top = window->frame().y + window->frame().height;
    // The height is 22 points per line plus 4: 92 for four lines, 70 for three. The distance from
    // the top of the view to the crop field stays 48, two lines and 4, however many lines show.
    auto shown = [&](double lines) {
        EXPECT_EQ(window->contentSize().height, lines * 22 + 4);
        EXPECT_EQ(x.view->height(), lines * 22 + 4);
        EXPECT_EQ(window->frame().y + window->frame().height, top);
        EXPECT_EQ(x.view->height() - (x.crop->frame().y + x.crop->height()), 2 * 22 + 2 + 2) << "the third line";
    };
    shown(4);

    // The reset button removes the crop in one undo step and hides itself, its line with it.
    ASSERT_TRUE(x.reset->sendAction());
    EXPECT_TRUE(f.main->axis(0).crop->allValues());
    EXPECT_EQ(x.crop->stringValue(), f.main->axis(0).crop->currentString());
    EXPECT_TRUE(x.reset->isHidden());
    shown(3);
    f.doc.undo.undo();
    EXPECT_EQ(f.main->axis(0).crop->currentString(), "2,4");
    EXPECT_FALSE(x.reset->isHidden()) << "the crop came back with the undo";
    shown(4);

    // The y labels show the y settings; the x fields are let go.
    f.draw();
    const double yLabels = g.x - 5;
    ASSERT_TRUE(f.graph->handleDoubleClickAtScale({yLabels, g.y + g.height / 2}, 1));
    ASSERT_TRUE(f.main->miniViews());
    // A copy again, so x and y can be compared side by side. The x copy still reaches the old
    // fields, which must no longer follow the settings once the panel shows y.
    const KRAxisSettings::MiniViews y = *f.main->miniViews();
    EXPECT_FALSE(y.xAxis);
    EXPECT_EQ(y.crop->stringValue(), f.main->axis(1).crop->currentString());
    EXPECT_TRUE(y.reset->isHidden()) << "the y axis is not cropped";
    EXPECT_EQ(panel->miniWindow()->contentSize().height, 3 * 22 + 4) << "no line for the hidden button";
    EXPECT_EQ(y.reset->action(), "doNotCropY:");
    f.main->axis(0).crop->setRangeStringRecordUndo("5,6", false);
    EXPECT_EQ(x.crop->stringValue(), "2,4") << "the x field no longer shows the x crop";
    // The y field is the one connected now, so a crop set from outside the panel appears in it at
    // once, brings the button back and adds its line.
    f.main->axis(1).crop->setRangeStringRecordUndo("1,3", false);
    EXPECT_EQ(y.crop->stringValue(), "1,3");
    EXPECT_FALSE(y.reset->isHidden()) << "the y axis is cropped now";
    EXPECT_EQ(panel->miniWindow()->contentSize().height, 4 * 22 + 4);

    KRMiniPanel::resetForTesting();
    EXPECT_FALSE(f.main->miniViews());
    f.main->axis(1).crop->setRangeStringRecordUndo("0,2", false);
    EXPECT_EQ(y.crop->stringValue(), "1,3") << "closing the panel lets go of its fields";
}

TEST(DataDocumentDrawingGraphMouse, ATransparentTitleIsNeitherDrawnNorClickable) {
    Fixture f;
    f.main->axis(0).title->setStringValueRecordUndo("Time", false);
    f.draw();
    // Counts the title areas of the latest drawing, adding 1 for each match. It has to be called
    // after a draw() to see a changed setting.
    auto titleAreas = [&f] {
        int n = 0;
        for (const auto& r : f.graph->informationAboutDrawingElements().regions.hitRects)
            n += r.type == "Change Label Font";
        return n;
    };
    EXPECT_EQ(titleAreas(), 1);
    KRFontInputController* font = f.graph->styleSettingsCommand()->titleFont();
    ASSERT_TRUE(font);
    // The colour may be held under several inputs. Each name that leads to a colour selector is
    // set to alpha 0; for the others the cast gives null and they are passed over.
    for (const char* name : {"Color", "Standard Color", "LaTeX Color", "Overwrite Color"})
        if (auto* color = dynamic_cast<KRColorSelectorController*>(font->subInput(name)))
            color->setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    ASSERT_TRUE(font->color());
    // Makes sure that the colour in effect is the transparent one. Otherwise the count of 0 below
    // would say nothing about transparent titles.
    ASSERT_EQ(font->color()->alpha(), 0);
    f.draw();
    EXPECT_EQ(titleAreas(), 0);
}

}  // namespace

}  // namespace data_document_drawing_graph_mouse_test_file
