/*
 * Checks which axis parts KRGraphAxesDrawing asks its painter for, and where, without drawing a
 * real axis. Each test builds a situation of stacked axes, changes a few fields and either runs
 * addAxesTo on an empty group or queries the drawing directly. The painter appends every request
 * to one list, which the tests filter by part, direction and axis index. The drawing reads the
 * situation it was given anew on later queries, so that object must outlive it.
 */
#include "app/Graphs/Graph/KRGraphAxesDrawing.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// Records every request; answers a small rectangle for every drawing.
class RecordingPainter : public KRGraphAxisPainter {
public:
    // One flat record serves all kinds of request. A field that a request does not supply keeps
    // its default, so a zero position in a title entry means "not given", not "at 0".
    struct Call {
        std::string what;
        bool xAxis;
        long k;
        bool otherSide = false;
        double position = 0;
        _Point2D point{0, 0};
        KRAxisNumbersRequest numbers{};
    };
    // Kept in the order of the requests. Use a new painter for each run, since nothing clears the
    // list.
    std::vector<Call> calls;

    VQDrawingBasic::Ptr title(bool xAxis, long k, _Point2D center, bool otherSide) override {
        calls.push_back({"title", xAxis, k, otherSide, 0, center});
        return mark();
    }
    void addHitRects(bool xAxis, long k, bool otherSide, double position) override {
        calls.push_back({"hit", xAxis, k, otherSide, position});
    }
    VQDrawingBasic::Ptr numbers(bool xAxis, long k, const KRAxisNumbersRequest& r) override {
        // Side and position are copied out of the request so that they read like those of the
        // other parts; the whole request is kept as well for its spaceBefore and spaceAfter.
        calls.push_back({"numbers", xAxis, k, r.otherSide, r.position, {0, 0}, r});
        return mark();
    }
    VQDrawingBasic::Ptr tickMarks(bool xAxis, long k, bool otherSide, double position, bool mirrored) override {
        // Mirrored marks get their own name, so a test can look for them without also finding the
        // axis's ordinary tick marks.
        calls.push_back({mirrored ? "mirrored" : "ticks", xAxis, k, otherSide, position});
        return mark();
    }
    void addLabelInfo(bool xAxis, long k, bool otherSide, double position) override {
        calls.push_back({"info", xAxis, k, otherSide, position});
    }
    std::shared_ptr<VQDrawingHighQualityCallback> highQualityLabels(bool xAxis, long k, long other) override {
        // The index of the other axis travels in the position field, because the record has no
        // field for it.
        calls.push_back({"hq", xAxis, k, false, static_cast<double>(other)});
        return std::make_shared<Callback>();
    }

    // Returns copies in request order, and an empty list when nothing matches. Checking for a size
    // of 1 therefore shows both that a part was requested and that it was not requested twice.
    std::vector<Call> of(const std::string& what, bool xAxis, long k) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.what == what && c.xAxis == xAxis && c.k == k) out.push_back(c);
        return out;
    }

private:
    struct Callback : VQDrawingHighQualityCallback {
        VQDrawingBasic::Ptr scaleBy(double, _Point2D, _Point2D, const VQRect&) const override { return nullptr; }
    };
    // The content is irrelevant, but the result must not be null, so that the drawing has an
    // object to put into its axis groups.
    static VQDrawingBasic::Ptr mark() { return VQDrawingPathRectangle::createWithRect({0, 0, 1, 1}); }
};

KRAxisSwitches axis(bool labels, bool ticks, bool onRight = false, double spaceBefore = 10) {
    KRAxisSwitches a;
    a.drawsLabels = labels;
    a.drawsTickMarks = ticks;
    a.onRight = onRight;
    a.spaceBeforeAxis = spaceBefore;
    return a;
}

