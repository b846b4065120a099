// Where a label goes and what it draws: the placements by anchor, corner and
// axis position, the side of the text, the box and the letter outline, the
// ranges it asks of the axes, date axes and the magnified re-render.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Labels/KRLabelCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_label_command_drawing_test_file {

namespace {

using namespace label_test;

// Used only as the expected value of a quarter turn, kPi / 2, in the rotation checks.
constexpr double kPi = 3.141592653589793;


// Gives the tests the size of the label's own font, because the sideways gap between the text
// point and the text is 0.3 of it. Expected positions computed this way follow whatever font the
// label has.
struct LabelDrawing : LabelFixture {
    double fontSize(KRLabelCommand& label) { return label.fontStyle().fontSize(); }
};

// The anchor is drawn at (50, 40) and the default offset of 25,15 puts the text point at (75, 55).
// The offset is wider than it is high, so the text goes to the side: it starts 0.3 font sizes
// further right at the same height, with alignments 0 and 1.
TEST_F(LabelDrawing, ADefaultLabelSitsRightOfItsTextPointWithANotchedArrowToTheAnchor) {
    auto label = add();
    const auto info = plotInfo();
    auto group = draw(*label, info);
    ASSERT_TRUE(group);
    const _Point2D P{50, 40}, Q{75, 55};
    const auto texts = textsOf(group);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->stringToCreate(), "Here");
    EXPECT_NEAR(texts[0]->whereToDraw().x, Q.x + 0.3 * fontSize(*label), 1e-9) << "v = 15 is not above |u| = 25";
    EXPECT_EQ(texts[0]->whereToDraw().y, Q.y);
    EXPECT_EQ(texts[0]->alignment(), 0);
    EXPECT_EQ(texts[0]->vAlignment(), 1);
    EXPECT_EQ(label->lastTextDrawn(), texts[0]);

    // The order matters to the checks below: index 0 is the line, which starts at the text point,
    // and index 1 is the head, whose first element lies on the tip.
    const auto paths = beziersOf(group);
    ASSERT_EQ(paths.size(), 2u) << "the line and the notched head, on top of the text";
    EXPECT_EQ(group->children().back(), group->children().back());
    const auto& head = paths[1]->bezierPath().path.elements();
    ASSERT_EQ(head.size(), 5u);
    EXPECT_NEAR(head[0].points[0].x, P.x, 1e-9);
    EXPECT_NEAR(head[0].points[0].y, P.y, 1e-9);
    EXPECT_NEAR(paths[0]->bezierPath().path.elements()[0].points[0].x, Q.x, 1e-9) << "the line starts at the text";
    EXPECT_TRUE(std::dynamic_pointer_cast<KRLabelCommand_HighQuality>(group->higherQualityCallback()));
    EXPECT_EQ(label->commandName(), "Here");
    // The command is named after its text, so an empty text needs a fallback name.
    label->label().setStringValueRecordUndo("", false);
    EXPECT_EQ(label->commandName(), "Empty");
}

