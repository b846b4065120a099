// The plain text node: symbols, scripts, placement, copies, the drawing
// description and SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/Text/VQDrawingTextScripts.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/VQExpression/VQExpressionText.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_text_test_file {

namespace {

using Node = VQDrawingText;
// A quarter turn is kPi / 2, so node angles are in radians; the SVG test below expects degrees in
// the output.
constexpr double kPi = 3.14159265358979323846;

// The scan as text: base runs as they are, scripts as ^(..) and _(..),
// a pair at one pen position as [^(..)_(..)].
std::string scan(const std::string& text) {
    // The scanner works on UTF-16, so the text is converted on the way in and each piece is
    // converted back for comparison. A bar ends each step, which shows where one run stops and the
    // next begins.
    std::string out;
    for (const auto& step : VQTextScanScripts(VQExpressionUTF16(text))) {
        if (step.isBase()) {
            out += VQExpressionUTF8(step.base) + "|";
            continue;
        }
        std::string s;
        // The superscript is written first whichever came first in the text, so x_i^2 and x^2_i
        // both read [^(2)_(i)].
        if (step.superscript) s += "^(" + VQExpressionUTF8(*step.superscript) + ")";
        if (step.subscript) s += "_(" + VQExpressionUTF8(*step.subscript) + ")";
        out += (step.superscript && step.subscript ? "[" + s + "]" : s) + "|";
    }
    return out;
}

// The defaults put the left end of the baseline on the anchor. Scripts are switched on after
// creation; without that call the markers ^ and _ are measured and drawn as ordinary characters.
Node::Ptr scripted(const std::string& text, _Point2D at = {0, 0}, int64_t h = 0, int32_t v = 2) {
    auto node = Node::stringAtPoint(text, at, text_test::style(12), h, v);
    node->shouldDrawSubSuperScript();
    return node;
}

// Expected widths come straight from the platform's text measure and not from the node, so they
// hold only while the style helper uses Helvetica too.
double width(const std::string& text, double size) {
    return platform::GraphicsContext::measureText(text, *platform::GraphicsFont::named("Helvetica", size)).width;
}

class PlainText : public ::testing::Test {
protected:
    // The message list is shared between tests. It is emptied before each one so that a check for
    // no messages sees only what its own test caused.
    void SetUp() override {
        VQDrawingTextInitialization();
        quartz_test::clearMessages();
    }
};

} // namespace

TEST_F(PlainText, SymbolNamesBecomeCharacters) {
    // Pins the size of the table: adding or removing a symbol name has to change this number as
    // well.
    EXPECT_EQ(Node::replacementNames().size(), 82u);
    // A name that begins another must not win over it: taking \in first would turn \infty into an
    // element sign followed by fty. Names may touch, as in \zeta\eta, and a space after a name is
    // kept. Unknown or shortened names stay as typed.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {{"\\infty", "\u221E"},       {"\\infinity", "\u221E"}, {"\\zeta\\eta", "\u03B6\u03B7"},
                {"x\\in A", "x\u2208 A"},   {"\\eurocurrency \\euro", "\u20A0 \u20AC"},
                {"\\angstrom", "\u212B"},  {"\\colon", "\u20A1"},    {"\\Sigma\\sigma", "\u03A3\u03C3"},
                {"\\foo \\alph", "\\foo \\alph"}, {"plain", "plain"}};
    for (const auto& r : rows) EXPECT_EQ(Node::substituteSymbols(r.in), r.out) << r.in;
}

TEST_F(PlainText, TheScriptScan) {
    // A script is one character or a braced group. An unclosed brace counts as that one character,
    // so x^{10 raises the brace and leaves 10 as base text. A marker stays text when nothing
    // precedes it, when nothing or only a lone brace follows it, or when the same kind of script
    // has just been used, as with ^3 in x^2^3.
    struct Row {
        const char* text;
        const char* steps;
    } rows[] = {
        {"x^2", "x|^(2)|"},
        {"H_2O", "H|_(2)|O|"},
        {"x_i^2", "x|[^(2)_(i)]|"},
        {"x^2_i", "x|[^(2)_(i)]|"},
        {"x^{10}", "x|^(10)|"},
        {"x^{10", "x|^({)|10|"},
        {"x^", "x|^|"},
        {"x^{", "x|^{|"},
        {"^2", "^2|"},
        {"x^2^3", "x|^(2)|^3|"},
        {"a_{ij}b", "a|_(ij)|b|"},
        {"x_i^", "x|_(i)|^|"},
    };
    for (const auto& r : rows) EXPECT_EQ(scan(r.text), r.steps) << r.text;
}

