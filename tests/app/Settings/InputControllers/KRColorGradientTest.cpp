// Gradient values (their colour spaces and lists) and the gradient input:
// presets, the two- and three-colour gradients with the movable middle, the
// cache, the colour conversions, the slider and the stored form.
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"

#include <gtest/gtest.h>

#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using style_test::StyleFixture;

namespace {

// The colour list as columns of values.
std::vector<std::vector<double>> columnsOf(const KRColorGradient& g) {
    // Each column is one colour stop: row 0 holds its location from 0 to 1, the next rows its
    // colour components, and the last row its alpha.
    DoubleArray a = g.gradientArray()->doubleArray();
    std::vector<std::vector<double>> columns(static_cast<size_t>(a.n()));
    for (long j = 0; j < a.n(); ++j)
        for (long i = 0; i < a.m(); ++i) columns[static_cast<size_t>(j)].push_back(a(i, j));
    return columns;
}

// A failed ASSERT leaves only this helper, not the calling test. The sizes are asserted before any
// indexing because the loops run over the expected list and would otherwise read past a shorter
// actual one.
void expectColumns(const KRColorGradient& g, const std::vector<std::vector<double>>& expected) {
    auto actual = columnsOf(g);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t j = 0; j < expected.size(); ++j) {
        ASSERT_EQ(actual[j].size(), expected[j].size()) << "stop " << j;
        for (size_t i = 0; i < expected[j].size(); ++i) EXPECT_NEAR(actual[j][i], expected[j][i], 1e-12) << j << "," << i;
    }
}

}  // namespace

// Two greys stay grey, a CMYK colour wins over grey, and RGB wins over grey. The row count follows
// the space: location, components and alpha make 1+3+1 = 5 for RGB, 1+4+1 = 6 for CMYK and 1+1+1 =
// 3 for white.
TEST(KRColorGradient, TheColoursChooseTheSpace) {
    const VQColor named = VQColor::named("Crayons", "Sky", std::vector<double>{1, 0, 0, 0}, 0.5);
    struct Case {
        VQColor a, b;
        const char* space;
        long rows;
    } cases[] = {
        {VQColor::grey(0.2), VQColor::rgb(1, 0, 0), "NSDeviceRGBColorSpace", 5},
        {VQColor::grey(0.2), VQColor::cmyk(0, 1, 0, 0), "NSDeviceCMYKColorSpace", 6},
        {VQColor::grey(0.2, 0.5), VQColor::calibratedWhite(0.7), "NSDeviceWhiteColorSpace", 3},
        // A named colour makes both calibrated RGB before the choice, even beside a CMYK colour.
        {named, VQColor::cmyk(0, 1, 0, 0), "NSDeviceRGBColorSpace", 5},
    };
    for (const Case& c : cases) {
        auto g = KRColorGradient::createFrom(c.a, c.b);
        ASSERT_TRUE(g) << c.space;
        EXPECT_EQ(g->colorSpaceName(), c.space);
        EXPECT_EQ(g->gradientArray()->doubleArray().m(), c.rows);
        EXPECT_EQ(g->gradientArray()->doubleArray().n(), 2);
    }
    // The grey is spread over the three RGB components, so 0.2 becomes 0.2, 0.2, 0.2, while each
    // stop keeps its own alpha: 1 for the grey, 0.5 for the red.
    expectColumns(*KRColorGradient::createFrom(VQColor::grey(0.2), VQColor::rgb(1, 0, 0, 0.5)),
                  {{0, 0.2, 0.2, 0.2, 1}, {1, 1, 0, 0, 0.5}});
    expectColumns(*KRColorGradient::createFrom(VQColor::grey(0.25, 0.5), VQColor::grey(1)), {{0, 0.25, 0.5}, {1, 1, 1}});
}

TEST(KRColorGradient, ThreeStopsKeepTheirLocationInEverySpace) {
    // The arguments run from, middle, location, to. The grey 1 in the middle has to become CMYK
    // like its neighbours, and white is then no ink at all: 0, 0, 0, 0 with alpha 1.
    auto cmyk = KRColorGradient::createFromMiddleAtTo(VQColor::cmyk(1, 0, 0, 0), VQColor::grey(1), 0.3,
                                                      VQColor::cmyk(0, 0, 1, 0, 0.5));
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->colorSpaceName(), "NSDeviceCMYKColorSpace");
    expectColumns(*cmyk, {{0, 1, 0, 0, 0, 1}, {0.3, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 0.5}});
    // The location is stored as given, even outside 0 to 1.
    auto outside = KRColorGradient::createFromMiddleAtTo(VQColor::grey(0), VQColor::grey(0.5), 1.5, VQColor::grey(1));
    // Column 1 is the middle stop and row 0 its location. The comparison is exact because the
    // value must come through without being clamped or recomputed.
    EXPECT_EQ(columnsOf(*outside)[1][0], 1.5);
}

