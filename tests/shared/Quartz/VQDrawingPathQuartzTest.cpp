/*
 * Covers rounded rectangles and the two nodes that hold a general path of moves, lines, curves and
 * closings: one wraps a graphics path, the other a Bezier path. Paths are built element by
 * element, wrapped by a factory, and then checked for hits, for the segment found under a point,
 * for SVG line breaks and for the stored description. Both kinds should agree on hits, but they
 * break their SVG lines differently. Descriptions are read back into nodes, including damaged
 * ones.
 */
#include <gtest/gtest.h>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_path_quartz_test_file {

namespace {

const VQColor black = VQColor::rgb(0, 0, 0);

// The callback has to add at least one element, because withPath returns null for an empty path
// and the style is set through the result. A width of 0 leaves the node without a curve style.
VQDrawingPathBezier::Ptr bezier(std::function<void(platform::GraphicsPath&)> build, double width = 0) {
    VQBezierPath b;
    build(b.path);
    auto node = VQDrawingPathBezier::withPath(b);
    if (width > 0) node->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, width));
    return node;
}

} // namespace

TEST(VQDrawingPathQuartz, RoundedRectangles) {
    auto plain = VQDrawingPath::roundedRectangle({0, 0, 10, 10}, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathRectangle>(plain));
    // The radius of 10 is limited to half the shorter side, 12 / 2 = 6.
    auto rounded = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(VQDrawingPath::roundedRectangle({0, 0, 12, 40}, 10));
    ASSERT_TRUE(rounded);
    // Corner radius 6: the bottom edge starts 6 from the left.
    EXPECT_EQ(rounded->path().elements()[0].points[0].x, 6);
    EXPECT_EQ(VQBezierPath::withRoundedRect({0, 0, 10, 10}, 2).path.bounds().width, 10);
}

TEST(VQDrawingPathQuartz, BezierLineHits) {
    auto line = bezier([](platform::GraphicsPath& p) { p.moveTo(0, 0); p.lineTo(10, 0); }, 4);
    EXPECT_TRUE(line->hitTestForPointScale({5, 2.9}, 1));
    EXPECT_FALSE(line->hitTestForPointScale({5, 3}, 1));
    EXPECT_TRUE(line->hitTestForPointScale({12.5, 0.5}, 1));
    // Reach at the ends is not round: this point is about 3.5 from the end at (0, 0), yet it hits,
    // while 3 straight above the middle of the line is already a miss.
    EXPECT_TRUE(line->hitTestForPointScale({-2, 2.9}, 1));
    auto bare = bezier([](platform::GraphicsPath& p) { p.moveTo(0, 0); p.lineTo(10, 0); });
    EXPECT_FALSE(bare->hitTestForPointScale({5, 2.5}, 1));
    EXPECT_EQ(VQDrawingPathBezier::withPath(VQBezierPath{}), nullptr);
    EXPECT_EQ(line->magnify(1), line);
}

TEST(VQDrawingPathQuartz, CurveAndClosingEdgeHits) {
    auto curve = bezier([](platform::GraphicsPath& p) { p.moveTo(0, 0); p.curveTo(0, 10, 10, 10, 10, 0); });
    // Halfway along, the curve is at x 5 and y (3 * 10 + 3 * 10) / 8 = 7.5, so this point lies on
    // it. {5, 4} is 3.5 below the curve, and the open side between the two ends is not an edge.
    EXPECT_TRUE(curve->hitTestForPointScale({5, 7.5}, 1));
    EXPECT_FALSE(curve->hitTestForPointScale({5, 4}, 1));
    auto triangle = [](platform::GraphicsPath& p) {
        p.moveTo(0, 0);
        p.lineTo(30, 0);
        p.lineTo(0, 30);
        p.closeSubpath();
    };
    auto b = bezier(triangle);
    platform::GraphicsPath g;
    triangle(g);
    auto q = VQDrawingPathFromCGPath::createWithCGPath(g);
    for (const VQDrawingPath* node : {static_cast<const VQDrawingPath*>(b.get()), static_cast<const VQDrawingPath*>(q.get())}) {
        // The edge from (0, 30) back to (0, 0) exists only through closeSubpath, and it must be
        // hit like a drawn line. {8, 8} is inside, at least 8 from every edge.
        EXPECT_TRUE(node->hitTestForPointScale({0.5, 15}, 1));
        EXPECT_FALSE(node->hitTestForPointScale({8, 8}, 1));
    }
}