// One x axis [50, 450] at y = 40; y axes stacked from y = 40 upward, 140 high with gaps of 20.
KRAxesSituation stackedY(std::vector<KRAxisSwitches> yAxes) {
    KRAxesSituation s;
    s.xAxes = {axis(true, true)};
    s.yAxes = std::move(yAxes);
    s.xStart = {50};
    s.xWidth = {400};
    s.yLocationsForGrid = {40};
    s.ySideOnTop = {false};
    for (size_t j = 0; j < s.yAxes.size(); ++j) {
        // Axis 0 covers 40 to 180 and axis 1 covers 200 to 340. The positions ignore
        // spaceBeforeAxis, so a test that sets it to 0 still gets this gap of 20 in the layout.
        s.yStart.push_back(40 + 160.0 * static_cast<double>(j));
        s.yHeight.push_back(140);
        bool right = s.yAxes[j].onRight;
        // 450 is the right end of the x axis, 50 + 400.
        s.xLocationsForGrid.push_back(right ? 450 : 50);
        s.xSideOnRight.push_back(right);
    }
    s.tickMarkAndNumberSpaceLeft = 30;
    s.maximumTickNumberSpaceOnRight = 25;
    s.tickMarkAndNumberSpaceBelow = 20;
    s.padLeft = s.padBelow = 3;
    s.numberFontSize = 10;
    return s;
}

TEST(KRGraphAxesDrawing, GroupsComeYAxesFirstAndTitlesSitBesideTheirNumbers) {
    auto s = stackedY({axis(true, true), axis(true, true, true)});
    RecordingPainter painter;
    auto layer = VQDrawingGroup::createWithCapacity(10);
    KRGraphAxesDrawing(s, painter).addAxesTo(*layer);

    std::vector<std::string> labels;
    // Children without a description are skipped, so the comparison below sees the named axis
    // groups only.
    for (const auto& child : layer->children())
        if (child->descriptionString()) labels.push_back(*child->descriptionString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Y Axis", "Y Axis", "X Axis"}));

    auto y0 = painter.of("title", false, 0), y1 = painter.of("title", false, 1), x0 = painter.of("title", true, 0);
    ASSERT_EQ(y0.size(), 1u);
    EXPECT_EQ(y0[0].point.x, 50 - 30);
    // The title is centred along its axis: 40 plus half of the height 140.
    EXPECT_EQ(y0[0].point.y, 40 + 70);
    ASSERT_EQ(y1.size(), 1u);
    EXPECT_EQ(y1[0].point.x, 450 + 25) << "a stacked axis on the right puts its title right of its numbers";
    EXPECT_TRUE(y1[0].otherSide);
    ASSERT_EQ(x0.size(), 1u);
    // Centred on the x axis: 50 + 400 / 2.
    EXPECT_EQ(x0[0].point.x, 250);
    EXPECT_EQ(x0[0].point.y, 40 - 20);
    // Magnification-aware labels: one per cell of the axis.
    EXPECT_EQ(painter.of("hq", false, 0).size(), 1u);
}

// The two conditions are set on different axes, so one run shows both. Without length an axis
// loses its title and hit rectangles but still requests numbers; with an empty range it keeps
// title and hit rectangles and loses everything that depends on values.
TEST(KRGraphAxesDrawing, ZeroLengthAndEmptyRangeDropDifferentParts) {
    auto s = stackedY({axis(true, true), axis(true, true)});
    s.yHeight[1] = 0;           // y axis 1: no length
    s.xAxes[0].rangeIsEmpty = true;  // x axis 0: no range
    RecordingPainter painter;
    auto layer = VQDrawingGroup::createWithCapacity(10);
    KRGraphAxesDrawing(s, painter).addAxesTo(*layer);

    EXPECT_TRUE(painter.of("title", false, 1).empty());
    EXPECT_TRUE(painter.of("hit", false, 1).empty());
    EXPECT_EQ(painter.of("numbers", false, 1).size(), 1u);

    EXPECT_EQ(painter.of("title", true, 0).size(), 1u);
    EXPECT_EQ(painter.of("hit", true, 0).size(), 1u);
    for (const char* part : {"numbers", "ticks", "info", "hq"})
        EXPECT_TRUE(painter.of(part, true, 0).empty()) << part;
}

TEST(KRGraphAxesDrawing, MirroredTickMarksLieOnTheOppositeEdge) {
    auto s = stackedY({axis(true, true), axis(true, true, true)});
    s.mirrorYTicks = s.mirrorXTicks = true;
    RecordingPainter painter;
    auto layer = VQDrawingGroup::createWithCapacity(10);
    KRGraphAxesDrawing(s, painter).addAxesTo(*layer);

    auto left = painter.of("mirrored", false, 0), right = painter.of("mirrored", false, 1);
    ASSERT_EQ(left.size(), 1u);
    // 450 is the far end of the x axis; the 3 equals the pad that stackedY sets.
    EXPECT_EQ(left[0].position, 450 + 3);
    EXPECT_TRUE(left[0].otherSide) << "mirrored ticks of a left axis point right";
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].position, 50) << "on the main y axis line";
    EXPECT_FALSE(right[0].otherSide) << "and pointing left";
    auto top = painter.of("mirrored", true, 0);
    ASSERT_EQ(top.size(), 1u);
    // The top edge is the end of the upper y axis, not of the main one: 200 + 140 = 340, plus 3
    // gives 343.
    EXPECT_EQ(top[0].position, 200 + 140 + 3);
    EXPECT_TRUE(top[0].otherSide);
}