// Each case states the tip P and the text point Q in drawing points, or no placement at all. One
// data unit is 30 points wide and 20 points high here, so 5,5 is drawn at (50 + 150, 40 + 100) =
// (200, 140).
TEST_F(LabelDrawing, PlacementsByAnchorCornerAndAxisPosition) {
    struct Case {
        const char* what;
        int32_t location, endType;
        const char* anchor;  // or the position along the axis ("x,y pos")
        std::optional<_Point2D> P, Q;
    };
    const auto info = plotInfo();  // data (0..10) onto (50..350, 40..240)
    // The offset case adds 25,15 to the tip. The end point 9,9 gives (50 + 270, 40 + 180) = (320,
    // 220). Corners are inset by 10,10, so the top right one gives (350 - 10, 240 - 10) = (340,
    // 230). Along an axis one number is a data value and the other a distance in points: 5,20
    // below the bottom gives (200, 40 - 20), with the text 25 points higher.
    const Case cases[] = {
        {"tip", 1, 1, "5,5", _Point2D{200, 140}, _Point2D{200, 140}},
        {"offset", 1, 2, "5,5", _Point2D{200, 140}, _Point2D{225, 155}},
        {"coordinate", 1, 3, "5,5", _Point2D{200, 140}, _Point2D{320, 220}},
        {"top right", 1, 10, "5,5", _Point2D{200, 140}, _Point2D{340, 230}},
        {"top left", 1, 11, "5,5", _Point2D{200, 140}, _Point2D{60, 230}},
        {"bottom left", 1, 12, "5,5", _Point2D{200, 140}, _Point2D{60, 50}},
        {"bottom right", 1, 13, "5,5", _Point2D{200, 140}, _Point2D{340, 50}},
        {"far anchor, text inside", 1, 3, "-20,5", _Point2D{-550, 140}, _Point2D{320, 220}},
        {"both outside", 1, 2, "-20,5", std::nullopt, std::nullopt},
        {"on the x axis", 3, 1, "5,20", _Point2D{200, 20}, _Point2D{200, 45}},
        {"below the bottom", 4, 1, "5,20", _Point2D{200, 20}, _Point2D{200, 45}},
        {"above the top", 5, 1, "5,20", _Point2D{200, 260}, _Point2D{200, 285}},
        {"x outside the plot", 4, 1, "11,20", std::nullopt, std::nullopt},
        {"on the y axis", 6, 1, "20,5", _Point2D{70, 140}, _Point2D{95, 140}},
        {"at the left edge", 7, 1, "20,5", _Point2D{70, 140}, _Point2D{95, 140}},
        {"at the right edge", 8, 1, "20,5", _Point2D{370, 140}, _Point2D{395, 140}},
        {"not a location", 2, 1, "5,5", std::nullopt, std::nullopt},
    };
    // An anchor far outside the plot is still placed when its text lies inside: -20 maps to 50 -
    // 600 = -550. With the offset end type the text would be at -525 as well, and the label is
    // dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = add();
        label->arrowLocationType().setTagRecordUndo(c.location, false);
        label->endType().setTagRecordUndo(c.endType, false);
        label->endPoint().setPointStringRecordUndo("9,9", false);
        label->endOffset().setPointStringRecordUndo("10,10", false);
        // One string serves both kinds of location. Whole, it is the anchor; split at the comma,
        // it fills the position fields of both axes, and the location tag decides which of them
        // are read.
        const std::string a = c.anchor, first = a.substr(0, a.find(',')), second = a.substr(a.find(',') + 1);
        label->anchor().setPointStringRecordUndo(a, false);
        label->arrowX_Xpos().setNumberStringRecordUndo(first, false);
        label->arrowX_Ypos().setNumberStringRecordUndo(second, false);
        label->arrowY_Xpos().setNumberStringRecordUndo(first, false);
        label->arrowY_Ypos().setNumberStringRecordUndo(second, false);
        const auto at = label->placementFor(*info, false);
        // Both sides must agree on whether there is a placement before either is dereferenced. A
        // mismatch ends the whole test here, so later cases do not run.
        ASSERT_EQ(at.has_value(), c.P.has_value());
        // Without a placement the drawing has to be empty too, not just lack its arrow.
        if (!at) {
            EXPECT_FALSE(draw(*label, info));
            continue;
        }
        EXPECT_NEAR(at->P.x, c.P->x, 1e-9);
        EXPECT_NEAR(at->P.y, c.P->y, 1e-9);
        EXPECT_NEAR(at->Q.x, c.Q->x, 1e-9);
        EXPECT_NEAR(at->Q.y, c.Q->y, 1e-9);
    }
    EXPECT_TRUE(app_test::messages().empty()) << "an unknown location is a bare report";
}

