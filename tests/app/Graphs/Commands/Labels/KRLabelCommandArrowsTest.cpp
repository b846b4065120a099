// The arrow builder of the label: head lengths and insets, every route with
// the direction of its head, the heads, the colour of no opacity, the menu
// previews, and the geometry as SVG read back by a path parser of its own
// and rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/UI/PopUpButton.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace label_test;
using Type = platform::GraphicsPath::ElementType;

constexpr double kArrowPi = 3.141592653589793;
// The tip is the fixed point for most cases below, so a tail such as (140, 130) lies 40 to the
// right and 30 up, at distance 50. The 3-4-5 proportions keep the expected coordinates exact in
// decimals.
const _Point2D kTip{100, 100};

// The end point of every element of a path (none for a close).
std::vector<_Point2D> endPoints(const platform::GraphicsPath& path) {
    std::vector<_Point2D> points;
    for (const auto& e : path.elements()) {
        // The last point of an element is where it ends: a curve stores its two control points
        // first. A close stores no point and is left out, so an index into this list matches an
        // index into elements() only as long as no close comes before it.
        const int n = platform::GraphicsPath::pointCount(e.type);
        if (n > 0) points.push_back({e.points[n - 1].x, e.points[n - 1].y});
    }
    return points;
}

// A failure is reported at the lines inside this helper, not at the call, so the text passed in is
// what tells one check from another.
void expectNear(_Point2D a, _Point2D b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

// The head's outer corner (1.3h, -0.75h) of its own frame for the direction θ.
_Point2D headCorner(double theta, double h) {
    // Rotates the corner by θ and moves it to the tip. θ runs from the tip back along the line,
    // not the way the arrow points, so 1.3h lies on the tail's side. With θ = 0 and h = 8 the
    // corner is (110.4, 94).
    const double c = std::cos(theta), s = std::sin(theta);
    return {kTip.x + 1.3 * h * c + 0.75 * h * s, kTip.y + 1.3 * h * s - 0.75 * h * c};
}

TEST(LabelArrows, HeadLengthsFollowTheirRule) {
    struct Case {
        int64_t rule;
        double width, expected;
    };
    // Each row gives rule, line width and expected length; the explicit length passed is always 9.
    // Rules 1 to 4 grow with the width, and rule 5 gives 0 even at width 7. Rule 10 ignores the
    // width and returns the 9. Rules 7 and 0 come out at three times the width, 6 for width 2 and
    // 9 for width 3.
    const Case cases[] = {{1, 1, 2.8},        {1, 3, 6},  {2, 1, 4.0},  {2, 3, 8},   {3, 1, 6},  {3, 4, 12},
                          {4, 1, 8},          {4, 5, 20}, {5, 7, 0},    {10, 7, 9},  {7, 2, 6},  {0, 3, 9}};
    for (const Case& c : cases)
        EXPECT_NEAR(KRLabelCommand::headLength(c.rule, c.width, 9), c.expected, 1e-12) << c.rule << " " << c.width;
}

TEST(LabelArrows, EveryRouteStopsShortOfTheTipAndTurnsTheHeadAlongItsLastSegment) {
    // Head rule 10 with length 8 and the filled head: the inset is 8.
    struct Case {
        int64_t route;
        _Point2D tail;
        std::vector<_Point2D> line;  // end points after the start at the tail
        std::vector<Type> kinds;
        // Direction from the tip back along the last segment, which for a bent route is not the
        // direction of the tail. For route 2 from (140, 130) the last leg is vertical, hence π/2,
        // although the tail itself lies at atan2(30, 40).
        double theta;
    };
    // E and D are spans from the tail to the inset end of the line, not to the tip: 130 - 108 = 22
    // and 160 - 108 = 52. Bends and control points are placed by these shortened spans, so route 7
    // turns at 130 - 11 = 119 rather than at 115.
    const double E = 22, D = 52;
    // Route 1 takes 8 off a length of 50: 100 + 8 * 0.8 = 106.4 and 100 + 8 * 0.6 = 104.8. A tail
    // on the tip has no direction and counts as θ = 0. Tails level with the tip, or straight above
    // or below it, collapse the bent routes to a single segment. In routes 2 and 3 that segment
    // can run right to the tip, while routes 6 and 7 still keep the inset. Route 8 arrives along
    // the axis on which the tail is farther away.
    const std::vector<Case> cases = {
        {1, {140, 130}, {{106.4, 104.8}}, {Type::LineTo}, std::atan2(30, 40)},
        {1, kTip, {{108, 100}}, {Type::LineTo}, 0},
        {2, {140, 130}, {{100, 130}, {100, 108}}, {Type::LineTo, Type::LineTo}, kArrowPi / 2},
        {2, {60, 100}, {{100, 100}}, {Type::LineTo}, kArrowPi},
        {2, {140, 100}, {{100, 100}}, {Type::LineTo}, 0},
        {3, {140, 130}, {{140, 100}, {108, 100}}, {Type::LineTo, Type::LineTo}, 0},
        {3, {100, 60}, {{100, 100}}, {Type::LineTo}, -kArrowPi / 2},
        {4, {140, 130}, {{100, 108}}, {Type::CurveTo}, kArrowPi / 2},
        {4, {140, 100}, {{108, 100}}, {Type::LineTo}, 0},
        {5, {140, 130}, {{108, 100}}, {Type::CurveTo}, 0},
        {5, {100, 130}, {{100, 108}}, {Type::LineTo}, kArrowPi / 2},
        {6, {140, 130}, {{124, 130}, {124, 100}, {108, 100}}, {Type::LineTo, Type::LineTo, Type::LineTo}, 0},
        {6, {60, 100}, {{92, 100}}, {Type::LineTo}, kArrowPi},
        {7, {140, 130}, {{140, 130 - E / 2}, {100, 130 - E / 2}, {100, 108}}, {Type::LineTo, Type::LineTo, Type::LineTo},
         kArrowPi / 2},
        {7, {100, 40}, {{100, 92}}, {Type::LineTo}, -kArrowPi / 2},
        {8, {110, 160}, {{100, 108}}, {Type::CurveTo}, kArrowPi / 2},
        {8, {160, 110}, {{108, 100}}, {Type::CurveTo}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route << " tail " << c.tail.x << "," << c.tail.y);
        // After the colour come the line width 1, the head rule 10, the head length 8, the head
        // style 1 and the route. Rule 10 makes the head length exactly 8, so the expected points
        // do not depend on the width.
        auto group = KRLabelCommand::arrowFrom(kTip, c.tail, VQColor::grey(0), 1, 10, 8, 1, c.route);
        const auto paths = beziersOf(group);
        // The line comes first and the head second, and everything below indexes on that order. A
        // failed ASSERT leaves the whole test, so the remaining cases are then not run.
        ASSERT_EQ(paths.size(), 2u);
        const auto& line = paths[0]->bezierPath().path;
        ASSERT_EQ(line.elementCount(), c.kinds.size() + 1);
        EXPECT_EQ(line.elements()[0].type, Type::MoveTo);
        expectNear(endPoints(line)[0], c.tail, "starts at the tail");
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            EXPECT_EQ(line.elements()[k + 1].type, c.kinds[k]);
            expectNear(endPoints(line)[k + 1], c.line[k], "segment end");
        }
        // Line and filled head need opposite fill settings, which is why they are two paths. The
        // open head and the circles checked in the next test are only stroked and share the line's
        // path.
        EXPECT_FALSE(paths[0]->curveStyle()->fillCurve());
        EXPECT_TRUE(paths[1]->curveStyle()->fillCurve());
        const auto head = endPoints(paths[1]->bezierPath().path);
        // Tip and two outer corners; the close that completes the triangle has no point of its
        // own.
        ASSERT_EQ(head.size(), 3u);
        expectNear(head[0], kTip, "the head's point is the tip");
        expectNear(head[1], headCorner(c.theta, 8), "the head points along the last segment");
    }
    // The curves: both control points on the elbow.
    auto curve = KRLabelCommand::arrowFrom(kTip, {140, 130}, VQColor::grey(0), 1, 10, 8, 1, 4);
    const auto& e = beziersOf(curve)[0]->bezierPath().path.elements()[1];
    expectNear({e.points[0].x, e.points[0].y}, {100, 130}, "first control point");
    expectNear({e.points[1].x, e.points[1].y}, {100, 130}, "second control point");
    auto s = KRLabelCommand::arrowFrom(kTip, {160, 110}, VQColor::grey(0), 1, 10, 8, 1, 8);
    const auto& f = beziersOf(s)[0]->bezierPath().path.elements()[1];
    // D / 3 is 17.33, so the control points are (125.33, 110) and (142.67, 100). The first keeps
    // the tail's height and the second the tip's, which makes the curve leave and arrive
    // horizontally. The first also lies nearer the tip than the second.
    expectNear({f.points[0].x, f.points[0].y}, {160 - 2 * D / 3, 110}, "S-curve first control point");
    expectNear({f.points[1].x, f.points[1].y}, {160 - D / 3, 100}, "S-curve second control point");
}

