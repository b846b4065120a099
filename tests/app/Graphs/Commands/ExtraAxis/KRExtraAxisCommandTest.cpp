// The extra axis: its conversions, older stored forms, the room it takes,
// its sliders, crossings, and what it draws for the placements, drawing
// styles and failures that matter.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/Commands/Support/PlotRectTestSupport.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

using namespace command_test;
using P = platform::PropertyList;

// Each test gets a fresh document with one graph and puts real extra axis commands into it.
// Settings are changed through the input controllers the command exposes, or by name with a
// property list value. The tests then read back what the command derives from them: the linear
// conversion, the room beside the graph, the ranges, or the drawing. Drawing checks go through
// drawAxis, which returns the group, and then inspect its children, texts and curves. A missing
// group stands for a refused drawing, and errorExplanation may hold the reason. The last tests
// cover listener registration and the small settings panel.
struct ExtraAxis : ::testing::Test {
    // The message log outlives a single test, so it is emptied here; otherwise a received() check
    // could be satisfied by a message from an earlier test.
    ExtraAxis() { app_test::clearMessages(); }

    // Goes through the registry by name, as reading a stored graph does, so the cast also proves
    // which class is registered. The axis is appended to the graph before its dependencies are
    // connected.
    std::shared_ptr<KRExtraAxisCommand> addAxis() {
        auto axis = std::dynamic_pointer_cast<KRExtraAxisCommand>(KRCommandRegistry::shared().create("Extra Axis", graph.get()));
        EXPECT_TRUE(axis) << "the registry makes the real command, not a placeholder";
        graph->appendCommand(axis);
        axis->establishDependencyConnections();
        return axis;
    }
    // The cached drawing is dropped first, so that each call reflects the settings as they stand
    // now and tests can change one and draw again. The result is null when the axis declines to
    // draw. Click regions are gathered on every call but handed out only if the caller passes a
    // place for them.
    std::shared_ptr<VQDrawingGroup> drawAxis(KRExtraAxisCommand& axis, const std::shared_ptr<VQ1DAdezDrawingInfo>& info,
                                             KRClickRegions* out = nullptr) {
        KRClickRegions regions;
        axis.clearCachedDrawing();
        auto group = axis.drawingObjectForScale(info, 1, regions);
        if (out) *out = regions;
        return group;
    }
    // Collects the strings of the text nodes under the given node. Tests compare whole strings, so
    // looking for "2" is not satisfied by "20".
    static std::vector<std::string> numbersOf(const VQDrawingBasic::Ptr& node) {
        std::vector<std::string> out;
        for (const auto& t : textsOf(node)) out.push_back(t->stringToCreate());
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    // Must stay above graph: members are initialised in declaration order and graph calls
    // doc.addGraph(). Destruction runs the other way, so the fixture lets go of the graph before
    // the document.
    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

// A scaling is the pair a, b in axis value = a·x + b, with x the graph value. Origin 10 and unit 2
// give (x − 10) / 2, so 14 becomes 2. Unit 0 would divide by zero and falls back to the graph's
// own values, so 14 stays 14.
TEST_F(ExtraAxis, ConversionsFromGraphToAxisValues) {
    using C = KRExtraAxisCommand;
    struct Case {
        const char* what;
        C::Scaling s;
        double x, v;
    };
    const Case cases[] = {
        {"Celsius to Fahrenheit, 0", C::temperatureScaling(C::kCelsius, C::kFahrenheit), 0, 32},
        {"Celsius to Fahrenheit, 100", C::temperatureScaling(C::kCelsius, C::kFahrenheit), 100, 212},
        {"Celsius to Kelvin uses 273.15", C::temperatureScaling(C::kCelsius, C::kKelvin), 0, 273.15},
        {"Kelvin to Fahrenheit uses 459.67", C::temperatureScaling(C::kKelvin, C::kFahrenheit), 0, -459.67},
        {"Fahrenheit to Celsius", C::temperatureScaling(C::kFahrenheit, C::kCelsius), 212, 100},
        {"origin 10, unit 2", C::originUnitScaling(10, 2), 14, 2},
        {"unit 0 labels like the graph", C::originUnitScaling(10, 0), 14, 14},
        {"no numbers: origin 0, unit 1", C::originUnitScaling(std::nullopt, std::nullopt), 3, 3},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.s.a * c.x + c.s.b, c.v, 1e-9) << c.what;
    // Equal units have to give the identity without a rounding residue. The tolerance used above
    // would hide a tiny b, and an offset is what a logarithmic axis refuses.
    const auto same = C::temperatureScaling(C::kFahrenheit, C::kFahrenheit);
    EXPECT_EQ(same.a, 1);
    EXPECT_EQ(same.b, 0) << "exactly, not up to rounding";
    // The cases above check one point per line, which leaves slope and offset free to err
    // together; here both are pinned down separately.
    const auto cf = C::temperatureScaling(C::kCelsius, C::kFahrenheit);
    EXPECT_NEAR(cf.a, 1.8, 1e-12);
    EXPECT_NEAR(cf.b, 32, 1e-9);
}

// The factor is graph unit over axis unit: an inch is 2.54 cm, so a = 2.54 and a graph value of 1
// is labelled 2.54. The fields take unit names and expressions as well as plain numbers.
TEST_F(ExtraAxis, UnitRatioUsesTheUnitNamesAndRefusesMissingNumbers) {
    auto axis = addAxis();
    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kUnitRatio, false);
    axis->unitInGraph().setNumberStringRecordUndo("inch", false);
    axis->unitForAxis().setNumberStringRecordUndo("cm", false);
    ASSERT_TRUE(axis->scaling());
    EXPECT_NEAR(axis->scaling()->a, 2.54, 1e-12);
    EXPECT_EQ(axis->scaling()->b, 0);
    // The text evaluates to infinity. Dividing by it would give a factor of 0 and label every
    // point alike, so scaling() returns no value instead.
    axis->unitForAxis().setNumberStringRecordUndo("1/0", false);
    EXPECT_FALSE(axis->scaling()) << "a non-finite unit draws nothing";
}

// Conversion works on the property list before a command reads it. It fills in a missing "Unit
// Conversion" but leaves a stored one alone, which is why the lists in the loop carry 1 and expect
// 1 back.
TEST_F(ExtraAxis, OlderStoredFormsAreConverted) {
    const P none = P::dictionary();
    auto converted = KRExtraAxisCommand::convertOldPropertyList(none);
    EXPECT_EQ(converted.get("Unit Conversion")->asInteger(), 2) << "older files used the unit ratio";

    struct Case {
        int64_t orientation;
        std::optional<double> rotation;
    };
    // Orientations 0 and 1 must add no "Label Rotation" entry at all, while 2, 3 and 5 become
    // explicit angles. Presence is asserted first, so the pointer is read only where an angle is
    // expected.
    for (const Case& c : {Case{0, std::nullopt}, Case{1, std::nullopt}, Case{2, -90.0}, Case{3, 90.0}, Case{5, -5.0}}) {
        P list = P::dictionary();
        list.set("Unit Conversion", P::integer(1));
        list.set("Orientation", P::integer(c.orientation));
        const auto out = KRExtraAxisCommand::convertOldPropertyList(list);
        const P* r = out.get("Label Rotation");
        ASSERT_EQ(r != nullptr, c.rotation.has_value()) << c.orientation;
        if (r) {
            EXPECT_EQ(r->asReal(), *c.rotation) << c.orientation;
        }
        EXPECT_EQ(out.get("Unit Conversion")->asInteger(), 1);
    }

    // The old on/off flag for grid lines turns into a line style. The list has no "Unit
    // Conversion" either, so reading it also shows that the default added by the conversion
    // reaches the command.
    P grid = P::dictionary();
    grid.set("Draw Grid Lines", P::integer(1));
    auto axis = readCommand<KRExtraAxisCommand>(*graph, "Extra Axis", grid);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->majorGridLines().whichLineStyle(), KRLineStyleInputController::kSameAs);
    EXPECT_EQ(axis->unitConversion().whichTagSelected(), KRExtraAxisCommand::kUnitRatio);

