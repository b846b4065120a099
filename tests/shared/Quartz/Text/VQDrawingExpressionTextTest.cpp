// The typeset text node: placement, rotation, outline copies, derived
// nodes, the drawing description and SVG.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingPlaceholder.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_expression_text_test_file {

namespace {

using Node = VQDrawingExpressionText;
constexpr double kPi = 3.14159265358979323846;

platform::GraphicsFont::Ptr helvetica(double size = 12) { return platform::GraphicsFont::named("Helvetica", size); }

class TypesetText : public ::testing::Test {
protected:
    // The messages are cleared after the initialisation, so a test that looks for a message sees
    // only what it caused itself and not what an earlier test or the setup left.
    void SetUp() override {
        VQDrawingTextInitialization();
        quartz_test::clearMessages();
    }
};

} // namespace

TEST_F(TypesetText, AlignmentsPutTheReferencePointOnTheAnchor) {
    const _Point2D P{100, 50};
    const double cap = helvetica()->capHeight();
    // Horizontal 0 puts the left edge on the anchor, 1 the right edge, and 2, 3 and 4 the middle.
    // Vertical 0 puts the cap height on the anchor, 2 the baseline, and 1, 3 and 6 half the cap
    // height.
    struct Row {
        int64_t h;
        int32_t v;
        double xShare;   // where P.x lies across the text (0 left .. 1 right)
        double overBase; // how far P.y lies above the baseline
    } rows[] = {{0, 0, 0, cap},     {0, 2, 0, 0},       {0, 1, 0, cap / 2}, {0, 3, 0, cap / 2}, {0, 6, 0, cap / 2},
                {1, 2, 1, 0},       {2, 2, 0.5, 0},     {3, 2, 0.5, 0},     {4, 2, 0.5, 0}};
    for (const auto& r : rows) {
        auto node = Node::stringAtPoint("Hx^2", P, text_test::style(12), r.h, r.v);
        const VQRect F = node->boundingRect();
        EXPECT_NEAR(F.x + r.xShare * F.width, P.x, 1e-9) << r.h << "/" << r.v;
        // baseLine() is measured up from the bottom of the box, so F.y plus it is the height of
        // the baseline. The superscript makes the box taller but must not move the anchor, since
        // the offsets come from the font's cap height and not from the box. For row {0, 0} the
        // baseline lies one cap height below y = 50.
        EXPECT_NEAR(F.y + node->mainBlock()->baseLine() + r.overBase, P.y, 1e-9) << r.h << "/" << r.v;
    }
    // Called without alignments, the text takes left and half the cap height, the same as 0 and 1
    // in the table.
    auto plain = Node::stringAtPoint("Hx", P, text_test::style(12));  // left, half the cap height
    EXPECT_NEAR(plain->boundingRect().x, P.x, 1e-9);
    EXPECT_NEAR(plain->boundingRect().y + plain->mainBlock()->baseLine() + cap / 2, P.y, 1e-9);

    // A position that is not a number gives no node and a message naming the text, so callers have
    // to check for null.
    EXPECT_EQ(Node::stringAtPoint("x", {NAN, 0}, text_test::style(12), 0, 1), nullptr);
    EXPECT_TRUE(quartz_test::receivedContaining("Invalid position for \"x\""));
}

TEST_F(TypesetText, RotationTurnsBoundsAndHitsAboutTheAnchor) {
    const _Point2D P{100, 50};
    auto flat = Node::stringAtPoint("Label", P, text_test::style(12), 0, 2);
    auto turned = Node::stringAtPoint("Label", P, text_test::style(12), 0, 2, kPi / 2);
    const VQRect F = flat->boundingRect(), T = turned->boundingRect();
    // A quarter turn about P: x' = P.x - (y - P.y), y' = P.y + (x - P.x).
    EXPECT_NEAR(T.x, P.x - (F.y + F.height - P.y), 1e-9);
    // The left end of the flat text becomes the lower end of the turned one, and width and height
    // change places.
    EXPECT_NEAR(T.y, P.y + (F.x - P.x), 1e-9);
    EXPECT_NEAR(T.width, F.height, 1e-9);
    EXPECT_NEAR(T.height, F.width, 1e-9);
    // The turned node still knows its upright frame, which equals the bounds of the same text
    // without rotation.
    EXPECT_EQ(turned->boundingRectangleBeforeTransformation(), F);
    const _Point2D inside{F.x + 3, F.y + F.height / 2};
    EXPECT_TRUE(flat->hitTestForPointScale(inside, 1));
    // A point near the right end of the flat text. The turned text runs upwards from the anchor,
    // so nothing of it is there.
    EXPECT_FALSE(turned->hitTestForPointScale({F.x + F.width - 2, F.y + F.height / 2}, 1));
    // The point that hit the flat text, carried through the same quarter turn: an offset (dx, dy)
    // from P becomes (-dy, dx). Hits have to be tested against the turned shape and not against
    // the upright frame.
    EXPECT_TRUE(turned->hitTestForPointScale({P.x - (inside.y - P.y), P.y + (inside.x - P.x)}, 1));
    // The drawing turns with the bounds: the ink lies inside them.
    auto image = text_test::renderOnWhite(*turned, 200, 200, 1);
    const auto ink = text_test::inkBox(*image);
    ASSERT_GT(ink.width(), 0);
    EXPECT_GE(ink.x0, std::floor(T.x) - 1);
    EXPECT_LE(ink.x1, std::ceil(T.x + T.width) + 1);
    // Image rows count down from the top while drawing coordinates count up, so the lowest ink row
    // is flipped first: row 149 of 200 is y = 200 - 149 - 1 = 50. The extra unit leaves room for
    // smoothed edges.
    EXPECT_GE(200 - ink.y1 - 1, std::floor(T.y) - 1);
    EXPECT_GT(ink.height(), 2 * ink.width());  // standing upright
}