TEST(LabelArrows, HeadsSetTheInsetAndTheirShape) {
    const _Point2D tail{160, 100};  // to the right: θ = 0
    // No line (route 10): the head alone, pointing at the tail.
    auto alone = KRLabelCommand::arrowFrom(kTip, {140, 130}, VQColor::grey(0), 1, 10, 8, 1, 10);
    const auto only = beziersOf(alone);
    ASSERT_EQ(only.size(), 1u);
    expectNear(endPoints(only[0]->bezierPath().path)[1], headCorner(std::atan2(30, 40), 8), "head alone");

    // Notched: half the head length in, with the notch at 0.75 h.
    auto notched = beziersOf(KRLabelCommand::arrowFrom(kTip, tail, VQColor::grey(0), 1, 10, 8, 2, 1));
    // The line stops at 104 while the notch is at 106, so it reaches 2 into the head and leaves no
    // gap between them.
    expectNear(endPoints(notched[0]->bezierPath().path).back(), {104, 100}, "notched inset");
    ASSERT_EQ(endPoints(notched[1]->bezierPath().path).size(), 4u);
    expectNear(endPoints(notched[1]->bezierPath().path)[2], {106, 100}, "the notch");

    // Open: no inset; the head's two strokes are part of the line.
    auto open = beziersOf(KRLabelCommand::arrowFrom(kTip, tail, VQColor::grey(0), 1, 10, 8, 3, 1));
    ASSERT_EQ(open.size(), 1u);
    const auto points = endPoints(open[0]->bezierPath().path);
    // Tail, tip, one corner, the tip again, the other corner. The second stroke starts with a move
    // to a corner, so the head is drawn corner to corner through the tip.
    ASSERT_EQ(points.size(), 5u);
    expectNear(points[1], kTip, "the line reaches the tip");
    expectNear(points[2], headCorner(0, 8), "open head");
    expectNear(points[3], kTip, "open head back through the tip");

    // A style without a head: no inset, nothing but the line.
    auto bare = beziersOf(KRLabelCommand::arrowFrom(kTip, tail, VQColor::grey(0), 1, 10, 8, 6, 1));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(endPoints(bare[0]->bezierPath().path).size(), 2u);
    expectNear(endPoints(bare[0]->bezierPath().path)[1], kTip, "no inset");

    // Rule 5: a head of no length; the line reaches the tip.
    auto flat = beziersOf(KRLabelCommand::arrowFrom(kTip, tail, VQColor::grey(0), 3, 5, 8, 1, 1));
    // The explicit length 8 is passed here too, but rule 5 overrides it. The head path is still
    // made, with its points all on the tip, so flat[1] exists.
    expectNear(endPoints(flat[0]->bezierPath().path)[1], kTip, "zero head");
    for (const _Point2D& p : endPoints(flat[1]->bezierPath().path)) expectNear(p, kTip, "degenerate head");

    // A circle of 0.75 h, begun where the line ends, so it joins it at angle 0.
    auto ring = beziersOf(KRLabelCommand::arrowFrom(kTip, tail, VQColor::grey(0), 1, 10, 8, 4, 1));
    ASSERT_EQ(ring.size(), 1u);
    const auto& elements = ring[0]->bezierPath().path.elements();
    const auto ringPoints = endPoints(ring[0]->bezierPath().path);
    expectNear(ringPoints[1], {106, 100}, "the line ends on the circle");
    size_t curves = 0;
    // Element 0 is the move to the tail and element 1 the line, so the circle starts at 2. Its
    // radius is 0.75 * 8 = 6. Checking each end point by its distance from the tip also covers the
    // joining line before the four quarter arcs.
    for (size_t k = 2; k < elements.size(); ++k) {
        EXPECT_NE(elements[k].type, Type::MoveTo) << "the circle joins the line";
        if (elements[k].type == Type::CurveTo) ++curves;
        EXPECT_NEAR(std::hypot(ringPoints[k].x - 100, ringPoints[k].y - 100), 6, 1e-9);
    }
    EXPECT_EQ(curves, 4u);
    expectNear(ringPoints.back(), {106, 100}, "the circle closes where it began");

    // The circle with ticks parallel to the axes, whatever the direction.
    auto target = beziersOf(KRLabelCommand::arrowFrom(kTip, {140, 130}, VQColor::grey(0), 1, 10, 8, 5, 1));
    const auto t = endPoints(target[0]->bezierPath().path);
    // The loop below counts back from the end, and the unsigned size() - 8 would wrap round for a
    // shorter list.
    ASSERT_GE(t.size(), 8u);
    // Four ticks, each a pair of points going inward from the circle at 6 to 1.8 from the centre.
    // The tail is placed diagonally on purpose: ticks that followed the arrow would miss these
    // points.
    const std::vector<_Point2D> ticks = {{106, 100}, {101.8, 100}, {94, 100}, {98.2, 100},
                                         {100, 106}, {100, 101.8}, {100, 94}, {100, 98.2}};
    for (size_t k = 0; k < ticks.size(); ++k) expectNear(t[t.size() - 8 + k], ticks[k], "tick");
}

