#include "platform/UI/Appearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/UI/Application.h"

namespace AppearanceTest {

using platform::Appearance;
using platform::InterfaceColor;

double luminance(const platform::GraphicsColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

class AppearanceFixture : public ::testing::Test {
protected:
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
    Appearance::setInterfaceFont("Sans", 25);
    const std::string text = "Decimal separator";
    platform::GraphicsFont::Ptr roomy = Appearance::interfaceFontFitting(text, 11, 1000, 1000);
    ASSERT_TRUE(roomy);
    EXPECT_DOUBLE_EQ(roomy->pointSize(), 27.5);
    for (const auto& [width, height] : {std::pair{120.0, 1000.0}, std::pair{1000.0, 14.0}, std::pair{60.0, 10.0}}) {
        platform::GraphicsFont::Ptr fitted = Appearance::interfaceFontFitting(text, 11, width, height);
        ASSERT_TRUE(fitted);
        EXPECT_LT(fitted->pointSize(), 27.5);
        EXPECT_LE(platform::GraphicsContext::measureText(text, *fitted).width, width);
        EXPECT_LE(fitted->capHeight() - fitted->descender(), height);
    }
}

}  // namespace AppearanceTest
