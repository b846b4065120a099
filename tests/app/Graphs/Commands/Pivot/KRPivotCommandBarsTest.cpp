// The pivot command's drawing: nothing without width, the geometry kept
// between draws and rebuilt for a logarithmic category axis, bars, labels and
// axis range agreeing on such an axis, the fills by value number, the label
// formats, the legend's name, entries and swatches, and the sliders and
// palettes of its settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "app/Graphs/Commands/Pivot/KRPivotCommandLegendEntry.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_command_bars_test_file {

namespace {

using namespace pivot_test;

using drawing_test::all;
using drawing_test::collect;

// Shares the short helpers of the pivot tests below. Settings are reached by the key they have in
// the command, so a test changes them the way a panel would; counts() runs update() itself, while
// a test that chooses its own columns must call update() before it draws.
struct PivotBars : PivotFixture {
    // Counts of three teams (a: 2, b: 1, c: 3), one series.
    void counts() {
        choose(command->rowsColumn(), texts("team", {"a", "b", "a", "c", "c", "c"}));
        update();
    }
    // Each draw gets a fresh scratch, so whatever survives from one draw to the next is kept by
    // the command itself. The group is null when there is nothing to draw, which the tests check
    // as a boolean.
    KRPivotCommand::Group draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRDrawingScratch scratch;
        return command->computeDrawingObjectForScale(info, scratch);
    }
    // The key must name a colour selector: the cast gives null for another kind of setting, and
    // the result is dereferenced without a check. number() has the same precondition for number
    // inputs.
    KRColorSelectorController& color(const std::string& key) {
        return *dynamic_cast<KRColorSelectorController*>(command->setting(key));
    }
    KRNumberInputController& number(const std::string& key) {
        return *dynamic_cast<KRNumberInputController*>(command->setting(key));
    }
    VQBoundingRange range(const std::string& key) { return command->rangeOfSliderFor(number(key)); }
    // Asks for the range anew on each call, because the range follows other settings: a change of
    // "Bar Type" alone moves the upper end for "Between Bars". Nothing is written to the setting;
    // the result is only the value the slider would take.
    double snap(const std::string& key, double v) {
        return command->valueForSliderForRangeProposedValue(number(key), range(key), v);
    }
};

TEST_F(PivotBars, TheGeometryIsKeptAndRebuiltForTheAxisKind) {
    KRDrawingScratch scratch;
    EXPECT_FALSE(draw(command_test::windowInfo(0, 4, 0, 4))) << "no result yet";
    counts();
    ASSERT_TRUE(draw(command_test::windowInfo(0, 4, 0, 4)));
    // The number is compared only with later readings, so the test does not depend on how often
    // the geometry was built before this point.
    const int64_t first = command->cacheNumberForRectangles();
    // Only the value axis changes here, from 0 to 4 to 0 to 8. The kept rectangles are in graph
    // coordinates, so another mapping is enough.
    ASSERT_TRUE(draw(command_test::windowInfo(0, 4, 0, 8)));
    EXPECT_EQ(command->cacheNumberForRectangles(), first) << "a redraw maps the kept geometry";
    // The last argument makes the category axis logarithmic. The window then starts at 0.1, since
    // a logarithmic axis has no place for 0.
    ASSERT_TRUE(draw(command_test::windowInfo(0.1, 1000, 0, 4, false)));
    EXPECT_EQ(command->cacheNumberForRectangles(), first + 1) << "a logarithmic category axis rebuilds it";
    EXPECT_TRUE(command->geometryDomainLog());

    // Layout settings drop it; colours only redraw.
    color("Solid Color 1").setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    EXPECT_TRUE(command->geometry());
    // The geometry must go as soon as the setting changes, before any update() or draw; otherwise
    // a redraw would map rectangles of the old width.
    command->combinedWidth().setNumberStringRecordUndo("0.5", false);
    EXPECT_FALSE(command->geometry());
    command->combinedWidth().setNumberStringRecordUndo("0", false);
    update();
    EXPECT_FALSE(draw(command_test::windowInfo(0, 4, 0, 4))) << "a combined width of 0 draws nothing";
}