    // What is written reads back through the registry.
    axis->axisTypeSetting().setTagRecordUndo(KRExtraAxisCommand::kYAxis, false);
    axis->positionInside().setNumberStringRecordUndo("2.5", false);
    auto again = readCommand<KRExtraAxisCommand>(*graph, "Extra Axis", axis->propertyList(P()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isStandardYAxis());
    EXPECT_EQ(again->axisAtValue(), 2.5);
    EXPECT_EQ(again->propertyList(P()).get("Type")->asString(), "Extra Axis");
}

// The room is asked for by side, and only the side the axis sits on may answer. Expected values
// are built from the style's tick space and the axis's own font size, so they hold if the default
// sizes change.
TEST_F(ExtraAxis, RoomItTakesBesideTheGraph) {
    auto axis = addAxis();
    auto* style = dynamic_cast<KRStyleSettingsGraph*>(graph->styleSettingsCommand());
    ASSERT_TRUE(style);
    const double tick = style->tickMarkSpaceX(), f = axis->axisFontSize();
    EXPECT_FALSE(axis->spaceBelowAxis()) << "inside the graph it takes no room below";
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kBelowOrLeft, false);
    axis->titleOffset().setNumberStringRecordUndo("4", false);
    ASSERT_TRUE(axis->spaceBelowAxis());
    EXPECT_NEAR(*axis->spaceBelowAxis(), 1.3 * f + tick + 4, 1e-9) << "label height 2 is 1.3 font sizes";
    axis->objectWithName("X Label Height")->setFromPropertyList(P::integer(10));
    EXPECT_NEAR(*axis->spaceBelowAxis(), tick + 4, 1e-9) << "height 10 leaves no room for the numbers";
    EXPECT_EQ(axis->spaceForXNumbers(true), 0);