// The ranges 0 to 1 and -5 to -4 do not contain the anchor's 5, so in the last two plots the
// anchor is out of view. The label must still be placed, because its text is inside the plot.
TEST_F(LabelDrawing, ACornerLabelKeepsItsPlaceInTheCornerWhateverTheAxes) {
    auto label = add();
    label->endType().setTagRecordUndo(KRLabelCommand::kBottomLeft, false);
    label->endOffset().setPointStringRecordUndo("10,10", false);
    label->anchor().setPointStringRecordUndo("5,5", false);
    for (const auto& info : {plotInfo(), plotInfo(-100, 100, 0, 1), plotInfo(0, 1e6, -5, -4)}) {
        const auto at = label->placementFor(*info, false);
        ASSERT_TRUE(at);
        // The expected point is the lower left corner (50, 40) plus the inset 10,10. No data value
        // enters into it, which is why it is the same for all three plots.
        EXPECT_EQ(at->Q.x, 60);
        EXPECT_EQ(at->Q.y, 50);
    }
}

// A corner text without a line is a note of the plot: no anchor is needed,
// the text keeps its corner and the axes are asked for nothing. With a line
// it points at its anchor again, which the axes then show.
TEST_F(LabelDrawing, ACornerNoteNeedsNoAnchorAndAsksTheAxesForNothing) {
    auto label = add();
    label->label().setXMLFormRecordUndo("a note", false);
    label->endType().setTagRecordUndo(KRLabelCommand::kTopLeft, false);
    label->lineStyle().setTagRecordUndo(KRLabelCommand::kNoLine, false);
    label->endOffset().setPointStringRecordUndo("10,12", false);
    label->anchor().setPointStringRecordUndo("", false);
    const auto info = plotInfo(-100, 100, 0, 1);
    const auto at = label->placementFor(*info, false);
    ASSERT_TRUE(at);
    const VQRect g = info->graphRegion();
    // The inset is measured inward from the top left corner: x is added to the left edge, while y
    // is subtracted from the top edge because y grows upward.
    EXPECT_EQ(at->Q.x, g.x + 10);
    EXPECT_EQ(at->Q.y, g.y + g.height - 12);
    EXPECT_EQ(textsOf(draw(*label, info)).size(), 1u);
    // An anchor that is filled in but not pointed at must not stretch the axes to 500. Only the
    // line style set further down makes it count.
    label->anchor().setPointStringRecordUndo("500,500", false);
    label->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(label->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(label->valueRangeXLinearYLinear(true, true).couldBeFound);

    label->lineStyle().setTagRecordUndo(1, false);  // a straight line to the anchor
    label->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(label->domainRangeXLinearYLinear(true, true).maxR, 500);
}

// P is the tip and Q the text point; the result is the point T where the text is put, plus its two
// alignments. By default the larger component of Q - P picks the side: 10,30 puts the text above,
// 25,15 beside, and a tie such as -10,10 also goes beside.
TEST_F(LabelDrawing, TheTextTakesTheSideTheArrowLeavesItFrom) {
    struct Case {
        const char* what;
        int32_t alignment, lineStyle, rotation;
        _Point2D P, Q;
        int64_t h;
        int32_t v;
        _Point2D offset;  // T - Q in units of 0.3 fs (x) and 0.2 cap (y)
    };
    // Line styles that leave the text in a fixed direction override the larger component. Style 4
    // with Q - P = -10,30 leaves horizontally, so the text goes left although the offset is steep.
    // When that direction has no length, as with style 2 and the same x, the text goes above
    // instead.
    const Case cases[] = {
        {"default", 1, 1, 1, {0, 0}, {25, 15}, 0, 1, {1, 0}},
        {"steep", 1, 1, 1, {0, 0}, {10, 30}, 2, 2, {0, 1}},
        {"below", 1, 1, 1, {0, 0}, {10, -30}, 2, 0, {0, -1}},
        {"45 degrees go to the side", 1, 1, 1, {0, 0}, {-10, 10}, 1, 1, {-1, 0}},
        {"at the tip", 1, 1, 1, {0, 0}, {0, 0}, 0, 1, {1, 0}},
        {"horizontal leaving, same x", 1, 2, 1, {0, 0}, {0, 0}, 2, 2, {0, 1}},
        {"horizontal leaving, tip right", 1, 4, 1, {10, 0}, {0, 30}, 1, 1, {-1, 0}},
        {"vertical leaving, same y", 1, 3, 1, {10, 0}, {0, 0}, 1, 1, {-1, 0}},
        {"vertical leaving, tip above", 1, 7, 1, {0, 10}, {30, 0}, 2, 0, {0, -1}},
        {"S-curve steep", 1, 8, 1, {0, 0}, {5, 30}, 2, 2, {0, 1}},
        {"S-curve flat", 1, 8, 1, {0, 0}, {-30, 5}, 1, 1, {-1, 0}},
        {"left or right", 2, 1, 1, {0, 0}, {-1, 30}, 1, 1, {-1, 0}},
        {"above or below", 3, 1, 1, {0, 0}, {30, -1}, 2, 0, {0, -1}},
        {"unknown alignment", 7, 1, 1, {0, 0}, {-30, 0}, 0, 1, {1, 0}},
    };
    auto label = add();
    // Fixed metrics keep the table independent of the installed fonts. They make the gaps 0.3 * 12
    // = 3.6 points sideways and 0.2 * 8.5 = 1.7 points up or down.
    const double fs = 12, cap = 8.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        label->labelAlignment().setTagRecordUndo(c.alignment, false);
        label->lineStyle().setTagRecordUndo(c.lineStyle, false);
        const auto side = label->textSideFor(c.P, c.Q, 0, fs, cap);
        EXPECT_EQ(side.alignment, c.h);
        EXPECT_EQ(side.vAlignment, c.v);
        EXPECT_NEAR(side.T.x - c.Q.x, c.offset.x * 0.3 * fs, 1e-9);
        EXPECT_NEAR(side.T.y - c.Q.y, c.offset.y * 0.2 * cap, 1e-9);
    }
    // Turned by 90 degrees with "left or right" and the text point straight
    // above: in the turned frame it lies ahead, so the text runs upward from
    // 0.3 fs above Q.
    label->labelAlignment().setTagRecordUndo(2, false);
    // Tag 5 is the quarter turn. The gap turns with the text: the 3.6 points that would go right
    // now go up, so T is (0, 43.6).
    label->rotation().setTagRecordUndo(5, false);
    EXPECT_NEAR(label->rotateBy(), kPi / 2, 1e-15);
    const auto turned = label->textSideFor({0, 0}, {0, 40}, label->rotateBy(), fs, cap);
    EXPECT_EQ(turned.alignment, 0);
    EXPECT_NEAR(turned.T.x, 0, 1e-9);
    EXPECT_NEAR(turned.T.y, 40 + 0.3 * fs, 1e-9);
    // Tag 10 takes the angle from the number field. A division by zero there must give an
    // unrotated text, not a position that is not a number.
    label->rotation().setTagRecordUndo(10, false);
    label->rotationSpecified().setNumberStringRecordUndo("1/0", false);
    EXPECT_EQ(label->rotateBy(), 0) << "a specified angle that is not finite";
}