// On a logarithmic category axis the category with index c is centred on 10 to the power c, so the
// three teams stand at 1, 10 and 100. Bars, labels and axis range each have to use this mapping,
// or labels drift off their bars and outer bars are cut.
TEST_F(PivotBars, OneLogarithmicMappingForBarsLabelsAndAxisRange) {
    counts();
    // A format has to be chosen for the labels to exist; entry 1 of this menu means no labels.
    menu("Number Formatter", 15);
    const VQBoundingRange axis = command->domainRangeXLinearYLinear(false, true);
    ASSERT_TRUE(axis.couldBeFound);
    auto info = command_test::windowInfo(axis.minR, axis.maxR, 0, 4, false);
    auto drawing = draw(info);
    ASSERT_TRUE(drawing);
    // The bars span the axis range exactly: the first starts at its start, the last ends at its end.
    const std::vector<double>& h = command->geometry()->hitRectangles;
    // Four numbers per bar, three bars. Numbers 4c and 4c + 1 are the start and end of bar c along
    // the category axis, so h[9] below is the end of the third bar.
    ASSERT_EQ(h.size(), 12u);
    // The tolerance is relative, because the two ends of a logarithmic axis differ by orders of
    // magnitude.
    EXPECT_NEAR(h[0], axis.minR, 1e-9 * axis.minR);
    EXPECT_NEAR(h[9], axis.maxR, 1e-9 * axis.maxR);
    // The middle of a bar on a logarithmic axis is the geometric mean of its ends, not half their
    // sum. For c = 1 the square root of start times end must be 10.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::sqrt(h[4 * c] * h[4 * c + 1]), std::pow(10.0, c), 1e-9) << c;
    // The labels stand over the bars' centres in the same mapping.
    const auto labels = all<VQDrawingExpressionText>(drawing);
    ASSERT_EQ(labels.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        const VQRect r = labels[static_cast<size_t>(c)]->boundingRectangle();
        EXPECT_NEAR(r.x + r.width / 2, info->transformX(std::pow(10.0, c)), 0.5) << c;
    }
}

// Value numbers count from 0 while the settings count from 1: number 0 reads "Solid Color 1" and
// number 11 reads "Gradient Color 12". Solid colours and patterns start over when the numbers run
// past the last setting; gradient colours do not and give none.
TEST_F(PivotBars, FillsByValueNumber) {
    // There are 24 solid colours, so 24 and 48 both come back to the first.
    for (int64_t n : {24, 48}) EXPECT_EQ(command->fillColorForNumber(n), command->fillColorForNumber(0)) << n;
    EXPECT_NE(command->fillColorForNumber(1), command->fillColorForNumber(0));
    menu("Pattern Type 1", 4);
    color("Pattern Background 1").setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    for (int64_t n : {6, 12}) {
        EXPECT_EQ(command->patternFillColorForNumber(n), VQColor::rgb(0, 1, 0));
        // Only the last decimal digit of the pattern type is compared with the menu entry 4; the
        // higher digits are left out of the check.
        EXPECT_EQ(command->patternForNumber(n, VQColor::grey(0))->patternType() % 10, 4);
    }
    color("Gradient Color 12").setColorRecordUndo(VQColor::rgb(0.5, 0, 0), false);
    EXPECT_EQ(command->colorForGradient(11), VQColor::rgb(0.5, 0, 0));
    EXPECT_FALSE(command->colorForGradient(12));

    struct Width {
        const char* text;
        double width;
    };
    // The typed width is kept within limits: 0 is raised to 0.5, 1000 is lowered to 300, and 2
    // passes unchanged.
    for (const Width w : {Width{"0", 0.5}, Width{"1000", 300}, Width{"2", 2}}) {
        number("Pattern Line Width").setNumberStringRecordUndo(w.text, false);
        EXPECT_EQ(command->patternForNumber(0, VQColor::grey(0))->lineWidth(), w.width) << w.text;
    }
    // With entry 10 the spacing comes from "Pattern Size Exactly". Zero, a negative number and a
    // text that is no number all fall back to a spacing of 5, so the pattern never gets a spacing
    // it could not repeat at.
    menu("Pattern Size", 10);
    for (const char* spacing : {"0", "-3", "x"}) {
        number("Pattern Size Exactly").setNumberStringRecordUndo(spacing, false);
        EXPECT_EQ(command->patternForNumber(0, VQColor::grey(0))->patternSpacing(), 5) << spacing;
    }
    // This entry gives no pattern object at all, so callers of patternForNumber have to expect
    // null.
    menu("Pattern Size", 7);
    EXPECT_FALSE(command->patternForNumber(0, VQColor::grey(0)));
    // A pass-through selector shows the line colour.
    color("Line Color").setColorRecordUndo(VQColor::rgb(0.2, 0.3, 0.4), false);
    EXPECT_EQ(command->passthroughColorFor(color("Pattern Line Color")), VQColor::rgb(0.2, 0.3, 0.4));
}