    // The location setting is shared by both axis types: the value that meant below now means
    // left. The room therefore moves from spaceBelowAxis to the left-hand query, while the title
    // offset of 4 carries over.
    axis->axisTypeSetting().setTagRecordUndo(KRExtraAxisCommand::kYAxis, false);
    EXPECT_FALSE(axis->spaceBelowAxis());
    EXPECT_NEAR(axis->spaceForYAxisTickMarksOnLeft(), tick + 4 + 2.4 * f, 1e-9) << "a left axis: ticks, gap, numbers";
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kAboveOrRight, false);
    EXPECT_NEAR(axis->spaceToTheRight(), 2.4 * f + tick + 4, 1e-9);
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kOnTitleLine, false);
    // On the title line the room is the offset 4, plus 1, plus 1.2 box line widths; tick marks and
    // numbers do not enter the sum.
    EXPECT_NEAR(axis->spaceForYAxis(), 4 + 1 + 1.2 * style->boxLineWidth(), 1e-9);
    EXPECT_EQ(axis->spaceForXAxis(), 0) << "a y axis takes no x-title room";

    axis->objectWithName("Magnify Option")->setFromPropertyList(P::integer(3));
    EXPECT_EQ(axis->spaceForYAxis(), 0) << "drawn only by the Magnify command";
}

TEST_F(ExtraAxis, RowStateFollowsTypeAndLocation) {
    auto axis = addAxis();
    EXPECT_EQ(axis->imageName(), "Extra X Axis");
    EXPECT_EQ(axis->locationTitles().first, "Bottom");
    EXPECT_EQ(axis->locationTab(), 0);
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kOnPlotTitle, false);
    EXPECT_EQ(axis->locationTab(), 1);
    axis->axisTypeSetting().setTagRecordUndo(KRExtraAxisCommand::kYAxis, false);
    EXPECT_EQ(axis->axisNumberDisplayed(), KRExtraAxisCommand::kYAxis);
    EXPECT_EQ(axis->locationTitles().second, "Right");
    // Handing over the panel from a command of another class must be refused with a message that
    // names the class received.
    axis->moveUIFrom(graph->styleSettingsCommand());
    EXPECT_TRUE(app_test::received("Wrong type - KRStyleSettingsGraph"));
}

