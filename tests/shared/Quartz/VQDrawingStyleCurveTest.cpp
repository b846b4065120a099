/*
 * Checks the line and fill style and the colour functions it relies on, mostly by building a
 * style, deriving another form from it and comparing numbers or text. Comparisons between style
 * pointers test identity: an operation with nothing to change has to hand back the same object,
 * not an equal copy. Drawing checks go through one helper that applies a style to a platform port
 * and reads the port's state afterwards. The later tests write styles and colours to description
 * entries and read them back, covering malformed input too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace vq_drawing_style_curve_test_file {

namespace {

// Opaque black for the tests where the colour itself is not the subject.
const VQColor black = VQColor::rgb(0, 0, 0);

// What the port holds after a style was applied, so a test sees the effect on the platform side
// and not the style's own fields.
struct Applied {
    double width;
    platform::GraphicsColor stroke;
};

// Sets the screen flag and the minimum width before applying the style, since both decide the
// width that reaches the port. The port is not reset afterwards: its state stays readable once the
// wrapping context is gone, which the cap and join checks use.
Applied applyOn(platform::GraphicsContext& port, bool screen, double minimum, const VQDrawingStyleCurve& style) {
    port.setDrawingToScreen(screen);
    auto context = VQDrawingContext::createWithContext(&port);
    context->setMinimumLineWidth(minimum);
    style.applyStyle(*context);
    return {port.lineWidth(), port.strokeColor()};
}

} // namespace

// The setter and the factory treat bad widths differently. The setter clamps to 0..3000, while the
// factory returns no style for a width of 0 and falls back to 0.5 for a negative or infinite one.
TEST(VQDrawingStyleCurve, WidthsAreKeptInRange) {
    auto s = VQDrawingStyleCurve::color(black, false);
    s->setLineWidth(-2);
    EXPECT_EQ(s->lineWidth(), 0);
    s->setLineWidth(5000);
    EXPECT_EQ(s->lineWidth(), 3000);
    EXPECT_EQ(VQDrawingStyleCurve::createWithColor(black, 0), nullptr);
    EXPECT_EQ(VQDrawingStyleCurve::createWithColor(black, -1)->lineWidth(), 0.5);
    EXPECT_EQ(VQDrawingStyleCurve::createWithColor(black, INFINITY)->lineWidth(), 0.5);
    // Without a colour there is nothing to fill with, so the result is null; callers have to test
    // it before use.
    EXPECT_EQ(VQDrawingStyleCurve::fillWithColor(std::nullopt), nullptr);
}

TEST(VQDrawingStyleCurve, DashPatterns) {
    auto s = VQDrawingStyleCurve::createWithColor(black, 1);
    std::vector<double> many(25, 2.0);
    // A pattern holds at most 20 entries; the five beyond that are dropped without rejecting the
    // call.
    s->setDashPattern(many.data(), 25, 1);
    EXPECT_EQ(s->lengthOfPattern(), 20);
    auto before = s->dashPattern();
    // A count of 0 leaves the style as it was, offset included: the 3 passed here must not replace
    // the earlier 1.
    s->setDashPattern(many.data(), 0, 3);
    EXPECT_EQ(s->dashPattern(), before);
    EXPECT_EQ(s->patOffset(), 1);
    // Drops messages logged earlier, so the checks below can only be met by what the following
    // calls report.
    quartz_test::clearMessages();
    // Valid indices run from 0 to 19, so 20 is the first one outside. It yields 0 and a message.
    EXPECT_EQ(s->patternEntry(20), 0);
    EXPECT_TRUE(quartz_test::received("patternEntry: entry out of bounds."));
    // The offset starts at 9 so that the check for 0 proves the call wrote it even though there is
    // no pattern.
    double lengths[20], offset = 9;
    EXPECT_EQ(VQDrawingStyleCurve::createWithColor(black, 1)->getDashPattern(lengths, offset), 0);
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(quartz_test::received("No pattern set for the style."));
    EXPECT_EQ(s->solidLine()->patternIsSet(), false);
    auto plain = VQDrawingStyleCurve::createWithColor(black, 1);
    // A line without dashes is already solid, so the same object comes back.
    EXPECT_EQ(plain->solidLine(), plain);
}

// The minimum width is a screen rule. With a minimum of 0.5, a 0.2 line becomes 0.5 on screen but
// stays 0.2 elsewhere.
TEST(VQDrawingStyleCurve, ApplyingWidensOnScreenOnly) {
    auto port = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
    auto thin = VQDrawingStyleCurve::createWithColor(black, 0.2);
    EXPECT_DOUBLE_EQ(applyOn(*port, true, 0.5, *thin).width, 0.5);
    EXPECT_DOUBLE_EQ(applyOn(*port, false, 0.5, *thin).width, 0.2);
    auto dashed = VQDrawingStyleCurve::createWithColor(black, 0.5);
    dashed->setSingleDashSolid(2, 2);
    // A dashed line whose width equals the minimum gets a tiny factor on top, 0.5000005 in place
    // of 0.5. EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so a plain 0.5 would
    // fail here.
    EXPECT_DOUBLE_EQ(applyOn(*port, true, 0.5, *dashed).width, 0.5 * 1.000001);
    auto huge = VQDrawingStyleCurve::createWithColor(black, 3000);
    // The largest width a style can hold passes to the port unreduced.
    EXPECT_DOUBLE_EQ(applyOn(*port, false, 1, *huge).width, 3000);
    auto capped = VQDrawingStyleCurve::createWithColor(black, 1);
    capped->setLineCap(1);
    capped->setLineJoin(2);
    applyOn(*port, false, 1, *capped);
    EXPECT_EQ(port->lineCap(), 1);
    EXPECT_EQ(port->lineJoin(), 2);
}

TEST(VQDrawingStyleCurve, TransparentBlackForPostScriptAndItsOpaqueVersion) {
    auto ps = platform::GraphicsContext::createPostScript(10, 10, false);
    auto halfBlack = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0, 0.5), 1);
    // The black test looks at the colour components and ignores alpha, so half transparent black
    // counts as black.
    EXPECT_TRUE(halfBlack->isBlack());
    auto applied = applyOn(*ps, false, 1, *halfBlack);
    EXPECT_EQ(applied.stroke, (platform::GraphicsColor{0, 0, 0, 0.5}));
    auto opaque = halfBlack->nonTransparentVersion();
    double r, g, b, a;
    opaque->color()->getColorComponents(r, g, b, a);
    // The opaque version is the colour as seen over white: 0.5 x 0 + 0.5 x 1 = 0.5. That is a mid
    // grey, hence no longer black.
    EXPECT_EQ(r, 0.5);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(opaque->isBlack());
    auto solid = VQDrawingStyleCurve::createWithColor(black, 1);
    EXPECT_EQ(solid->nonTransparentVersion(), solid);
    EXPECT_FALSE(solid->containsTransparency());
    EXPECT_TRUE(halfBlack->containsTransparency());
}

// Blending with white happens in the colour's own model. In RGB the missing share moves towards 1,
// in CMYK towards 0 because white is the absence of ink, and a grey stays a grey.
TEST(VQDrawingStyleCurve, OpaqueEquivalentsOfColours) {
    double r, g, b, a;
    VQColorNonTransparent(VQColor::rgb(1, 0, 0, 0.5)).getColorComponents(r, g, b, a);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0.5);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(a, 1);
    double c, m, y, k;
    auto cmyk = VQColorNonTransparent(VQColor::cmyk(0, 1, 0, 0, 0.5));
    cmyk.getCMYKComponents(c, m, y, k);
    // Full magenta at half alpha leaves 1 x 0.5 = 0.5 of the ink.
    EXPECT_EQ(m, 0.5);
    EXPECT_EQ(cmyk.alpha(), 1);
    auto grey = VQColorNonTransparent(VQColor::grey(0.2, 0.5));
    EXPECT_TRUE(grey.isGrey());
    grey.getColorComponents(r, g, b, a);
    // 0.2 x 0.5 + 1 x 0.5 = 0.6.
    EXPECT_DOUBLE_EQ(r, 0.6);
}

TEST(VQDrawingStyleCurve, PatternAdjustments) {
    auto s = VQDrawingStyleCurve::createWithColor(black, 1);
    s->setSingleDashSolid(2, 2);
    // The offset puts the middle of a dash at the middle of the line. The period is 4 and a dash's
    // middle lies at 1: for length 9, 4.5 + 0.5 = 5 = 4 + 1, and for length 10, 5 + 4 = 9 = 2 x 4
    // + 1.
    EXPECT_DOUBLE_EQ(s->adjustPatternToCenterBasedOnLength(9)->patOffset(), 0.5);
    EXPECT_DOUBLE_EQ(s->adjustPatternToCenterBasedOnLength(10)->patOffset(), 4);
    EXPECT_EQ(s->adjustPatternToCenterBasedOnLength(0), s);

    // The distance 10 holds 2.5 periods of 4, which is stretched to fit 3 whole ones, so each
    // entry shrinks by 2.5 / 3 and the 2 becomes about 1.667. A distance of 9, or an end before
    // the start, returns the style itself.
    auto matched = s->adjustPatternToMatchStart(0, 0, 10);
    ASSERT_NE(matched, s);
    EXPECT_NEAR(matched->patternEntry(0), 2 * 2.5 / 3, 1e-6);
    EXPECT_EQ(s->adjustPatternToMatchStart(0, 0, 9), s);
    EXPECT_EQ(s->adjustPatternToMatchStart(0, 10, 0), s);
    // The first dash is centred on the marks: its middle h from the line start lies on a mark.
    const double P = 4 * 2.5 / 3, h = matched->patternEntry(0) / 2;
    // The pattern position at the mark 10. As 10 is exactly three adjusted periods, the phase
    // there equals the one at the start, half a dash.
    const double phase = std::fmod(10 - 0 + matched->patOffset(), P);
    EXPECT_NEAR(phase, h, 1e-6);

    // The periods add up to 4.1, 1.9 and 4.5. Only 4.1 is pulled to the whole number 4; the other
    // two leave the style untouched, even though 1.9 is also just 0.1 away from one.
    const double lengths41[2] = {2.05, 2.05}, lengths19[2] = {1, 0.9}, lengths45[2] = {2.25, 2.25};
    auto almost = VQDrawingStyleCurve::createWithColor(black, 1);
    almost->setDashPattern(lengths41, 2, 0);
    auto aligned = almost->adjustPatternForPixelAlignment();
    EXPECT_NEAR(aligned->patternEntry(0) + aligned->patternEntry(1), 4, 1e-12);
    for (const double* l : {lengths19, lengths45}) {
        auto other = VQDrawingStyleCurve::createWithColor(black, 1);
        other->setDashPattern(l, 2, 0);
        EXPECT_EQ(other->adjustPatternForPixelAlignment(), other);
    }
    EXPECT_EQ(s->adjustPatternForPixelAlignment(), s);  // already 4.0
}

TEST(VQDrawingStyleCurve, DashesTooFineForPixelsBecomeATranslucentLine) {
    auto s = VQDrawingStyleCurve::createWithColor(black, 1);
    const double lengths[2] = {0.9, 0.3};
    s->setDashPattern(lengths, 2, 0);
    // At scale 2 the gap covers 0.6 pixels and cannot be seen, so the dashes merge into a solid
    // line. Its alpha is the inked share of the period, 0.9 / 1.2 = 0.75.
    auto merged = s->simplifyForBitmapAfterScale(2, 1);
    ASSERT_NE(merged, s);
    EXPECT_FALSE(merged->patternIsSet());
    EXPECT_NEAR(merged->color()->alpha(), 0.75, 1e-12);
    EXPECT_EQ(s->simplifyForBitmapAfterScale(4, 1), s);  // gap 1.2 pixels: still visible
    const double sparse[2] = {0.01, 0.3};
    auto faint = VQDrawingStyleCurve::createWithColor(black, 1);
    faint->setDashPattern(sparse, 2, 0);
    // The inked share would be 0.01 / 0.31, about 0.03; alpha is held at 0.1 so that the line does
    // not vanish.
    EXPECT_NEAR(faint->simplifyForBitmapAfterScale(1, 1)->color()->alpha(), 0.1, 1e-12);
}

TEST(VQDrawingStyleCurve, SVGAttributes) {
    EXPECT_EQ(VQDrawingStyleCurve::color(black, false)->svgString(),
              "stroke=\"black\" fill=\"none\" stroke-width=\"1\"");
    // The components are rounded when written as bytes: 0.5 x 255 = 127.5 gives 128.
    auto s = VQDrawingStyleCurve::createWithColor(VQColor::rgb(1, 0.5, 0, 0.25), 2.5);
    const double lengths[3] = {3, 1, 0.5};
    s->setDashPattern(lengths, 3, 1.5);
    s->setLineCap(2);
    EXPECT_EQ(s->svgString(), "stroke=\"rgb(255,128,0)\" stroke-dasharray=\"3,1,0.5\" stroke-dashoffset=\"1.5\" "
                              "stroke-linecap=\"square\" opacity=\"0.25\" fill=\"none\" stroke-width=\"2.5\"");
    EXPECT_EQ(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1, 0.5))->svgString(),
              "fill=\"white\" opacity=\"0.5\" stroke=\"none\"");
}

TEST(VQDrawingStyleCurve, DrawingDescriptionRoundTripAndPatternForms) {
    auto s = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0.1, 0.2, 0.3, 0.5), 1.5);
    s->setLineCap(1);
    s->setLineJoin(2);
    const double lengths[2] = {4, 2};
    s->setDashPattern(lengths, 2, 1);
    auto entry = s->qxgDescription();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->get("Color")->asString(), "RGBA (0.1,0.2,0.3,0.5)");
    EXPECT_EQ(entry->get("Line Cap")->asString(), "Round");
    auto back = VQDrawingStyleCurve::createFromQXG(&*entry);
    ASSERT_TRUE(back);
    // Equal SVG text covers colour, dashes, offset, cap and width in one comparison; the join is
    // compared separately.
    EXPECT_EQ(back->svgString(), s->svgString());
    EXPECT_EQ(back->lineJoin(), 2);

    // In the text form the first number is the offset and the rest are the dashes, so "0, 3, 2"
    // means offset 0 with dashes 3 and 2.
    platform::PropertyList text = platform::PropertyList::dictionary({{"Pattern", platform::PropertyList::string("0, 3, 2")}});
    auto fromText = VQDrawingStyleCurve::createFromQXG(&text);
    EXPECT_EQ(fromText->patOffset(), 0);
    EXPECT_EQ(fromText->dashPattern(), (std::vector<double>{3, 2}));
    // An entry without a width reads as 0.5.
    EXPECT_EQ(fromText->lineWidth(), 0.5);
    // In the array form the offset has its own key. Without that key the pattern is ignored.
    platform::PropertyList noOffset = platform::PropertyList::dictionary(
        {{"Pattern", platform::PropertyList::array({platform::PropertyList::real(3), platform::PropertyList::real(2)})}});
    EXPECT_FALSE(VQDrawingStyleCurve::createFromQXG(&noOffset)->patternIsSet());
    // One entry that is not a number discards the whole pattern, not just that entry.
    platform::PropertyList mixed = platform::PropertyList::dictionary(
        {{"Pattern", platform::PropertyList::array({platform::PropertyList::real(3), platform::PropertyList::string("x")})},
         {"Pattern Offset", platform::PropertyList::real(0)}});
    EXPECT_FALSE(VQDrawingStyleCurve::createFromQXG(&mixed)->patternIsSet());
    EXPECT_EQ(VQDrawingStyleCurve::createFromQXG(nullptr), nullptr);
}

// Text that cannot be read as a colour gives opaque red, whereas a null entry gives no colour at
// all. B forms count blackness, so BA (0.25,0.5) reads as grey 1 - 0.25 = 0.75 with alpha 0.5.
TEST(VQColorAdditions, DrawingDescriptionColourForms) {
    struct Case {
        const char* text;
        double r, g, b, a;
    } cases[] = {
        {"RGBA (1,0,0,0.5)", 1, 0, 0, 0.5}, {"RGB (0,1,0)", 0, 1, 0, 1}, {"W (0.25)", 0.25, 0.25, 0.25, 1},
        {"BA (0.25,0.5)", 0.75, 0.75, 0.75, 0.5}, {"CMYK (0,0,0,1)", 0, 0, 0, 1},
        {"RGB (0,1)", 1, 0, 0, 1},  // wrong count: red
        {"RGB(0,1,0)", 1, 0, 0, 1}, // no blank: red
        {"HSV (1,1,1)", 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        platform::PropertyList v = platform::PropertyList::string(c.text);
        auto color = VQColorCreateFromQXG(&v);
        // Stops the test here on failure, because the colour is dereferenced next.
        ASSERT_TRUE(color) << c.text;
        double r, g, b, a;
        color->getColorComponents(r, g, b, a);
        EXPECT_NEAR(r, c.r, 1e-12) << c.text;
        EXPECT_NEAR(g, c.g, 1e-12) << c.text;
        EXPECT_NEAR(b, c.b, 1e-12) << c.text;
        EXPECT_NEAR(a, c.a, 1e-12) << c.text;
    }
    EXPECT_FALSE(VQColorCreateFromQXG(nullptr));
    // These components have few digits, so the text carries them in full and exact equality holds.
    // Numbers are written with six significant digits, and a value such as 0.1234567 would come
    // back changed.
    for (const VQColor& color : {VQColor::rgb(0.5, 0.25, 1, 0.125), VQColor::grey(0.5), VQColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5)}) {
        platform::PropertyList form = VQColorQXGDescription(color);
        EXPECT_EQ(*VQColorCreateFromQXG(&form), color) << form.asString();
    }
    EXPECT_EQ(VQColorSVGString(VQColor::rgb(1, 1, 1)), "\"white\"");
    EXPECT_EQ(VQColorSVGString(VQColor::rgb(0.5, 0, 1, 0.3)), "\"rgb(128,0,255)\"");
}

// The drawing tree and the scene write colours through one function: the
// texts of the colours the drawing tree makes stay exactly what they were,
// and the forms only the fuller writer makes read back through this reader.
TEST(VQColorAdditions, OneColourFormForDrawingsAndScenes) {
    struct Case {
        VQColor color;
        const char* text;
    } texts[] = {
        {VQColor::rgb(0.1234567, 1e-7, 1), "RGB (0.123457,1e-07,1)"},
        {VQColor::rgb(1, 0.5, 0, 0.25), "RGBA (1,0.5,0,0.25)"},
        {VQColor::cmyk(0.1, 0.2, 0.3, 0.4), "CMYK (0.1,0.2,0.3,0.4)"},
        {VQColor::cmyk(0, 0, 0, 1, 0.5), "CMYKA (0,0,0,1,0.5)"},
        {VQColor::grey(2.0 / 3), "W (0.666667)"},
        {VQColor::grey(0, 0), "WA (0,0)"},
    };
    for (const auto& c : texts) {
        auto style = VQDrawingStyleCurve::fillWithColor(c.color);
        ASSERT_TRUE(style);
        auto form = style->qxgDescription();
        ASSERT_TRUE(form && form->get("Color")) << c.text;
        EXPECT_EQ(form->get("Color")->asString(), c.text);
        // Read back, the colour writes the same text again.
        EXPECT_EQ(VQColorQXGDescription(*VQColorCreateFromQXG(form->get("Color"))).asString(), c.text);
    }
    // Named colours keep their names; a catalogue name draws as its colour,
    // another keeps its name, and an archived colour its components.
    platform::PropertyList text = VQColorQXGDescription(VQColor::named("System", "textColor", std::nullopt));
    // A named colour is written as a dictionary, not as a single string.
    ASSERT_TRUE(text.isDictionary());
    EXPECT_EQ(*VQColorCreateFromQXG(&text), VQColor::grey(0));
    const VQColor own = VQColor::named("Crayons", "Moss", std::vector<double>{0.5, 0, 1, 0});
    platform::PropertyList ownForm = VQColorQXGDescription(own);
    auto ownBack = VQColorCreateFromQXG(&ownForm);
    EXPECT_EQ(ownBack->catalogName(), "Crayons");
    EXPECT_EQ(ownBack->colorName(), "Moss");
    const VQColor other = VQColor::other("NSPatternColorSpace", {0.1, 0.2, 0.3}, 1, {});
    platform::PropertyList archived = VQColorQXGDescription(other);
    ASSERT_TRUE(archived.get("Archived"));
    // Only the components are compared for a colour in another colour space.
    EXPECT_EQ(VQColorCreateFromQXG(&archived)->components(), other.components());
    platform::PropertyList black = VQColorQXGDescription(VQColor::black(0.25));
    EXPECT_EQ(black.asString(), "B (0.25)");
    // The B form comes back as a grey colour, 1 - 0.25 = 0.75, and not as the black form it was
    // written from.
    EXPECT_EQ(*VQColorCreateFromQXG(&black), VQColor::grey(0.75));
}

}  // namespace vq_drawing_style_curve_test_file