TEST_F(PivotBars, LabelFormatsAndSuffix) {
    menu("Number Formatter", 1);
    EXPECT_FALSE(command->numberFormatter()) << "no labels";
    menu("Number Formatter", 51);
    auto* suffix = dynamic_cast<KRTextInputController*>(command->setting("Number Suffix"));
    suffix->setStringValueRecordUndo("%", false);
    // Entry 51 rounds to one decimal and the suffix is appended after that: 2.26 becomes 2.3, then
    // "2.3%".
    EXPECT_EQ(command->numberFormatter()->stringForNumber(2.26), "2.3%");
    // The suffix is kept across formats, so it is emptied before the plain number is compared.
    suffix->setStringValueRecordUndo("", false);
    menu("Number Formatter", 15);
    EXPECT_EQ(command->numberFormatter()->stringForNumber(2.5), VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(2.5));

    // A zero still gets its label; a formatter of none draws none.
    choose(command->rowsColumn(), texts("team", {"a", "b"}));
    choose(command->valuesColumn(), numbers("v", {0, -2}));
    update();
    menu("Number Formatter", 50);
    auto labels = all<VQDrawingExpressionText>(draw(command_test::windowInfo(0, 3, -4, 4)));
    ASSERT_EQ(labels.size(), 2u);
    // The negative bar's label (placement 3) lies below its end.
    const VQRect below = labels[1]->boundingRectangle();
    // Here y grows upwards, so y plus height is the top edge of the label. It has to stay under
    // the point where the bar ends, at -2.
    EXPECT_LT(below.y + below.height, command_test::windowInfo(0, 3, -4, 4)->transformY(-2));
    menu("Number Formatter", 1);
    EXPECT_TRUE(all<VQDrawingExpressionText>(draw(command_test::windowInfo(0, 3, -4, 4))).empty());
}

TEST_F(PivotBars, FillStylesMakeTheirNodes) {
    counts();
    struct Case {
        int32_t style;
        const char* what;
    };
    for (const Case c : {Case{10, "gradient"}, Case{6, "noise"}, Case{20, "pattern"}}) {
        SCOPED_TRACE(c.what);
        menu("Style", c.style);
        auto drawing = draw(command_test::windowInfo(0, 4, 0, 4));
        if (c.style == 10) {
            // One gradient node serves all three bars, whereas the noise below needs a node for
            // each bar.
            EXPECT_EQ(all<VQDrawingGradient>(drawing).size(), 1u);
        } else if (c.style == 6) {
            EXPECT_EQ(all<VQDrawingTwoColorNoise>(drawing).size(), 3u) << "one rectangle per bar";
        } else {
            EXPECT_FALSE(all<VQDrawingPathFromObj>(drawing).empty());
        }
    }
    // With the value axis at the graph's edge the open outline is used: no base lines.
    menu("Style", 1);
    // The window starts at 0, the value the bars rise from, so their base lies on the edge of the
    // graph.
    auto info = command_test::windowInfo(0, 4, 0, 4);
    size_t points = 0;
    // Paths that fill are skipped, so only the points of the outlines are counted: 3 bars with 4
    // corners each give 12. The fourth side, along the base, is not drawn.
    for (const auto& p : all<VQDrawingPathFromObj>(draw(info)))
        if (p->curveStyle() && !p->curveStyle()->fillCurve()) points += static_cast<size_t>(p->path()->numberOfPoints());
    EXPECT_EQ(points, 12u) << "three open 4-point outlines";
}