TEST(KRColorGradient, CreateChecksTheListAgainstTheSpace) {
    // Five rows fit only a space with three components. White needs three rows, so it is refused,
    // as are a missing array and a pattern space; calibrated RGB has the same layout as device RGB
    // and is accepted.
    auto five = VQDoubleArrayContainer::createArrayOfSizeMN(5, 2);
    EXPECT_FALSE(KRColorGradient::createGradient(five, "NSDeviceWhiteColorSpace"));
    EXPECT_FALSE(KRColorGradient::createGradient(nullptr, "NSDeviceRGBColorSpace"));
    EXPECT_FALSE(KRColorGradient::createGradient(five, "NSPatternColorSpace"));
    EXPECT_TRUE(KRColorGradient::createGradient(five, "NSCalibratedRGBColorSpace"));
}

TEST(KRColorGradient, PresetsFadeToTransparentWhiteAndBlue) {
    auto dark = KRColorGradientSelectorController::gradientNumber(1);
    auto blue = KRColorGradientSelectorController::gradientNumber(2);
    ASSERT_TRUE(dark && blue);
    EXPECT_EQ(dark->colorSpaceName(), "NSCalibratedRGBColorSpace");
    // The second stop has alpha 0 but its colour still matters, since the steps between the stops
    // take on its tint: white here, blue in the other preset.
    expectColumns(*dark, {{0, 0, 0, 0, 0.85}, {1, 1, 1, 1, 0}});
    expectColumns(*blue, {{0, 0, 0, 0, 0.85}, {1, 0, 0, 1, 0}});
    EXPECT_FALSE(KRColorGradientSelectorController::gradientNumber(3));
    // Their pictures: the gradient left to right in a framed 52 x 14 box.
    auto picture = KRColorGradientSelectorController::presetImageDrawing(2, true);
    ASSERT_TRUE(picture);
    auto leaf = std::dynamic_pointer_cast<VQDrawingGradient>(picture->objectAtIndex(0));
    ASSERT_TRUE(leaf);
    // The gradient ends at the right edge of the box: the end point's x equals the frame's width
    // of 52.
    EXPECT_EQ(leaf->endPoint().x, 52);
    EXPECT_EQ(leaf->frame(), (VQRect{0, 0, 52, 14}));
    // Tag 1000 is the two-colour type. Its colours belong to each setting, so there is no fixed
    // picture and the result is null.
    EXPECT_FALSE(KRColorGradientSelectorController::presetImageDrawing(1000, false));

    platform::Menu menu;
    menu.addItem(platform::MenuItem::create("one", 1));
    menu.addItem(platform::MenuItem::create("2 Colors", 1000));
    // Substitution goes by tag: an item with a preset's tag trades its title for an image name,
    // while the item tagged 1000 keeps its title and gets no image.
    KRColorGradientSelectorController::substituteItemsInMenu(menu);
    EXPECT_EQ(menu.itemAtIndex(0)->title(), "");
    EXPECT_FALSE(menu.itemAtIndex(0)->imageName().empty());
    EXPECT_EQ(menu.itemAtIndex(1)->title(), "2 Colors");
    EXPECT_TRUE(menu.itemAtIndex(1)->imageName().empty());
}

namespace {

struct Gradients : StyleFixture {
    // Each call makes a new controller, so a test can hold two independent settings in the same
    // plot.
    std::shared_ptr<KRColorGradientSelectorController> input() {
        return inPlot(std::make_shared<KRColorGradientSelectorController>(), "Gradient");
    }
};

}  // namespace

TEST_F(Gradients, ConnectingGivesTheColoursAndTheSharedMenu) {
    auto g = input();
    // A fresh setting starts on preset 1, yet the colours for the two- and three-colour types
    // already have their defaults and are ready when the user switches type.
    EXPECT_EQ(g->gradientType().whichTagSelected(), 1);
    EXPECT_EQ(g->firstColor().specifiedColor(), VQColor::rgb(1, 1, 1, 0.36));
    EXPECT_EQ(g->secondColor().specifiedColor(), VQColor::rgb(0, 166 / 255.0, 1, 0.36));
    EXPECT_EQ(g->secondOfThreeColor().specifiedColor(), VQColor::rgb(1, 1, 1, 0));
    EXPECT_EQ(g->locationOfMiddleColor().currentString(), "0.5");
    EXPECT_EQ(g->gradientType().currentMenuDescription(), KRColorGradientSelectorController::sharedMenuDescription());
    EXPECT_TRUE(g->gradientType().containsTag(1001));

    platform::PropertyList stored = g->propertyList(platform::PropertyList());
    // The count is checked beside the keys so that an extra entry in the stored form fails too.
    // All the colours are stored, including those the current type does not use.
    EXPECT_EQ(stored.size(), 7u);
    for (const char* key : {"Type", "First Color", "Second Color", "First of Three", "Second of Three",
                            "Third of Three", "Location of Middle"})
        EXPECT_TRUE(stored.contains(key)) << key;
}

