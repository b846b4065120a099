// Colour texts, the XML helpers and the SVG of the typeset blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionBlockCommand.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQXMLExtension.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/VQExpression/VQExpressionText.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

namespace {

struct ColorCase {
    const char16_t* text;
    std::optional<VQColor> color;  // none: the text reads as no colour (the switch gives black)
};

std::string svg(const std::string& markup, double size = 12, std::optional<double> stroke = std::nullopt) {
    auto block = VQDrawingExpressionBlock::createFromString(markup);
    block->prepareForFontStyle(text_test::style(size));
    VQSVGInfo info;
    info.fontFamilyName = "Liberation Sans";
    info.fontSize = size;
    info.fontColor = VQColor::rgb(0, 0, 0);
    info.stroke = stroke;
    std::string out;
    block->addToSVGStream(out, "", 100, info);
    return out;
}

} // namespace

TEST(VQDrawingExpressionBlockCommand, ColourTexts) {
    using SC = VQDrawingExpressionBlockCommandStateChanger;
    const VQColor red = VQColor::calibratedRGB(1, 0, 0);
    const ColorCase cases[] = {
        {u"1,0,0", red},
        {u"255,0,0", red},
        {u"ff0000", red},
        {u"FF0000", red},
        {u"1,2,300", std::nullopt},
        {u"ff00zz", std::nullopt},
        {u"-1,0,0", std::nullopt},
        {u"1,0", std::nullopt},
        {u"0.5,0.5,0.5,0.5", VQColor::calibratedRGB(0.5, 0.5, 0.5, 0.5)},
        // only alpha above 1, all within 255: all four divided
        {u"51,102,0,255", VQColor::calibratedRGB(0.2, 0.4, 0, 1)},
    };
    for (const auto& c : cases) {
        auto color = SC::colorFromText(c.text);
        ASSERT_EQ(color.has_value(), c.color.has_value()) << VQExpressionUTF8(c.text);
        if (!color) continue;
        double r, g, b, a, R, G, B, A;
        color->getColorComponents(r, g, b, a);
        c.color->getColorComponents(R, G, B, A);
        EXPECT_NEAR(r, R, 1e-12);
        EXPECT_NEAR(g, G, 1e-12);
        EXPECT_NEAR(b, B, 1e-12);
        EXPECT_NEAR(a, A, 1e-12);
    }
    // An unreadable text switches to black.
    auto unreadable = SC::initWithRGB(u"ff00zz");
    ASSERT_TRUE(unreadable->newColor());
    EXPECT_TRUE(VQColorIsBlack(*unreadable->newColor()));
    // "rgb" with a group of text is a colour switch, with anything else the plain name.
    auto parsed = VQDrawingExpressionBlockCommand::createWithName(
        "rgb", VQDrawingExpressionBlockString::createWithString("0,0,1"));
    auto changer = std::dynamic_pointer_cast<SC>(parsed);
    ASSERT_TRUE(changer);
    EXPECT_EQ(changer->newColor(), VQColor::calibratedRGB(0, 0, 1));
    auto plain = VQDrawingExpressionBlockCommand::createWithName("rgb", nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<SC>(plain));
}

TEST(VQDrawingExpressionBlockCommand, HexadecimalPairsAndXMLEscaping) {
    EXPECT_EQ(EightByteInt(u'f', u'F'), 255);
    EXPECT_EQ(EightByteInt(u'0', u'9'), 9);
    EXPECT_EQ(EightByteInt(u'0', u'g'), -1);
    EXPECT_EQ(EightByteInt(u' ', u'1'), -1);
    std::string text = "a < b & c";
    EXPECT_EQ(xmlEscape(text), "a &lt; b &amp; c");
    std::string entity = "&lt;";
    EXPECT_EQ(xmlEscape(entity), "&amp;lt;");
    EXPECT_EQ(xmlUnescapeString("&amp;lt;"), "&lt;");
    EXPECT_EQ(xmlUnescapeString("&quot;x&#x27;&#x92;&gt;"), "\"x''>");
}

TEST(VQDrawingExpressionBlockCommand, StringsInSVG) {
    // Leading blanks move the text; blanks alone write nothing.
    const std::string lead = svg("  ab");
    const double blanks = platform::GraphicsContext::measureText("  ", *platform::GraphicsFont::named("Helvetica", 12)).width;
    EXPECT_EQ(lead.find("<text x=\"" + VQDrawingNumber(blanks) + "\""), 0u) << lead;
    EXPECT_NE(lead.find(">ab</text>"), std::string::npos);
    EXPECT_EQ(svg("   "), "");
    // The font of the enclosing text is not repeated; other sizes are written.
    EXPECT_EQ(lead.find("font-"), std::string::npos);
    EXPECT_NE(svg("x^2").find("font-size=\"9\""), std::string::npos);
    // 30 units after escaping on one line, 31 on three.
    const std::string thirty = svg(std::string(25, 'a') + "&");
    EXPECT_EQ(std::count(thirty.begin(), thirty.end(), '\n'), 1) << thirty;
    const std::string longer = svg(std::string(26, 'a') + "&");
    EXPECT_EQ(std::count(longer.begin(), longer.end(), '\n'), 3) << longer;
    EXPECT_NE(longer.find("\n  " + std::string(26, 'a') + "&amp;\n"), std::string::npos);
}

TEST(VQDrawingExpressionBlockCommand, SwitchesAndDecorationsInSVG) {
    const std::string s = svg("a{\\it\\red b\\rm c}d");
    EXPECT_NE(s.find("<g font-style=\"italic\">\n"), std::string::npos) << s;
    EXPECT_NE(s.find("<g fill=\"rgb(255,0,0)\">\n"), std::string::npos) << s;
    // A plain switch turns italic off in SVG as it does in drawing.
    EXPECT_NE(s.find("<g font-style=\"normal\" font-weight=\"normal\">\n"), std::string::npos) << s;
    // Every group opened by a switch is closed at the end of its list, with the indent it was opened with.
    EXPECT_NE(s.find("\n    </g>\n  </g>\n</g>\n<text"), std::string::npos) << s;

    const std::string fraction = svg("\\frac12");
    EXPECT_NE(fraction.find("<line x1=\"0\""), std::string::npos) << fraction;
    EXPECT_NE(svg("\\frac12", 12, 1.0).find("<rect x=\"0\""), std::string::npos);
    // Lines of decorations are strokes; in an outline copy outlines (the tilde too).
    EXPECT_NE(svg("\\overline{x}").find("stroke=\"black\""), std::string::npos);
    EXPECT_NE(svg("\\underbrace{xyz}").find("fill=\"black\" stroke=\"none\""), std::string::npos);
    quartz_test::clearMessages();
    const std::string tilde = svg("\\tilde{x}", 12, 1.0);
    EXPECT_NE(tilde.find("<path d=\"M "), std::string::npos) << tilde;
    EXPECT_TRUE(quartz_test::messages().empty());
    EXPECT_NE(svg("\\sqrt{x}").find("fill=\"black\" stroke=\"none\""), std::string::npos);
    EXPECT_NE(svg("\\sum").find("font-family=\"STIX"), std::string::npos);
}