// Many bars drawn into pixels go out as several paths of at most 256 bars;
// every bar is in exactly one of them, and a vector output keeps one path.
TEST_F(PivotBars, ManyBarsIntoPixelsAreDrawnInRunsWithoutLosingAny) {
    Strings teams;
    Doubles amounts;
    for (int i = 0; i < 600; ++i) {
        char name[16];
        // The zero-padded names are all different and sort in the same order as the numbers, so
        // 600 rows make 600 categories.
        std::snprintf(name, sizeof name, "t%03d", i);
        teams.push_back(name);
        // The amounts run from 1 to 7: no bar has zero height, and all fit into the window from 0
        // to 8.
        amounts.push_back(1 + i % 7);
    }
    choose(command->rowsColumn(), texts("team", teams));
    choose(command->valuesColumn(), numbers("amount", amounts));
    menu("Value Type", 1);
    update();
    // Gives the number of loops in each path, for the fills or for the outlines. Each bar is one
    // loop, so the list shows both how the bars were split and whether any is missing or doubled.
    const auto loops = [](const std::vector<std::shared_ptr<VQDrawingPathFromObj>>& nodes, bool fills) {
        std::vector<long> out;
        for (const auto& p : nodes)
            if (p->curveStyle() && p->curveStyle()->fillCurve() == fills) out.push_back(p->path()->numberOfLoops());
        return out;
    };
    const auto sum = [](const std::vector<long>& v) { return std::accumulate(v.begin(), v.end(), 0L); };

    auto pixels = command_test::windowInfo(0, 601, 0, 8);
    const auto inPixels = all<VQDrawingPathFromObj>(draw(pixels));
    const std::vector<long> fills = loops(inPixels, true), outlines = loops(inPixels, false);
    // 256 + 256 + 88 = 600: two full runs and the rest.
    EXPECT_EQ(fills, (std::vector<long>{256, 256, 88}));
    EXPECT_EQ(sum(outlines), 600) << "one open outline per bar";
    EXPECT_EQ(outlines.size(), 3u);

    // Both windows have the same ranges, so outlines kept from the pixel draw must be dropped
    // first; the vector draw then has to build its own.
    command->clearOutlineCache();
    auto vector = command_test::windowInfo(0, 601, 0, 8);
    vector->setDestinationIsResolutionIndependentResolutionScale(true, 1);
    const auto inVector = all<VQDrawingPathFromObj>(draw(vector));
    EXPECT_EQ(loops(inVector, true), (std::vector<long>{600}));
    EXPECT_EQ(loops(inVector, false), (std::vector<long>{600}));
}