TEST_F(TypesetText, OutlineCopies) {
    auto node = Node::stringAtPoint("A\\frac12", {50, 50}, text_test::style(20, VQColor::rgb(0, 0, 1)), 0, 2);
    // Without a colour or with width 0 there is nothing to outline, and the result is null rather
    // than an unchanged copy.
    EXPECT_EQ(node->withStrokeColor(std::nullopt, 2), nullptr);
    EXPECT_EQ(node->withStrokeColor(VQColor::rgb(1, 0, 0), 0), nullptr);
    auto outline = node->withStrokeColor(VQColor::rgb(1, 0, 0), 2);
    ASSERT_TRUE(outline);
    // The frame is the text's frame put through an inset of 1 on both axes, half of the stroke
    // width 2.
    EXPECT_EQ(outline->boundingRect(), VQDrawingRectInset(node->boundingRect(), 1, 1));
    // An outline copy takes no hits, even at a point two units inside the left edge of the text's
    // frame.
    EXPECT_FALSE(outline->hitTestForPointScale({node->boundingRect().x + 2, 55}, 1));
    EXPECT_EQ(*outline->style()->color(), VQColor::rgb(1, 0, 0));
    // Copies of an outline copy are outline copies, magnified with their width.
    auto big = std::static_pointer_cast<Node>(outline->magnify(2));
    // The stroke width scales with the text, 2 * 2 = 4, so the outline keeps its proportion to the
    // glyphs.
    EXPECT_EQ(big->strokeWidth(), 4);
    EXPECT_EQ(std::static_pointer_cast<Node>(outline->copy())->strokeWidth(), 2);
    // Drawn as thin outlines: less ink than the filled text, in the stroke colour.
    auto filled = text_test::renderOnWhite(*node, 120, 100, 2);
    auto stroked = text_test::renderOnWhite(*node->withStrokeColor(VQColor::rgb(1, 0, 0), 0.4), 120, 100, 2);
    // The sheet is drawn at the same size and scale for both, so the counts can be compared
    // directly. The check that follows makes sure the low count is not just an empty image.
    EXPECT_LT(text_test::darkCount(*stroked), text_test::darkCount(*filled) / 2);
    EXPECT_GT(text_test::darkCount(*stroked), 0);
    EXPECT_EQ(text_test::darkCount(*stroked, 0), 0);  // red outlines: the red channel stays high
    const std::string svg = VQDrawingGroup::createWithDrawingObject(outline)->svgForm(120, 100);
    // Looks for one literal run of text, so the order and spelling of these attributes are part of
    // what is checked.
    EXPECT_NE(svg.find("fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke=\"rgb(255,0,0)\""),
              std::string::npos) << svg;
}

