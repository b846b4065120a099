// A bracket drawn and dragged: the bar placed by its connector with the
// label beyond it or on it (the bar then broken around it), cropping at the
// plot's edge, the placements beside the plot (the label's side, nothing
// for a labelled range outside the plot, ends held near the plot), a
// transparent line; presses by the grab distance, range ends that stop at
// each other, the whole bracket moved, and a drag undone in one step.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Labels/KRBracketCommandTestSupport.h"

namespace {

using namespace bracket_test;
using PL = platform::PropertyList;
constexpr double kPi = 3.141592653589793;

// In these tests drawing x is 50 + 30 * data x and drawing y is 40 + 20 * data y, unless a test
// sets its own scale or graph size. The plot covers x 50 to 350 and y 40 to 240, so data (2, 3)
// lies at (110, 100). The expected coordinates below follow from this.
struct BracketDrawing : BracketFixture {
    // A horizontal bracket from data (2, 3) to (5, 3): drawn from (110, 100) to (200, 100).
    std::shared_ptr<KRBracketCommand> horizontal(const std::string& text = "Span") {
        auto bracket = add();
        bracket->startingPointHoriz().setPointStringRecordUndo("2,3", false);
        bracket->endingPointHoriz().setPointStringRecordUndo("5,3", false);
        set(bracket->horizontalPixelOffset(), "6");
        bracket->label().setStringValueRecordUndo(text, false);
        return bracket;
    }
    // Only for a bracket whose label offset evaluates to a number, as the result is dereferenced.
    static double L(KRBracketCommand& bracket) { return *bracket.labelOffset().number(); }
    static double fs(KRBracketCommand& bracket) { return bracket.fontStyle().drawingStyle()->fontSize(); }
};

TEST_F(BracketDrawing, TheBarLiesOffsetBeyondThePointsWithTheLabelAboveItsMiddle) {
    auto bracket = horizontal();
    auto group = draw(*bracket);
    ASSERT_TRUE(group);
    const auto loops = squareLoops(group);
    ASSERT_EQ(loops.size(), 1u);
    // The outline runs from the start point up to the bar at 100 + 6 = 106, across, and back down
    // to the end point.
    bracket_test::expectLoop(loops[0], {{110, 100}, {110, 106}, {200, 106}, {200, 100}});
    const auto texts = label_test::textsOf(group);
    ASSERT_EQ(texts.size(), 1u);
    // With an offset of zero, the checks of the label's height could not tell a label beyond the
    // bar from one on it.
    ASSERT_GT(L(*bracket), 0);
    // The middle of the bar, (110 + 200) / 2.
    EXPECT_NEAR(texts[0]->whereToDraw().x, 155, 1e-9);
    EXPECT_NEAR(texts[0]->whereToDraw().y, 106 + L(*bracket), 1e-9);
    EXPECT_EQ(texts[0]->alignment(), 2);
    // vAlignment goes with the side: 2 for a label above the bar, 0 for one hanging below it, 1
    // for one centred on its anchor.
    EXPECT_EQ(texts[0]->vAlignment(), 2);
    // Connector 2 puts the bar below the lower point, the label hanging under it.
    set(bracket->horizontalConnector(), 2);
    group = draw(*bracket);
    bracket_test::expectLoop(squareLoops(group)[0], {{110, 100}, {110, 94}, {200, 94}, {200, 100}});
    EXPECT_NEAR(label_test::textsOf(group)[0]->whereToDraw().y, 94 - L(*bracket), 1e-9);
    EXPECT_EQ(label_test::textsOf(group)[0]->vAlignment(), 0);
}

TEST_F(BracketDrawing, ALabelOnASquareBarBreaksTheBarAroundIt) {
    auto bracket = horizontal();
    set(bracket->labelPosition(), 2);
    auto group = draw(*bracket);
    const auto texts = label_test::textsOf(group);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->whereToDraw().y, 106, 1e-9) << "no label offset on the bar";
    EXPECT_EQ(texts[0]->vAlignment(), 1);
    // The gap is this rectangle widened by 0.2 of the font size at each end; at size 10 the bar
    // stops 2 points before the text and resumes 2 points after it.
    const VQRect r = texts[0]->boundingRectangleBeforeTransformation();
    const auto loops = squareLoops(group);
    // The broken bar makes two open outlines, each with one leg and its part of the bar.
    ASSERT_EQ(loops.size(), 2u);
    bracket_test::expectLoop(loops[0], {{110, 100}, {110, 106}, {r.x - 0.2 * fs(*bracket), 106}});
    bracket_test::expectLoop(loops[1], {{r.x + r.width + 0.2 * fs(*bracket), 106}, {200, 106}, {200, 100}});
    // A brace keeps the offset and centres the label on Y + L.
    set(bracket->bracketType(), 2);
    group = draw(*bracket);
    // A brace is one curved path, so no square outline may be left over from the earlier type.
    EXPECT_TRUE(squareLoops(group).empty());
    ASSERT_TRUE(bracePath(group));
    EXPECT_NEAR(label_test::textsOf(group)[0]->whereToDraw().y, 106 + L(*bracket), 1e-9);
    EXPECT_EQ(label_test::textsOf(group)[0]->vAlignment(), 1);
}