TEST_F(PivotBars, LegendNameEntriesAndSwatches) {
    EXPECT_EQ(command->legendName(), "Not set up");
    const int64_t region = texts("Region", {"north", "south", "north"});
    const int64_t sales = numbers("Sales", {1, 2, 3});
    choose(command->rowsColumn(), region);
    choose(command->valuesColumn(), sales);
    // The name is put together from the titles of the chosen columns; a missing columns column
    // reads as "everything".
    EXPECT_EQ(command->legendName(), "Sales grouped by Region and everything");
    choose(command->columnsColumn(), texts("Kind", {"x", "y", "y"}));
    update();
    EXPECT_EQ(command->howManyLegendEntriesFor("Fill Color"), 2);
    EXPECT_TRUE(command->partOfLegend());

    // Asks for the entries anew at each call, so the order follows the bar type set just before.
    const auto names = [&] {
        std::vector<std::string> out;
        const auto entries = command->legendControllers();
        for (const auto& item : *entries) out.push_back(item->legendName());
        return out;
    };
    EXPECT_EQ(names(), (Strings{"x", "y"}));
    menu("Bar Type", 11);
    EXPECT_EQ(names(), (Strings{"y", "x"})) << "horizontal grouped bars on a normal y axis read bottom up";

    dynamic_cast<KRButtonInputController*>(command->setting("Include in legend"))->setSelectionRecordUndo(false, false);
    EXPECT_FALSE(command->partOfLegend());
    EXPECT_EQ(command->howManyLegendEntriesFor("Fill Color"), 0);
    EXPECT_EQ(command->legendControllers()->size(), 2u) << "entries asked anyway are made";

    // A swatch: fill and border; without a line style, no border.
    const VQRect box{0, 0, 30, 10};
    const auto entries = command->legendControllers();
    auto item = std::dynamic_pointer_cast<KRPivotCommandLegendEntry>(entries->front());
    ASSERT_TRUE(item);
    // The two children are the fill and the border. Tag 1 of the line style, set next, means no
    // line, which leaves the fill alone.
    EXPECT_EQ(item->drawLegendInto(box, nullptr, 1, platform::PropertyList())->children().size(), 2u);
    dynamic_cast<KRLineStyleInputController*>(command->setting("Line Style"))->lineTypeController()->setTagRecordUndo(1, false);
    EXPECT_EQ(item->drawLegendInto(box, nullptr, 1, platform::PropertyList())->children().size(), 1u);

    // Gradient swatches run along the bars; tiles 6 to 11 show gradient colours 7 to 12.
    menu("Style", 10);
    menu("Bar Type", 12);
    auto gradient = all<VQDrawingGradient>(command->drawLegendIntoForLineNumber(box, nullptr, 1, platform::PropertyList(), 0));
    ASSERT_EQ(gradient.size(), 1u);
    // The end point lies at the right side of the box, 30 wide, at the same height as its lower
    // edge: for horizontal bars the gradient runs from left to right.
    EXPECT_EQ(gradient[0]->endPoint().x, 30);
    EXPECT_EQ(gradient[0]->endPoint().y, 0);
    color("Gradient Color 8").setColorRecordUndo(VQColor::rgb(0, 0.5, 0.5), false);
    EXPECT_TRUE(command->imageForLegendTypeLocationRectScaleInformationEntry("Fill Color", 7, box, 1, nullptr, nullptr));
    EXPECT_EQ(command->colorForGradient(7), VQColor::rgb(0, 0.5, 0.5));
    EXPECT_NE(command->gradientForNumber(7)->gradientArray(), nullptr);
}

TEST_F(PivotBars, SlidersSnapAndName) {
    counts();
    // Three categories, grouped bars, combined width 0.9.
    const VQBoundingRange between = range("Between Bars");
    EXPECT_NEAR(between.minR, -0.9, 1e-12);
    EXPECT_NEAR(between.maxR, 0.32, 1e-12);
    // 0.29 is close to a third of the combined width, 0.9 / 3 = 0.3, and is pulled there. The
    // input then shows the fraction "width/3" instead of the decimal number.
    EXPECT_NEAR(snap("Between Bars", 0.29), 0.3, 1e-12);
    EXPECT_EQ(command->formatValueForInput(snap("Between Bars", 0.29), command->betweenBars()), "width/3");
    EXPECT_EQ(snap("Between Bars", 0.0004), 0);
    EXPECT_NEAR(snap("Between Bars", 0.1234), 0.125, 1e-12);
    menu("Bar Type", 2);
    EXPECT_NEAR(range("Between Bars").maxR, 0.44, 1e-12);

    struct Case {
        const char* key;
        double dragged, snapped;
    };
    // Each setting has its own snapping. Line widths have finer steps when thin, so 0.3 goes to
    // 0.25 but 2.6 to 3. The percentile is pulled to the median only from nearby: 0.53 becomes
    // 0.5, while 0.57 stays.
    for (const Case c : {Case{"Line Width", 0.3, 0.25}, Case{"Line Width", 2.6, 3}, Case{"Error Bar Size", 0.1, 0},
                         Case{"P for Percentile", 0.53, 0.5}, Case{"P for Percentile", 0.57, 0.57},
                         Case{"Combined Width", 0.62, 0.6}, Case{"Pattern Size Exactly", 4.4, 4},
                         Case{"Row Number Bin Width", 1.234567, 1.235}}) {
        EXPECT_NEAR(snap(c.key, c.dragged), c.snapped, 1e-12) << c.key << " " << c.dragged;
    }
    EXPECT_EQ(command->formatValueForInput(0.57, command->pForPercentile()), "57%");
    const VQBoundingRange bins = range("Row Number Bin Width");
    EXPECT_EQ(bins.minR, 0) << "a grouping without a value range";
    EXPECT_EQ(bins.maxR, 1);
}