TEST_F(TypesetText, DerivedNodes) {
    auto node = Node::stringAtPoint("x^2", {10, 20}, text_test::style(12), 1, 2, 0.5);
    // Position and font size both double, from {10, 20} and 12 to {20, 40} and 24, while alignment
    // and rotation carry over unchanged.
    auto twice = std::static_pointer_cast<Node>(node->magnify(2));
    EXPECT_EQ(twice->whereToDraw().x, 20);
    EXPECT_EQ(twice->whereToDraw().y, 40);
    EXPECT_EQ(twice->style()->fontSize(), 24);
    EXPECT_EQ(twice->alignment(), 1);
    EXPECT_EQ(twice->rotation(), 0.5);
    // The anchor scales by each axis on its own, to {40, 20}, but a font has only one size: 12 * 2
    // = 24, where 2 is the square root of 4 * 1.
    auto wide = std::static_pointer_cast<Node>(node->magnifyXY(4, 1));
    EXPECT_EQ(wide->whereToDraw().x, 40);
    EXPECT_EQ(wide->whereToDraw().y, 20);
    EXPECT_EQ(wide->style()->fontSize(), 24);
    // Scales and then offsets the anchor, 10 * 3 + 1 = 31, and leaves the font size alone, unlike
    // the magnifying calls above.
    auto moved = std::static_pointer_cast<Node>(node->scaleBy(3, {0, 0}, {1, 1}, VQRect{}));
    EXPECT_EQ(moved->whereToDraw().x, 31);
    EXPECT_EQ(moved->style()->fontSize(), 12);
    // Shifting moves anchor, tree and bounds together.
    const VQRect before = node->boundingRectangle();
    // Changes the node in place instead of returning a new one, which is why the old bounds are
    // copied first.
    node->shiftBy(5, -3);
    EXPECT_NEAR(node->boundingRectangle().x, before.x + 5, 1e-9);
    EXPECT_NEAR(node->boundingRectangle().y, before.y - 3, 1e-9);

    auto translucent = Node::stringAtPoint("t", {0, 0}, text_test::style(12, VQColor::rgb(0, 0, 0, 0.5)), 0, 2);
    EXPECT_TRUE(translucent->containsTransparency());
    // Half transparent black comes back with alpha 1. A node that is opaque already is returned as
    // it is, the same object and not a copy.
    auto opaque = std::static_pointer_cast<Node>(translucent->nonTransparentVersion());
    EXPECT_EQ(opaque->style()->color()->alpha(), 1);
    EXPECT_EQ(node->nonTransparentVersion(), node);

    // Smaller than half a pixel: a dot in the text colour.
    auto tiny = Node::stringAtPoint("x", {3, 4}, text_test::style(3), 0, 2);
    // The second argument decides whether the text counts as too small: with 20 the size 3 text
    // becomes a dot, with 1 the same node comes back further down.
    auto dot = std::dynamic_pointer_cast<VQDrawingPathCircle>(tiny->simplifyForBitmapAfterScale(1, 20));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->radius(), 0.5);
    // The dot sits on the corner of the text's box and not on its anchor.
    EXPECT_EQ(dot->center().x, tiny->boundingRectangle().x);
    EXPECT_EQ(tiny->simplifyForBitmapAfterScale(1, 1), tiny);
    // The rectangle starts at 100 and the text stands near {3, 4}, so nothing is left and the
    // result is null.
    EXPECT_EQ(tiny->simplifyDrawingOutside({100, 100, 5, 5}), nullptr);
}

TEST_F(TypesetText, RawTextsStayLiteralInCopiesAndDescriptions) {
    // Holds an underscore, a caret, braces and a backslash, all of which the typesetter would read
    // as markup.
    auto raw = Node::rawStringAtPoint("a_b^{c}\\d", {0, 0}, text_test::style(12), 0, 2);
    // Gives the text back only if the whole node is one string block. A text that was read as
    // markup has another kind of main block and gives "(typeset)", so a copy that forgets to be
    // raw fails the comparison.
    auto literal = [](const Node::Ptr& n) {
        auto s = std::dynamic_pointer_cast<VQDrawingExpressionBlockString>(n->mainBlock());
        return s ? s->string() : std::string("(typeset)");
    };
    EXPECT_EQ(literal(raw), "a_b^{c}\\d");
    EXPECT_EQ(literal(std::static_pointer_cast<Node>(raw->copy())), "a_b^{c}\\d");
    EXPECT_EQ(literal(std::static_pointer_cast<Node>(raw->magnify(2))), "a_b^{c}\\d");
    EXPECT_EQ(literal(raw->withStrokeColor(VQColor::rgb(1, 0, 0), 1)), "a_b^{c}\\d");
    // The description has to record that the text is raw; otherwise reading it would typeset the
    // string.
    auto back = std::dynamic_pointer_cast<Node>(Node::createFromQXG(*raw->qxgDescription()));
    ASSERT_TRUE(back);
    EXPECT_EQ(literal(back), "a_b^{c}\\d");
    EXPECT_NEAR(back->boundingRect().width, raw->boundingRect().width, 1e-9);

    EXPECT_EQ(Node::disableUnderscoreAndCaret("a_b^c"), "a\\_b\\^c");
    // The escaped text goes through the typesetter this time and still ends up as one string with
    // the plain characters, so the backslashes are consumed and not drawn.
    EXPECT_EQ(literal(Node::stringAtPoint(Node::disableUnderscoreAndCaret("a_b^c"), {0, 0}, text_test::style(12), 0, 2)),
              "a_b^c");
    EXPECT_EQ(Node::sizeOfString("", text_test::style(12)).x, 0);
    const _Point2D size = Node::sizeOfString("x^2", text_test::style(12));
    // The size depends on text and style only: another anchor and other alignments give exactly
    // the same width.
    EXPECT_EQ(size.x, Node::stringAtPoint("x^2", {7, 9}, text_test::style(12), 2, 0)->unrotatedSize().x);
}