TEST_F(PlainText, ScriptsAreMeasuredBoundedAndDrawnInPlace) {
    // Width: the base plus the script at three quarters of the size.
    auto square = scripted("x^2");
    EXPECT_NEAR(square->sizeOfDrawing().x, width("x", 12) + width("2", 9), 1e-9);
    auto both = scripted("x_i^{22}");
    // Both scripts start at the same pen position, so the pair is as wide as its wider member:
    // here 22, not i plus 22.
    EXPECT_NEAR(both->sizeOfDrawing().x, width("x", 12) + width("22", 9), 1e-9);
    // Bounds hold the raised superscript and the lowered subscript.
    auto flat = Node::stringAtPoint("x", {0, 0}, text_test::style(12), 0, 2);
    const VQRect x = flat->boundingRect();
    const VQRect up = square->boundingRect(), down = scripted("H_2")->boundingRect();
    // Both shifts are taken from the bottom of the base's line box and use the base size 12, not
    // the script size 9. The superscript's box therefore starts 6 units higher, with its own
    // ascent and descent above that, and the subscript's bottom lies 4.2 units lower.
    EXPECT_NEAR(up.y + up.height, x.y + 0.5 * 12 + platform::GraphicsContext::measureText("2", *platform::GraphicsFont::named("Helvetica", 9)).ascent +
                                      platform::GraphicsContext::measureText("2", *platform::GraphicsFont::named("Helvetica", 9)).descent, 1e-9);
    EXPECT_NEAR(down.y, x.y - 0.35 * 12, 1e-9);
    // Without scripts the markers are text.
    auto literal = Node::stringAtPoint("a_b", {0, 0}, text_test::style(12), 0, 2);
    EXPECT_NEAR(literal->sizeOfDrawing().x, width("a_b", 12), 1e-9);
    // Drawn: the superscript's ink stands higher than the base's.
    auto image = text_test::renderOnWhite(*scripted("x^2", {10, 20}), 60, 40, 4);
    const auto ink = text_test::inkBox(*image);
    // Image rows count down from the top while the drawing's y runs up. In an image 40 units high,
    // a baseline at 20 puts the top of the x at 40 - 20 - xHeight, times 4 pixels per unit. The
    // ink has to start more than one further unit above that.
    EXPECT_LT(ink.y0, (40 - 20 - platform::GraphicsFont::named("Helvetica", 12)->xHeight()) * 4 - 4);
}

TEST_F(PlainText, Placement) {
    const _Point2D P{100, 0};
    auto font = platform::GraphicsFont::named("Helvetica", 12);
    auto right = Node::stringAtPoint("Hx", P, text_test::style(12), 1, 2);
    EXPECT_NEAR(right->boundingRect().x + right->boundingRect().width, 100, 1e-9);
    // The codes 3 and 4 place the text as 0 does, with its left edge on the anchor; 1 uses the
    // right edge and 2 the middle.
    for (int64_t left : {0, 3, 4}) EXPECT_NEAR(Node::stringAtPoint("Hx", P, text_test::style(12), left, 2)->boundingRect().x, 100, 1e-9);
    auto centre = Node::stringAtPoint("Hx", P, text_test::style(12), 2, 2);
    EXPECT_NEAR(centre->boundingRect().x + centre->boundingRect().width / 2, 100, 1e-9);
    // Vertical: the line box's bottom from the anchor, by the font.
    struct Row {
        // P.y is 0, so each expected bottom is simply the offset from the anchor, and the
        // descender is negative. With a cap height of 8 and a descender of -3, code 0 would give
        // -11 (capitals hang below the anchor), code 1 gives -7 (capitals centred on it), and
        // codes 2 and 5 give -3 (baseline on it).
        int32_t v;
        double bottom;
    } rows[] = {{0, -font->capHeight() + font->descender()}, {1, font->descender() - font->capHeight() / 2},
                {2, font->descender()}, {5, font->descender()}};
    for (const auto& r : rows)
        EXPECT_NEAR(Node::stringAtPoint("Hx", P, text_test::style(12), 0, r.v)->boundingRect().y, r.bottom, 1e-9) << r.v;
    // A turned label is bounded where it is drawn.
    auto turned = Node::stringAtPoint("Label", P, text_test::style(12), 0, 2, kPi / 2);
    const VQRect flat = Node::stringAtPoint("Label", P, text_test::style(12), 0, 2)->boundingRect();
    const VQRect T = turned->boundingRect();
    // A quarter turn swaps width and height. The text now runs upwards from the anchor, so its
    // former left edge is the bottom of the box and lies at P.y.
    EXPECT_NEAR(T.width, flat.height, 1e-9);
    EXPECT_NEAR(T.height, flat.width, 1e-9);
    EXPECT_NEAR(T.y, P.y, 1e-9);
    // Asking whether a plain text is hit is no fault.
    EXPECT_FALSE(turned->hitTestForPointScale(P, 1));
    EXPECT_TRUE(quartz_test::messages().empty());
}