TEST_F(PivotBars, PalettesKeepAlphaInOneUndoStep) {
    counts();
    // Both pickers have the command as delegate. It tells them apart by identity: the one
    // registered as the gradient picker changes the gradient colours, the other the solid ones.
    auto picker = KRColorSchemePicker::pickerWithDelegate(command.get());
    auto gradients = KRColorSchemePicker::pickerWithDelegate(command.get());
    command->setGradientColorSchemePicker(gradients.get());
    EXPECT_EQ(command->howManyColorsToPick(*picker), 3) << "one value name, at least 3";
    color("Solid Color 2").setColorRecordUndo(VQColor::rgb(1, 1, 1, 0.5), false);
    // Thirty colours are more than the 24 solid and the 12 gradient settings; the surplus must do
    // no harm.
    std::vector<VQColor> thirty(30, VQColor::rgb(0, 0, 1));
    command->pickedColorSchemeFromPicker(thirty, *picker);
    EXPECT_EQ(color("Solid Color 24").color(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(color("Solid Color 2").color(), VQColor::rgb(0, 0, 1, 0.5)) << "keeps its alpha";
    EXPECT_NE(color("Gradient Color 1").color(), VQColor::rgb(0, 0, 1));
    command->pickedColorSchemeFromPicker(thirty, *gradients);
    EXPECT_EQ(color("Gradient Color 12").color(), VQColor::rgb(0, 0, 1));
}

TEST_F(PivotBars, UndoOfAPaletteRestoresEveryColourInOneStep) {
    counts();
    auto picker = KRColorSchemePicker::pickerWithDelegate(command.get());
    auto gradients = KRColorSchemePicker::pickerWithDelegate(command.get());
    command->setGradientColorSchemePicker(gradients.get());
    // Optional, because a colour selector may hold no colour, and undo has to bring that state
    // back too.
    std::vector<std::optional<VQColor>> before;
    for (int i = 1; i <= 24; ++i) before.push_back(color("Solid Color " + std::to_string(i)).color());
    const auto gradientBefore = color("Gradient Color 1").color();
    // Emptied so that canUndo() further down speaks only of the two palettes and not of the setup.
    doc.undo.removeAllActions();

    command->pickedColorSchemeFromPicker({VQColor::rgb(0, 0, 1), VQColor::rgb(0, 1, 0), VQColor::rgb(1, 0, 0)}, *picker);
    ASSERT_EQ(color("Solid Color 3").color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(doc.undo.undoActionName(), "Color Scheme");
    command->pickedColorSchemeFromPicker(std::vector<VQColor>(12, VQColor::rgb(0, 1, 1)), *gradients);

    // Undo runs backwards: the gradient palette, applied last, goes first and must leave the solid
    // colours alone.
    doc.undo.undo();
    EXPECT_EQ(color("Gradient Color 1").color(), gradientBefore) << "the gradient palette was its own step";
    EXPECT_EQ(color("Solid Color 3").color(), VQColor::rgb(1, 0, 0)) << "the solid palette is still applied";
    doc.undo.undo();
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(color("Solid Color " + std::to_string(i)).color(), before[size_t(i - 1)]) << i;
    EXPECT_FALSE(doc.undo.canUndo()) << "one step for the palette";
    // One redo applies the whole solid palette again, just as one undo took it back.
    doc.undo.redo();
    EXPECT_EQ(color("Solid Color 1").color(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(color("Solid Color 3").color(), VQColor::rgb(1, 0, 0));

    // A read-only document keeps its colours and records nothing.
    doc.readOnly = true;
    command->pickedColorSchemeFromPicker(std::vector<VQColor>(3, VQColor::rgb(1, 1, 0)), *picker);
    EXPECT_EQ(color("Solid Color 1").color(), VQColor::rgb(0, 0, 1));
    doc.readOnly = false;
}

}  // namespace

}  // namespace kr_pivot_command_bars_test_file