TEST_F(BracketDrawing, ABracketPartlyLeftOfThePlotIsCutAtItsEdge) {
    auto bracket = horizontal();
    bracket->startingPointHoriz().setPointStringRecordUndo("-2,3", false);  // at x = -10
    auto group = draw(*bracket);
    const auto loops = squareLoops(group);
    ASSERT_EQ(loops.size(), 1u);
    // front() needs a point to read, so an empty outline has to stop the test here.
    ASSERT_FALSE(loops[0].empty());
    EXPECT_NEAR(loops[0].front().x, 50, 1e-5) << "cut at the plot's left edge";
    // The left leg stood at x = -10 and is cut off with that part of the bar, so the outline
    // begins on the bar at y = 106 and not at an end point.
    EXPECT_NEAR(loops[0].front().y, 106, 1e-9);
    EXPECT_NEAR(label_test::textsOf(group)[0]->whereToDraw().x, 125, 1e-9) << "centred on the visible 50 to 200";
}

TEST_F(BracketDrawing, BesideThePlotTheLabelTakesTheSideAwayFromTheEnds) {
    auto bracket = add();
    set(bracket->positionType(), KRBracketCommand::kLeft);
    bracket->axisRangeVert().setRangeStringRecordUndo("2,6", false);  // y 80 to 160
    bracket->label().setStringValueRecordUndo("Left", false);
    set(bracket->axisHeight(), "-4");
    auto group = draw(*bracket);
    const auto texts = label_test::textsOf(group);
    ASSERT_EQ(texts.size(), 1u);
    // A depth of -4 puts the bar at 50 + 4 = 54, inside the plot, and the label lies L further in.
    EXPECT_NEAR(texts[0]->whereToDraw().x, 54 + L(*bracket), 1e-9) << "a depth toward the plot: the plot side";
    EXPECT_NEAR(texts[0]->whereToDraw().y, 120, 1e-9);
    EXPECT_EQ(texts[0]->vAlignment(), 0);
    // The text is turned a quarter to run along the upright bar, centred at (80 + 160) / 2 = 120.
    EXPECT_NEAR(texts[0]->rotation(), kPi / 2, 1e-12);
    bracket_test::expectLoop(squareLoops(group)[0], {{50, 80}, {54, 80}, {54, 160}, {50, 160}});
    set(bracket->axisHeight(), "4");
    group = draw(*bracket);
    // A positive depth moves the bar out to 50 - 4 = 46, and the label changes to the outer side
    // with it.
    EXPECT_NEAR(label_test::textsOf(group)[0]->whereToDraw().x, 46 - L(*bracket), 1e-9);
    EXPECT_EQ(label_test::textsOf(group)[0]->vAlignment(), 2);
}

TEST_F(BracketDrawing, RangesOutsideThePlotAreHeldNearItOrLeftOut) {
    auto bracket = add();
    set(bracket->positionType(), KRBracketCommand::kLeft);
    // Data 20 and 30 fall at y 440 and 640, far over the plot's top at 240.
    bracket->axisRangeVert().setRangeStringRecordUndo("20,30", false);  // wholly above the plot
    bracket->label().setStringValueRecordUndo("Away", false);
    EXPECT_FALSE(draw(*bracket)) << "a labelled range outside the plot draws nothing";
    bracket->label().setStringValueRecordUndo("", false);
    auto group = draw(*bracket);
    ASSERT_TRUE(group);
    EXPECT_TRUE(squareLoops(group).empty()) << "the square bracket is cropped away";
    set(bracket->bracketType(), 2);
    group = draw(*bracket);
    auto brace = bracePath(group);
    ASSERT_TRUE(brace) << "a brace is squeezed between the limits 10 points beyond the plot";
    // The brace starts at 240 + 10, the upper limit, instead of at 440.
    EXPECT_NEAR(brace->path().elements()[0].points[0].y, 250, 1e-9);
    // Above, with ends far outside: they are limited to 10 points beyond the plot's sides.
    set(bracket->positionType(), KRBracketCommand::kAbove);
    // Unlimited, the ends would lie at x -2950 and 3050; they are held at 50 - 10 = 40 and 350 +
    // 10 = 360.
    bracket->axisRangeHoriz().setRangeStringRecordUndo("-100,100", false);
    brace = bracePath(draw(*bracket));
    ASSERT_TRUE(brace);
    const auto box = brace->path().bounds();
    EXPECT_NEAR(box.x, 40, 1e-9);
    EXPECT_NEAR(box.x + box.width, 360, 1e-9);
}

