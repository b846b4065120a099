// The pie command: its slice data and percentages, the derived column, the
// slices drawn (checked through SVG and rsvg-convert), the hit test, the
// legend entries and the sliders.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Support/CommandFixture.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/support/TestSupport.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pie_command_test_file {

namespace {

using drawing_test::all;

// The fixture feeds the command through its column selectors and draws it in a fixed plot of 400
// by 400, so the tests can work out positions by hand: centre (200, 200) and outer radius 100 with
// the default settings. The helpers pass false for undo recording, so setting up a test leaves no
// undo step of its own.
struct Pie : command_test::CommandFixture<KRPieCommand> {
    void values(const std::vector<std::string>& cells) {
        command->valueColumn().setSelectionRecordUndo(numbers("v", cells), false);
    }
    void names(const std::vector<std::string>& cells) {
        command->nameColumn().setSelectionRecordUndo(texts("n", cells), false);
    }
    std::vector<double> percentages(int32_t tag = 1) {
        // The tag stays set on the command after the call. Judging by the expected results below,
        // tag 1 gives whole percents and tag 2 gives one decimal.
        command->percentageResolution().setTagRecordUndo(tag, false);
        return command->computePercentages();
    }
    std::shared_ptr<VQ1DAdezDrawingInfo> info() {
        auto i = std::make_shared<VQ1DAdezDrawingInfo>();
        i->setGraphRegion(VQRect{0, 0, 400, 400});
        i->setPrepareForScale(1);
        return i;
    }
    std::shared_ptr<VQDrawingGroup> draw() {
        KRDrawingScratch scratch;
        auto i = info();
        // The info is stored on the command as well as passed to the drawing call, because the
        // mouse and hit test calls that follow receive only a point and no drawing information.
        command->setLastInfo(i);
        return command->computeDrawingObjectForScale(i, scratch);
    }
};

// Rounding each share by itself can overshoot: 1, 1, 1, 3 would give 17 + 17 + 17 + 50 = 101. Here
// the shares are 16.67 three times and 50, and the three equal rows stay at 16 together, because
// the 2 percent left over cannot be divided evenly among them. With 2 and 1 there is no tie, so
// 66.67 becomes 67 and 33.33 becomes 33, adding up to 100.
TEST_F(Pie, PercentagesAddUpWithoutSplittingTies) {
    struct Case {
        std::vector<std::string> values;
        int32_t tag;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{"2", "1"}, 1, {67, 33}},
        {{"1", "1", "1", "3"}, 1, {16, 16, 16, 50}},
        {{"1", "2", "3", "4"}, 1, {10, 20, 30, 40}},
        {{"1", "1", "1"}, 2, {33.3, 33.3, 33.3}},
        // A row that is not a number takes no share.
        {{"1", "x", "3"}, 1, {25, 0, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        values(c.values);
        // The answer has one entry per row, including rows without a number, so an index into it
        // is also a row index. In the last case "x" holds a 0 between 25 and 75.
        const std::vector<double> got = percentages(c.tag);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9);
    }
}

TEST_F(Pie, DerivedColumnMasksTheRowsNotDrawn) {
    values({"1", "1"});
    // The mask column holds 1 for the first row and 0 for the second. With the mask type set on
    // the next line the first row is drawn and the second is not.
    command->mask().maskColumn().setSelectionRecordUndo(numbers("m", {"1", "0"}), false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);
    const std::optional<KRDerivedColumn> column = command->derivedColumnWithName("Percentages");
    ASSERT_TRUE(column && column->values && column->mask);
    ASSERT_EQ(column->values->length(), 2);
    // The masked row keeps its share of the circle.
    EXPECT_EQ(command->updateCache()->sum, 2);
    // 1 of a sum of 2 is 50. If the masked row were dropped from the sum, this would be 100.
    EXPECT_EQ(column->values->constPointer()[0], 50);
    EXPECT_EQ(column->mask->constCharPointer()[0], 1);
    EXPECT_EQ(column->mask->constCharPointer()[1], 0);
}

TEST_F(Pie, NothingToDrawWithoutValuesOrWithASumOfZero) {
    // No value column has been chosen yet, so the drawing is null rather than an empty group.
    EXPECT_FALSE(draw());
    EXPECT_EQ(command->commandName(), "Pie");
    values({"0", "0"});
    EXPECT_FALSE(draw());
    const std::vector<double> p = percentages();
    // With a sum of 0 each share is 0 / 0. The list still has one entry per row, but the entries
    // are NaN, so a reader of the percentages has to expect that value.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(std::isnan(p[0]));
}

TEST_F(Pie, SlicesAreWedgesOfTheirShareAroundTheCentre) {
    // The sum is 4, so the slices span 90, 90 and 180 degrees, counted counter-clockwise from the
    // right.
    values({"1", "1", "2"});
    auto drawing = draw();
    ASSERT_TRUE(drawing);
    // Fills, outlines and labels.
    ASSERT_EQ(drawing->count(), 3u);
    auto fills = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(0));
    ASSERT_TRUE(fills);
    ASSERT_EQ(fills->count(), 3u);
    // The third slice is the lower half: from 180 to 360 degrees, radius 100 about (200, 200).
    const VQRect lower = fills->objectAtIndex(2)->boundingRectangle();
    // In this space y grows upwards, so the lower half runs from y = 100 to the centre at y = 200,
    // and from x = 100 to x = 300. The tolerance leaves room for how the curved edge is bounded.
    EXPECT_NEAR(lower.x + lower.width / 2, 200, 1e-6);
    EXPECT_NEAR(lower.width, 200, 1);
    EXPECT_NEAR(lower.y, 100, 0.5);
    EXPECT_NEAR(lower.height, 100, 1);
    // A ring keeps its inner radius free.
    command->defaultFrom().setNumberStringRecordUndo("50", false);
    command->defaultWidth().setNumberStringRecordUndo("50", false);
    // A drawing was already made with the old radii, so the cache is cleared before the ring is
    // drawn.
    command->clearCachedDrawing();
    auto ring = std::dynamic_pointer_cast<VQDrawingGroup>(draw()->objectAtIndex(0));
    auto first = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(ring->objectAtIndex(0));
    ASSERT_TRUE(first);
    // The ring runs from radius 50 to 100. (230, 210) is about 32 from the centre and falls in the
    // hole; (270, 230) is about 76 away at 23 degrees, inside the first slice's 0 to 90 degrees.
    EXPECT_FALSE(first->path().containsPoint({230, 210}));
    EXPECT_TRUE(first->path().containsPoint({270, 230}));
}