// The slider takes its limits from the setting it serves: fixed ones for the line width, while a
// title offset of 30 gives −20 to 80, which is 50 to either side.
TEST_F(ExtraAxis, SlidersAndRangeQueries) {
    auto axis = addAxis();
    axis->axisLineWidth().setNumberStringRecordUndo("2", false);
    const auto r = axis->rangeOfSliderFor(axis->axisLineWidth());
    EXPECT_EQ(r.minR, 0.25);
    EXPECT_EQ(r.maxR, 10);
    // Proposed widths snap to a step: 0.4 goes up to 0.5 and 0.3 goes down to 0.25, the nearest
    // multiples of 0.25.
    EXPECT_EQ(axis->valueForSliderForRangeProposedValue(axis->axisLineWidth(), r, 0.4), 0.5);
    EXPECT_EQ(axis->valueForSliderForRangeProposedValue(axis->axisLineWidth(), r, 0.3), 0.25);
    axis->titleOffset().setNumberStringRecordUndo("30", false);
    const auto t = axis->rangeOfSliderFor(axis->titleOffset());
    EXPECT_EQ(t.minR, -20);
    EXPECT_EQ(t.maxR, 80);

    // An x axis inside the graph sits at a y value, so it can widen the y range but not the x
    // range. The two flags tell whether x and y are linear.
    axis->positionInside().setNumberStringRecordUndo("-1", false);
    EXPECT_TRUE(axis->valueRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(axis->valueRangeXLinearYLinear(true, false).couldBeFound) << "-1 has no place on a log y axis";
    EXPECT_FALSE(axis->domainRangeXLinearYLinear(true, true).couldBeFound) << "only a y axis widens x";
}

// The argument is a graph value, and it is converted before it is compared with the axis range.
// With a factor of 2, 5 becomes 10 and lies inside 0 to 20, while 10 becomes 20 and 11 becomes 22.
// Both ends are excluded.
TEST_F(ExtraAxis, CrossingRangeOfAnotherAxis) {
    auto axis = addAxis();
    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kUnitRatio, false);
    axis->unitInGraph().setNumberStringRecordUndo("2", false);  // axis values are graph values / 2
    axis->axisRange().setRangeStringRecordUndo("0,20", false);
    EXPECT_TRUE(axis->containsValueInsideRange(5));
    EXPECT_FALSE(axis->containsValueInsideRange(0)) << "at a zero lower end";
    EXPECT_FALSE(axis->containsValueInsideRange(10)) << "at the upper end";
    EXPECT_FALSE(axis->containsValueInsideRange(11));
    // The range is unchanged and 5 was accepted a moment ago, so the refusal comes from the
    // conversion kind alone.
    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kTemperature, false);
    EXPECT_FALSE(axis->containsValueInsideRange(5)) << "only plain ratios cross";
}

TEST_F(ExtraAxis, AStandardXAxisDrawsNumbersTicksAndGrid) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("5", false);
    axis->majorGridLines().setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    KRClickRegions regions;
    auto group = drawAxis(*axis, plotInfo(), &regions);
    ASSERT_TRUE(group);
    const auto numbers = numbersOf(group);
    EXPECT_TRUE(contains(numbers, "2") && contains(numbers, "8")) << ::testing::PrintToString(numbers);
    EXPECT_FALSE(contains(numbers, "0") || contains(numbers, "10")) << "the end numbers would sit on the box";
    EXPECT_GE(group->children().size(), 3u) << "grid, line, numbers, ticks";
    EXPECT_FALSE(regions.doubleClick.empty()) << "the axis opens its settings on a double click";
    EXPECT_FALSE(axis->errorExplanation());

    // Converted: a unit ratio of 1/10 labels 0..10 as 0..100.
    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kUnitRatio, false);
    axis->unitForAxis().setNumberStringRecordUndo("0.1", false);
    const auto converted = numbersOf(drawAxis(*axis, plotInfo()));
    EXPECT_TRUE(contains(converted, "20") && contains(converted, "80")) << ::testing::PrintToString(converted);
}

// Grid lines of an x axis stand at x values and run across the plot, so they do not depend on the
// axis's y position. At y = 50 the line, numbers and ticks disappear and the grid is the one child
// left.
TEST_F(ExtraAxis, OutsideTheYRangeOnlyGridLinesAreDrawn) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("50", false);
    axis->majorGridLines().setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    auto group = drawAxis(*axis, plotInfo());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 1u);
    EXPECT_TRUE(numbersOf(group).empty());
}

// Grid lines are switched on for all styles, so they count in each total. The number of children
// alone cannot tell style 2 from 3, or 4 from 7; the check for texts separates them.
TEST_F(ExtraAxis, DrawingStylesChooseTheParts) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("5", false);
    axis->majorGridLines().setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    struct Case {
        int32_t style;
        size_t children;
        bool numbers;
    };
    // grid + line + numbers + ticks, with the parts each style drops.
    for (const Case& c : {Case{1, 4, true}, Case{2, 3, true}, Case{3, 3, false}, Case{4, 2, true}, Case{7, 2, false},
                          Case{8, 1, false}}) {
        axis->drawingStyleSetting().setTagRecordUndo(c.style, false);
        auto group = drawAxis(*axis, plotInfo());
        ASSERT_TRUE(group) << c.style;
        EXPECT_EQ(group->children().size(), c.children) << "style " << c.style;
        EXPECT_EQ(!numbersOf(group).empty(), c.numbers) << "style " << c.style;
    }
}

