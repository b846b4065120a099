/*
 * Checks the interface's colours and fonts in the light and the dark look. Colours are mostly
 * judged by the distance between their luminances, so a palette may change as long as its texts
 * stay readable; fonts are judged by family, size and measured extent. The look and the interface
 * font are set through static calls and shared by all the cases, so the fixture puts them back
 * after each one.
 */
#include "platform/UI/Appearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/UI/Application.h"

namespace AppearanceTest {

using platform::Appearance;
using platform::InterfaceColor;

// The Rec. 709 weights add up to 1, so black gives 0 and white 1. They are applied to the channels
// as stored, and alpha is ignored. Pure blue gives only 0.0722 and pure red 0.2126, which is why
// such inks are hard to see on a dark face.
double luminance(const platform::GraphicsColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

class AppearanceFixture : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a look or font set by one case does not reach the next.
    void TearDown() override {
        platform::Application::resetForTesting();
        Appearance::resetForTesting();
    }
};

TEST_F(AppearanceFixture, DarkModeTurnsTheFacesDarkAndTheirTextsLight) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        platform::Application::setUsingDarkMode(dark);
        for (InterfaceColor face : {InterfaceColor::WindowBackground, InterfaceColor::ControlBackground}) {
            const double back = luminance(Appearance::color(face)), text = luminance(Appearance::color(InterfaceColor::Text));
            EXPECT_EQ(back < 0.5, dark);
            // With luminances from 0 to 1 this also settles which of the two is lighter. A dark
            // face lies below 0.5, so a text 0.6 away can only be lighter; a light face lies at
            // 0.5 or above, so its text can only be darker.
            EXPECT_GT(std::abs(text - back), 0.6);  // legible on either face
            EXPECT_GT(std::abs(luminance(Appearance::color(InterfaceColor::SecondaryText)) - back), 0.4);
        }
        EXPECT_GT(std::abs(luminance(Appearance::color(InterfaceColor::SelectedText)) -
                           luminance(Appearance::color(InterfaceColor::Selection))),
                  0.4);
    }
}

TEST_F(AppearanceFixture, TheDesktopFontGivesTheFamilyWhereFontconfigKnowsItAndScalesWithinBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The scale is the point size divided by 10, held between 0.8 and 2.5: 16 gives 1.6, 60 would
    // give 6 and is held at 2.5, 3 would give 0.3 and is raised to 0.8. A size that is NaN or
    // negative counts as no size and gives 1.0, not the lower bound. The expected families need
    // the Liberation fonts on the machine that runs the test.
    const struct {
        const char* family;
        double points;
        const char* shownFamily;
        double scale;
    } cases[] = {
        {"Sans", 10, "Liberation Sans", 1.0},
        {"sans-serif", 16, "Liberation Sans", 1.6},
        {"Liberation Serif", 15, "Liberation Serif", 1.5},
        {"No Such Family Anywhere", 12, "Liberation Sans", 1.2},
        {"Sans", 60, "Liberation Sans", 2.5},
        {"Sans", 3, "Liberation Sans", 0.8},
        {"Sans", nan, "Liberation Sans", 1.0},
        {"Sans", -4, "Liberation Sans", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.points));
        Appearance::setInterfaceFont(c.family, c.points);
        EXPECT_DOUBLE_EQ(Appearance::textScale(), c.scale);
        platform::GraphicsFont::Ptr font = Appearance::interfaceFont(11);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->familyName(), c.shownFamily);
        EXPECT_DOUBLE_EQ(font->pointSize(), 11 * c.scale);
    }
}

TEST_F(AppearanceFixture, AFittedFontShrinksOnlyWhereTheTextWouldOverflow) {
    // 25 points give the largest scale, 2.5, so a font asked for at 11 comes out at 27.5 when
    // nothing makes it shrink.
    Appearance::setInterfaceFont("Sans", 25);
    const std::string text = "Decimal separator";
    platform::GraphicsFont::Ptr roomy = Appearance::interfaceFontFitting(text, 11, 1000, 1000);
    ASSERT_TRUE(roomy);
    EXPECT_DOUBLE_EQ(roomy->pointSize(), 27.5);
    // The first box is tight in width only, the second in height only, the third in both, so each
    // limit is seen to work without the other.
    for (const auto& [width, height] : {std::pair{120.0, 1000.0}, std::pair{1000.0, 14.0}, std::pair{60.0, 10.0}}) {
        platform::GraphicsFont::Ptr fitted = Appearance::interfaceFontFitting(text, 11, width, height);
        ASSERT_TRUE(fitted);
        EXPECT_LT(fitted->pointSize(), 27.5);
        EXPECT_LE(platform::GraphicsContext::measureText(text, *fitted).width, width);
        // The height runs from the top of the capitals to the bottom of the descenders. The
        // descender is taken as negative, so subtracting it adds the depth below the baseline.
        EXPECT_LE(fitted->capHeight() - fitted->descender(), height);
    }
}

