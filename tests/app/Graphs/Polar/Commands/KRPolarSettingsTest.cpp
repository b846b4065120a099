// The polar axis (r range operations, theta and r ticks) and the polar
// style sheet's grid, axis line and tick marks.
#include <cmath>

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "platform/UI/Button.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "tests/app/Graphs/Polar/PolarTestSupport.h"

using namespace polar_test;

namespace {
// Sets a menu by the name of its setting. The cast is used unchecked, so the name must belong to a
// menu of this command.
void setTag(DataDrawingCommand& c, const char* name, int32_t tag) {
    dynamic_cast<KRMenuInputController*>(c.objectWithName(name))->setTagRecordUndo(tag, false);
}
}  // namespace

// Takes the r range through its steps one after another on the same axis: values to include, crop,
// then padding. Settings made early stay in force for the later checks, so their order matters.
TEST_F(PolarFixture, TheAxisIncludesPadsAndCropsR) {
    KRAxisSettingsPolar& axis = *graph->axisController();
    auto* include = dynamic_cast<KRNumberListInputController*>(axis.objectWithName("Include R"));
    include->setStringValueRecordUndo("-1,5", false);
    EXPECT_EQ(axis.includeRRange().minR, -1);
    setTag(axis, "R Type", 2);
    EXPECT_TRUE(axis.rLogarithmic());
    const VQBoundingRange logarithmic = axis.includeRRange();
    // From "-1,5" the -1 has no logarithm and drops out. Only 5 is left, so it becomes both the
    // lower and the upper end.
    EXPECT_EQ(logarithmic.minR, 5) << "a logarithmic r includes only positive values";
    EXPECT_EQ(logarithmic.maxR, 5);
    // Back to a linear r, as the crop below starts at 0, which a logarithmic axis could not show.
    setTag(axis, "R Type", 3);
    EXPECT_TRUE(axis.rLinear());

    axis.setRCroppingRangeRecordUndo(VQBoundingRangeCreate(0, 2), false);
    // Cropping keeps what both ranges share: -1 to 5 cut by 0 to 2 leaves 0 to 2.
    const VQBoundingRange cropped = axis.cropRRange(VQBoundingRangeCreate(-1, 5));
    EXPECT_EQ(cropped.minR, 0);
    EXPECT_EQ(cropped.maxR, 2);
    setTag(axis, "Pad R Range", 10);
    // The range 10 to 20 is 10 wide and its upper end moves by 0.5, a twentieth of the width.
    EXPECT_NEAR(axis.padRIfNeeded(VQBoundingRangeCreate(10, 20)).maxR, 20.5, 1e-12);

    // The period of theta for three of the menu's tags. Writing out the first pair fixes the
    // element type as int and double, which lets the others be plain braces.
    for (auto [tag, period] : {std::pair{1, 360.0}, {2, 2 * M_PI}, {7, 1.0}}) {
        setTag(axis, "Periodicity", tag);
        EXPECT_DOUBLE_EQ(axis.periodicity(), period) << tag;
    }
}

TEST_F(PolarFixture, TheResetCropButtonShowsOnlyWhileRIsCropped) {
    KRAxisSettingsPolar& axis = *graph->axisController();
    // A button of the test's own stands in for the one in the panel, so no panel has to be built.
    auto button = std::make_shared<platform::Button>();
    // Handing over the button also sets its state: it is hidden at once, as nothing is cropped
    // yet, and its click reaches the axis below.
    axis.setResetCropButton(button);
    EXPECT_TRUE(button->isHidden());
    axis.setRCroppingRangeRecordUndo(VQBoundingRangeCreate(1, 2), false);
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_TRUE(button->isHidden()) << "the button's action removes the crop";
    // No crop is expressed as an infinite limit, not as a separate flag.
    EXPECT_TRUE(std::isinf(axis.currentRCroppingRange().maxR));
}

// The r ticks carry a dictionary that describes them, and the theta ticks depend on the
// periodicity. The two report that there is nothing to mark in different ways: an empty axis for
// r, a null pointer for theta.
TEST_F(PolarFixture, TicksOfBothAxes) {
    KRAxisSettingsPolar& axis = *graph->axisController();
    VQAxis::Ptr r = axis.computeRAxisTicksLinear(VQBoundingRangeCreate(0, 10), true, 100, 12);
    ASSERT_TRUE(r && r->information());
    EXPECT_GT(r->howManyMajorTickMarks(), 1);
    const VQValue* linear = r->information()->find("Linear");
    ASSERT_TRUE(linear && VQAsNumber(*linear));
    // The flag is stored as a number, 1 for linear.
    EXPECT_EQ(VQAsNumber(*linear)->int64Value(), 1);
    ASSERT_TRUE(r->information()->find("Gap"));
    EXPECT_GE(VQAsNumber(*r->information()->find("Gap"))->doubleValue(), 30 / 3.1);
    EXPECT_TRUE(r->information()->find("Range"));
    // An invalid range still gives an axis object, so the caller may ask it isEmpty() without a
    // null check.
    EXPECT_TRUE(axis.computeRAxisTicks(VQBoundingRangeCreateInvalid(), 100)->isEmpty());

    setTag(axis, "Periodicity", 2);
    VQAxis::Ptr theta = axis.computeThetaAxisTicksRadius(100, 100);
    ASSERT_TRUE(theta && theta->majorTickMarks());
    EXPECT_EQ(theta->majorTickMarks()->front(), 0);
    // Tag 2 has a period of 2 pi. The small allowance covers rounding when the last tick falls on
    // the full turn.
    EXPECT_LE(theta->majorTickMarks()->back(), 2 * M_PI + 1e-9);
    setTag(axis, "Periodicity", 3);
    // Callers have to test for null before using the theta axis.
    EXPECT_FALSE(axis.computeThetaAxisTicksRadius(100, 100)) << "no theta ticks for a plain turn";
}