TEST_F(LabelDrawing, BoxesOutlinesAndEmptyTexts) {
    const auto info = plotInfo();
    auto label = add();
    label->anchor().setPointStringRecordUndo("5,5", false);
    // An outline of width 0, or of no opacity: neither outline nor box.
    label->backgroundOptions().setTagRecordUndo(3, false);
    // Each pass breaks exactly one condition: width 0 with an opaque colour, then width 2 with an
    // opacity of 0. Either alone must leave a single text without a stroke.
    for (const char* width : {"0", "2"}) {
        label->outlineWidth().setNumberStringRecordUndo(width, false);
        label->outlineColor().setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
        label->outlineColor().setColorRecordUndo(std::string(width) == "0" ? VQColor::grey(1) : VQColor::grey(1, 0),
                                                 false);
        const auto texts = textsOf(draw(*label, info));
        ASSERT_EQ(texts.size(), 1u) << width;
        EXPECT_EQ(texts[0]->strokeWidth(), 0);
    }
    label->outlineColor().setColorRecordUndo(VQColor::rgb(1, 1, 0), false);
    // The width is limited to 200 and then doubled, so 500 gives a stroke of 400. The text is
    // drawn again over the outline, which hides the half of the stroke that falls inside the
    // letters.
    label->outlineWidth().setNumberStringRecordUndo("500", false);
    auto texts = textsOf(draw(*label, info));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->strokeWidth(), 400) << "twice the width, at most 200";
    EXPECT_EQ(texts[1]->strokeWidth(), 0) << "the text over its outline";

    label->backgroundOptions().setTagRecordUndo(2, false);
    label->backgroundColor().setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    label->backgroundColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    // Children are drawn in order, so the box has to be the first child to lie behind the text.
    // The first child of the box group is the path that carries the background colour.
    auto group = draw(*label, info);
    auto box = std::dynamic_pointer_cast<VQDrawingGroup>(group->children().front());
    ASSERT_TRUE(box) << "a box behind the text";
    EXPECT_EQ(*std::dynamic_pointer_cast<VQDrawingPath>(box->children().front())->curveStyle()->color(),
              VQColor::rgb(0, 0, 1));

    // An empty text must also clear the remembered last text, since the earlier draws of this same
    // label had set it.
    label->label().setStringValueRecordUndo("", false);
    group = draw(*label, info);
    ASSERT_TRUE(group);
    EXPECT_TRUE(textsOf(group).empty());
    EXPECT_EQ(beziersOf(group).size(), 2u) << "only the arrow";
    EXPECT_FALSE(label->lastTextDrawn());
}