// Arrowheads are the only curves counted here. The range 2 to 10 has just its upper end beyond
// zero, which gives one head; with the limit lifted, a plot from −5 to 5 reaches past zero on both
// sides and gets two.
TEST_F(ExtraAxis, ArrowsOnlyAtEndsThatReachPastZero) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("5", false);
    axis->drawingStyleSetting().setTagRecordUndo(6, false);
    axis->axisRange().setRangeStringRecordUndo("2,10", false);
    EXPECT_EQ(beziersOf(drawAxis(*axis, plotInfo())).size(), 1u) << "2..10 never goes below 0: one head";
    axis->axisRange().setRangeStringRecordUndo(KRRangeInputController::kEverything, false);
    EXPECT_EQ(beziersOf(drawAxis(*axis, plotInfo(-5, 5))).size(), 2u);
}

// A factor only shifts a logarithmic axis, since log(a·x) = log a + log x. An added offset such as
// the 32 of Fahrenheit has no such form, so the axis draws nothing and explains why.
TEST_F(ExtraAxis, OffsetsOnALogarithmicAxisAreRefused) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("5", false);
    auto info = plotInfo(1, 100);
    info->setXLogarithmicShiftScale(0, 150);
    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kTemperature, false);
    axis->objectWithName("Axis Temperature")->setFromPropertyList(P::integer(KRExtraAxisCommand::kFahrenheit));
    EXPECT_FALSE(drawAxis(*axis, info));
    EXPECT_EQ(axis->errorExplanation().value_or(""), "Non-zero origin does not work for a logarithmic axis");

    axis->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kUnitRatio, false);
    axis->unitForAxis().setNumberStringRecordUndo("0.5", false);
    EXPECT_TRUE(drawAxis(*axis, info)) << "a pure ratio works on a log axis";
    // A successful drawing also has to clear the explanation left by the refused one.
    EXPECT_FALSE(axis->errorExplanation());
}

TEST_F(ExtraAxis, YAxesCannotGoAboveThePlotTitle) {
    auto axis = addAxis();
    axis->axisTypeSetting().setTagRecordUndo(KRExtraAxisCommand::kYAxis, false);
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kAbovePlotTitle, false);
    EXPECT_FALSE(drawAxis(*axis, plotInfo()));
    EXPECT_EQ(axis->errorExplanation().value_or(""), "Can only put an x axis above the graph");
    axis->positionInside().setNumberStringRecordUndo("1/0", false);
    // Back inside, the location is allowed again for a y axis, so this second refusal can only
    // stem from the infinite position.
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kInside, false);
    EXPECT_FALSE(drawAxis(*axis, plotInfo())) << "a position that is not finite draws nothing";
}

// The x axis lies at y = 5 and drops its "0" when a y axis in the same graph covers that value.
// The plot runs from −5 to 5 to keep zero away from the ends, where numbers are left out anyway.
// The y axis needs the unit ratio because other conversions never count as crossing.
TEST_F(ExtraAxis, CrossingAxesLeaveOutZero) {
    auto x = addAxis();
    x->positionInside().setNumberStringRecordUndo("5", false);
    auto y = addAxis();
    y->switchToYAxis();
    y->unitConversion().setTagRecordUndo(KRExtraAxisCommand::kUnitRatio, false);
    y->axisRange().setRangeStringRecordUndo("-10,20", false);  // spans y = 5
    const auto numbers = numbersOf(drawAxis(*x, plotInfo(-5, 5)));
    EXPECT_FALSE(contains(numbers, "0")) << ::testing::PrintToString(numbers);
    EXPECT_TRUE(contains(numbers, "2") || contains(numbers, "4")) << ::testing::PrintToString(numbers);
    // Control case: 6 to 20 no longer covers 5, so the zero must return. This ties its absence
    // above to the crossing.
    y->axisRange().setRangeStringRecordUndo("6,20", false);
    EXPECT_TRUE(contains(numbersOf(drawAxis(*x, plotInfo(-5, 5))), "0")) << "no longer crossed at 5";
}

