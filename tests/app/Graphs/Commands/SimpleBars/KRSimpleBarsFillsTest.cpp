// The fill of each simple bars row: solid colours by n mod 24, patterns and
// their backgrounds by n mod 6 with their size and line width, gradients
// from the start colour to gradient colour n mod 6.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

namespace {

using namespace simplebars_test;

using SimpleBarsFills = SimpleBarsFixture;

TEST_F(SimpleBarsFills, SolidColoursRepeatEvery24Bars) {
    // The default colours repeat after six, so these four numbers agree although they use four
    // different settings.
    for (int64_t n : {0, 6, 12, 18}) EXPECT_EQ(command->fillColorForNumber(n), command->fillColorForNumber(0)) << n;
    // Settings count from 1 and bar numbers from 0: bar 25 gives 25 mod 24 = 1 and so uses solid
    // colour 2.
    command->solidColor(2).setColorRecordUndo(VQColor::rgb(0.25, 0.5, 0.75), false);
    EXPECT_EQ(command->fillColorForNumber(25), VQColor::rgb(0.25, 0.5, 0.75));
    EXPECT_EQ(command->fillColorForNumber(-5), VQColor::grey(0)) << "a negative bar number";
}

TEST_F(SimpleBarsFills, PatternSizeAndLineWidthAreClamped) {
    // Size tags 1, 2 and 3 give spacings of 7, 4 and 2, and tag 10 takes the exact text, where 0
    // or less falls back to 5. Line widths are held within 0.5 to 300, and 1/0 ends at 0.5.
    struct Case {
        int32_t size;
        const char* exactly;
        const char* width;
        double spacing, lineWidth;
    };
    // Bar 3 has pattern type 4 (vertical lines), whose spacing is not widened for diagonals.
    const Case cases[] = {
        {1, "5", "same", 7, 1},  {2, "5", "1", 4, 1},    {3, "5", "1", 2, 1},   {10, "8", "1", 8, 1},
        {10, "0", "1", 5, 1},    {10, "-3", "1", 5, 1},  {2, "5", "500", 4, 300}, {2, "5", "0", 4, 0.5},
        {2, "5", "-2", 4, 0.5},  {2, "5", "1/0", 4, 0.5},
    };
    // The pattern width "same" takes over this line width, which is why the first case expects 1.
    command->lineWidth().setNumberStringRecordUndo("1", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.exactly + " " + c.width);
        command->patternSize().setTagRecordUndo(c.size, false);
        command->patternSizeExactly().setNumberStringRecordUndo(c.exactly, false);
        command->patternWidth().setNumberStringRecordUndo(c.width, false);
        KRPattern::Ptr p = command->patternForNumber(3, VQColor::grey(0));
        ASSERT_TRUE(p);
        // The type chosen in the setting is the last digit of the pattern's type, so the rest is
        // left out of the comparison.
        EXPECT_EQ(p->patternType() % 10, 4);
        EXPECT_DOUBLE_EQ(p->patternSpacing(), c.spacing);
        EXPECT_DOUBLE_EQ(p->lineWidth(), c.lineWidth);
    }
    // An unknown size yields no pattern at all, so callers have to be ready for null.
    command->patternSize().setTagRecordUndo(7, false);
    EXPECT_FALSE(command->patternForNumber(0, VQColor::grey(0))) << "a size tag no menu has";
}

TEST_F(SimpleBarsFills, PatternsAndBackgroundsRepeatEverySixBars) {
    command->patternType(2).setTagRecordUndo(5, false);
    command->patternBackground(2).setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    // 25 mod 6 = 1, which is setting 2. Bar 7 below leads to the same setting.
    KRPattern::Ptr p = command->patternForNumber(25, VQColor::grey(0));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->patternType() % 10, 5);
    EXPECT_EQ(p->background(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(command->patternFillColorForNumber(7), VQColor::rgb(1, 0, 0));

    command->patternBackground(3).setColorTypeRecordUndo(KRColorSelectorController::kNoColor, false);
    EXPECT_FALSE(command->patternFillColorForNumber(2));
    // Without a background colour the pattern itself still exists; just its background is missing.
    EXPECT_FALSE(command->patternForNumber(2, VQColor::grey(0))->background()) << "the bar shows through";
}

TEST_F(SimpleBarsFills, GradientsRunFromTheStartColourToOneOfSixEnds) {
    // Gradient colour 2 belongs to index 1, which bars 1, 7 and 25 share by n mod 6. Colour 8 has
    // index 7, and giving it another value shows that bar 7 does not use it.
    command->gradientColor(2).setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    command->gradientColor(8).setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    const KRColorGradient::Ptr a = command->gradientForNumber(1), b = command->gradientForNumber(7),
                               c = command->gradientForNumber(25);
    ASSERT_TRUE(a && b && c);
    // Two entries: the start colour and the end colour.
    EXPECT_EQ(a->gradientArray()->doubleArray().n(), 2);
    for (const auto& other : {b, c})
        EXPECT_TRUE(other->gradientArray()->doubleArray().Copy() == a->gradientArray()->doubleArray().Copy())
            << "gradient colours 7 to 12 never reach a bar";
    EXPECT_EQ(command->colorForGradient(7), VQColor::rgb(0, 1, 0)) << "but they are still answered";
    // Valid indexes run from 0 to 11; outside them there is no colour, in contrast to the grey
    // that a negative number gets from the solid colours.
    EXPECT_FALSE(command->colorForGradient(12));
    EXPECT_FALSE(command->colorForGradient(-1));
}

TEST_F(SimpleBarsFills, ThePassThroughColourIsTheLineColour) {
    command->lineColor().setColorRecordUndo(VQColor::rgb(0, 0.5, 0), false);
    EXPECT_EQ(command->patternLineColor().color(), VQColor::rgb(0, 0.5, 0));
    // This has to be checked before the next call, which adds a message. The colour is still
    // returned there, so the report does not stop the caller.
    EXPECT_TRUE(app_test::messages().empty());
    EXPECT_EQ(command->passthroughColorFor(command->lineColor()), VQColor::rgb(0, 0.5, 0));
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{""}) << "a bare report for any other setting";
}

}  // namespace