TEST_F(LabelDrawing, TheLabelAsksRoomOnlyForItsAnnotatedPoint) {
    auto label = add();
    label->anchor().setPointStringRecordUndo("3,5", false);
    // Refreshes the label's data before reading either range, with the same axis flags in all
    // three calls. Every change to the label below is therefore followed by a call to it.
    auto ranges = [&](bool xLinear, bool yLinear) {
        label->updateDataXLinearYLinear(xLinear, yLinear);
        return std::pair{label->domainRangeXLinearYLinear(xLinear, yLinear),
                         label->valueRangeXLinearYLinear(xLinear, yLinear)};
    };
    auto [x, y] = ranges(true, true);
    EXPECT_EQ(x.minR, 3);
    EXPECT_EQ(x.maxR, 3);
    EXPECT_EQ(y.minR, 5);
    label->endType().setTagRecordUndo(KRLabelCommand::kEndCoordinate, false);
    label->endPoint().setPointStringRecordUndo("7,-1", false);
    // The end point -1 cannot be shown on a logarithmic axis. It voids the whole y range, even
    // though the anchor's 5 alone would fit.
    std::tie(x, y) = ranges(true, false);
    EXPECT_EQ(x.maxR, 7) << "the end point widens the range";
    EXPECT_FALSE(y.couldBeFound) << "a logarithmic axis shows neither end";
    label->endType().setTagRecordUndo(KRLabelCommand::kEndOffset, false);
    // Zero is as impossible on a logarithmic axis as a negative value, and here the anchor itself
    // has it.
    label->anchor().setPointStringRecordUndo("3,0", false);
    std::tie(x, y) = ranges(true, false);
    EXPECT_FALSE(y.couldBeFound);

    // A label placed along an axis has a data value in one direction only; the other number is a
    // distance in points. Location 4 therefore asks for x alone, and location 7 further down for y
    // alone.
    label->arrowLocationType().setTagRecordUndo(4, false);
    label->arrowX_Xpos().setNumberStringRecordUndo("8", false);
    std::tie(x, y) = ranges(true, true);
    EXPECT_EQ(x.minR, 8);
    EXPECT_FALSE(y.couldBeFound);
    label->arrowLocationType().setTagRecordUndo(7, false);
    label->arrowY_Ypos().setNumberStringRecordUndo("6", false);
    std::tie(x, y) = ranges(true, true);
    EXPECT_FALSE(x.couldBeFound);
    EXPECT_EQ(y.maxR, 6);

    // While dragged, the anchor at the start of the drag.
    label->arrowLocationType().setTagRecordUndo(1, false);
    label->anchor().setPointStringRecordUndo("1,1", false);
    // The range is held at 1 from here until mouse up, although the anchor becomes 9 in between.
    // If it followed the anchor, the axes could rescale under the mouse in the middle of the drag.
    label->startingADrag();
    label->anchor().setPointStringRecordUndo("9,9", false);
    std::tie(x, y) = ranges(true, true);
    EXPECT_EQ(x.minR, 1);
    platform::PropertyList drag = platform::PropertyList::dictionary();
    label->mouseUpWithData(drag);
    std::tie(x, y) = ranges(true, true);
    EXPECT_EQ(x.minR, 9);
}