// A stride of 2 on 0 to 10 labels 4 but not 5. A stride of 0.001 would need 10 / 0.001 = 10,000
// steps, so the axis must fall back rather than create a label for each.
TEST_F(ExtraAxis, TicksBetweenFallsBackForTooManySteps) {
    auto axis = addAxis();
    axis->positionInside().setNumberStringRecordUndo("5", false);
    axis->tickChoiceSetting().setTagRecordUndo(2, false);
    axis->objectWithName("Ticks Between")->setFromPropertyList(P::boolean(true));
    axis->objectWithName("Ticks Stride")->setFromPropertyList(P::string("2"));
    const auto stride = numbersOf(drawAxis(*axis, plotInfo()));
    EXPECT_TRUE(contains(stride, "4") && !contains(stride, "5")) << ::testing::PrintToString(stride);
    axis->objectWithName("Ticks Stride")->setFromPropertyList(P::string("0.001"));
    auto group = drawAxis(*axis, plotInfo());
    ASSERT_TRUE(group);
    EXPECT_LT(numbersOf(group).size(), 100u) << "10,000 steps go to the normal tick computation";
}

}  // namespace

// An axis taken away and gone no longer hears of removed commands: the
// document would otherwise tell a freed command at its next removal.
TEST_F(ExtraAxis, AnAxisThatGoesStopsListeningToItsDocument) {
    // The fixture's graph may already have listeners on this document, so the test compares with a
    // starting count instead of expecting zero.
    const size_t before = doc.listenerCount(KRDocumentNotice::RemovingDrawingCommand);
    {
        // The axis is not appended to the graph, so that leaving the block releases it. Appending
        // it would keep it alive and its listener registered.
        auto axis = std::dynamic_pointer_cast<KRExtraAxisCommand>(KRCommandRegistry::shared().create("Extra Axis", graph.get()));
        ASSERT_TRUE(axis);
        axis->setDocument(&doc);
        EXPECT_GT(doc.listenerCount(KRDocumentNotice::RemovingDrawingCommand), before);
    }
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::RemovingDrawingCommand), before);
}

namespace {

// Checks both directions between panel and command: a setting changed in code appears in its
// field, and text entered in a field becomes the setting. The panel is shared, so the test closes
// it rather than leave it attached to this axis.
TEST_F(ExtraAxis, TheSmallPanelShowsItsSettingsAndThePageOfItsLocation) {
    auto axis = addAxis();
    ASSERT_TRUE(KRMiniPanel::connectToInput(axis.get(), P()));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->currentTarget(), axis.get());
    EXPECT_EQ(panel->miniWindow()->title(), "Extra Axis");
    ASSERT_TRUE(axis->miniViews());
    // A copy: closing the panel below lets the command's own record go.
    const KRExtraAxisCommand::MiniViews v = *axis->miniViews();
    // The fields show the settings, and what is typed in them is the setting.
    axis->unitInGraph().setNumberStringRecordUndo("2.54", false);
    EXPECT_EQ(v.unitGraph->stringValue(), "2.54");
    v.unitAxis->enter("12");
    EXPECT_EQ(axis->unitForAxis().currentString(), "12");
    v.prefix->enter("~");
    auto* prefix = dynamic_cast<KRTextFieldInputController*>(axis->objectWithName("Prefix"));
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->currentString(), "~");
    // The eight drawing styles to choose from.
    EXPECT_GE(v.drawingStyle->numberOfItems(), 8);

    // The location picks the page: the position inside the graph, or the offset beside it.
    struct Case {
        int32_t location;
        int page;
    } cases[] = {{KRExtraAxisCommand::kInside, 0}, {KRExtraAxisCommand::kBelowOrLeft, 1},
                 {KRExtraAxisCommand::kOnPlotTitle, 1}, {KRExtraAxisCommand::kInside, 0}};
    for (const Case& c : cases) {
        axis->axisLocationSetting().setTagRecordUndo(c.location, false);
        EXPECT_EQ(v.location->indexOfSelectedTab(), c.page) << c.location;
    }
    v.positionInside->enter("3");
    EXPECT_EQ(axis->axisAtValue(), 3);

    // Closed, the fields are let go.
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(axis->miniViews());
    // The setting changes to 7 while the field held by the copy keeps 2.54. Without the
    // disconnection, a closed panel's fields would go on following the command.
    axis->unitInGraph().setNumberStringRecordUndo("7", false);
    EXPECT_EQ(v.unitGraph->stringValue(), "2.54") << "no longer connected";
}

}  // namespace