// Labels go on the slices wide enough for a line of text at the label's
// distance (radius 100 + 15); the thin ones would write over each other.
TEST_F(Pie, ThinSlicesKeepNoLabel) {
    std::vector<std::string> cells(400, "1");
    // The sum is 400 + 399 = 799, so each thin slice spans 360 / 799, about 0.45 degrees. At
    // radius 115 that is an arc of about 0.9 units, far less than a line of text needs. Only the
    // first slice is wide enough.
    cells[0] = "400";  // half the pie, then 400 slices of 0.45 degrees
    values(cells);
    names(std::vector<std::string>(400, "a name"));
    auto drawing = draw();
    ASSERT_TRUE(drawing);
    // The group still has its three parts in the usual order; the dropped labels only make the
    // third part shorter.
    ASSERT_EQ(drawing->count(), 3u);
    auto labels = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(2));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->count(), 1u);
}

TEST_F(Pie, TooManySlicesDrawAMessage) {
    std::vector<std::string> many(10001, "1");
    values(many);
    auto drawing = draw();
    ASSERT_TRUE(drawing);
    // A single object takes the place of the usual three groups of fills, outlines and labels, so
    // code that indexes into the drawing cannot assume that all three are there.
    EXPECT_EQ(drawing->count(), 1u);
    EXPECT_EQ(command->sliceAt({250, 200}), std::nullopt);
}