TEST_F(Gradients, TheMiddleLocationChoosesTheStops) {
    auto g = input();
    // The type has to be three colours before the stops are read, or gradient() would not look at
    // these colours. The false argument leaves the undo stack alone.
    g->gradientType().setTagRecordUndo(KRColorGradientSelectorController::kThreeColors, false);
    g->firstOfThreeColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    g->secondOfThreeColor().setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    g->thirdOfThreeColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    const std::vector<double> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Builds an expected column in the order the gradient stores it: the location first, then red,
    // green, blue and alpha.
    auto at = [](double t, const std::vector<double>& c) {
        std::vector<double> column{t};
        column.insert(column.end(), c.begin(), c.end());
        return column;
    };
    // A middle at or beyond an end replaces that end's colour, leaving two stops. With 0 or -3 the
    // red is dropped and green starts at 0; with 1 the blue is dropped and green ends at 1.
    struct Case {
        const char* text;
        std::vector<std::vector<double>> columns;
    } cases[] = {
        {"0.25", {at(0, red), at(0.25, green), at(1, blue)}},
        {"0", {at(0, green), at(1, blue)}},
        {"-3", {at(0, green), at(1, blue)}},
        {"1", {at(0, red), at(1, green)}},
        {"", {at(0, green), at(1, blue)}},  // no number counts as 0
        {"0/0", {at(0, red), at(0.5, green), at(1, blue)}},  // NaN counts as 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same setting serves all the cases, so each new text must also discard the gradient
        // cached for the case before.
        g->locationOfMiddleColor().setNumberStringRecordUndo(c.text, false);
        auto made = g->gradient();
        ASSERT_TRUE(made);
        expectColumns(*made, c.columns);
    }
}

TEST_F(Gradients, TheGradientIsKeptUntilAChange) {
    auto g = input();
    g->gradientType().setTagRecordUndo(KRColorGradientSelectorController::kTwoColors, false);
    auto first = g->gradient();
    ASSERT_TRUE(first);
    // Comparing the pointers shows that the same object is returned, not merely an equal one. As
    // first stays alive here, a newly made gradient can't reuse its address and pass for it in the
    // later comparisons.
    EXPECT_EQ(g->gradient(), first);
    g->secondColor().setColorRecordUndo(VQColor::rgb(0, 0, 0), false);
    auto second = g->gradient();
    EXPECT_NE(second, first);
    EXPECT_EQ(columnsOf(*second)[1], (std::vector<double>{1, 0, 0, 0, 1}));
    // The two-colour gradient doesn't use the middle location, yet a change to it still drops the
    // cached object. The cache is cleared by a change to any input checked here, not only by those
    // that affect the result.
    g->locationOfMiddleColor().setNumberStringRecordUndo("0.7", false);
    EXPECT_NE(g->gradient(), second);
    g->gradientType().setTagRecordUndo(7, false);  // not a gradient type
    EXPECT_FALSE(g->gradient());

    // A restored list replaces the cached gradient; a value that is not a dictionary changes nothing.
    auto other = input();
    other->gradientType().setTagRecordUndo(2, false);
    g->setFromPropertyList(other->propertyList(platform::PropertyList()));
    EXPECT_EQ(g->gradientType().whichTagSelected(), 2);
    auto preset = g->gradient();
    ASSERT_TRUE(preset);
    // The integer is ignored as a whole: the type stays 2 and the cached object survives, as the
    // same pointer shows.
    g->setFromPropertyList(platform::PropertyList::integer(1000));
    EXPECT_EQ(g->gradientType().whichTagSelected(), 2);
    EXPECT_EQ(g->gradient(), preset);
}

TEST_F(Gradients, OnlyThePairConvertsAndTheSliderSnaps) {
    auto g = input();
    // Only the two-colour pair is converted. The first of the three colours still equals its RGB
    // default afterwards.
    g->setAllColorsToCMYK();
    EXPECT_TRUE(g->firstColor().specifiedColor().isCMYK());
    EXPECT_TRUE(g->secondColor().specifiedColor().isCMYK());
    EXPECT_EQ(g->firstOfThreeColor().specifiedColor(), VQColor::rgb(0, 0, 1, 0.8));
    VQBoundingRange r = g->rangeOfSliderFor(g->locationOfMiddleColor());
    EXPECT_DOUBLE_EQ(r.minR, 0);
    EXPECT_DOUBLE_EQ(r.maxR, 1);
    // The slider moves in steps of 0.02: 0.337 / 0.02 = 16.85 rounds to 17, giving 0.34.
    EXPECT_NEAR(g->valueForSliderForRangeProposedValue(g->locationOfMiddleColor(), r, 0.337), 0.34, 1e-12);
    // This value tells the step from one of 0.01, which would give 0.33: 0.329 / 0.02 = 16.45
    // rounds to 16, giving 0.32.
    EXPECT_NEAR(g->valueForSliderForRangeProposedValue(g->locationOfMiddleColor(), r, 0.329), 0.32, 1e-12);
}