TEST_F(BracketDrawing, ATransparentLineStillShowsTheLabel) {
    auto bracket = horizontal();
    bracket->lineColor().setColorRecordUndo(VQColor::grey(0, 0), false);
    auto group = draw(*bracket);
    ASSERT_TRUE(group);
    // The one child is the label's text: a line with zero alpha adds no outline to the group.
    ASSERT_EQ(group->children().size(), 1u);
    EXPECT_EQ(label_test::textsOf(group).size(), 1u);
    set(bracket->positionType(), 12);
    // Position 12 is none of the placements, so not even the label is drawn.
    EXPECT_FALSE(draw(*bracket));
}

// ---- dragging ----

struct BracketMouse : BracketDrawing {
    // Starts a fresh drag dictionary with the scale and sends the press. What the press took hold
    // of is written into drag, where dragged() reads it and dragThrough() passes it on, so a press
    // has to come before either.
    bool press(KRBracketCommand& bracket, _Point2D m, double scale = 1) {
        drag = PL::dictionary();
        drag.set("Scale", PL::real(scale));
        // A press is tested against the last drawing; a bracket that was never drawn refuses it.
        // Drawing again also brings that up to date after a setting has changed.
        draw(bracket);
        return bracket.respondToMouseDownAt(m, drag);
    }
    // Plays a whole drag: the first point is sent as the first event inside inStream, later ones
    // outside it, and then the mouse goes up. This order is what lets a single undo take back
    // every move.
    void dragThrough(KRBracketCommand& bracket, std::initializer_list<_Point2D> points) {
        bracket.startingADrag();
        bool first = true;
        for (const _Point2D& p : points) {
            if (first) doc.inStream([&] { bracket.mouseMovedFirstEvent(p, true, drag); });
            else bracket.mouseMovedFirstEvent(p, false, drag);
            first = false;
        }
        bracket.mouseUpWithData(drag);
    }
    std::string dragged() const {
        const PL* v = drag.get("Drag");
        // Empty when the press took nothing.
        return v && v->isString() ? v->asString() : std::string();
    }
    PL drag;
};

TEST_F(BracketMouse, TheGrabDistanceShrinksWithTheScale) {
    auto bracket = horizontal("");
    EXPECT_FALSE(bracket->respondToMouseDownAt({110, 100}, drag)) << "never drawn";
    // 3.5 points right of the start point: within reach at scale 1, but beyond the distance of 3
    // at scale 2.
    ASSERT_TRUE(press(*bracket, {113.5, 100}));
    EXPECT_EQ(dragged(), "Start Coordinate");
    // At scale 2 the grab distance is 3: the end point is missed (the hit test may still take the bracket).
    const bool taken = press(*bracket, {113.5, 100}, 2);
    EXPECT_NE(dragged(), "Start Coordinate");
    // Whether the hit test takes the bracket here is left open; the answer only has to agree with
    // what drag records.
    EXPECT_EQ(taken, dragged() == "Start and End Coordinate");
    bracket->allowDragging().setSelectionRecordUndo(false, false);
    // With dragging switched off, even a press right on the end point is refused.
    EXPECT_FALSE(press(*bracket, {110, 100}));
    // Midway between two close end points, within reach of both, takes the end point.
    bracket->allowDragging().setSelectionRecordUndo(true, false);
    // With shift 0 and scale 1 the points lie at x 102 and 108, and the press at 105 is exactly 3
    // from each, a true tie.
    info->setXLinearShiftScale(0, 1);  // data and drawing alike, so the middle is exact
    info->setYLinearShiftScale(0, 1);
    bracket->startingPointHoriz().setPointStringRecordUndo("102,100", false);
    bracket->endingPointHoriz().setPointStringRecordUndo("108,100", false);
    ASSERT_TRUE(press(*bracket, {105, 100}));
    EXPECT_EQ(dragged(), "End Coordinate");
}