TEST(VQDrawingPathQuartz, SegmentsLoopsAndQuadraticCurves) {
    platform::GraphicsPath two;
    two.moveTo(0, 0);
    two.lineTo(10, 0);
    two.moveTo(0, 20);
    two.lineTo(10, 20);
    two.lineTo(10, 30);
    auto node = VQDrawingPathFromCGPath::createWithCGPath(two);
    int loop = 7;
    double fraction = -1;
    // Segments are numbered from 0 across the loops: one in the first loop, then two in the
    // second, so the upright one is 2. Height 25 is halfway between 20 and 30. A miss sets the
    // loop to -1 too, and either output pointer may be null.
    EXPECT_EQ(node->findSegmentForPoint({10, 25}, 1, &loop, &fraction), 2);
    EXPECT_EQ(loop, 1);
    EXPECT_NEAR(fraction, 0.5, 1e-12);
    EXPECT_EQ(node->findSegmentForPoint({5, 10}, 1, &loop, nullptr), -1);
    EXPECT_EQ(loop, -1);
    EXPECT_EQ(node->findSegmentForPoint({10, 20}, 1, nullptr, nullptr), 2);  // on two segments: the later

    platform::GraphicsPath quad;
    quad.moveTo(0, 0);
    quad.quadCurveTo(5, 10, 10, 0);
    quartz_test::clearMessages();
    // The quadratic curve passes through {5, 5}, since its height halfway is 2 * 10 / 4 = 5. Hit
    // testing does not handle such elements: it logs a message and finds nothing.
    EXPECT_FALSE(VQDrawingPathFromCGPath::createWithCGPath(quad)->hitTestForPointScale({5, 5}, 1));
    EXPECT_TRUE(quartz_test::received("quad not finished"));
}

TEST(VQDrawingPathQuartz, SVGLineBreaks) {
    platform::GraphicsPath many;
    many.moveTo(0, 0);
    for (int i = 1; i < 30; ++i) many.lineTo(i, i);
    std::string s;
    VQSVGInfo info;
    VQDrawingPathFromCGPath::createWithCGPath(many)->addToSVGStream(s, "", 100, info);
    EXPECT_EQ(s.substr(0, 34), "<path d=\"M 0, 100 L 1, 99 L 2, 98 ");
    size_t lines = 0;
    for (size_t at = 0; (at = s.find('\n', at)) != std::string::npos; ++at) {
        ++lines;
        if (at + 1 < s.size()) {
            EXPECT_NE(s[at + 1], ' ');
        }
    }
    EXPECT_GT(lines, 3u);

    std::string b;
    VQBezierPath path;
    path.path = many;
    VQDrawingPathBezier::withPath(path)->addToSVGStream(b, "", 100, info);
    // Unlike the other node, this one indents continuation lines, by the 9 characters that precede
    // the path data.
    EXPECT_NE(b.find("\n         L "), std::string::npos);
}

TEST(VQDrawingPathQuartz, DrawingDescriptionForms) {
    platform::GraphicsPath rect;
    rect.addRect({0, 0, 2, 3});
    auto node = VQDrawingPathFromCGPath::createWithCGPath(rect);
    auto entry = node->qxgDescription();
    auto a = VQDoubleArrayContainer::convertFromRawFormat(*entry->get("CGPath"));
    ASSERT_EQ(a->m(), 2);
    // An element takes a header column with its code, then a column per point. The rectangle is a
    // move and three lines at 2 columns each plus a closing with 1, which makes 9. Entries 0, 4
    // and 16 are the headers of the move, the first line and the closing.
    ASSERT_EQ(a->n(), 9);
    const double* v = a->constDoublePointer();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[4], 1);
    EXPECT_EQ(v[16], 4);
    auto back = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(VQDrawingPathFromCGPath::createFromQXG(*entry, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->path().elementCount(), 5u);

    // An unknown element code ends the path there; what was read is kept.
    auto damaged = VQDoubleArrayContainer::createArrayOfSizeMNO(2, 5, 1);
    // Read in pairs: a move (code 0) to (1, 1), a line (code 1) to (2, 2), then code 9, which is
    // not known. Two elements survive.
    const double values[10] = {0, 0, 1, 1, 1, 0, 2, 2, 9, 0};
    std::copy(values, values + 10, damaged->mutableDoublePointer());
    platform::PropertyList e = platform::PropertyList::dictionary({{"CGPath", damaged->convertToRawFormat()}});
    quartz_test::clearMessages();
    auto partial = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(VQDrawingPathFromCGPath::createFromQXG(e, nullptr));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->path().elementCount(), 2u);
    EXPECT_TRUE(quartz_test::received("Unexpected type in CGPath"));
    platform::PropertyList wrong = platform::PropertyList::dictionary({{"CGPath", VQDoubleArrayContainer::createArrayOfSizeMNO(3, 2, 1)->convertToRawFormat()}});
    EXPECT_EQ(VQDrawingPathFromCGPath::createFromQXG(wrong, nullptr), nullptr);
    EXPECT_TRUE(quartz_test::received("Incorrect array size for CGPath"));

    auto curve = bezier([](platform::GraphicsPath& p) { p.moveTo(0, 0); p.curveTo(0, 10, 10, 10, 10, 0); p.closeSubpath(); }, 2);
    auto bentry = curve->qxgDescription();
    ASSERT_TRUE(bentry);
    auto bback = std::dynamic_pointer_cast<VQDrawingPathBezier>(VQDrawingPathBezier::createFromQXG(*bentry, nullptr));
    ASSERT_TRUE(bback);
    EXPECT_EQ(bback->bezierPath().path.elementCount(), 3u);
    EXPECT_EQ(bback->curveStyle()->lineWidth(), 2);
}

}  // namespace vq_drawing_path_quartz_test_file
