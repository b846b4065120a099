/*
 * Checks the grid lines the style sheet builds from axis ticks: which ticks get a line, where it
 * runs, how dashes are fitted and what comes back when no line is left. The tests pass ticks,
 * styles and a data-to-drawing mapping to xGridLines or yGridLines and read the result back mostly
 * as segments of labelled path nodes. The two flags before the mapping say whether a line on the
 * start edge and one on the end edge of the graph region are kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/HighQuality/KRHighQualityXGrid.h"
#include "app/Graphs/HighQuality/KRHighQualityYGrid.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "tests/app/Graphs/Commands/Base/Axes/StyleSheetTestSupport.h"
#include "tests/app/Foundation/Utilities/SegmentTestSupport.h"

namespace {
using style_test::GraphFixture;
using style_test::linearInfo;

VQAxis::Ptr ticks(std::vector<double> major, std::optional<std::vector<double>> minor = std::nullopt) {
    return VQAxis::initWithMajorMinor(std::move(major), std::move(minor));
}

VQDrawingStyleCurve::Ptr solid() { return VQDrawingStyleCurve::createWithColor(VQColor(), 1); }

// The segments (x1, y1, x2, y2) of the path node with the description.
std::vector<segment_test::Segment> segmentsOf(const VQDrawingGroup& group, const std::string& label) {
    std::vector<segment_test::Segment> result;
    // Major and minor lines sit in separate children told apart by their description. A label that
    // no child carries gives an empty list, not a failure.
    for (const auto& child : group.children())
        if (child->descriptionString() && *child->descriptionString() == label)
            for (const auto& s : segment_test::segmentsOf(child)) result.push_back(s);
    return result;
}

TEST(KRStyleSettingsGraphGrid, BothStylesMissingGivesNone) {
    GraphFixture f;
    auto info = linearInfo({0, 0, 100, 100});
    // Both axes have ticks here, so the null result comes from the missing styles alone.
    EXPECT_EQ(f.style().xGridLines(ticks({10, 20}), ticks({10}), nullptr, nullptr, true, true, info), nullptr);
    EXPECT_EQ(f.style().yGridLines(ticks({10, 20}), ticks({10}), nullptr, nullptr, true, true, info), nullptr);
}

TEST(KRStyleSettingsGraphGrid, LinesOfAKnownAxisCrossTheGraphRegion) {
    GraphFixture f;
    // Data 0..10 maps to drawing 50..250 in x and 40..140 in y.
    auto info = linearInfo({50, 40, 200, 100}, 20, 50, 10, 40);
    auto x = f.style().xGridLines(ticks({0, 5, 10}, std::vector<double>{2.5, 7.5}), ticks({0, 10}), solid(), solid(),
                                  false, true, info);
    ASSERT_NE(x, nullptr);
    // The line on the left edge is left out, the right one kept.
    auto major = segmentsOf(*x, "X Grid");
    // Ticks 0, 5 and 10 land at x = 50, 150 and 250. The start flag is false and 50 is the left
    // edge, which leaves 150 and 250.
    ASSERT_EQ(major.size(), 2u);
    EXPECT_EQ(major[0], (std::array<double, 4>{150, 40, 150, 140}));
    EXPECT_EQ(major[1], (std::array<double, 4>{250, 40, 250, 140}));
    auto minor = segmentsOf(*x, "X Minor Grid");
    ASSERT_EQ(minor.size(), 2u);
    // Minor tick 2.5 lands at 50 + 20 · 2.5 = 100. Neither minor tick lies on an edge, so both are
    // drawn.
    EXPECT_DOUBLE_EQ(minor[0][0], 100);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRHighQualityXGrid>(x->higherQualityCallback()));

    // The flags are the other way round here: tick 0 at y = 40 stays on the start edge, and tick
    // 10 at y = 140 falls away on the end edge.
    auto y = f.style().yGridLines(ticks({0, 5, 10}), ticks({0, 10}), solid(), nullptr, true, false, info);
    ASSERT_NE(y, nullptr);
    auto lines = segmentsOf(*y, "Y Grid");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::array<double, 4>{50, 40, 250, 40}));
    EXPECT_EQ(lines[1], (std::array<double, 4>{50, 90, 250, 90}));
    EXPECT_TRUE(std::dynamic_pointer_cast<KRHighQualityYGrid>(y->higherQualityCallback()));
}

TEST(KRStyleSettingsGraphGrid, DenseAxesAreThinnedToAFewHundredLines) {
    GraphFixture f;
    auto info = linearInfo({0, 0, 1000, 100});
    struct Case {
        size_t ticks, lines;
    } cases[] = {{199, 199}, {200, 200}, {450, 225}};
    for (const auto& c : cases) {
        std::vector<double> values;
        // The values run from 1 up to the tick count, inside the width of 1000, so only thinning
        // can change the number of lines. Index i holds the value i + 1, which is why index 448 is
        // expected at 449.
        for (size_t i = 0; i < c.ticks; ++i) values.push_back(1 + static_cast<double>(i));
        auto x = f.style().xGridLines(ticks(values), nullptr, solid(), nullptr, true, true, info);
        ASSERT_NE(x, nullptr);
        auto lines = segmentsOf(*x, "X Grid");
        EXPECT_EQ(lines.size(), c.lines) << c.ticks;
        if (c.ticks == 450) {
            // Indexes 0, 2, 4, ..., 448.
            EXPECT_DOUBLE_EQ(lines[1][0], 3);
            EXPECT_DOUBLE_EQ(lines.back()[0], 449);
        }
    }
}

TEST(KRStyleSettingsGraphGrid, EdgeToleranceIsThreeTenthsOfAPoint) {
    GraphFixture f;
    auto info = linearInfo({0, 0, 100, 100});
    // Data and drawing units are the same here, so the tick at 0.2 is 0.2 from the left edge. That
    // counts as lying on the edge and the line goes; at 0.3 it stays.
    auto near = f.style().xGridLines(ticks({0.2, 50}), nullptr, solid(), nullptr, false, true, info);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(segmentsOf(*near, "X Grid").size(), 1u);
    auto off = f.style().xGridLines(ticks({0.3, 50}), nullptr, solid(), nullptr, false, true, info);
    EXPECT_EQ(segmentsOf(*off, "X Grid").size(), 2u);
    // With the start flag on, closeness to the edge no longer matters and the tick at 0.2 gets its
    // line.
    auto included = f.style().xGridLines(ticks({0.2, 50}), nullptr, solid(), nullptr, true, true, info);
    EXPECT_EQ(segmentsOf(*included, "X Grid").size(), 2u);
}

TEST(KRStyleSettingsGraphGrid, NothingLeftIsNoneForXAndAnEmptyGroupForY) {
    GraphFixture f;
    auto info = linearInfo({0, 0, 100, 100});
    // One tick on each edge and one that is not a number: with both flags off the first two are
    // left out as edge lines, and NAN gives no line either.
    auto onEdges = ticks({0, 100, NAN});
    EXPECT_EQ(f.style().xGridLines(onEdges, nullptr, solid(), nullptr, false, false, info), nullptr);
    EXPECT_EQ(f.style().xGridLines(VQAxis::createEmpty(), nullptr, solid(), nullptr, true, true, info), nullptr);
    // For y the group exists even without lines and still carries its callback, so a null check
    // alone does not tell a caller whether there is anything to draw.
    auto y = f.style().yGridLines(onEdges, nullptr, solid(), nullptr, false, false, info);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->isEmpty());
    EXPECT_TRUE(std::dynamic_pointer_cast<KRHighQualityYGrid>(y->higherQualityCallback()));
}

TEST(KRStyleSettingsGraphGrid, DashesOfVerticalLinesMeetHorizontalLines) {
    GraphFixture f;
    // Tag 1 turns the grid on in both directions, so there are horizontal lines for the dashes to
    // meet.
    f.set("Grid X and/or Y", 1);
    auto info = linearInfo({0, 10, 100, 100});
    auto dashed = VQDrawingStyleCurve::createWithColor(VQColor(), 1);
    const double pattern[] = {2, 3};
    dashed->setDashPattern(pattern, 2, 0);
    auto x = f.style().xGridLines(ticks({50}), ticks({20, 45}), dashed, nullptr, true, true, info);
    ASSERT_NE(x, nullptr);
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(x->objectAtIndex(0));
    ASSERT_NE(node, nullptr);
    // The vertical line starts at y = 10, where the region begins, and the horizontal lines lie at
    // 20 and 45. These are 25 apart, five repeats of the 2 + 3 pattern.
    auto expected = dashed->adjustPatternToMatchStart(10, 20, 45);
    EXPECT_EQ(node->curveStyle()->dashPattern(), expected->dashPattern());
    EXPECT_DOUBLE_EQ(node->curveStyle()->patOffset(), expected->patOffset());
    // The loupe keeps the style as given.
    auto callback = std::dynamic_pointer_cast<KRHighQualityXGrid>(x->higherQualityCallback());
    // Pointers are compared, so the callback must hold the very style that was passed in, while
    // the drawn node has an adjusted one.
    EXPECT_EQ(callback->gridStyle(), dashed);
}

}  // namespace