TEST_F(TypesetText, DrawingDescriptions) {
    auto node = Node::stringAtPoint("\\alpha^2", {1.5, -2}, text_test::style(11, VQColor::rgb(1, 0, 0)), 3, 5, 0.25);
    const platform::PropertyList entry = *node->qxgDescription();
    EXPECT_EQ(entry.get("Type")->asString(), "Expression Text");
    EXPECT_EQ(entry.get("Horizontal")->asString(), "Justified");
    // Alignments are written as names and not as their numbers: horizontal 3 as "Justified",
    // vertical 5 as "Top Number".
    EXPECT_EQ(entry.get("Vertical")->asString(), "Top Number");
    // The key is written only for outline copies; its absence marks a filled text.
    EXPECT_FALSE(entry.contains("Stroke"));
    // Goes through the general reader, which finds the text reader only after the initialisation
    // in SetUp has installed it. The later checks call createFromQXG of the node directly.
    auto back = std::dynamic_pointer_cast<Node>(VQDrawingQXGReadNode(entry, nullptr));
    ASSERT_TRUE(back) << "the reader is installed by the initialisation";
    EXPECT_EQ(back->alignment(), 0);  // justified reads back as left
    EXPECT_EQ(back->vAlignment(), 5);
    EXPECT_EQ(back->rotation(), 0.25);
    EXPECT_EQ(back->whereToDraw().x, 1.5);
    EXPECT_EQ(back->stringToCreate(), "\\alpha^2");
    EXPECT_EQ(*back->style()->color(), VQColor::rgb(1, 0, 0));

    platform::PropertyList outline = *node->withStrokeColor(VQColor::rgb(0, 0, 1), 1.5)->qxgDescription();
    EXPECT_EQ(outline.get("Stroke")->asReal(), 1.5);
    EXPECT_EQ(std::static_pointer_cast<Node>(Node::createFromQXG(outline))->strokeWidth(), 1.5);

    // Alignments that cannot be read do not spoil the entry: the lower-case "right" gives 0 and an
    // integer in place of a name gives vertical 1.
    platform::PropertyList odd = platform::PropertyList::dictionary({{"String", platform::PropertyList::string("x")},
                                                 {"Position", platform::PropertyList::string("{1, 2}")},
                                                 {"Horizontal", platform::PropertyList::string("right")},
                                                 {"Vertical", platform::PropertyList::integer(0)}});
    auto read = std::static_pointer_cast<Node>(Node::createFromQXG(odd));
    EXPECT_EQ(read->alignment(), 0);
    EXPECT_EQ(read->vAlignment(), 1);
    EXPECT_TRUE(read->style());  // a description without a style shows in the user font
    // Text and position have no fallback, so an entry without either gives no node. Each round
    // starts from a fresh copy, so exactly one key is absent at a time.
    for (const char* missing : {"String", "Position"}) {
        platform::PropertyList broken = odd;
        broken.remove(missing);
        EXPECT_EQ(Node::createFromQXG(broken), nullptr) << missing;
    }
    platform::PropertyList wrong = odd;
    // A position of the wrong type is treated like an absent one and rejects the entry, where a
    // wrong alignment only falls back.
    wrong.set("Position", platform::PropertyList::integer(3));
    EXPECT_EQ(Node::createFromQXG(wrong), nullptr);
}

TEST_F(TypesetText, TextNodesReplaceTheirPlaceholdersInDrawingDescriptions) {
    auto group = VQDrawingGroup::create();
    group->addObject(Node::stringAtPoint("\\frac{1}{2}", {10, 10}, text_test::style(12), 0, 2));
    auto entry = group->qxgDescription();
    auto read = VQDrawingGroup::createFromQXG(*entry);
    ASSERT_EQ(read->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Node>(read->objectAtIndex(0)));
    EXPECT_FALSE(std::dynamic_pointer_cast<VQDrawingPlaceholder>(read->objectAtIndex(0)));
    // Writing the group that was read gives the same description again, so the round trip loses
    // nothing that the description holds.
    EXPECT_EQ(read->qxgDescription(), entry);
}

