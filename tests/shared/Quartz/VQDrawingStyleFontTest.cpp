/*
 * Checks the text style: its size limits, the font it ends up with, its metrics and its written
 * forms. The name a style was given and the font found for it are separate things, and the tests
 * look at both. The expected names and numbers depend on the Liberation fonts standing in for
 * Helvetica and Times, so other installed fonts would change the results.
 */
#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_style_font_test_file {

namespace {
const VQColor black = VQColor::rgb(0, 0, 0);
}

// A style made from a font name clamps its size to 3..1500. One made from a font object keeps that
// font's size, here 2000.
TEST(VQDrawingStyleFont, SizesAreKeptWithinLimitsForNamedFonts) {
    EXPECT_EQ(VQDrawingStyleFont::styleWithFont("Helvetica", 1, black)->fontSize(), 3);
    EXPECT_EQ(VQDrawingStyleFont::styleWithFont("Helvetica", 2000, black)->fontSize(), 1500);
    auto big = platform::GraphicsFont::named("Helvetica", 2000);
    ASSERT_TRUE(big);
    EXPECT_EQ(VQDrawingStyleFont::styleWithFont(big, black)->fontSize(), 2000);
    auto style = VQDrawingStyleFont::styleWithFont("Helvetica", 12, black);
    // Magnifying by 1 changes nothing and returns the same object.
    EXPECT_EQ(style->magnify(1), style);
    EXPECT_EQ(style->magnify(2)->fontSize(), 24);
    auto copy = style->copy();
    EXPECT_EQ(copy->fontName(), "Helvetica");
    EXPECT_EQ(copy->fontSize(), 12);
}

// With an unknown name the style itself has no font and its cap height is 0, yet the attributes
// used for drawing still carry one at the requested size. Code that needs a font for certain has
// to take it from the attributes.
TEST(VQDrawingStyleFont, FontsFallBackToListedNamesThenTheUserFont) {
    auto style = VQDrawingStyleFont::styleWithFont("No Such Font", 14, black);
    EXPECT_EQ(style->font(), nullptr);
    EXPECT_EQ(style->capHeight(), 0);
    EXPECT_EQ(style->attributes().font->fontName(), "LiberationSans");
    EXPECT_EQ(style->attributes().font->pointSize(), 14);
    auto withFallback = VQDrawingStyleFont::styleWithFont("No Such Font", 14, black);
    // The list is tried in order: the first name is unknown as well, so the second decides.
    withFallback->setFallBackFonts({"Nor This One", "Times-Roman"});
    EXPECT_EQ(withFallback->attributes().font->fontName(), "LiberationSerif");
}

// For PostScript, black text is turned into CMYK with its alpha kept. The same style stays as it
// is for PDF, and a dark grey of 0.2 does not count as black.
TEST(VQDrawingStyleFont, LigaturesAndPostScriptBlack) {
    EXPECT_TRUE(VQDrawingStyleFont::styleWithFont("LMRoman10-Regular", 12, black)->attributes().noLigatures);
    EXPECT_FALSE(VQDrawingStyleFont::styleWithFont("Helvetica", 12, black)->attributes().noLigatures);
    auto ps = platform::GraphicsContext::createPostScript(10, 10, false);
    auto pdf = platform::GraphicsContext::createPDF(10, 10);
    auto half = VQDrawingStyleFont::styleWithFont("Helvetica", 12, VQColor::rgb(0, 0, 0, 0.5));
    auto printed = half->attributesForContext(*VQDrawingContext::createWithContext(ps.get()));
    // The colour is optional and is dereferenced below, so the test stops here when it is absent.
    ASSERT_TRUE(printed.color);
    EXPECT_TRUE(printed.color->isCMYK());
    EXPECT_EQ(printed.color->alpha(), 0.5);
    EXPECT_FALSE(half->attributesForContext(*VQDrawingContext::createWithContext(pdf.get())).color->isCMYK());
    auto grey = VQDrawingStyleFont::styleWithFont("Helvetica", 12, VQColor::grey(0.2));
    EXPECT_FALSE(grey->attributesForContext(*VQDrawingContext::createWithContext(ps.get())).color->isCMYK());
}