TEST(LabelArrows, AColourOfNoOpacityDrawsNothingAndTheWidthIsTheStroke) {
    // Every style is tried with straight, elbow, S-curve and no-line routes, as the head and the
    // line are separate things to leave out. The result is still a group, only an empty one.
    for (int64_t style : {1, 2, 3, 4, 5})
        for (int64_t route : {1, 2, 8, 10})
            EXPECT_TRUE(KRLabelCommand::arrowFrom(kTip, {150, 120}, VQColor::grey(0, 0), 2, 3, 0, style, route)->isEmpty());
    auto arrow = beziersOf(KRLabelCommand::arrowFrom(kTip, {150, 120}, VQColor::rgb(1, 0, 0), 2.5, 3, 0, 1, 1));
    EXPECT_EQ(arrow[0]->curveStyle()->lineWidth(), 2.5);
    EXPECT_EQ(*arrow[0]->curveStyle()->color(), VQColor::rgb(1, 0, 0));
    EXPECT_FALSE(arrow[0]->curveStyle()->patternIsSet()) << "the line is always solid";
}

TEST(LabelArrows, MenuItemsShowTheirArrowAndNoTitle) {
    platform::PopUpButton popUp;
    popUp.addItemWithTitle("Straight", 1);
    popUp.menu()->addItem(platform::MenuItem::separatorItem());
    popUp.addItemWithTitle("Steps", 6);
    KRLabelCommand::updateLineStyleMenu(&popUp);
    // Index 1 is the separator, which must come through without a picture.
    for (int i : {0, 2}) {
        const auto item = popUp.itemAtIndex(i);
        EXPECT_EQ(item->title(), "");
        // The pointer form of any_cast gives null when the item holds another type, so a wrong
        // object fails the assertion below instead of throwing.
        const auto* picture = std::any_cast<std::shared_ptr<VQDrawingGroup>>(&item->representedObject());
        ASSERT_TRUE(picture && *picture);
        EXPECT_EQ((*picture)->groupFrame(), (VQRect{0, 0, 60, 14}));
    }
    EXPECT_FALSE(popUp.itemAtIndex(1)->representedObject().has_value());
    // The route preview runs from (50, 13) to the tip (20, 3); the head preview is horizontal at 7.
    const auto route = beziersOf(KRLabelCommand::lineStylePreview(1));
    expectNear(endPoints(route[0]->bezierPath().path)[0], {50, 13}, "preview tail");
    const auto head = beziersOf(KRLabelCommand::arrowStylePreview(3));
    expectNear(endPoints(head[0]->bezierPath().path)[1], {20, 7}, "open head preview reaches its tip");
}