TEST_F(TypesetText, SVGShowsTheTextWhereItIsDrawn) {
    // A turned, centred, translucent formula: rendered from SVG by another
    // program, its ink stands where ours does.
    auto group = VQDrawingGroup::create();
    // The font name holds a quote, an angle bracket and an ampersand, which would break an XML
    // attribute if written as they are. The checks below want well-formed output in which the raw
    // name does not appear.
    auto hostile = VQDrawingStyleFont::styleWithFont("Bad\"<Font>&", 18, VQColor::rgb(0, 0, 0.5, 0.8));
    group->addObject(Node::stringAtPoint("Ry^2 \\frac{a}{b}", {100, 80}, text_test::style(18, VQColor::rgb(0, 0, 0.5, 0.8)),
                                         2, 1, kPi / 6));
    group->addObject(Node::stringAtPoint("W", {20, 20}, hostile, 0, 2));
    const std::string svg = group->svgForm(200, 160);
    EXPECT_TRUE(text_test::wellFormed(svg)) << svg;
    // SVG measures y downwards. The anchor's y is 160 - 80, which is 80 again, and the turn of 30
    // degrees changes its sign. The text is turned about its anchor, so the same translation is
    // undone afterwards.
    EXPECT_NE(svg.find("transform=\"translate(100,80) rotate(-30) translate(-100,-80)\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill-opacity=\"0.8\""), std::string::npos);
    EXPECT_EQ(svg.find("Bad\"<"), std::string::npos);
    auto theirs = text_test::rsvgRender(svg, 200, 160);
    // Scale 1 gives one pixel per unit, the same as the SVG rendering, so both ink boxes are in
    // the same coordinates.
    auto ours = text_test::renderOnWhite(*group->objectAtIndex(0), 200, 160, 1);
    ASSERT_TRUE(theirs && ours);
    // Only the formula: leave out the W in the corner.
    auto formulaOnly = text_test::rsvgRender(VQDrawingGroup::createWithDrawingObject(group->objectAtIndex(0))->svgForm(200, 160), 200, 160);
    const auto a = text_test::inkBox(*formulaOnly), b = text_test::inkBox(*ours);
    // The two renderers smooth and place glyphs differently, so each side of the ink box may be
    // off by three pixels, too little to hide a wrong turn or anchor.
    EXPECT_NEAR(a.x0, b.x0, 3);
    EXPECT_NEAR(a.x1, b.x1, 3);
    EXPECT_NEAR(a.y0, b.y0, 3);
    EXPECT_NEAR(a.y1, b.y1, 3);
}

TEST_F(TypesetText, ChainsOfCommandsWithoutBracesStayWithinTheStack) {
    // Labels come from documents and data files: commands that take the next
    // token as their operand nest without a single brace.
    const int n = 3000;
    auto repeat = [](const std::string& s, int k) {
        std::string r;
        for (int i = 0; i < k; ++i) r += s;
        return r;
    };
    // Each text nests 3000 levels deep, with the operand of one command being the next command.
    // Some use square brackets, one ends on a \sqrt without any operand, and the last chains
    // subscripts. Code that recursed once per level without a limit could run out of stack here.
    for (const std::string& text :
         {repeat("\\frac", n) + "12", repeat("\\sqrt", n) + "x", repeat("\\sqrt[", n) + "x" + repeat("]", n) + "y",
          "x" + repeat("^\\sqrt", n), repeat("\\Isotope[", n) + "1" + repeat("]", n) + "U", repeat("\\vec", n) + "x",
          repeat("\\overline", n) + "x", repeat("x_", n) + "y"}) {
        auto node = Node::stringAtPoint(text, {10, 10}, text_test::style(12), 0, 2);
        ASSERT_TRUE(node) << text.substr(0, 20);
        const VQRect r = node->boundingRect();
        // Sizes are worked out through all levels, so the result must stay a finite number.
        EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height)) << text.substr(0, 20);
        EXPECT_NE(VQDrawingGroup::createWithDrawingObject(node)->svgForm(100, 100).find("</svg>"), std::string::npos);
        // Layout, SVG and drawing each walk the tree, so each has to cope with the depth. The
        // image is dropped; getting here is the check.
        text_test::renderOnWhite(*node, 40, 40, 1);
    }
}

}  // namespace vq_drawing_expression_text_test_file