TEST_F(PlainText, DerivedNodes) {
    auto node = scripted("x^2", {10, 20}, 2, 0);
    // A factor of 1 hands back the same node and not an equal copy, so the result may be shared
    // with the original.
    EXPECT_EQ(node->magnify(1), node);
    auto twice = std::static_pointer_cast<Node>(node->magnify(2));
    // Anchor and font size grow together: 10 becomes 20 and 12 becomes 24. The script switch is
    // not an argument of stringAtPoint, so each way of deriving a node has to carry it over, and
    // that is checked for each of them here.
    EXPECT_EQ(twice->whereToDraw().x, 20);
    EXPECT_EQ(twice->style()->fontSize(), 24);
    EXPECT_TRUE(twice->drawsSubSuperScript());
    // A copy draws what the original draws.
    auto copy = std::static_pointer_cast<Node>(node->copy());
    EXPECT_TRUE(copy->drawsSubSuperScript());
    EXPECT_EQ(copy->boundingRect(), node->boundingRect());
    auto translucent = Node::stringAtPoint("x^2", {0, 0}, text_test::style(12, VQColor::rgb(0, 0, 0, 0.4)), 0, 2);
    translucent->shouldDrawSubSuperScript();
    auto opaque = std::static_pointer_cast<Node>(translucent->nonTransparentVersion());
    EXPECT_TRUE(opaque->drawsSubSuperScript());
    EXPECT_FALSE(opaque->containsTransparency());
    // Fully transparent text has no opaque counterpart and gives null, whereas an alpha of 0.4
    // gives an opaque node. Callers must expect both.
    EXPECT_EQ(Node::stringAtPoint("x", {0, 0}, text_test::style(12, VQColor::rgb(0, 0, 0, 0)), 0, 2)->nonTransparentVersion(),
              nullptr);
    // The three characters of x^2, with the marker counted although it is not drawn.
    EXPECT_EQ(node->memoryUsed(), 3);
    auto tiny = Node::stringAtPoint("x", {5, 5}, text_test::style(3), 0, 2);
    // Text this small is replaced by a dot. The cast gives null if the text node itself comes
    // back, and the assertion then stops the test before the radius is read.
    auto dot = std::dynamic_pointer_cast<VQDrawingPathCircle>(tiny->simplifyForBitmapAfterScale(1, 30));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->radius(), 0.5);
}