TEST_F(Pie, HitTestFindsTheSliceUnderThePoint) {
    values({"1", "1", "2"});
    ASSERT_TRUE(draw());
    // Turns an angle and a distance from the centre into a plot point, with angles
    // counter-clockwise from the right as the slices are laid out.
    auto at = [&](double degrees, double radius) {
        const double a = degrees * std::numbers::pi / 180;
        return command->sliceAt({200 + radius * std::cos(a), 200 + radius * std::sin(a)});
    };
    EXPECT_EQ(at(45, 50), 0);
    EXPECT_EQ(at(135, 50), 1);
    EXPECT_EQ(at(300, 50), 2);
    EXPECT_EQ(at(45, 120), std::nullopt);   // beyond the outer edge
    // 90 degrees ends slice 0 and starts slice 1, and neither claims it. The tiny rounding error
    // of the cosine is lost when 200 is added, so the point really lies on the boundary.
    EXPECT_EQ(at(90, 50), std::nullopt);    // exactly on a start angle
    // A slice across 0 degrees, from 350 to 10: starting at 350 degrees.
    command->startOption().setTagRecordUndo(10, false);
    command->startValue().setNumberStringRecordUndo("350", false);
    // The sum is 18, so the first slice spans 20 degrees, from 350 to 370, and the second runs
    // from 10 to 350. A point at 5 degrees must count as 365 to be found in the first. Nothing is
    // redrawn here: the hit test follows the new values and start angle by itself.
    values({"1", "17"});
    EXPECT_EQ(at(5, 50), 0);
    EXPECT_EQ(at(355, 50), 0);
    EXPECT_EQ(at(180, 50), 1);
}

// Past a hundred slices the legend lists the first 99 and a last row counts all the others.
TEST_F(Pie, LegendEntriesForTheFirstNamedRowsAndACountOfTheRest) {
    std::vector<std::string> v(150, "1"), n(150);
    for (size_t i = 0; i < n.size(); ++i) n[i] = "row " + std::to_string(i);
    // A row with an empty name gets no entry, but it still counts as one of the first 99 rows.
    n[5] = "";
    values(v);
    names(n);
    EXPECT_TRUE(command->partOfLegend());
    const auto entries = command->legendControllers();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 99u);  // 98 named of the first 99, and the count
    // Rows 0 to 98 are considered and row 5 is skipped, so from here on an entry's index is one
    // less than its row: entry 5 is row 6 and entry 97 is row 98.
    EXPECT_EQ(entries->at(5)->legendName(), "row 6");
    EXPECT_EQ(entries->at(97)->legendName(), "row 98");
    // 150 rows less the 99 considered leaves 51. The unnamed row is not added to this count.
    EXPECT_EQ(entries->back()->legendName(), "and 51 more");
    EXPECT_EQ(entries->back()->entriesCounted(), 51);
    auto swatch = entries->front()->drawLegendInto(VQRect{0, 0, 30, 10}, nullptr, 1, platform::PropertyList());
    ASSERT_EQ(swatch->count(), 1u);
    const VQRect square = swatch->objectAtIndex(0)->boundingRectangle();
    // The swatch is a square as high as the 10 unit rectangle, centred in its width of 30, so its
    // middle is at x = 15.
    EXPECT_NEAR(square.x + square.width / 2, 15, 1e-9);
    EXPECT_NEAR(square.height, 10, 1);
    // 200 is beyond the 150 rows, and the answer is an empty name rather than a failure.
    EXPECT_EQ(command->nameForLegendTypeLocation("Default", 200, nullptr), "");
    command->includeInLegend().setSelectionRecordUndo(false, false);
    EXPECT_FALSE(command->partOfLegend());

    // All rows have the same name, and equal names are not merged: 99 entries plus the count make
    // 100, and 10000 - 99 = 9901.
    std::vector<std::string> many(10000, "1"), manyNames(10000, "slice");
    values(many);
    names(manyNames);
    const auto tenThousand = command->legendControllers();
    ASSERT_TRUE(tenThousand);
    ASSERT_EQ(tenThousand->size(), 100u);
    EXPECT_EQ(tenThousand->back()->legendName(), "and 9901 more");
}

