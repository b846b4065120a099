// Line breaking, texts of several lines, and the boxes behind texts.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_expression_text_multi_line_test_file {

namespace {

using Node = VQDrawingExpressionText;
constexpr double kPi = 3.14159265358979323846;

// Turns the result into one comparable string: {"a", "", "b"} becomes "[a][][b]", so empty lines
// stay visible. No value gives "(none)", which keeps "nothing to break" apart from an empty list,
// which would give "".
std::string joined(const std::optional<std::vector<std::string>>& lines) {
    if (!lines) return "(none)";
    std::string s;
    for (const auto& l : *lines) s += "[" + l + "]";
    return s;
}

// Keeps the direct children that are text nodes, in the group's order, so a background box in
// front of them is skipped. A null result or a single plain node is not a group and gives an empty
// vector; the tests use that to tell a group of one line from a bare node.
std::vector<Node::Ptr> lineNodes(const VQDrawingBasic::Ptr& result) {
    std::vector<Node::Ptr> nodes;
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(result);
    if (!group) return nodes;
    for (const auto& child : group->children())
        if (auto n = std::dynamic_pointer_cast<Node>(child)) nodes.push_back(n);
    return nodes;
}

class MultiLine : public ::testing::Test {
protected:
    void SetUp() override { VQDrawingTextInitialization(); }
    VQDrawingStyleFont::Ptr style_ = text_test::style(12);
    // Members are initialised in the order they are declared, so this has to stay below style_,
    // which it reads. Both are set while the fixture is constructed, before SetUp runs.
    double h_ = style_->lineHeight();
};

} // namespace

TEST_F(MultiLine, LineBreaks) {
    // In these literals "\n" is the newline character, while "\\n" is a backslash and an n. The
    // two characters break a line only where they are not the start of a longer command: "\\n b"
    // and "\\n\\alpha" break, "\\nu" and "\\nabla" do not, and at the very end of a text they are
    // no break either. A closing newline adds no empty line, but two breaks in a row do, even with
    // a blank between them.
    struct Row {
        const char* text;
        const char* lines;
    } rows[] = {
        {"one line", "(none)"},
        {"a\nb", "[a][b]"},
        {"abc\n", "[abc]"},
        {"a\n\nb", "[a][][b]"},
        {"a\u2028b", "[a][b]"},
        {"a\\n b", "[a][b]"},
        {"a\\n\\alpha", "[a][\\alpha]"},
        {"\\nu x\\nabla", "(none)"},
        {"\\nu x\nb", "[\\nu x][b]"},
        {"a\\n", "(none)"},
        {"x\\n \\n y", "[x][][y]"},
    };
    for (const auto& r : rows) EXPECT_EQ(joined(Node::breakIntoLines(r.text)), r.lines) << r.text;
    // The count follows the same rules: a text without a break is one line, an empty text has
    // none, and the newline at the end of "x\ny\n" opens no third line.
    EXPECT_EQ(Node::howManyLines(""), 0);
    EXPECT_EQ(Node::howManyLines("x"), 1);
    EXPECT_EQ(Node::howManyLines("x\ny\n"), 2);
}

TEST_F(MultiLine, LinesStackFromThePointByTheVerticalAlignment) {
    const _Point2D P{100, 200};
    for (int32_t v : {0, 1, 2}) {
        auto nodes = lineNodes(Node::multiLineString("first\nsecond\nthird", P, style_, 0, 0, v));
        ASSERT_EQ(nodes.size(), 3u);
        // The y axis points up, so an earlier line has the larger y and the difference is plus one
        // line height.
        for (size_t k = 1; k < 3; ++k) EXPECT_NEAR(nodes[k - 1]->whereToDraw().y - nodes[k]->whereToDraw().y, h_, 1e-9);
        // The line whose anchor falls exactly on the point: the first for 0, the middle one of the
        // three for 1, the last for 2.
        const size_t onPoint = v == 0 ? 0 : v == 1 ? 1 : 2;
        EXPECT_EQ(nodes[onPoint]->whereToDraw().y, P.y) << v;
    }
    // An empty line keeps its place.
    auto gap = lineNodes(Node::multiLineString("a\n\nb", P, style_, 0, 0, 0));
    // The empty line gets no node, so there are two nodes for three lines; only the doubled
    // distance shows that it was counted.
    ASSERT_EQ(gap.size(), 2u);
    EXPECT_NEAR(gap[0]->whereToDraw().y - gap[1]->whereToDraw().y, 2 * h_, 1e-9);
    // A text ending with a break is a group of one line; without the break a plain node.
    auto one = Node::multiLineString("abc\n", P, style_, 0, 0, 0);
    EXPECT_EQ(lineNodes(one).size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Node>(Node::multiLineString("abc", P, style_, 0, 0, 0)));
    // An empty text yields no drawing object at all, so callers have to expect null.
    EXPECT_EQ(Node::multiLineString("", P, style_, 0, 0, 0), nullptr);
}

