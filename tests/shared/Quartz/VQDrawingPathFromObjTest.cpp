/*
 * Tests the node that draws a path made of loops of points, from building it to drawing, hit
 * testing, SVG output and derived copies. The helpers pack points into a two-row table in which a
 * header column precedes each loop, and the factory turns the resulting path into a node. Bad
 * input is handled in stages: the factory and the setter turn away some paths, and others are
 * reported when drawn. The message log is shared, so tests clear it before the step whose reports
 * they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

const VQColor black = VQColor::rgb(0, 0, 0);

// A path from loops of points.
VQDrawingPathFromObj::PathPtr pathOf(const std::vector<std::vector<_Point2D>>& loops) {
    // A loop takes one header column, holding 0 and its point count, plus one column per point.
    // The single loop (0, 0), (1, 1) therefore needs 3 columns: (0, 2), (0, 0), (1, 1). The count
    // must match what is written below, since the pointer simply runs on through the array.
    long columns = 0;
    for (const auto& l : loops) columns += 1 + static_cast<long>(l.size());
    MutableDoubleArray a(2, columns, 1);
    double* p = a.Pointer();
    for (const auto& l : loops) {
        *p++ = 0;
        *p++ = static_cast<double>(l.size());
        for (auto q : l) {
            *p++ = q.x;
            *p++ = q.y;
        }
    }
    return VQContainerPath2D::createPathFromObject(Path2D(a));
}

// n points spread over the given number of loops.
VQDrawingPathFromObj::PathPtr bigPath(long n, long loopCount) {
    // Points are dealt out in turn, so loop sizes differ by at most one: 160000 points over 3
    // loops give 53334, 53333 and 53333.
    std::vector<std::vector<_Point2D>> loops(static_cast<size_t>(loopCount));
    for (long i = 0; i < n; ++i) loops[static_cast<size_t>(i % loopCount)].push_back({static_cast<double>(i), 0});
    return pathOf(loops);
}

} // namespace

TEST(VQDrawingPathFromObj, SingleLines) {
    EXPECT_EQ(VQDrawingPath::singleLineFrom({1, 1}, {1, 1}), nullptr);
    // NaN compares unequal even to itself, so these two ends do not count as the same point and a
    // node is still made.
    EXPECT_TRUE(VQDrawingPath::singleLineFrom({NAN, 1}, {NAN, 1}));
    auto line = std::dynamic_pointer_cast<VQDrawingPathFromObj>(VQDrawingPath::singleLineFrom({0, 0}, {1, 1}));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->path()->numberOfPoints(), 2);
    EXPECT_EQ(line->path()->numberOfLoops(), 1);
    EXPECT_EQ(line->textDescription(), "2 points");
}

TEST(VQDrawingPathFromObj, PathsOverThePointLimitsAreReported) {
    quartz_test::clearMessages();
    // The number of loops matters as well as the number of points: 160000 points are refused in 3
    // loops and accepted in 4. A refusal gives an empty node, not null.
    auto tooDense = VQDrawingPathFromObj::createFromPath(bigPath(160000, 3));
    EXPECT_TRUE(tooDense->isEmpty());
    EXPECT_TRUE(quartz_test::receivedContaining("A path of 160000 points in 3 loops"));
    quartz_test::clearMessages();
    auto fine = VQDrawingPathFromObj::createFromPath(bigPath(160000, 4));
    EXPECT_EQ(fine->path()->numberOfPoints(), 160000);
    EXPECT_TRUE(quartz_test::messages().empty());

    auto node = VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {1, 1}}}));
    // The setter is stricter than the factory, which took 160000 points above. A refused path
    // leaves the node empty; the two points it had before are gone.
    node->setPath(bigPath(50001, 10));
    EXPECT_TRUE(node->isEmpty());
    EXPECT_TRUE(quartz_test::receivedContaining("A path of 50001 points is more than a drawing path takes"));

    // Beyond what is ever drawn: reported once, not at every draw.
    quartz_test::clearMessages();
    auto huge = VQDrawingPathFromObj::createFromPath(bigPath(2000001, 100));
    huge->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    quartz_test::render(*huge, 4, 4);
    quartz_test::render(*huge, 4, 4);
    EXPECT_EQ(quartz_test::messages().size(), 1u);
    EXPECT_TRUE(quartz_test::receivedContaining("is more than can be drawn"));
}

TEST(VQDrawingPathFromObj, NonFinitePointsAreDroppedAndBadTablesReported) {
    auto node = VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {NAN, 1}, {2, 2}, {3, 3}}}));
    EXPECT_LT(node->path()->numberOfPoints(), 4);
    EXPECT_GT(node->path()->numberOfPoints(), 0);
    EXPECT_FALSE(node->path()->containsNaNorInf());

    // A loop table whose first count is 1.
    ArrayOf<_Point2D> points(2);
    points.Pointer()[0] = {0, 0};
    points.Pointer()[1] = {1, 1};
    ArrayOf<int> table(2);
    table.Pointer()[0] = 1;
    table.Pointer()[1] = 0;
    // The constructor is called directly, without the factory, so the faulty table gets as far as
    // drawing. The log is cleared after construction, which ties the report to the render.
    auto bad = std::make_shared<VQDrawingPathFromObj>(
        VQContainerPath2D::createPathFromObject(Path2D(points, table, 0)));
    bad->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    quartz_test::clearMessages();
    auto image = quartz_test::render(*bad, 4, 4);
    EXPECT_EQ(quartz_test::inkCount(*image), 0);
    EXPECT_TRUE(quartz_test::received("Internal error: Drawing a path with incorrect format."));
    quartz_test::clearMessages();
    EXPECT_EQ(VQDrawingPathFromObj::createFromPath(nullptr), nullptr);
    EXPECT_TRUE(quartz_test::received("Internal error: Trying to create a nil path."));
}

TEST(VQDrawingPathFromObj, ClosingFillingAndHits) {
    // The centre is 3 from every edge and misses while the square is just an outline; {5, 3.5} is
    // 1.5 from the lower edge and hits. Filling makes the interior count, and a copy keeps the
    // fill.
    auto square = VQDrawingPathFromObj::createFromPath(pathOf({{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}}));
    square->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    EXPECT_FALSE(square->hitTestForPointScale({5, 5}, 1));
    EXPECT_TRUE(square->hitTestForPointScale({5, 3.5}, 1));
    square->shouldFillCurve();
    EXPECT_TRUE(square->hitTestForPointScale({5, 5}, 1));
    auto image = quartz_test::render(*square, 10, 10);
    EXPECT_EQ(quartz_test::alphaAt(*image, 5, 5), 255);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromObj>(square->copy())->fillsCurve());

    auto diagonal = VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {10, 10}}}));
    diagonal->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 2));
    // The box grows by 3 on every side, more than the 1 that half the line width would give.
    EXPECT_EQ(diagonal->boundingRectangle(), (VQRect{-3, -3, 16, 16}));
}

TEST(VQDrawingPathFromObj, SVGPathData) {
    std::string s;
    VQSVGInfo info;
    // The last point repeats the first, which makes the loop closed: the point is still written
    // and a z follows it. The open line further down gets no z.
    VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}))
        ->addToSVGStream(s, "", 100, info);
    EXPECT_EQ(s, "<path d=\"M 0 100 L 10 100 L 10 90 L 0 90 L 0 100 z \"/>\n");
    s.clear();
    VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {10, 0}}}))->addToSVGStream(s, "", 100, info);
    EXPECT_EQ(s, "<path d=\"M 0 100 L 10 100 \"/>\n");

    std::vector<_Point2D> long1, long2;
    for (int i = 0; i < 30; ++i) long1.push_back({1000.5 + i, 2000.25});
    for (int i = 0; i < 5; ++i) long2.push_back({i * 1.0, 0});
    s.clear();
    auto node = VQDrawingPathFromObj::createFromPath(pathOf({long1, long2}));
    node->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    node->addToSVGStream(s, "  ", 0, info);
    size_t start = 0;
    int lines = 0;
    // The text has to end with a newline for this loop to finish: otherwise find gives npos, and
    // end + 1 wraps round to 0.
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        std::string line = s.substr(start, end - start);
        if (lines > 0 && line.find("stroke=") == std::string::npos) {
            // Continuation lines align with the path data: 2 characters of indent plus the 9 of
            // the opening up to the quote make 11.
            EXPECT_EQ(line.substr(0, 11), "           ") << line;
            EXPECT_NE(line[11], ' ') << line;
        }
        EXPECT_LE(line.size(), 100u + 30u) << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 3);
    EXPECT_NE(s.find("\n    stroke=\"black\""), std::string::npos);
}

TEST(VQDrawingPathFromObj, DerivedNodes) {
    auto node = VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {1, 2}, {3, 1}}}));
    EXPECT_EQ(node->magnify(1), node);
    EXPECT_NE(node->magnifyXY(1, 1), node);
    auto twice = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node->magnify(2));
    EXPECT_EQ(twice->path()->boundingRectangle(), (VQRect{0, 0, 6, 4}));
    // Points are taken relative to {1, 1} and then doubled, so the corner at 0 goes to (0 - 1) * 2
    // = -2.
    auto moved = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node->scaleBy(2, {1, 1}, {0, 0}, {}));
    EXPECT_EQ(moved->path()->boundingRectangle(), (VQRect{-2, -2, 6, 4}));

    auto stroked = VQDrawingPathFromObj::createFromPath(pathOf({{{0, 0}, {10, 0}, {10, 10}}}));
    stroked->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    EXPECT_EQ(stroked->simplifyDrawingOutside({-100, -100, 200, 200}), stroked);
    EXPECT_EQ(stroked->simplifyDrawingOutside({500, 500, 10, 10}), nullptr);
    auto half = std::dynamic_pointer_cast<VQDrawingPathFromObj>(stroked->simplifyDrawingOutside({-1, -1, 4, 2}));
    ASSERT_TRUE(half);
    EXPECT_LT(half->path()->boundingRectangle().width, 10);

    std::vector<_Point2D> dense;
    for (int i = 0; i < 100; ++i) dense.push_back({i * 0.01, 0});
    auto straight = VQDrawingPathFromObj::createFromPath(pathOf({dense}));
    auto simpler = std::dynamic_pointer_cast<VQDrawingPathFromObj>(straight->simplifyForBitmapAfterScale(1, 1));
    ASSERT_NE(simpler, straight);
    EXPECT_LT(simpler->path()->numberOfPoints(), 10);
}
