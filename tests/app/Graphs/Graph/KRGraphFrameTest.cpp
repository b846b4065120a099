/*
 * Checks the line segments KRGraphFrame computes for each frame style, and what addTo then puts
 * into the groups above and below the data. Small helpers supply layouts with one axis, stacked x
 * axes or stacked y axes, and each test adds switches for labels, side and breaks. Most tests look
 * at segmentsFor alone. Those that call addTo also check where the border goes, whether the
 * background gets wrapped in a cropped group, and that one style object is shared by all frame
 * paths.
 */
#include "app/Graphs/Graph/KRGraphFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

using Seg = KRGraphFrame::Segment;
using Style = KRGraphFrameStyle;

// By default an axis draws labels, lies on the left and has no break. A break belongs to the axis
// after the gap, so setting it on the first axis of a stack would name no gap.
KRAxisSwitches labels(bool drawsLabels = true, bool onRight = false, bool breakBefore = false) {
    KRAxisSwitches a;
    a.drawsLabels = drawsLabels;
    a.onRight = onRight;
    a.breakBefore = breakBefore;
    return a;
}

// A plotting region (50, 40, 400, 300) with one axis in each direction.
KRGraphFrameGeometry single() {
    // The region's right edge is 50 + 400 = 450 and its top edge 40 + 300 = 340; these two numbers
    // recur in the expected segments.
    KRGraphFrameGeometry g;
    g.graphRegion = {50, 40, 400, 300};
    g.xStart = {50};
    g.xWidth = {400};
    g.yStart = {40};
    g.yHeight = {300};
    g.xLocationsForGrid = {50};
    g.yLocationsForGrid = {40};
    return g;
}

// Three stacked x axes: [50, 170], [200, 300], [330, 450].
KRGraphFrameGeometry threeStackedX() {
    KRGraphFrameGeometry g = single();
    g.xStart = {50, 200, 330};
    g.xWidth = {120, 100, 120};
    // One entry per x axis: the height at which that axis lies. The list of x locations has one
    // entry per y axis instead and keeps its single value.
    g.yLocationsForGrid = {40, 40, 40};
    return g;
}

// Two stacked y axes: [40, 180], [200, 340].
KRGraphFrameGeometry twoStackedY() {
    // The gap between the two axes runs from 180 to 200.
    KRGraphFrameGeometry g = single();
    g.yStart = {40, 200};
    g.yHeight = {140, 140};
    g.xLocationsForGrid = {50, 50};
    return g;
}

// As the expected strokes show, a mark reaches 1 along the axis and 3 across it to either side,
// and the two marks of a break are 4 apart.
const KRGraphFrame::BreakSize kBreaks{1, 3, 4};

