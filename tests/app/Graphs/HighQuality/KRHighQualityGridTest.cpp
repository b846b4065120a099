/*
 * Checks the grids and axis labels that are drawn anew for a magnifying loupe. Each callback
 * object gets a tick set and a drawing info; scaleBy() then takes a scale, a point of the drawing,
 * the place where the loupe shows that point and the loupe's rectangle, and returns the new lines,
 * marks and texts. A drawing position p lands at (p - around) * scale + centre, and the tests use
 * this to compute expected places or to get back to data values. Segments are read as x0, y0, x1,
 * y1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/HighQuality/KRHighQualityXGrid.h"
#include "app/Graphs/HighQuality/KRHighQualityXLabels.h"
#include "app/Graphs/HighQuality/KRHighQualityYGrid.h"
#include "app/Graphs/HighQuality/KRHighQualityYLabels.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "tests/app/Foundation/Utilities/SegmentTestSupport.h"

namespace {
using segment_test::Segment;
using segment_test::segmentsOf;

// Data 0..100 drawn over the graph region (50, 50, 400, 300).
std::shared_ptr<VQ1DAdezDrawingInfo> info() {
    // A position is (value + shift) * scale: x runs from 12.5 * 4 = 50 to 112.5 * 4 = 450 and y
    // from 50 to 350, which are the edges of the graph region.
    auto i = std::make_shared<VQ1DAdezDrawingInfo>();
    i->setXLinearShiftScale(12.5, 4);
    i->setYLinearShiftScale(50.0 / 3, 3);
    i->setGraphRegion(VQRect{50, 50, 400, 300});
    i->setDrawRegion(VQRect{0, 0, 500, 400});
    return i;
}

// A tick set as the axis commands make it: with the information the loupe recomputes from.
VQAxis::Ptr axisOver(double min, double max, bool date = false) {
    auto axis = VQAxis::linearAxis(min, max, 400, 40);
    auto information = VQDictionary::create();
    information->set("Range", std::static_pointer_cast<VQContainer>(VQContainerRange::createWithMinMax(min, max)));
    if (date) {
        information->set("Is Date", VQNumber::integer(1));
        information->set("MinDistance", VQNumber::real(40));
    } else {
        information->set("Linear", VQNumber::integer(1));
        information->set("Gap", VQNumber::real(20));
        information->set("MinDistance", VQNumber::real(20));
    }
    axis->setInformation(information);
    return axis;
}

VQDrawingStyleCurve::Ptr solid() { return VQDrawingStyleCurve::createWithColor(VQColor(), 1); }

KRLoupeAxisSettings settings() {
    KRLoupeAxisSettings s;
    s.lineStyleFromSettings = solid();
    s.mainFontType = VQDrawingStyleFont::styleWithFont("Helvetica", 12);
    return s;
}

// Looks at direct children only and keeps their order. A null node or one that is no group gives
// an empty list, so the tests check for that before they index into it.
std::vector<std::shared_ptr<VQDrawingExpressionText>> textsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<VQDrawingExpressionText>> texts;
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node);
    if (!group) return texts;
    for (const auto& child : group->children())
        if (auto t = std::dynamic_pointer_cast<VQDrawingExpressionText>(child)) texts.push_back(t);
    return texts;
}

// Four times around the middle of the graph, shown in a 150-point loupe at (25, 25).
constexpr double kS = 4;
constexpr _Point2D kCentre{100, 100};
// kCentre is the middle of this rectangle. At scale 4 its 150 points show 37.5 units of the
// drawing, 18.75 to each side of the point asked for.
const VQRect kLoupe{25, 25, 150, 150};

TEST(KRHighQualityGrid, XGridRedrawsTicksOfTheVisibleValues) {
    auto grid = KRHighQualityXGrid::createWithAxis(axisOver(0, 100), true, true, info(), solid());
    auto result = std::dynamic_pointer_cast<VQDrawingGroup>(grid->scaleBy(kS, {250, 200}, kCentre, kLoupe));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->count(), 1u);
    auto lines = segmentsOf(result->objectAtIndex(0));
    ASSERT_GE(lines.size(), 3u);
    // Visible data: x from 45.125 to 54.875, each line across the loupe's height.
    const double step = lines[1][0] - lines[0][0];
    for (size_t i = 0; i < lines.size(); ++i) {
        // Undoes the magnification and then the mapping of info(): a line at 100 gives 250, and
        // (250 - 50) / 4 = 50. The bounds 45.125 and 54.875 map to 22 and 178, 3 points beyond the
        // loupe's sides.
        const double v = ((lines[i][0] - 100) / 4 + 250 - 50) / 4;
        EXPECT_GE(v, 45.125 - 1e-9);
        EXPECT_LE(v, 54.875 + 1e-9);
        EXPECT_DOUBLE_EQ(lines[i][1], 25);
        EXPECT_DOUBLE_EQ(lines[i][3], 175);
        if (i > 0) {
            EXPECT_NEAR(lines[i][0] - lines[i - 1][0], step, 1e-9);
        }
    }
    // The new group magnifies again through a new callback.
    EXPECT_TRUE(std::dynamic_pointer_cast<KRHighQualityXGrid>(result->higherQualityCallback()));
}

TEST(KRHighQualityGrid, LineNearAnExcludedEdgeIsLeftOut) {
    // Around the left edge of the graph: the tick at 0 lies on it.
    for (bool include : {false, true}) {
        // The edge at 50 is shown at (50 - 60) * 4 + 100 = 60, well inside the loupe, so a missing
        // line there is due to the flag and not to clipping.
        auto grid = KRHighQualityXGrid::createWithAxis(axisOver(0, 100), include, true, info(), solid());
        auto result = std::dynamic_pointer_cast<VQDrawingGroup>(grid->scaleBy(kS, {60, 200}, kCentre, kLoupe));
        ASSERT_NE(result, nullptr);
        auto lines = segmentsOf(result->objectAtIndex(0));
        const bool hasEdge = std::any_of(lines.begin(), lines.end(), [](const Segment& s) {
            return std::fabs(s[0] - ((50 - 60) * 4 + 100)) < 1e-9;
        });
        EXPECT_EQ(hasEdge, include);
    }
}

TEST(KRHighQualityGrid, YGridAcrossTheLoupe) {
    auto grid = KRHighQualityYGrid::createWithAxis(axisOver(0, 100), info(), 12, solid());
    auto result = std::dynamic_pointer_cast<VQDrawingGroup>(grid->scaleBy(kS, {250, 200}, kCentre, kLoupe));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->count(), 1u);
    auto lines = segmentsOf(result->objectAtIndex(0));
    ASSERT_GE(lines.size(), 2u);
    for (const auto& s : lines) {
        EXPECT_DOUBLE_EQ(s[0], 25);
        EXPECT_DOUBLE_EQ(s[2], 175);
        EXPECT_DOUBLE_EQ(s[1], s[3]);
    }
}

TEST(KRHighQualityGrid, NothingInViewOutsideTheGraph) {
    auto a = _Point2D{10, 10};
    auto x = KRHighQualityXGrid::createWithAxis(axisOver(0, 100), true, true, info(), solid());
    // Around (10, 10) the loupe reaches up to 28.75 while the graph starts at 50. The x grid
    // answers with null, the y grid and the labels with an empty group, so users of scaleBy() have
    // to expect both.
    EXPECT_EQ(x->scaleBy(kS, a, kCentre, kLoupe), nullptr);
    auto y = std::dynamic_pointer_cast<VQDrawingGroup>(
        KRHighQualityYGrid::createWithAxis(axisOver(0, 100), info(), 12, solid())->scaleBy(kS, a, kCentre, kLoupe));
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->isEmpty());
    auto labels = std::dynamic_pointer_cast<VQDrawingGroup>(
        KRHighQualityXLabels(axisOver(0, 100), info(), settings(), 0).scaleBy(kS, a, kCentre, kLoupe));
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->isEmpty());
}

TEST(KRHighQualityGrid, XAxisPinnedToTheSquareInTheLoupe) {
    // Half the side of the square that fits into the loupe's circle of radius 75, about 53. The
    // axis is drawn at its real place when that lies in the square, as with (50 - 60) * 4 + 100 =
    // 60, and otherwise at the square's bottom, 100 - 53 = 47. In the first case the real place
    // would be (50 - 200) * 4 + 100 = -500.
    const double d = 75 / std::sqrt(2.0);
    struct Case {
        _Point2D around;
        double axisY;
    } cases[] = {
        {{250, 200}, 100 - d},             // the real axis far below: bottom of the square
        {{250, 60}, (50 - 60) * 4 + 100},  // the graph's bottom edge inside the square
    };
    for (const auto& c : cases) {
        KRHighQualityXLabels labels(axisOver(0, 100), info(), settings(), 0);
        auto result = std::dynamic_pointer_cast<VQDrawingGroup>(labels.scaleBy(kS, c.around, kCentre, kLoupe));
        ASSERT_NE(result, nullptr);
        auto line = segmentsOf(result->objectAtIndex(0));
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(line[0][1], c.axisY, 1e-9);
        EXPECT_NEAR(line[0][3], c.axisY, 1e-9);
        EXPECT_NEAR(line[0][0], 100 - d, 1e-9);
        // Marks and labels below the line.
        auto marks = segmentsOf(result->objectAtIndex(1));
        ASSERT_FALSE(marks.empty());
        for (const auto& m : marks) EXPECT_LT(m[1], c.axisY);
        auto texts = textsOf(result);
        ASSERT_FALSE(texts.empty());
        for (const auto& t : texts) EXPECT_LT(t->whereToDraw().y, c.axisY);
    }
}

TEST(KRHighQualityGrid, YLabelsFactorOutACommonPowerOfTen) {
    auto values = info();
    values->setYLinearShiftScale(50 / 0.0006, 0.0006);  // 0..500000 over 50..350
    KRHighQualityYLabels labels(axisOver(0, 500000), values, settings());
    auto result = labels.scaleBy(kS, {250, 200}, kCentre, kLoupe);
    auto texts = textsOf(result);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->stringToCreate(), "10^{5}");
    // Visible values near 250000 read as mantissas.
    for (size_t i = 1; i < texts.size(); ++i) {
        // The visible values run from 218750 to 281250, so with 10^5 taken out the labels read
        // about 2.2 to 2.8. Index 0 is skipped because it holds the factor.
        const double shown = std::stod(texts[i]->stringToCreate());
        EXPECT_GT(shown, 0.5);
        EXPECT_LT(shown, 5);
    }
}

TEST(KRHighQualityGrid, ShortDateRangeShowsOneLineOfLabels) {
    const double t0 = 1700000000;  // 2023-11-14
    auto i = std::make_shared<VQ1DAdezDrawingInfo>();
    // Six hours over 400 points make 54 seconds a point. At scale 2 the loupe shows 75 of these
    // points, a little over an hour in the middle of the range.
    i->setXLinearShiftScale(-t0, 400.0 / 21600);
    i->setYLinearShiftScale(0, 3);
    i->setGraphRegion(VQRect{0, 50, 400, 300});
    KRHighQualityXLabels labels(axisOver(t0, t0 + 21600, true), i, settings(), 0);
    auto texts = textsOf(labels.scaleBy(2, {200, 200}, kCentre, kLoupe));
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) EXPECT_DOUBLE_EQ(t->whereToDraw().y, texts[0]->whereToDraw().y);
}

}  // namespace