// Draws the grid, axis line and tick marks into separate groups and counts what arrives in each,
// so that the tests can compare plain numbers.
struct PolarTrim : PolarFixture {
    struct Drawn {
        size_t circles = 0, radials = 0, axisLines = 0, tickPaths = 0;
    };
    // Makes both settings, computes the ticks of r and theta, and passes them to computeAxisTrim
    // with three empty groups. The theta axis is dereferenced afterwards, so the periodicity in
    // force must be one that has theta ticks.
    Drawn draw(int gridChoice, int placement = 2) {
        KRStyleSettingsPolar& style = *graph->styleSettingsCommandForPolar();
        setTag(style, "Grid Theta and/or R", gridChoice);
        style.tickPlacementSelector()->setTagRecordUndo(placement, false);
        auto info = degrees(100, 100, 10);
        KRAxisSettingsPolar& axis = *graph->axisController();
        VQAxis::Ptr r = axis.computeRAxisTicksLinear(VQBoundingRangeCreate(0, 10), true, 100, 12);
        VQAxis::Ptr theta = axis.computeThetaAxisTicksRadius(100, 100);
        auto grid = VQDrawingGroup::create(), lines = VQDrawingGroup::create(), ticks = VQDrawingGroup::create();
        style.computeAxisTrim(theta, r, *info, *grid, *lines, *ticks);
        Drawn d;
        // The condition picks one of the two counters and the increment applies to it. Whatever is
        // not a circle counts as a radial line.
        for (const auto& n : grid->children()) (std::dynamic_pointer_cast<VQDrawingPathCircle>(n) ? d.circles : d.radials)++;
        d.axisLines = lines->count();
        d.tickPaths = ticks->count();
        EXPECT_EQ(lines.get() != ticks.get(), true);
        radialCount = theta->howManyMajorTickMarks();
        // The r range starts at 0, so its first tick is the centre. Six ticks, for example, would
        // mean five circles.
        circleCount = r->howManyMajorTickMarks() - 1;  // the tick at the centre has no circle
        return d;
    }
    // The numbers expected for the latest draw(); each call overwrites them.
    size_t radialCount = 0, circleCount = 0;
};

TEST_F(PolarTrim, GridChoicesAndTickPlacements) {
    // Choice 1 draws circles and radial lines, 2 only circles, 3 only radial lines and 4 neither.
    Drawn both = draw(1);
    EXPECT_EQ(both.circles, circleCount);
    EXPECT_EQ(both.radials, radialCount);
    EXPECT_EQ(both.axisLines, 1u);
    EXPECT_EQ(both.tickPaths, 1u);
    // The tests of choices 2 and 3 look only at the part that must be missing.
    EXPECT_EQ(draw(2).radials, 0u);
    EXPECT_EQ(draw(3).circles, 0u);
    Drawn none = draw(4);
    EXPECT_EQ(none.circles + none.radials, 0u);
    EXPECT_EQ(none.axisLines, 1u) << "the axis line stays without a grid";
    EXPECT_EQ(none.tickPaths, 1u) << "tick marks stay while a grid style exists";
    EXPECT_EQ(draw(1, 1).tickPaths, 0u) << "placement 1 draws no tick marks";
}

TEST_F(PolarTrim, AnInvisibleGridTakesTheTickMarksWithIt) {
    // The last component is the opacity, so this colour is fully transparent.
    graph->styleSettingsCommandForPolar()->gridColor()->setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    Drawn d = draw(1);
    // Choice 1 with the default placement draws all three kinds in the test above, so their
    // absence here comes from the colour alone.
    EXPECT_EQ(d.circles + d.radials + d.tickPaths, 0u);
    // The axis line does not depend on the grid's colour.
    EXPECT_EQ(d.axisLines, 1u);
}

// "Type" alone says only that this is a style sheet; the additional "Graph Type" entry marks it as
// the polar one.
TEST_F(PolarFixture, TheStyleSheetCarriesThePolarMark) {
    PL list = graph->styleSettingsCommandForPolar()->propertyList(PL());
    ASSERT_TRUE(list.get("Graph Type"));
    EXPECT_EQ(list.get("Graph Type")->asString(), "Polar");
    EXPECT_EQ(list.get("Type")->asString(), "Style Settings");
}