// ---- as SVG ----

// Reads the SVG's paths with a parser of its own (no library) and prints, per
// path, its commands with the points turned back to y growing upward.
constexpr const char* kSVGPathReader = R"PY(
import re, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
height = float(root.get('height').replace('pt', '').replace('px', ''))
for node in root.iter():
    if not node.tag.endswith('path'):
        continue
    tokens = re.findall(r'[MLCZz]|-?[0-9.]+(?:e-?[0-9]+)?', node.get('d'))
    out, i = [], 0
    while i < len(tokens):
        t = tokens[i]; i += 1
        n = {'M': 1, 'L': 1, 'C': 3}.get(t, 0)
        pts = []
        for _ in range(n):
            x, y = float(tokens[i]), float(tokens[i + 1]); i += 2
            pts.append('%.4f,%.4f' % (x, height - y))
        out.append(t.upper() + ' ' + ' '.join(pts))
    print((('fill ' if (node.get('fill') not in (None, 'none')) else 'stroke ') + ' | '.join(out)).rstrip())
)PY";

TEST(LabelArrows, TheGeometryReadsBackFromSVGAndRenders) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    auto figure = VQDrawingGroup::createWithCapacity(3);
    figure->addObject(KRLabelCommand::arrowFrom({50, 50}, {150, 50}, VQColor::grey(0), 2, 10, 20, 1, 1));
    figure->addObject(KRLabelCommand::arrowFrom({50, 150}, {150, 200}, VQColor::grey(0), 2, 10, 20, 3, 2));
    figure->addObject(KRLabelCommand::arrowFrom({300, 100}, {300, 200}, VQColor::grey(0), 2, 10, 20, 4, 1));
    const auto dir = ambrel_test::freshDir("label-arrows-svg");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the reader is started.
    std::ofstream(dir / "arrows.svg") << figure->svgForm(400, 250);
    std::ofstream(dir / "read.py") << kSVGPathReader;
    const auto read = ambrel_test::run("/usr/bin/python3 " + (dir / "read.py").string() + " " + (dir / "arrows.svg").string());
    ASSERT_EQ(read.status, 0) << read.output;
    std::vector<std::string> lines;
    std::istringstream in(read.output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    // Two paths for the filled arrow, one each for the open head and the circle, in the order they
    // were added.
    ASSERT_EQ(lines.size(), 4u) << read.output;
    // The head length is 20, so the line ends at 50 + 20 = 70. The corners are 1.3 * 20 = 26 back
    // and 0.75 * 20 = 15 to each side, giving (76, 35) and (76, 65).
    EXPECT_EQ(lines[0], "stroke M 150.0000,50.0000 | L 70.0000,50.0000");
    EXPECT_EQ(lines[1], "fill M 50.0000,50.0000 | L 76.0000,35.0000 | L 76.0000,65.0000 | Z");
    EXPECT_EQ(lines[2], "stroke M 150.0000,200.0000 | L 50.0000,200.0000 | L 50.0000,150.0000 | M 65.0000,176.0000 | "
                        "L 50.0000,150.0000 | L 35.0000,176.0000");
    // The circle of radius 15 about (300, 100) begins where the line ends, at the top.
    EXPECT_EQ(lines[3].rfind("stroke M 300.0000,200.0000 | L 300.0000,115.0000 | L 300.0000,115.0000 | C ", 0), 0u)
        << lines[3];

    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -o " + (dir / "arrows.png").string() + " " +
                                         (dir / "arrows.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "arrows.png");
    ASSERT_TRUE(image);
    // The white background matters: a transparent pixel stored with zero colour would otherwise
    // count as dark.
    auto png = image->opaqueCopyOnWhite();
    // Pixels per drawing unit, taken from the actual width so that the probes hold whatever size
    // the renderer chose.
    const double k = png->pixelsWide() / 400.0;
    auto dark = [&](double x, double y) {
        const views_test::Pixel p = views_test::pixelAt(*png, x, y, k);
        return p.r < 100 && p.g < 100 && p.b < 100;
    };
    // The line already ended at x = 70, so darkness at 62 comes from the head alone. There, 12
    // behind the tip, the head is 15 * 12 / 26, about 6.9, wide on each side, so the probe 12 off
    // the axis must stay light.
    EXPECT_TRUE(dark(62, 50)) << "inside the filled head";
    EXPECT_TRUE(dark(100, 50)) << "on the line";
    EXPECT_FALSE(dark(62, 62)) << "beside the head";
    // At y = 180 the probe is past the head's corners, which reach only to 176, so it meets the
    // leg itself.
    EXPECT_TRUE(dark(50, 180)) << "the vertical leg of the elbow";
    EXPECT_TRUE(dark(315, 100)) << "on the circle";
    EXPECT_FALSE(dark(300, 100)) << "the circle is open";
}

}  // namespace
