// The pieces of a curly brace and the whole braces: the example brace's
// points, the clip's skip and cut rules (a cut leg starts a new sub-path),
// zero-length legs, braces of every direction, and the path as SVG read
// back by an independent parser.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Labels/KRBracketPieces.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

namespace {

using Type = platform::GraphicsPath::ElementType;
const VQRect kWide{-1000, -1000, 2000, 2000};

// The end point of every element (moves marked), to compare with the shape's corners.
struct End {
    Type type;
    double x, y;
};
std::vector<End> endsOf(const platform::GraphicsPath& path) {
    std::vector<End> out;
    for (const auto& e : path.elements()) {
        const int n = platform::GraphicsPath::pointCount(e.type);
        if (n == 0) continue;
        out.push_back({e.type, e.points[n - 1].x, e.points[n - 1].y});
    }
    return out;
}

void expectEnds(const platform::GraphicsPath& path, const std::vector<End>& want) {
    const std::vector<End> got = endsOf(path);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

TEST(KRBracketPieces, TheExampleBraceHasZeroLegsCornersBarsAndATip) {
    auto node = KRBracketCommand::horizontalBraceAboveStartTipEndClip({0, 0}, {50, 20}, {100, 0}, kWide);
    ASSERT_TRUE(node);
    // r = min(25, 25, 10): corners to (10, 10) and from (90, 10), bars at y = 10, the tip at (50, 20).
    expectEnds(node->path(), {{Type::MoveTo, 0, 0},
                              {Type::CurveTo, 10, 10},
                              {Type::LineTo, 40, 10},
                              {Type::CurveTo, 50, 20},
                              {Type::CurveTo, 60, 10},
                              {Type::LineTo, 90, 10},
                              {Type::CurveTo, 100, 0}});
    // The quarter circles bulge the right way: the first corner's first control point lies above its start.
    const auto& corner = node->path().elements()[1];
    EXPECT_NEAR(corner.points[0].x, 0, 1e-9);
    EXPECT_GT(corner.points[0].y, 0);
}

TEST(KRBracketPieces, EveryDirectionTurnsItsCornersTowardTheTip) {
    struct Case {
        const char* name;
        decltype(&KRBracketCommand::horizontalBraceAboveStartTipEndClip) brace;
        _Point2D s, t, e;
        std::vector<End> ends;
    };
    const Case cases[] = {
        {"below", &KRBracketCommand::horizontalBraceBelowStartTipEndClip, {0, 20}, {50, 0}, {100, 20},
         {{Type::MoveTo, 0, 20}, {Type::CurveTo, 10, 10}, {Type::LineTo, 40, 10}, {Type::CurveTo, 50, 0},
          {Type::CurveTo, 60, 10}, {Type::LineTo, 90, 10}, {Type::CurveTo, 100, 20}}},
        {"right", &KRBracketCommand::horizontalBraceRightStartTipEndClip, {0, 0}, {20, 50}, {0, 100},
         {{Type::MoveTo, 0, 0}, {Type::CurveTo, 10, 10}, {Type::LineTo, 10, 40}, {Type::CurveTo, 20, 50},
          {Type::CurveTo, 10, 60}, {Type::LineTo, 10, 90}, {Type::CurveTo, 0, 100}}},
        {"left, end before start", &KRBracketCommand::horizontalBraceLeftStartTipEndClip, {20, 100}, {0, 50}, {20, 0},
         {{Type::MoveTo, 20, 100}, {Type::CurveTo, 10, 90}, {Type::LineTo, 10, 60}, {Type::CurveTo, 0, 50},
          {Type::CurveTo, 10, 40}, {Type::LineTo, 10, 10}, {Type::CurveTo, 20, 0}}},
        // The tip 50 above the ends but only 20 along: legs of 30 before the corners, no bars.
        {"above with legs", &KRBracketCommand::horizontalBraceAboveStartTipEndClip, {0, 0}, {20, 50}, {40, 0},
         {{Type::MoveTo, 0, 0}, {Type::LineTo, 0, 30}, {Type::CurveTo, 10, 40}, {Type::CurveTo, 20, 50},
          {Type::CurveTo, 30, 40}, {Type::CurveTo, 40, 30}, {Type::LineTo, 40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = c.brace(c.s, c.t, c.e, kWide);
        ASSERT_TRUE(node);
        expectEnds(node->path(), c.ends);
    }
}

TEST(KRBracketPieces, ALegCutAtTheClipStartsANewSubPathWithNoLineAlongTheEdge) {
    // A tall brace (r = 10, legs up to y = 30) in a clip from y = -10 to 35: the
    // legs are cut at the bottom edge, the tip's two arcs above the top are
    // skipped, and the right corner begins a sub-path of its own.
    const VQRect clip{-100, -10, 200, 45};
    auto node = KRBracketCommand::horizontalBraceAboveStartTipEndClip({0, -50}, {20, 50}, {40, -50}, clip);
    ASSERT_TRUE(node);
    expectEnds(node->path(), {{Type::MoveTo, 0, -10},
                              {Type::LineTo, 0, 30},
                              {Type::CurveTo, 10, 40},
                              {Type::MoveTo, 30, 40},
                              {Type::CurveTo, 40, 30},
                              {Type::LineTo, 40, -10}});
}

TEST(KRBracketPieces, SkippedPiecesAndEqualEndsFollowTheirRules) {
    const VQRect clip{0, 0, 100, 100};
    KRBracketPath path;
    signed char pen = 1;
    // Both ends left of the clip: skipped, the pen lifted, no path made.
    KRBracketHorizontalLine({-20, 50}, {-10, 50}, clip, path, pen);
    EXPECT_FALSE(path);
    EXPECT_EQ(pen, 0);
    // A horizontal line of equal x adds nothing and leaves the pen as it was.
    pen = 1;
    KRBracketHorizontalLine({10, 50}, {10, 60}, clip, path, pen);
    EXPECT_FALSE(path);
    EXPECT_EQ(pen, 1);
    pen = 0;
    KRBracketVerticalLine({10, std::nan("")}, {10, 60}, clip, path, pen);
    EXPECT_FALSE(path);
    EXPECT_EQ(pen, 0);
    // An arc with one end inside is added whole, even where it reaches past the clip.
    KRBracketHorizontalArc({90, 50}, {130, 90}, clip, path, pen);
    ASSERT_TRUE(path);
    EXPECT_EQ(pen, 1);
    expectEnds(*path, {{Type::MoveTo, 90, 50}, {Type::CurveTo, 130, 90}});
    // A line leaving through the right edge stops there and lifts the pen.
    KRBracketHorizontalLine({50, 20}, {150, 20}, clip, path, pen);
    EXPECT_EQ(pen, 0);
    EXPECT_NEAR(path->currentPoint().x, 100, 1e-9);
}

TEST(KRBracketPieces, BracesWhollyOutsideTheClipGiveNothing) {
    const VQRect clip{0, 0, 100, 100};
    EXPECT_FALSE(KRBracketCommand::horizontalBraceAboveStartTipEndClip({-50, 10}, {-30, 20}, {-10, 10}, clip));
    EXPECT_FALSE(KRBracketCommand::horizontalBraceRightStartTipEndClip({10, 110}, {20, 130}, {10, 150}, clip));
    EXPECT_FALSE(KRBracketCommand::horizontalBraceAboveStartTipEndClip({-60, 150}, {-40, 160}, {120, 150}, clip));
}

TEST(KRBracketPieces, TheBraceAsSVGReadsBackThroughAnIndependentParser) {
    auto node = KRBracketCommand::horizontalBraceAboveStartTipEndClip({0, 0}, {50, 20}, {100, 0}, kWide);
    ASSERT_TRUE(node);
    std::string body;
    node->addInsideAnglesInSVGStream(body, "  ", 100, std::string("fill=\"none\" stroke=\"black\""));
    const auto dir = ambrel_test::freshDir("brace-svg");
    std::ofstream(dir / "brace.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\">\n"
                                     << body << "</svg>\n";
    // The parser walks the d attribute command by command and prints the end of each piece in drawing
    // coordinates (y turned back up), with the piece's letter.
    const auto result = command_test::runPython(R"(import re, sys, xml.etree.ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()[0].get('d')
tokens = re.findall(r'[MLCQz]|-?[0-9.]+(?:e-?[0-9]+)?', d)
sizes = {'M': 1, 'L': 1, 'C': 3, 'Q': 2, 'z': 0}
i, out = 0, []
while i < len(tokens):
    c = tokens[i]; i += 1
    pts = [(float(tokens[i + 2 * k]), float(tokens[i + 2 * k + 1])) for k in range(sizes[c])]
    i += 2 * sizes[c]
    if pts: out.append('%s %g %g' % (c, round(pts[-1][0], 6), round(100 - pts[-1][1], 6)))
print(';'.join(out))
)",
                                                 {dir / "brace.svg"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "M 0 0;C 10 10;L 40 10;C 50 20;C 60 10;L 90 10;C 100 0\n");
    const auto render = ambrel_test::run("/usr/bin/rsvg-convert -o " + (dir / "brace.png").string() + " " +
                                         (dir / "brace.svg").string());
    EXPECT_EQ(render.status, 0) << render.output;
}

}  // namespace