TEST_F(PlainText, DrawingDescriptions) {
    auto node = scripted("x^2", {3, 4}, 4, 6);
    const platform::PropertyList entry = *node->qxgDescription();
    EXPECT_EQ(entry.get("Type")->asString(), "Text");
    EXPECT_EQ(entry.get("Horizontal")->asString(), "Natural");
    EXPECT_EQ(entry.get("Vertical")->asString(), "Center Numbers");
    EXPECT_TRUE(entry.get("Draw Sub/Superscript")->asBool());
    // The order matters: nothing above asks this node for its size or bounds, so the description
    // still carries the placeholder.
    EXPECT_EQ(entry.get("Drawing Size")->asString(), "{-1, -1}");  // not measured yet
    auto back = std::dynamic_pointer_cast<Node>(VQDrawingQXGReadNode(entry, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->alignment(), 4);
    EXPECT_EQ(back->vAlignment(), 6);
    EXPECT_TRUE(back->drawsSubSuperScript());
    platform::PropertyList lower = platform::PropertyList::dictionary({{"String", platform::PropertyList::string("x")},
                                                   {"Position", platform::PropertyList::string("{1, 2}")},
                                                   {"Horizontal", platform::PropertyList::string("right")}});
    // The lower-case word is not taken as right alignment but reads as 0, and the absent vertical
    // entry reads as 1. Only the position is indispensable: removing it below gives null.
    auto read = std::static_pointer_cast<Node>(Node::createFromQXG(lower));
    EXPECT_EQ(read->alignment(), 0);
    EXPECT_EQ(read->vAlignment(), 1);
    lower.remove("Position");
    EXPECT_EQ(Node::createFromQXG(lower), nullptr);
}

TEST_F(PlainText, SVGSaysWhatTheDrawingShows) {
    auto group = VQDrawingGroup::create();
    // The quote in the font name would end the attribute early if it were written as it is, and
    // the rest would become an attribute of its own. The search for onload further down checks
    // that this does not happen.
    auto hostile = VQDrawingStyleFont::styleWithFont("Evil\" onload=\"x", 14, VQColor::rgb(0.5, 0, 0, 0.5));
    group->addObject(Node::stringAtPoint("a < b & c", {100, 50}, hostile, 1, 2, kPi / 2));
    group->addObject(scripted("H_2O", {20, 20}));
    const std::string svg = group->svgForm(200, 100);
    EXPECT_TRUE(text_test::wellFormed(svg)) << svg;
    EXPECT_NE(svg.find("a &lt; b &amp; c"), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"end\""), std::string::npos);
    // SVG's y axis points down, so a counter-clockwise quarter turn becomes -90 degrees and the
    // anchor's y becomes 100 - 50 = 50.
    EXPECT_NE(svg.find("transform=\"rotate(-90,100,50)\""), std::string::npos) << svg;
    // Red is 0.5 * 255 = 127.5, rounded to 128. The alpha is written as a separate attribute and
    // not mixed into the colour.
    EXPECT_NE(svg.find("fill=\"rgb(128,0,0)\" fill-opacity=\"0.5\""), std::string::npos) << svg;
    EXPECT_EQ(svg.find("onload=\"x"), std::string::npos);
    EXPECT_NE(svg.find("font-size=\"9\">2</tspan>"), std::string::npos) << svg;

    // Rendered from SVG by another program, aligned and turned text stands where ours does.
    for (const auto& node : {Node::stringAtPoint("Right Turned", {150, 50}, text_test::style(16), 1, 1, kPi / 3),
                             scripted("H_2O x^2", {40, 30}, 2, 0)}) {
        auto one = VQDrawingGroup::createWithDrawingObject(node);
        auto theirs = text_test::rsvgRender(one->svgForm(200, 100), 200, 100);
        auto ours = text_test::renderOnWhite(*node, 200, 100, 1);
        const auto a = text_test::inkBox(*theirs), b = text_test::inkBox(*ours);
        // An empty rendering has no meaningful ink box, so the test stops here before comparing
        // edges. Both images are 200 by 100 at scale 1, which makes their pixel coordinates
        // comparable, give or take two pixels.
        ASSERT_GT(a.width(), 0);
        EXPECT_NEAR(a.x0, b.x0, 2);
        EXPECT_NEAR(a.x1, b.x1, 2);
        EXPECT_NEAR(a.y0, b.y0, 2);
        EXPECT_NEAR(a.y1, b.y1, 2);
    }
}

TEST_F(PlainText, OneNodeDrawnFromSeveralThreadsAtOnce) {
    auto node = scripted("E = mc^2 \u2208 \u211D", {5, 10}, 0, 2);
    auto reference = text_test::renderOnWhite(*node, 120, 30, 2);
    // The vector has its full size before any thread starts. Each thread writes only its own
    // element through its own copy of i, so no lock is needed as long as the vector is not
    // resized.
    std::vector<std::shared_ptr<platform::BitmapImage>> images(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < images.size(); ++i)
        threads.emplace_back([&, i] { images[i] = text_test::renderOnWhite(*node, 120, 30, 2); });
    // All threads must be joined before the images are read, and before the locals they refer to
    // go out of scope.
    for (auto& t : threads) t.join();
    for (const auto& image : images) EXPECT_EQ(text_test::difference(*image, *reference).meanDifference, 0);
}

}  // namespace vq_drawing_text_test_file