TEST_F(BracketMouse, TheWholeBracketMovesBothPointsInOneUndoStep) {
    auto bracket = horizontal("");
    // The middle of the bar, too far from both end points to take either of them.
    ASSERT_TRUE(press(*bracket, {155, 106}));
    EXPECT_EQ(dragged(), "Start and End Coordinate");
    // From (155, 106) to (185, 126) is 30 across and 20 up, one data unit each way, so 2,3 becomes
    // 3,4 and 5,3 becomes 6,4.
    dragThrough(*bracket, {{170, 116}, {185, 126}});
    EXPECT_EQ(bracket->startingPointHoriz().currentString(), "3,4");
    EXPECT_EQ(bracket->endingPointHoriz().currentString(), "6,4");
    doc.undo.undo();
    EXPECT_EQ(bracket->startingPointHoriz().currentString(), "2,3");
    EXPECT_EQ(bracket->endingPointHoriz().currentString(), "5,3");
}

TEST_F(BracketMouse, ARangeEndStopsAtTheFixedEndWhoseTextIsKept) {
    auto bracket = add();
    set(bracket->positionType(), KRBracketCommand::kAbove);
    // The upper end is written as 2+3 on purpose, so a drag that replaced the text by its value 5
    // would show.
    bracket->axisRangeHoriz().setRangeStringRecordUndo("2,2+3", false);  // x 110 to 200 at y 240
    // The ends lie on the plot's top edge at y = 240, and this press is 10 points above it
    // although its x fits the start exactly.
    EXPECT_FALSE(press(*bracket, {110, 250})) << "too far from the line of the ends";
    ASSERT_TRUE(press(*bracket, {111, 241}));
    EXPECT_EQ(dragged(), "X Drag Start");
    // x = 260 is data 7, past the upper end at 5, so the lower end stops there and takes over its
    // text.
    dragThrough(*bracket, {{260, 241}});
    EXPECT_EQ(bracket->axisRangeHoriz().currentString(), "2+3,2+3") << "past the upper end both are the upper text";
    // The lower end can come back after the stop: 141 is 30 points right of the press at 111, one
    // data unit, so 2 becomes 3 and the upper text is untouched.
    bracket->mouseMovedFirstEvent({141, 241}, false, drag);
    EXPECT_EQ(bracket->axisRangeHoriz().currentString(), "3,2+3");
    ASSERT_TRUE(press(*bracket, {199, 240}));
    EXPECT_EQ(dragged(), "X Drag End");
    // The same rule from the other side: x = 60 is below the lower end at data 3, so the upper end
    // becomes 3.
    dragThrough(*bracket, {{60, 240}});
    EXPECT_EQ(bracket->axisRangeHoriz().currentString(), "3,3");
}

}  // namespace

namespace {

TEST_F(BracketDrawing, ABraceExportedAsSVGIsDrawnWhereItsPiecesLie) {
    auto bracket = add();
    set(bracket->bracketType(), 2);
    bracket->startingPointHoriz().setPointStringRecordUndo("0.2,0.5", false);
    bracket->endingPointHoriz().setPointStringRecordUndo("0.8,0.5", false);
    set(bracket->horizontalPixelOffset(), "20");
    set(bracket->lineWidth(), "3");
    bracket->lineColor().setColorRecordUndo(VQColor::rgb(0.8, 0, 0), false);
    // The image has as many pixels as the graph has units, so positions need no scaling when
    // pixels are read.
    auto png = command_test::renderedThroughSVG(graph.get(), KRSize{400, 300}, 400, 300);
    ASSERT_TRUE(png);
    // Rendering leaves behind the transformation it used; the expected positions are worked out
    // from it and not from the fixture's usual scale.
    const auto& drawn = bracket->lastInfo();
    ASSERT_TRUE(drawn);
    const double sx = drawn->transformX(0.2), ex = drawn->transformX(0.8), y = drawn->transformY(0.5);
    const double mid = (sx + ex) / 2;
    auto red = [&](double x, double yy) {
        uint8_t px[4];
        // Image rows count downward from the top while drawing y goes up: y = 120 is row 180.
        png->rgbaAt(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(300 - yy)), px);
        // Loose limits, so that a red pixel blended a little with the background still counts.
        return px[0] > 150 && px[1] < 100 && px[2] < 100;
    };
    // The tip lies at the full offset of 20 above the ends. The bar runs at half that height and
    // is probed midway between one end and the tip.
    EXPECT_TRUE(red(mid, y + 20)) << "the tip";
    EXPECT_TRUE(red((sx + mid) / 2, y + 10)) << "the bar, r = 10 below the tip";
    EXPECT_FALSE(red(mid, y + 5)) << "nothing under the tip";
    // A square bracket would have its bar here at y + 20; a brace reaches that height only at its
    // tip.
    EXPECT_FALSE(red((sx + mid) / 2, y + 20));
}

}  // namespace