TEST(VQDrawingStyleFont, MetricsOfThePinnedFont) {
    auto style = VQDrawingStyleFont::styleWithFont("Helvetica", 10, black);
    // Liberation Sans: ascender 1854, descender -434, gap 67 per 2048.
    EXPECT_NEAR(style->ascender(), 9.0527, 1e-3);
    EXPECT_NEAR(style->descender(), -2.1191, 1e-3);
    // At size 10 the leading is 67 / 2048 x 10 = 0.327, so the font's own sum is 9.053 + 2.119 +
    // 0.327 = 11.499, and the larger value 12 is used.
    EXPECT_DOUBLE_EQ(style->lineHeight(), 12);  // 1.2 x size exceeds ascender - descender + leading
    EXPECT_GT(style->spaceAbove(), 0);
    EXPECT_GT(style->spaceBelow(), 0);
    // Adding a trait gives a new style; asking for one the font already has returns the same
    // object. Removing it leads back to the regular face.
    auto bold = style->convertFontToHaveTrait(VQDrawingStyleFont::kBoldTrait);
    ASSERT_NE(bold, style);
    EXPECT_EQ(bold->font()->fontName(), "LiberationSans-Bold");
    EXPECT_EQ(bold->convertFontToHaveTrait(VQDrawingStyleFont::kBoldTrait), bold);
    EXPECT_EQ(bold->convertFontToNotHaveTrait(VQDrawingStyleFont::kBoldTrait)->font()->fontName(), "LiberationSans");
}

TEST(VQDrawingStyleFont, DrawingDescriptionAndSVGAttributes) {
    platform::PropertyList zero = platform::PropertyList::dictionary({{"Size", platform::PropertyList::integer(0)},
                                                  {"Font", platform::PropertyList::string("Helvetica")}});
    // A size of 0 in a description stands for the default of 12, while a description without a
    // font name gives no style.
    EXPECT_EQ(VQDrawingStyleFont::createFromQXG(&zero)->fontSize(), 12);
    platform::PropertyList noFont = platform::PropertyList::dictionary({{"Size", platform::PropertyList::real(10)}});
    EXPECT_EQ(VQDrawingStyleFont::createFromQXG(&noFont), nullptr);
    auto style = VQDrawingStyleFont::styleWithFont("Helvetica", 11, VQColor::rgb(1, 0, 0));
    auto entry = style->qxgDescription();
    auto back = VQDrawingStyleFont::createFromQXG(&*entry);
    EXPECT_EQ(back->fontName(), "Helvetica");
    EXPECT_EQ(back->fontSize(), 11);
    EXPECT_EQ(*back->color(), VQColor::rgb(1, 0, 0));

    // A font name from a drawing description or the pasteboard reaches SVG escaped.
    platform::PropertyList hostile = platform::PropertyList::dictionary(
        {{"Size", platform::PropertyList::real(10)}, {"Font", platform::PropertyList::string("Evil\" onload=\"alert(1)<x>&")}});
    // The name comes out as given, but with quotes, angle brackets and the ampersand replaced, so
    // it cannot end its attribute or open a tag.
    auto attributes = VQDrawingStyleFont::createFromQXG(&hostile)->svgString();
    EXPECT_EQ(attributes, "font-family=\"Evil&quot; onload=&quot;alert(1)&lt;x&gt;&amp;\" font-size=\"10\"");
    // The family name of the font that was found is written here, although fontName() still
    // reports Helvetica.
    EXPECT_EQ(style->svgString(), "font-family=\"Liberation Sans\" font-size=\"11\" fill=\"rgb(255,0,0)\"");
}

}  // namespace vq_drawing_style_font_test_file