TEST_F(MultiLine, TheAlignmentPlacesTheBlockAndTheBlockAlignmentItsLines) {
    const _Point2D P{100, 0};
    const char* text = "a rather long line\nshort";
    auto widths = lineNodes(Node::multiLineString(text, P, style_, 0, 0, 2));
    // The block is as wide as its widest line. The test takes this from the unrotated sizes,
    // because the two lines differ in length and the edges below are derived from it.
    const double W = std::max(widths[0]->unrotatedSize().x, widths[1]->unrotatedSize().x);
    // A places the whole block against the point and L places the lines inside the block. With A =
    // 0 the block starts at P.x, with 1 it ends there and so starts at -W, with 2 it is centred
    // and starts at -W / 2.
    struct Row {
        int64_t A, L;
        double left;  // left edge of the block
    } rows[] = {{0, 0, 0}, {1, 0, -W}, {2, 0, -W / 2}, {0, 2, 0}, {1, 2, -W}, {2, 2, -W / 2}, {0, 1, 0}, {1, 1, -W}};
    for (const auto& r : rows) {
        auto nodes = lineNodes(Node::multiLineString(text, P, style_, r.A, r.L, 2));
        ASSERT_EQ(nodes.size(), 2u);
        for (const auto& n : nodes) {
            const VQRect b = n->boundingRect();
            // Takes from the line's box the edge that L lines up: the left one for 0, the right
            // one for 1, the middle for 2. The next value says where in the block that edge
            // belongs. For A = 1 and L = 2, both lines must have their middle at 100 - W + W / 2 =
            // 100 - W / 2.
            const double expected = r.L == 0 ? b.x : r.L == 1 ? b.x + b.width : b.x + b.width / 2;
            const double within = r.L == 0 ? 0 : r.L == 1 ? W : W / 2;
            EXPECT_NEAR(expected, P.x + r.left + within, 1e-9) << r.A << "/" << r.L;
        }
    }
}