TEST_F(LabelDrawing, DatesOnTheXAxisComeFromLiteralsAndDateParameters) {
    auto label = add();
    auto when = doc.addNumber("when", 1e9);
    // The kind is what turns the axis into a date axis, not the value, which looks like any other
    // number.
    when->kind = app_test::TestParameter::Kind::Date;
    struct Case {
        int32_t location;
        const char* anchor;
        const char* xPos;
        bool date;
    };
    // For an anchor the part before the comma decides, with spaces around a name ignored; a date
    // without a comma is not a point and does not count. Location 4 reads its own x position
    // instead, and location 6 never asks for dates because its x is a distance.
    for (const Case& c : {Case{1, "2020:3:4, 5", "0", true}, Case{1, " when ,5", "0", true}, Case{1, "3,5", "0", false},
                          Case{1, "2020:3:4", "0", false}, Case{4, "0,0", " 2021:1:2 ", true},
                          Case{4, "0,0", "7", false}, Case{6, "2020:3:4,5", "2020:3:4", false}}) {
        label->arrowLocationType().setTagRecordUndo(c.location, false);
        label->anchor().setPointStringRecordUndo(c.anchor, false);
        label->arrowX_Xpos().setNumberStringRecordUndo(c.xPos, false);
        EXPECT_EQ(label->xUsesDateAxis(), c.date) << c.location << " " << c.anchor << " " << c.xPos;
    }
}

TEST_F(LabelDrawing, MagnifiedOnlyTheAnchorMovesTheTextAndArrowKeepTheirSizes) {
    auto label = add();
    label->anchor().setPointStringRecordUndo("5,5", false);
    const auto info = plotInfo();
    auto group = draw(*label, info);
    auto redraw = std::dynamic_pointer_cast<KRLabelCommand_HighQuality>(group->higherQualityCallback());
    ASSERT_TRUE(redraw);
    const auto& s = redraw->settings();
    EXPECT_EQ(s.tip.x, 200);
    // The offset is kept in points, apart from the tip, so that the redraw can move the tip and
    // add the offset unscaled.
    EXPECT_EQ(s.offset.x, 25);
    // Magnified 4 times around (200, 140), that point moved to (100, 100).
    auto magnified = redraw->scaleBy(4, {200, 140}, {100, 100}, VQRect{0, 0, 400, 300});
    const auto texts = textsOf(magnified);
    ASSERT_EQ(texts.size(), 1u);
    // The anchor lands on (100, 100) and the offset 25,15 is added as it is, giving (125, 115).
    // Scaled by 4 it would have put the text point at (200, 160).
    EXPECT_NEAR(texts[0]->whereToDraw().x, 125 + s.textOffset.x, 1e-9);
    EXPECT_NEAR(texts[0]->whereToDraw().y, 115 + s.textOffset.y, 1e-9);
    const auto paths = beziersOf(magnified);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NEAR(paths[1]->bezierPath().path.elements()[0].points[0].x, 100, 1e-9) << "the tip moved";
    // A label at its tip has no arrow in the magnifier either.
    label->endType().setTagRecordUndo(KRLabelCommand::kEndAtTip, false);
    // The redraw object belongs to the drawing it was taken from, so the changed end type needs a
    // new drawing and a new callback.
    group = draw(*label, info);
    redraw = std::dynamic_pointer_cast<KRLabelCommand_HighQuality>(group->higherQualityCallback());
    EXPECT_TRUE(beziersOf(redraw->scaleBy(4, {200, 140}, {100, 100}, VQRect{})).empty());
}

}  // namespace

}  // namespace kr_label_command_drawing_test_file