TEST_F(AppearanceFixture, ATablesInksStandOutFromEachOfItsFacesInBothLooks) {
    // The distances are compared without sign, so one row serves both looks even where ink and
    // face change sides between light and dark.
    const struct {
        InterfaceColor ink, face;
        double apart;  // at least, in luminance
    } cases[] = {
        {InterfaceColor::CellText, InterfaceColor::ControlBackground, 0.6},
        {InterfaceColor::CellText, InterfaceColor::AlternateRow, 0.6},
        {InterfaceColor::CellText, InterfaceColor::HeaderBackground, 0.5},
        {InterfaceColor::CellText, InterfaceColor::CellSelection, 0.5},
        {InterfaceColor::Text, InterfaceColor::CellSelection, 0.4},
        {InterfaceColor::SecondaryText, InterfaceColor::AlternateRow, 0.3},
        {InterfaceColor::ErrorText, InterfaceColor::ControlBackground, 0.3},
        {InterfaceColor::ErrorText, InterfaceColor::AlternateRow, 0.3},
        {InterfaceColor::GridLine, InterfaceColor::ControlBackground, 0.1},
        {InterfaceColor::Text, InterfaceColor::NoteBackground, 0.6},
        {InterfaceColor::NoteFrame, InterfaceColor::NoteBackground, 0.2},
    };
    for (bool dark : {false, true}) {
        platform::Application::setUsingDarkMode(dark);
        for (const auto& c : cases) {
            // The colours appear in the trace as the numeric values of their enumerators.
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(int(c.ink)) + " on " +
                         std::to_string(int(c.face)));
            EXPECT_GT(std::abs(luminance(Appearance::color(c.ink)) - luminance(Appearance::color(c.face))), c.apart);
        }
        // The stripes stay faint, the table's face dark in the dark look, a failed value red.
        const double face = luminance(Appearance::color(InterfaceColor::ControlBackground));
        EXPECT_LT(std::abs(luminance(Appearance::color(InterfaceColor::AlternateRow)) - face), 0.08);
        EXPECT_EQ(face < 0.3, dark);
        const platform::GraphicsColor red = Appearance::color(InterfaceColor::ErrorText);
        // Luminance cannot tell a red from a grey, so the channels are compared. Red must lead the
        // larger of the other two: an orange of 1, 0.7, 0 leads by only 0.3 and would fail.
        EXPECT_GT(red.red - std::max(red.green, red.blue), 0.4);
    }
}

TEST_F(AppearanceFixture, AMeaningfulInkIsKeptInTheLightLookAndLiftedWithItsHueOnTheDarkFace) {
    const platform::GraphicsColor inks[] = {
        {0, 0, 1, 1},        // a changed cell's blue
        {1, 0, 0, 1},        // an error's red
        {0, 0.5, 0, 0.5},    // a see-through green
        {0, 0, 0, 1},        // black set on purpose
        {1, 0.9, 0.3, 1},    // light already
    };
    for (const platform::GraphicsColor& ink : inks) {
        SCOPED_TRACE(std::to_string(ink.red) + " " + std::to_string(ink.green) + " " + std::to_string(ink.blue));
        platform::Application::setUsingDarkMode(false);
        EXPECT_EQ(Appearance::legible(ink), ink);
        platform::Application::setUsingDarkMode(true);
        const platform::GraphicsColor lifted = Appearance::legible(ink);
        const double face = luminance(Appearance::color(InterfaceColor::ControlBackground));
        EXPECT_GT(luminance(lifted) - face, 0.3);
        // Equality is allowed because an ink that is light enough already comes back unchanged.
        EXPECT_GE(luminance(lifted), luminance(ink));
        EXPECT_EQ(lifted.alpha, ink.alpha);
        // The channels keep their order: blue stays bluest, red reddest.
        EXPECT_EQ(ink.red < ink.green, lifted.red < lifted.green);
        // A tie counts as "not less", so equal channels may stay equal. For black, red must not
        // end below green nor green below blue, which a neutral grey meets.
        EXPECT_EQ(ink.green < ink.blue, lifted.green < lifted.blue);
        EXPECT_EQ(ink.red < ink.blue, lifted.red < lifted.blue);
        // Of the five inks only the last gets here, with a luminance of about 0.88; the green
        // reaches only about 0.36.
        if (luminance(ink) > 0.5) {
            EXPECT_EQ(lifted, ink);
        }
    }
    // Lifted, a blue and a red still tell apart.
    const platform::GraphicsColor blue = Appearance::legible({0, 0, 1, 1}), red = Appearance::legible({1, 0, 0, 1});
    // Lightening an ink raises its weaker channels too, and too much of it would turn every ink
    // nearly white. The gap of 0.3 keeps the hue visible.
    EXPECT_GT(blue.blue - blue.red, 0.3);
    EXPECT_GT(red.red - red.blue, 0.3);
}

}  // namespace AppearanceTest