TEST_F(MultiLine, BackgroundsOutlinesRotationAndCropping) {
    auto fill = VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 0));
    const double fs = 12;
    auto font = platform::GraphicsFont::named("Helvetica", 12);
    // The margin used where a box is built from the bounds of the text rather than from the font's
    // metrics: cap height less x height at size 12.
    const double e = font->capHeight() - font->xHeight();
    // One line: the box from the font's glyph extents.
    auto single = std::dynamic_pointer_cast<VQDrawingGroup>(Node::multiLineString("Hg", {0, 0}, style_, fill, 0, 2));
    ASSERT_TRUE(single);
    // The box comes first and the text second; the casts below rely on this order.
    ASSERT_EQ(single->count(), 2u);
    auto box = std::dynamic_pointer_cast<VQDrawingPathRectangle>(single->objectAtIndex(0));
    ASSERT_TRUE(box);
    auto entry = Node::fontMetricsForFontName("LiberationSans");
    ASSERT_TRUE(entry);
    // The metrics are shares of the font size, so they are multiplied by it. The anchor is at y =
    // 0 and vertical alignment 2 puts the baseline there, so the two products are the box's edges
    // without any offset.
    EXPECT_NEAR(box->rectangle().y, entry->at("Text Min") * fs, 1e-9);
    EXPECT_NEAR(box->rectangle().y + box->rectangle().height, entry->at("Text Max") * fs, 1e-9);
    EXPECT_LT(entry->at("Text Min"), 0);
    EXPECT_GT(entry->at("Text Max"), font->capHeight() / fs);
    EXPECT_GE(entry->at("Number Min"), entry->at("Text Min"));
    // Two lines: from the lines' bounds, by the cap-height margins.
    auto two = std::dynamic_pointer_cast<VQDrawingGroup>(Node::multiLineString("Hg\nx", {0, 0}, style_, fill, 0, 2));
    auto lines = lineNodes(two);
    // Starts from the union of both line boxes. The box then grows by e at the top and the bottom,
    // 2 * e in height, and by a fifth of the font size on the left, 0.2 * 12 = 2.4.
    const VQRect B = VQDrawingRectUnion(lines[0]->boundingRect(), lines[1]->boundingRect());
    auto box2 = std::dynamic_pointer_cast<VQDrawingPathRectangle>(two->objectAtIndex(0));
    ASSERT_TRUE(box2);
    EXPECT_NEAR(box2->rectangle().y, B.y - e, 1e-9);
    EXPECT_NEAR(box2->rectangle().x, B.x - 0.2 * fs, 1e-9);
    EXPECT_NEAR(box2->rectangle().height, B.height + 2 * e, 1e-9);

    // Pixel grid: a scale of 2 snaps to halves; unknown fonts take the cap-height margins.
    auto node = Node::stringAtPoint("Hg", {0.3, 0.3}, style_, 0, 2);
    auto snapped = std::dynamic_pointer_cast<VQDrawingPathRectangle>(node->backgroundPathForScale(2));
    // At scale 2 a pixel is half a unit, so twice each value has to be a whole number. Position
    // and size are both checked, which puts all four edges on the grid.
    for (double v : {snapped->rectangle().x, snapped->rectangle().y, snapped->rectangle().width, snapped->rectangle().height})
        EXPECT_EQ(v * 2, std::round(v * 2));
    // The metrics are shared by all text nodes, so the test keeps a copy and puts it back below.
    // The checks in between are EXPECTs, which carry on after a failure; a failing ASSERT there
    // would leave the changed table to later tests.
    const auto saved = Node::fontMetrics();
    Node::setFontMetrics({});
    auto plain = std::dynamic_pointer_cast<VQDrawingPathRectangle>(node->backgroundPathForScale(0));
    EXPECT_NEAR(plain->rectangle().y, node->boundingRect().y - e, 1e-9);
    // Gives the font a lower number limit and nothing else, so the box mixes both sources: the
    // bottom is 0.3 - 0.5 * 12 = -5.7 from the table, while the top falls back to the margin e.
    Node::setFontMetricsForFontName({{"Number Min", -0.5}}, "LiberationSans");
    auto numbers = std::dynamic_pointer_cast<VQDrawingPathRectangle>(node->numberBackgroundPathForScale(0));
    // The baseline is at 0.3: the box reaches half the size below it, and e above the frame.
    EXPECT_NEAR(numbers->rectangle().y, 0.3 - 0.5 * fs, 1e-9);
    EXPECT_NEAR(numbers->rectangle().y + numbers->rectangle().height,
                node->boundingRect().y + node->boundingRect().height + e, 1e-9);
    Node::setFontMetrics(saved);

    // A turned node's box is a closed loop of the turned corners.
    auto turned = Node::stringAtPoint("Hg", {50, 50}, style_, 0, 2, kPi / 2);
    auto loop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(turned->backgroundPathForScale(0));
    ASSERT_TRUE(loop);
    const VQRect lb = loop->boundingRectangle();
    // A quarter turn swaps the sides, so the loop's width answers to the height of the unturned
    // frame. The metrics are restored by now and the box no longer follows the e margins exactly,
    // hence the wide tolerance.
    EXPECT_NEAR(lb.width, turned->boundingRectangleBeforeTransformation().height + 2 * e, 1.5);

    // Outlines: only the outline copies; with width 0 the plain text.
    VQMultiLineTextOptions o;
    o.outlineColor = VQColor::rgb(1, 0, 0);
    o.outlineWidth = 1;
    for (const auto& n : lineNodes(Node::multiLineString("a\nb", {0, 0}, style_, o))) EXPECT_EQ(n->strokeWidth(), 1);
    // Without a background a single line comes back as the text node itself and not as a group,
    // which the unchecked cast depends on.
    EXPECT_EQ(std::static_pointer_cast<Node>(Node::multiLineString("a", {0, 0}, style_, o))->strokeWidth(), 1);
    o.outlineWidth = 0;
    EXPECT_EQ(std::static_pointer_cast<Node>(Node::multiLineString("a", {0, 0}, style_, o))->strokeWidth(), 0);

    // Several lines turn about the point as a group, and are cropped.
    VQMultiLineTextOptions t;
    t.rotation = 0.5;
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(Node::multiLineString("a\nb", {7, 8}, style_, t));
    EXPECT_EQ(group->rotation(), 0.5);
    EXPECT_EQ(group->rotateAround().x, 7);
    // The angle sits on the group alone. Lines that carried it as well would be turned twice.
    for (const auto& n : lineNodes(group)) EXPECT_EQ(n->rotation(), 0);
    t.rotation = 0;
    // Covers x from -50 to 150 and y from -100 to -5. The lines stack downwards from about y = 0,
    // so the second one reaches into it.
    t.cropBy = VQRect{-50, -100, 200, 95};  // holds the lower line only
    auto cropped = lineNodes(Node::multiLineString("a\nb", {0, 0}, style_, t));
    ASSERT_EQ(cropped.size(), 1u);
    EXPECT_EQ(cropped[0]->stringToCreate(), "b");
    // At y = 100 the line is far outside the rectangle and is still there, so cropping applies
    // from two lines on.
    EXPECT_EQ(lineNodes(Node::multiLineString("a\n", {0, 100}, style_, t)).size(), 1u);  // one line: not cropped
}

}  // namespace vq_drawing_expression_text_multi_line_test_file