// A value below 0 has no share of the whole: its slice is left out, and the command says so.
TEST_F(Pie, NegativeValuesAreLeftOutAndSaid) {
    values({"3", "-1", "2"});
    ASSERT_TRUE(draw());
    ASSERT_TRUE(command->hasErrorExplanation());
    EXPECT_EQ(*command->errorExplanation(),
              "1 of the values of \"v\" is below 0 and has no slice: a pie shows shares of a whole");
    const std::vector<double> p = percentages();
    // The negative row keeps its place in the list, so rows and percentages still line up. It is
    // also left out of the sum: 3 of 3 + 2 is 60 percent, where a sum of 4 would give 75.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 60, 1e-9);
    // With only negative values there is nothing to draw, yet the explanation is still given, now
    // in the plural.
    values({"-3", "-1"});
    EXPECT_FALSE(draw());
    EXPECT_EQ(*command->errorExplanation(),
              "2 of the values of \"v\" are below 0 and have no slice: a pie shows shares of a whole");
}

TEST_F(Pie, SlidersRangeAndSnap) {
    // These results fit rounding to the nearest 5: 87.6 goes up to 90 and 85.2 down to 85. The
    // last case, -2.5, lies halfway between -5 and 0 and must not end up below 0.
    EXPECT_EQ(command->valueForSliderForRangeProposedValue(command->startValue(), {}, 87.6), 90);
    EXPECT_EQ(command->valueForSliderForRangeProposedValue(command->startValue(), {}, 85.2), 85);
    EXPECT_EQ(command->valueForSliderForRangeProposedValue(command->startValue(), {}, -2.5), 0);
    struct Case {
        const char* value;
        double upper;
    };
    // The upper end follows the current value but is not a fixed multiple of it: 10 gets 50, 100
    // gets 220 and 300 gets 500. In each case there is room left above the value, so the slider
    // can still be moved up.
    for (const Case& c : {Case{"10", 50}, Case{"100", 220}, Case{"300", 500}}) {
        command->defaultFrom().setNumberStringRecordUndo(c.value, false);
        const VQBoundingRange r = command->rangeOfSliderFor(command->defaultFrom());
        EXPECT_EQ(r.minR, 0);
        EXPECT_EQ(r.maxR, c.upper) << c.value;
    }
}

TEST_F(Pie, RendersThroughSvgInTheSliceColours) {
    values({"1", "1", "2"});
    command->anchorOption().setTagRecordUndo(2, false);
    command->defaultWidth().setNumberStringRecordUndo("60", false);
    command->displayOption().setTagRecordUndo(1, false);
    // The exporter starts from the graph, not from the fixture's draw(), so this also covers the
    // command's place in the graph and the SVG writing.
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{300, 200}));
    const auto svg = exporter.svgData();
    ASSERT_TRUE(svg);
    const auto dir = ambrel_test::freshDir("pie-svg");
    views_test::save(dir / "pie.svg", *svg);
    // The picture has the same size as the page, 300 by 200, so one pixel stands for one unit and
    // the sample positions below can be used directly. The white background comes from this call.
    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 300 -h 200 -b white -o " + (dir / "pie.png").string() +
                                         " " + (dir / "pie.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "pie.png");
    ASSERT_TRUE(image);
    auto colourAt = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        uint8_t px[4];
        // Samples are taken 30 from the page's centre (150, 100), halfway out to the width of 60.
        // The sine is subtracted because image rows count downwards while slice angles turn
        // counter-clockwise.
        image->rgbaAt(static_cast<int>(150 + 30 * std::cos(a)), static_cast<int>(100 - 30 * std::sin(a)), px);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    // Each slice in its colour (the solid colours follow the style sheet's).
    auto near = [&](const std::vector<int>& got, int64_t slice) {
        const std::optional<VQColor> colour = command->fillColorForNumber(slice);
        double r = 0, g = 0, b = 0, a = 0;
        if (colour) colour->getColorComponents(r, g, b, a);
        // A slice without a colour fails the check instead of being compared with black. The
        // margin of 30 out of 255 allows for differences in rendering.
        return colour && std::abs(got[0] - r * 255) < 30 && std::abs(got[1] - g * 255) < 30 &&
               std::abs(got[2] - b * 255) < 30;
    };
    EXPECT_TRUE(near(colourAt(45), 0));
    EXPECT_TRUE(near(colourAt(135), 1));
    EXPECT_TRUE(near(colourAt(270), 2));
    // Outside the pie the page stays white.
    uint8_t px[4];
    // 70 to the right of the centre is just past the outer radius of 60.
    image->rgbaAt(150 + 70, 100, px);
    EXPECT_EQ(px[0], 255);
}

}  // namespace