// Uses exact equality, which works because the layouts here are made of whole numbers.
bool contains(const std::vector<Seg>& list, const Seg& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

// Segments on the vertical line x (or horizontal line y) with both ends on it.
std::vector<Seg> onVertical(const std::vector<Seg>& list, double x) {
    // Both ends must match, so the slanted strokes of a break mark that merely touch the line are
    // left out.
    std::vector<Seg> out;
    for (const auto& s : list)
        if (s.x1 == x && s.x2 == x) out.push_back(s);
    return out;
}

VQDrawingGroup::Ptr backgroundGroup() {
    auto below = VQDrawingGroup::createWithCapacity(4);
    auto background = VQDrawingPathRectangle::createWithRect({50, 40, 400, 300});
    background->setDescriptionString("Background For Graphic");
    below->addObject(background);
    return below;
}

// "None" wins over everything, then the box decides. The third answer matters only when there is a
// box: without one, the result is OnlyAxis either way.
TEST(KRGraphFrame, StyleIsChosenByTheStyleSheetAnswersInOrder) {
    struct Case {
        bool none, box, each;
        Style expected;
    } cases[] = {
        {true, true, true, Style::None},       {false, true, false, Style::OneBox},
        {false, true, true, Style::AxisBox},   {false, false, true, Style::OnlyAxis},
        {false, false, false, Style::OnlyAxis},
    };
    for (const auto& c : cases) EXPECT_EQ(KRGraphFrame::styleFor(c.none, c.box, c.each), c.expected);
}

TEST(KRGraphFrame, OffsetAxisWithMirroredTicksDrawsFourLinesInsideThePads) {
    auto g = single();
    // The pads move the axes inward by 5, so they run from 55 to 445 and from 45 to 335, while the
    // frame lines stay on the edges of the region.
    g.padLeft = g.padRight = g.padBelow = 5;
    g.xStart = {55};
    g.xWidth = {390};
    g.yStart = {45};
    g.yHeight = {290};
    g.mirrorXTicks = g.mirrorYTicks = true;
    KRGraphFrame frame(g, {labels()}, {labels()}, kBreaks);
    auto list = frame.segmentsFor(Style::OnlyAxis);
    std::vector<Seg> expected = {
        {55, 40, 445, 40}, {445, 340, 55, 340}, {50, 45, 50, 335}, {450, 45, 450, 335}};
    // Compares the whole list, so the order counts too: bottom, top, left, right.
    EXPECT_EQ(list, expected);
}

TEST(KRGraphFrame, MainAxisWithoutXLabelsLosesItsLinesOnlyWhenNotBoxed) {
    auto g = single();
    g.mirrorXTicks = true;
    KRGraphFrame frame(g, {labels(false)}, {labels()}, kBreaks);
    auto onlyAxis = frame.segmentsFor(Style::OnlyAxis);
    // The x axis loses its bottom line and also the mirrored line on top; only the left line of
    // the labelled y axis remains.
    EXPECT_EQ(onlyAxis, (std::vector<Seg>{{50, 40, 50, 340}}));
    auto box = frame.segmentsFor(Style::OneBox);
    EXPECT_TRUE(contains(box, {50, 40, 450, 40}));
    EXPECT_TRUE(contains(box, {50, 340, 450, 340}));
    // A box has its four sides whether or not the axes draw labels.
    EXPECT_EQ(box.size(), 4u);
}

TEST(KRGraphFrame, BreakHalvesFollowTheLabelsOfTheAxesBesideTheGap) {
    // Break before x axis 2 (gap 300..330, middle 315, gap of the mark 4).
    auto axes = std::vector<KRAxisSwitches>{labels(), labels(false), labels(true, false, true)};
    // The geometry and the y axis list are temporaries that end with this statement, so the frame
    // must hold its own copies for the calls below.
    KRGraphFrame frame(threeStackedX(), axes, {labels()}, kBreaks);

    auto onlyAxis = frame.segmentsFor(Style::OnlyAxis);
    // The opening half starts 2 right of the middle, at 317. It goes up to (318, 43), down through
    // the line to (316, 37) and back, then runs straight on to the axis start at 330.
    std::vector<Seg> opening = {{317, 40, 318, 43}, {318, 43, 316, 37}, {316, 37, 317, 40}, {317, 40, 330, 40}};
    for (const auto& s : opening) EXPECT_TRUE(contains(onlyAxis, s));
    EXPECT_FALSE(contains(onlyAxis, {300, 40, 313, 40})) << "axis 1 draws no labels: no closing half";
    EXPECT_TRUE(contains(onlyAxis, {50, 40, 170, 40}));
    EXPECT_TRUE(contains(onlyAxis, {330, 40, 450, 40}));
    // Axis 1 draws no labels, so its own stretch of line is missing as well.
    EXPECT_FALSE(contains(onlyAxis, {200, 40, 300, 40}));

    auto box = frame.segmentsFor(Style::OneBox);
    // A box draws the closing half despite the missing labels. It ends 2 left of the middle, at
    // 313.
    EXPECT_TRUE(contains(box, {300, 40, 313, 40}));
    for (const auto& s : opening) EXPECT_TRUE(contains(box, s));
    // The box's bottom side stays open over every gap, labels or not.
    EXPECT_TRUE(contains(box, {50, 40, 170, 40}));
    EXPECT_TRUE(contains(box, {200, 40, 300, 40}));
    EXPECT_FALSE(contains(box, {50, 40, 450, 40}));
}

TEST(KRGraphFrame, BoxSidesAlongStackedYAxesSplitAtLinesAndBreaks) {
    // The lists name the long lines expected on each side; the counts cover the break marks, six
    // for a side with a break because each of its two halves has three strokes.
    struct Case {
        const char* name;
        std::vector<KRAxisSwitches> yAxes;
        std::vector<Seg> left, rightLines;
        size_t marksLeft, marksRight;  // break-mark segments on each side
    } cases[] = {
        {"both labelled left, no break", {labels(), labels()},
         {{50, 40, 50, 180}, {50, 200, 50, 340}}, {{450, 40, 450, 340}}, 0, 0},
        {"both labelled left, break", {labels(), labels(true, false, true)},
         {{50, 40, 50, 180}, {50, 200, 50, 340}}, {{450, 40, 450, 180}, {450, 200, 450, 340}}, 6, 6},
        {"main unlabelled, split on the right, break", {labels(false), labels(true, true, true)},
         {{50, 40, 50, 340}}, {{450, 40, 450, 180}, {450, 200, 450, 340}}, 6, 6},
    };
    for (const auto& c : cases) {
        KRGraphFrame frame(twoStackedY(), {labels()}, c.yAxes, kBreaks);
        auto list = frame.segmentsFor(Style::OneBox);
        auto left = onVertical(list, 50), right = onVertical(list, 450);
        for (const auto& s : c.left) EXPECT_TRUE(contains(left, s)) << c.name;
        for (const auto& s : c.rightLines) EXPECT_TRUE(contains(right, s)) << c.name;
        // Each break half adds a piece of the side and three slanted mark strokes.
        size_t marks = 0;
        // Break strokes are the only segments that are neither horizontal nor vertical, so this
        // counts them and nothing else.
        for (const auto& s : list)
            if (s.x1 != s.x2 && s.y1 != s.y2) ++marks;
        EXPECT_EQ(marks, c.marksLeft + c.marksRight) << c.name;
        // The count also rules out extra lines. A break adds two straight pieces to the left side,
        // one from each half of the mark.
        EXPECT_EQ(left.size(), c.left.size() + (c.marksLeft ? 2 : 0)) << c.name;
    }
}

TEST(KRGraphFrame, NoneCropsTheBackgroundToTheDataCellsOnly) {
    // Two split x axes and one split y axis, all stacked: 3 x 2 cells.
    auto g = threeStackedX();
    g.yStart = {40, 200};
    g.yHeight = {140, 100};  // the data area ends at 300, below the region's top 340
    g.xLocationsForGrid = {50, 50};
    KRGraphFrame frame(g, {labels(), labels(), labels()}, {labels(), labels()}, kBreaks);
    auto list = frame.segmentsFor(Style::None);
    // Six cells with four sides each, since without a frame style each data cell is outlined on
    // its own.
    EXPECT_EQ(list.size(), 24u);
    for (const auto& s : list) EXPECT_LE(std::max(s.y1, s.y2), 300);

    auto above = VQDrawingGroup::createWithCapacity(2), below = backgroundGroup();
    frame.addTo(Style::None, VQDrawingStyleCurve::createWithColor(VQColor(), 1), false, *above, *below);
    // A curve style is passed, yet style None draws no border; it only crops.
    EXPECT_TRUE(above->isEmpty());
    // The wrapper takes the place of the bare background, so the number of children does not grow.
    ASSERT_EQ(below->count(), 1u);
    auto wrapper = std::dynamic_pointer_cast<VQDrawingGroup>(below->objectAtIndex(0));
    ASSERT_TRUE(wrapper) << "the background is wrapped in a cropped group";
    auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(wrapper->croppingPath());
    ASSERT_TRUE(crop);
    // One closed loop per cell, which leaves the gaps between the stacked axes outside the crop.
    EXPECT_EQ(crop->path()->numberOfLoops(), 6);
    EXPECT_FALSE(below->objectWithDescriptionString("Border"));
}

TEST(KRGraphFrame, JoinedAdditionalXAxes) {
    // nX = 1: the split axis is drawn as the top line; no additional path.
    auto g = single();
    // Joined axes all span the full width and differ only in the height of their line.
    g.stackX = false;
    g.xStart = {50, 50};
    g.xWidth = {400, 400};
    g.yLocationsForGrid = {40, 340};
    g.xLabelsOnAdditionalAxis = true;
    KRGraphFrame one(g, {labels(), labels()}, {labels()}, kBreaks);
    // The split axis lies at 340, the top edge of the region, so its line belongs to the frame
    // itself.
    EXPECT_TRUE(contains(one.segmentsFor(Style::OnlyAxis), {50, 340, 450, 340}));
    auto above = VQDrawingGroup::createWithCapacity(2), below = VQDrawingGroup::createWithCapacity(2);
    one.addTo(Style::OnlyAxis, VQDrawingStyleCurve::createWithColor(VQColor(), 1), false, *above, *below);
    // Just the border: a single split axis gets no path of its own, even with the label flag set.
    EXPECT_EQ(below->count(), 1u);

    // nX = 3, no split axis draws labels but one has a title: an empty path is still appended.
    g.xStart = {50, 50, 50, 50};
    g.xWidth = {400, 400, 400, 400};
    g.yLocationsForGrid = {40, 340, 360, 380};
    g.xLabelsOnAdditionalAxis = false;
    g.xTitleOnAdditionalAxis = true;
    KRGraphFrame three(g, {labels(), labels(false), labels(false), labels(false)}, {labels()}, kBreaks);
    auto above3 = VQDrawingGroup::createWithCapacity(2), below3 = VQDrawingGroup::createWithCapacity(2);
    auto style = VQDrawingStyleCurve::createWithColor(VQColor(), 1);
    three.addTo(Style::OnlyAxis, style, false, *above3, *below3);
    // The border comes first and the path for the additional axes second.
    ASSERT_EQ(below3->count(), 2u);
    auto extra = std::dynamic_pointer_cast<VQDrawingPathFromObj>(below3->objectAtIndex(1));
    ASSERT_TRUE(extra);
    EXPECT_TRUE(extra->isEmpty());
    // Compares pointers, so an equal copy of the style would not pass.
    EXPECT_EQ(extra->curveStyle(), style) << "every frame path shares the one style";

    // Split axis 2 labelled: its own line at its axis position.
    KRGraphFrame labelled(g, {labels(), labels(false), labels(), labels(false)}, {labels()}, kBreaks);
    // Only the labelled axis gets a line, at its own height of 360; the unlabelled ones at 340 and
    // 380 get none.
    EXPECT_EQ(labelled.additionalXLines(), (std::vector<Seg>{{50, 360, 450, 360}}));
}

TEST(KRGraphFrame, NothingIsDrawnWhenNoAxisNearTheFrameDrawsLabels) {
    // Both directions joined; only split x axis 2 draws labels.
    auto g = single();
    g.stackX = g.stackY = false;
    g.xStart = {50, 50, 50};
    g.xWidth = {400, 400, 400};
    g.yLocationsForGrid = {40, 340, 360};
    g.yStart = {40, 40};
    g.yHeight = {300, 300};
    g.xLocationsForGrid = {50, 450};
    g.xLabelsOnAdditionalAxis = true;
    // Axis 2 lies at 360, above the region's top at 340, so its labels do not bring the frame
    // back.
    KRGraphFrame frame(g, {labels(false), labels(false), labels()}, {labels(false), labels(false)}, kBreaks);
    EXPECT_TRUE(frame.segmentsFor(Style::OnlyAxis).empty());
    auto above = VQDrawingGroup::createWithCapacity(2), below = VQDrawingGroup::createWithCapacity(2);
    frame.addTo(Style::OnlyAxis, VQDrawingStyleCurve::createWithColor(VQColor(), 1), false, *above, *below);
    EXPECT_TRUE(above->isEmpty());
    // Not even an empty path may be added here, unlike for additional axes that have a title.
    EXPECT_TRUE(below->isEmpty());
}

TEST(KRGraphFrame, AxesOnTopPutTheFrameAboveWhileTheCropStaysBelow) {
    KRGraphFrame frame(twoStackedY(), {labels()}, {labels(), labels()}, kBreaks);
    auto above = VQDrawingGroup::createWithCapacity(2), below = backgroundGroup();
    auto style = VQDrawingStyleCurve::createWithColor(VQColor(), 1);
    // The fourth argument puts the axes on top. It moves the border to the upper group, but the
    // background is still cropped in the lower one.
    frame.addTo(Style::AxisBox, style, true, *above, *below);
    auto border = std::dynamic_pointer_cast<VQDrawingPath>(above->objectWithDescriptionString("Border"));
    ASSERT_TRUE(border);
    EXPECT_EQ(border->curveStyle(), style);
    // Cap and join are read from the very object that was passed in, which the border shares.
    EXPECT_EQ(style->lineCap(), 2);
    EXPECT_EQ(style->lineJoin(), 0);
    ASSERT_EQ(below->count(), 1u);
    auto wrapper = std::dynamic_pointer_cast<VQDrawingGroup>(below->objectAtIndex(0));
    ASSERT_TRUE(wrapper);
    EXPECT_TRUE(wrapper->croppingPath());
    // Two rectangles of four sides, because AxisBox frames each stacked axis by itself instead of
    // the whole region.
    EXPECT_EQ(frame.segmentsFor(Style::AxisBox).size(), 8u) << "one rectangle per stacked y axis";
}

TEST(KRGraphFrame, WithoutABoxStyleNoStyleChangesAnything) {
    KRGraphFrame frame(twoStackedY(), {labels()}, {labels(), labels(true, false, true)}, kBreaks);
    for (Style s : {Style::None, Style::OneBox, Style::AxisBox, Style::OnlyAxis}) {
        // New groups for every style, so that something added in one pass cannot hide or cause a
        // failure in the next.
        auto above = VQDrawingGroup::createWithCapacity(2), below = backgroundGroup();
        frame.addTo(s, nullptr, false, *above, *below);
        EXPECT_TRUE(above->isEmpty());
        ASSERT_EQ(below->count(), 1u);
        // The child is still the bare background: without a curve style the cropping is skipped
        // along with the border.
        EXPECT_EQ(below->objectAtIndex(0)->descriptionString(), std::optional<std::string>("Background For Graphic"));
    }
}

TEST(KRGraphFrame, ShortLayoutListsReadAsZeroInsteadOfFailing) {
    auto g = twoStackedY();
    g.yHeight = {140};  // one entry short
    KRGraphFrame frame(g, {labels()}, {labels(), labels()}, kBreaks);
    auto list = frame.segmentsFor(Style::OneBox);
    // Axis 1 starts at 200 and its missing height counts as 0, so its side shrinks to a segment of
    // no length but stays in the list.
    EXPECT_TRUE(contains(list, {50, 200, 50, 200}));
}

}  // namespace