TEST(KRGraphAxesDrawing, StackedAxesShareTickMarksAndTouchingNumbersShareTheirEnds) {
    // Main y axis without ticks, split axis 1 with ticks, touching (no gap, same line).
    auto s = stackedY({axis(true, false), axis(true, true, false, 0)});
    RecordingPainter painter;
    auto layer = VQDrawingGroup::createWithCapacity(10);
    KRGraphAxesDrawing drawing(s, painter);
    drawing.addAxesTo(*layer);
    // Axis 0 has its own tick switch off and still answers yes, because in a stack one axis with
    // tick marks is enough for both.
    EXPECT_TRUE(drawing.yDrawTicks(0));
    EXPECT_TRUE(drawing.yDrawTicks(1));
    auto n0 = painter.of("numbers", false, 0), n1 = painter.of("numbers", false, 1);
    ASSERT_EQ(n0.size(), 1u);
    ASSERT_EQ(n1.size(), 1u);
    EXPECT_TRUE(n0[0].numbers.spaceBefore);
    // Axis 1 has no space before it, so the two number columns meet. Space is dropped at the
    // shared end only: after axis 0 and before axis 1. The outer ends keep theirs.
    EXPECT_FALSE(n0[0].numbers.spaceAfter);
    EXPECT_FALSE(n1[0].numbers.spaceBefore);
    EXPECT_TRUE(n1[0].numbers.spaceAfter);

    // Joined, a split axis asks with its own switch.
    s.stackY = false;
    KRGraphAxesDrawing joined(s, painter);
    EXPECT_FALSE(joined.yDrawTicks(0));
    EXPECT_TRUE(joined.yDrawTicks(1));
}

TEST(KRGraphAxesDrawing, XAxisWithoutTickMarksKeepsItsOldLabelInformation) {
    auto s = stackedY({axis(true, true)});
    // Labels stay on, so the missing label information below is due to the tick marks alone.
    s.xAxes[0].drawsTickMarks = false;
    RecordingPainter painter;
    auto layer = VQDrawingGroup::createWithCapacity(10);
    KRGraphAxesDrawing(s, painter).addAxesTo(*layer);
    EXPECT_TRUE(painter.of("info", true, 0).empty());
    EXPECT_EQ(painter.of("info", false, 0).size(), 1u) << "a y axis always records it";
}

TEST(KRGraphAxesDrawing, JoinedSplitXAxisTitleClearsItsLine) {
    auto s = stackedY({axis(true, true)});
    s.stackX = false;
    // The second x axis is joined rather than stacked: same start and width as the first, but its
    // line lies at y = 180.
    s.xAxes.push_back(axis(false, false));
    s.xStart.push_back(50);
    s.xWidth.push_back(400);
    s.yLocationsForGrid.push_back(180);
    s.ySideOnTop.push_back(true);
    s.spaceAboveX = {0, 0};
    s.titleSpaceAboveX = {0, 14};
    RecordingPainter painter;
    KRGraphAxesDrawing drawing(s, painter);
    // With no space above the axis, the title moves off the line by 0.4 of the font size 10,
    // giving 184. The title space of 14 does not enter the result.
    EXPECT_DOUBLE_EQ(drawing.xTitlePosition(1), 180 + 0.4 * 10);
    // Changed after the drawing was built; the next query must see the new value.
    s.spaceAboveX = {0, 12.3};
    s.scale = 2;
    // At scale 2 the distance 12.3 is 24.6 device pixels, which becomes 25, or 12.5 in graph
    // units.
    EXPECT_DOUBLE_EQ(drawing.xTitlePosition(1), 180 + 12.5) << "rounded to the device pixels";
    s.resolutionIndependent = true;
    EXPECT_DOUBLE_EQ(drawing.xTitlePosition(1), 180 + 12.3);
}

}  // namespace