namespace {

// The stored graphs of the fuzz corpus (written by plistlib) read, draw, and
// write back what they read: older legend keys in their current form.
TEST_F(Pie, TheAddActionTakesTheSelectedValueAndNameColumns) {
    const int64_t name = texts("n", {"a", "b"}), value = numbers("v", {"1", "2"});
    // The text column comes first in the selection, yet it must become the name column: the kind
    // of column decides its role, not the order.
    doc.dataTable.selectColumnNumbers({name, value});
    auto added = std::dynamic_pointer_cast<KRPieCommand>(graph->addCommandForAction("addPie:"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->valueColumn().selectedColumn(), doc.dataTable.columnNumber(value));
    EXPECT_EQ(added->nameColumn().selectedColumn(), doc.dataTable.columnNumber(name));
    EXPECT_EQ(doc.undo.undoActionName(), "Add Pie");
}

TEST_F(Pie, IconShowsThreeSlicesAndIsRedrawnWhenMarked) {
    auto icon = command->updateIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->count(), 6u);  // three fills, three outlines
    // With nothing changed, the second call hands back the same object instead of building a new
    // one.
    EXPECT_EQ(command->updateIcon(), icon);
    // A ring: the centre of the icon stays free.
    command->defaultFrom().setNumberStringRecordUndo("50", false);
    // Changing a radius is enough to mark the icon as out of date; the next updateIcon() then
    // builds a new one.
    EXPECT_TRUE(command->iconMarkedChanged());
    auto ring = command->updateIcon();
    EXPECT_NE(ring, icon);
    auto first = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(ring->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->path().containsPoint({17, 16.5}));
    EXPECT_TRUE(first->path().containsPoint({28, 18}));
}

TEST_F(Pie, DraggingMovesTheAnchorInOneUndoStep) {
    values({"1", "1", "2"});
    command->anchorOffsetFrom().setTagRecordUndo(2, false);  // from the top left corner
    ASSERT_TRUE(draw());
    platform::PropertyList record = platform::PropertyList::dictionary();
    // The centre sits on the corner (0, 400); the press is on the lower half.
    ASSERT_TRUE(command->respondToMouseDownAt({50, 350}, record));
    EXPECT_EQ(record.get("Drag")->asString(), "Center");
    EXPECT_FALSE(command->respondToMouseDownAt({50, 250}, record));  // beyond the outer edge
    // Both moves fall inside one undo stream, which is why the single undo below goes back to the
    // start and not to the first move.
    doc.startingAnUndoStream();
    command->mouseMovedFirstEvent({55.2, 347.5}, true, record);
    command->mouseMovedFirstEvent({60.4, 345}, false, record);
    doc.endingAnUndoStream();
    const _Point2D moved = command->anchorOffsetCoordinate().point()->point2d();
    // The pointer went from (50, 350) to (60.4, 345), so 10.4 to the right arrives as 10. The 5
    // downwards is a positive offset, because it is measured from the top left corner while y in
    // the plot grows upwards.
    EXPECT_EQ(moved.x, 10);
    EXPECT_EQ(moved.y, 5);
    doc.undo.undo();
    const _Point2D back = command->anchorOffsetCoordinate().point()->point2d();
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
}

TEST_F(Pie, PickedPalettesFillTheSolidColoursOnly) {
    values({"1", "2"});
    auto owned = KRColorSchemePicker::pickerWithDelegate(command.get());
    KRColorSchemePicker& picker = *owned;
    // Two slices still ask for three colours, so a small pie gets a palette of at least that size.
    // With 30 slices the number follows the rows.
    EXPECT_EQ(command->howManyColorsToPick(picker), 3);
    std::vector<std::string> thirty(30, "1");
    values(thirty);
    EXPECT_EQ(command->howManyColorsToPick(picker), 30);
    std::vector<VQColor> colors;
    for (int i = 0; i < 30; ++i) colors.push_back(VQColor::rgb(i / 30.0, 0, 0));
    command->pickedColorSchemeFromPicker(colors, picker);
    for (int n : {1, 24}) {
        double r = 0, g = 0, b = 0, a = 0;
        command->solidColor(n).color()->getColorComponents(r, g, b, a);
        // Solid colours are numbered from 1 and the palette from 0, so colour 24 takes entry 23,
        // with a red part of 23 / 30.
        EXPECT_NEAR(r, (n - 1) / 30.0, 1e-9) << n;
    }
    EXPECT_EQ(doc.undo.undoActionName(), "Color Scheme");
}

// ---- colouring by scheme, click actions, the settings and click-option views ----

std::optional<VQColor> fillOf(const VQDrawingGroup& fills, size_t i) {
    auto path = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(fills.objectAtIndex(i));
    // An object that is not such a path, or has no style, gives no colour instead of stopping the
    // test.
    return path && path->curveStyle() ? path->curveStyle()->color() : std::nullopt;
}

TEST_F(Pie, FillOptionThreeColoursTheSlicesByTheScheme) {
    values({"1", "1", "2"});
    command->fillVariable().setSelectionRecordUndo(texts("kind", {"a", "b", "a"}), false);
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    // The fill column has to be chosen before this call, because the new scheme is filled from its
    // texts: "a", "b", "a" give two lines, one per distinct text.
    command->variableSelectorCreated(command->fillScheme(), scheme.get());
    EXPECT_EQ(scheme->numberOfLines(), 2) << "the scheme takes the fill column's texts";
    command->fillScheme().setVariableRecordUndo(scheme.get(), false);
    EXPECT_EQ(command->columnUsedWithScheme(command->fillScheme()), command->fillVariable().selectedColumn());
    // Drawn before the fill option changes, to have the colours by slice to compare with.
    auto solid = std::dynamic_pointer_cast<VQDrawingGroup>(draw()->objectAtIndex(0));
    command->fillOption().setTagRecordUndo(3, false);
    command->clearCachedDrawing();
    auto byScheme = std::dynamic_pointer_cast<VQDrawingGroup>(draw()->objectAtIndex(0));
    ASSERT_TRUE(solid && byScheme);
    ASSERT_EQ(byScheme->count(), 3u);
    EXPECT_EQ(fillOf(*byScheme, 0), fillOf(*byScheme, 2)) << "rows of one text share its colour";
    EXPECT_NE(fillOf(*byScheme, 0), fillOf(*byScheme, 1));
    // Rows 0 and 2 have the same text, so this difference shows that the texts play no part before
    // option 3 is set.
    EXPECT_NE(fillOf(*solid, 2), fillOf(*solid, 0)) << "the solid colours go by slice";
    // The icon shows the scheme's representative colours.
    auto icon = command->updateIcon();
    const std::vector<VQColor> three = scheme->representativeColors(3);
    auto first = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(icon->objectAtIndex(0));
    ASSERT_TRUE(first && first->curveStyle());
    EXPECT_EQ(first->curveStyle()->color(), three[0]);
    // A ramp made from the setting is not a scheme of the column's texts.
    app_test::clearMessages();
    // Handing over a ramp leads to a message rather than a failure. The messages were cleared just
    // before, so the last one belongs to this call.
    auto ramp = KRColorRampVariable::createColorRampFor(&doc);
    command->variableSelectorCreated(command->fillScheme(), ramp.get());
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Not implemented (pie command)");
}

// A variable that keeps what a click writes.
class Written : public app_test::TestParameter {
public:
    Written(const std::string& name, std::string returns) : returns_(std::move(returns)) { setName(name); }
    std::string type() const override { return returns_; }
    std::string returnType() const override { return returns_; }
    bool answersOperation(const std::string& operation) const override {
        return operation == "setString:recordUndo:" || operation == "setNumber:recordUndo:";
    }
    bool performOperation(const std::string& operation, const platform::PropertyList& value) override {
        // The kind of value decides where it is kept, not the operation's name: a string goes to
        // text, anything else is read as a number.
        if (value.isString()) text = value.asString();
        else number = value.asReal();
        return true;
    }

private:
    std::string returns_;
};

TEST_F(Pie, AClickOnASliceWritesItsRowNameAndLabelAndStartsNoDrag) {
    values({"1", "1", "2"});
    names({"x", "y", "z"});
    command->labelColumn().setSelectionRecordUndo(texts("l", {"one", "two", "three"}), false);
    auto row = std::make_shared<Written>("row", "Number"), name = std::make_shared<Written>("name", "String"),
         label = std::make_shared<Written>("label", "String");
    // The table and the selectors are given plain pointers; the shared pointers above keep the
    // variables alive until the test ends.
    const std::pair<const char*, Written*> options[] = {
        {"Overwrite With Row", row.get()}, {"Overwrite With Name", name.get()}, {"Overwrite With Label", label.get()}};
    for (const auto& [key, variable] : options) {
        dynamic_cast<KRButtonInputController*>(command->objectWithName(key))->setSelectionRecordUndo(true, false);
        // Each switch and its variable selector are tied together by name: the selector's name is
        // the switch's name followed by " Variable".
        dynamic_cast<KRVariableSelectorController*>(command->objectWithName(std::string(key) + " Variable"))
            ->setVariableRecordUndo(variable, false);
    }
    ASSERT_TRUE(command->clickOptionIsActive());
    ASSERT_TRUE(draw());
    // 0.75 pi is 135 degrees, the middle of the second slice's 90 to 180, at half the outer
    // radius.
    const _Point2D second{200 + 50 * std::cos(0.75 * std::numbers::pi), 200 + 50 * std::sin(0.75 * std::numbers::pi)};
    // The click action is off: a drag starts, nothing is written.
    platform::PropertyList record = platform::PropertyList::dictionary();
    ASSERT_TRUE(command->respondToMouseDownAt(second, record));
    EXPECT_TRUE(record.get("MouseX"));
    EXPECT_EQ(row->number, 0);

    command->toggleClickAction();
    command->closeClickOptions();
    // A fresh record is needed, since the first press left "MouseX" in the old one and its absence
    // is checked below.
    record = platform::PropertyList::dictionary();
    ASSERT_TRUE(command->respondToMouseDownAt(second, record));
    // The row written is counted from 1, while sliceAt() counts from 0: the slice it calls 1 is
    // written as row 2.
    EXPECT_EQ(row->number, 2);
    EXPECT_EQ(name->text, "y");
    EXPECT_EQ(label->text, "two");
    ASSERT_TRUE(record.get("Handled click"));
    EXPECT_EQ(record.get("Drag")->asString(), "Center");
    EXPECT_FALSE(record.get("MouseX")) << "a handled click moves nothing";
}

TEST_F(Pie, TheSettingsAndClickOptionViews) {
    // Called for its effect, not its result: it builds the settings panel and connects the
    // controllers to their controls. clearView() undoes both.
    command->containingView();
    ASSERT_TRUE(command->panelExists());
    ASSERT_TRUE(command->colorSchemePicker());
    EXPECT_EQ(command->colorSchemePicker()->controller(), command.get());
    EXPECT_TRUE(command->fillOption().hasConnectedUI());
    EXPECT_TRUE(command->defaultWidth().hasConnectedUI());
    command->clearView();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->fillOption().hasConnectedUI());

    command->loadViewForClickOptions();
    // The controls are found by tag: 100, 200 and 300 are the switches, and the tag one higher is
    // the menu for the variable that belongs to each.
    for (int tag : {100, 200, 300}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(std::dynamic_pointer_cast<platform::Button>(command->clickOptionControl(tag)));
        EXPECT_TRUE(std::dynamic_pointer_cast<KRVariableSelectorMenu>(command->clickOptionControl(tag + 1)));
    }
    EXPECT_TRUE(command->overwriteWithRow().hasConnectedUI());
    // The click options have their own view, built and taken down apart from the settings panel,
    // so their controllers have to be released by this call.
    command->disconnectViewForClickOptions();
    EXPECT_FALSE(command->viewForPopOver());
    EXPECT_FALSE(command->overwriteWithRow().hasConnectedUI());
}

}  // namespace

}  // namespace kr_pie_command_test_file
