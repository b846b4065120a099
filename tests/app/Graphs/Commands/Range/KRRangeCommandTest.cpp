/*
 * Tests the range command without a mouse: its names and defaults, the ranges it offers to the
 * axes, reading older property lists, the bands it draws or crops to, scheme colours, notices and
 * its icon. Most tests set the kind for x and y, then its values, and inspect the result either as
 * drawn children or as the single cropping path. Intervals taken from columns are worked out by
 * updateRangesXLinearYLinear, which the tests call after choosing columns and before they look at
 * intervals or bands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/TextField.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"

namespace {

// Owns one range command that is already part of the graph. Drawing information is built anew for
// every call, so no test can change the geometry another call sees.
struct RangeFixture : command_test::DataTableFixture {
    RangeFixture() {
        range = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
        graph->appendCommand(range);
    }
    // Data [0, 10] on both axes onto (0, 0, 100, 100); the axis region adds 20 below and left.
    static std::shared_ptr<VQ1DAdezDrawingInfo> info() {
        auto i = command_test::squareInfo(0, 10, 0, 10);
        // Reaches from -20 to 100 in both directions, so it extends past the graph region only at
        // the left and the bottom.
        i->setAxisRegion(VQRect{-20, -20, 120, 120});
        // The titles start beyond the axis region's -20, by 10 points below and 20 at the left.
        // The different distances show which of the two directions an overlap switch has extended.
        i->setStartOfXTitles(-30);
        i->setStartOfYTitles(-40);
        return i;
    }
    // Returns the children of the computed drawing. A null group and an empty one both come back
    // as an empty vector, so an empty result means only that nothing is drawn.
    std::vector<std::shared_ptr<VQDrawingBasic>> draw() {
        KRDrawingScratch scratch;
        auto group = range->computeDrawingObjectForScale(info(), scratch);
        return group ? group->children() : std::vector<std::shared_ptr<VQDrawingBasic>>{};
    }
    std::shared_ptr<KRRangeCommand> range;
};

// Counts the closed loops, which is one per band in a filled path. The result is -1 when the node
// is of another class or has no path, so that a failed cast can't pass for a path with zero loops.
long loopsOf(const std::shared_ptr<VQDrawingPath>& path) {
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(path);
    return node && node->path() ? node->path()->path2D().NumberOfLoops() : -1;
}

}  // namespace

TEST_F(RangeFixture, DefaultsNamesAndRegistry) {
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Range"));
    EXPECT_EQ(range->xKind(), KRRangeCommand::kMinMax);
    EXPECT_EQ(range->yKind(), KRRangeCommand::kEverything);
    EXPECT_FALSE(range->lineStyle().lineStyleSpecified());
    EXPECT_EQ(range->fill().fillStyle().whichTagSelected(), KRFillStyleInputController::kSolid);
    EXPECT_DOUBLE_EQ(range->fill().fillColor().color()->alpha(), 0.5);
    EXPECT_EQ(range->commandName(), "X = 0,1");

    // When one direction covers everything, the name describes the other one alone; when both are
    // limited, as with 2 and 3, a general name replaces the values.
    const struct {
        int32_t x, y;
        const char* name;
    } names[] = {{1, 1, "Everything"}, {2, 3, "X and Y range"}, {3, 1, "X(on/off) = 0,1"},
                 {1, 2, "Y = 0,1"},    {5, 1, "X years"},       {1, 5, "Y years"}};
    for (const auto& n : names) {
        range->xType().setTagRecordUndo(n.x, false);
        range->yType().setTagRecordUndo(n.y, false);
        EXPECT_EQ(range->commandName(), n.name);
    }
    // The loop ended with x on everything and y on years, so both are set again before the unit of
    // the x dates is changed.
    range->yType().setTagRecordUndo(1, false);
    range->xType().setTagRecordUndo(5, false);
    range->xDateRangeType().setTagRecordUndo(2, false);
    EXPECT_EQ(range->commandName(), "X months");
}

TEST_F(RangeFixture, RangesOfferedToTheAxesAndValues) {
    // An infinite end can't be offered to an axis. Only the finite end is left, and it serves as
    // both minimum and maximum: 0 and 0.
    range->xminmax().setRangeStringRecordUndo("0,inf", false);
    VQBoundingRange x = range->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(x.minR, 0);
    EXPECT_EQ(x.maxR, 0);
    range->xminmax().setRangeStringRecordUndo("-5,10", false);
    // With false for x the axis is not linear, so the negative end -5 drops out and 10 stands for
    // both ends.
    x = range->domainRangeXLinearYLinear(false, true);
    EXPECT_EQ(x.minR, 10);
    EXPECT_EQ(x.maxR, 10);
    EXPECT_FALSE(range->valueRangeXLinearYLinear(true, true).couldBeFound);  // y everything

    EXPECT_EQ(range->numericalValueNames(), (std::vector<std::string>{"X Min", "X Max"}));
    EXPECT_EQ(range->numericalValueFor("X Min")->get("Number")->asReal(), -5);
    // Y covers everything and has no interval, so the answer is a list without "Number", not a
    // null pointer.
    EXPECT_FALSE(range->numericalValueFor("Y Min")->contains("Number"));
    // While the lock for derived data is held, a request for a value is answered with the
    // "Circular" mark. A setting that depends on the command's own values thus gets an answer
    // instead of going round in a loop.
    range->lockForDerivedData().run([&] {
        EXPECT_EQ(range->numericalValueFor("X Max")->get("Circular")->asString(), "YES");
        return 0;
    });
    // The interval itself stays as it is; it merely stops counting towards the range of the axes.
    range->excludeFromRangeInput().setSelectionRecordUndo(true, false);
    EXPECT_FALSE(range->domainRangeXLinearYLinear(true, true).couldBeFound);
}

// The old flat keys become nested lists: "Fill Style" 5 turns into "Type" 7 inside "Fill", and
// "Line Width" moves to "Width" inside "Line Style". The second half reads the unconverted list
// into a new command, which shows that reading does the conversion by itself.
TEST_F(RangeFixture, OlderKeysConvert) {
    platform::PropertyList old = platform::PropertyList::dictionary();
    old.set("Fill Style", platform::PropertyList::integer(5));
    platform::PropertyList color = platform::PropertyList::dictionary();
    color.set("Red", platform::PropertyList::real(1));
    old.set("Fill Color", color);
    old.set("Line Style", platform::PropertyList::integer(2));
    old.set("Line Width", platform::PropertyList::string("3"));
    const platform::PropertyList converted = KRRangeCommand::convertOldPropertyList(old);
    EXPECT_EQ(converted.get("Fill")->get("Type")->asInteger(), 7);
    EXPECT_TRUE(converted.get("Fill")->contains("Color"));
    EXPECT_EQ(converted.get("Line Style")->get("Type")->asInteger(), 2);
    EXPECT_EQ(converted.get("Line Style")->get("Width")->asString(), "3");

    auto read = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
    read->fillFromPropertyListDataFile(old, nullptr);
    EXPECT_EQ(read->fill().fillStyle().whichTagSelected(), 7);
    EXPECT_TRUE(read->lineStyle().lineStyleSpecified());
    // A list of the wrong kind keeps the defaults.
    read->fillFromPropertyListDataFile(platform::PropertyList::string("x"), nullptr);
    EXPECT_EQ(read->xKind(), KRRangeCommand::kMinMax);
}

// Ten data units cover 100 points, so "2,4" runs from 20 to 40. Y covers everything and therefore
// spans the axis region, from -20 to 100, and not just the graph region.
TEST_F(RangeFixture, DefaultBandSpansTheAxisRegion) {
    range->xminmax().setRangeStringRecordUndo("2,4", false);
    EXPECT_EQ(draw().size(), 1u);
    VQRect box = range->computeCroppingPathForScale(info())->boundingRectangle();
    EXPECT_NEAR(box.x, 20, 1e-9);
    EXPECT_NEAR(box.width, 20, 1e-9);
    EXPECT_NEAR(box.y, -20, 1e-9);
    EXPECT_NEAR(box.height, 120, 1e-9);
    // Over the x-axis labels it starts where they start.
    range->overlapXNumbers().setSelectionRecordUndo(true, false);
    // The lower end moves from -20 to -30 while the upper end must stay at 100, so the height
    // grows to 130 and the band isn't simply shifted.
    box = range->computeCroppingPathForScale(info())->boundingRectangle();
    EXPECT_NEAR(box.y, -30, 1e-9);
    EXPECT_NEAR(box.y + box.height, 100, 1e-9);
    // A band outside the box draws nothing.
    range->xminmax().setRangeStringRecordUndo("20,30", false);
    // The box ends at 10 in data units, so the band 20 to 30 has no part in it.
    EXPECT_TRUE(draw().empty());
}

TEST_F(RangeFixture, OutlinesOnlyTheEdgesInsideTheBox) {
    // With the fill off, the only child left to draw is the outline, which lets the test count its
    // segments.
    range->fill().fillStyle().setTagRecordUndo(1, false);
    range->lineStyle().lineTypeController()->setTagRecordUndo(2, false);
    range->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    range->yType().setTagRecordUndo(KRRangeCommand::kMinMax, false);
    // The band starts at -5, left of the box at 0. That edge is a cut and not a true end of the
    // interval, so it gets no line.
    range->xminmax().setRangeStringRecordUndo("-5,4", false);
    range->yminmax().setRangeStringRecordUndo("2,3", false);
    auto drawn = draw();
    ASSERT_EQ(drawn.size(), 1u);
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(drawn[0]);
    ASSERT_TRUE(node && node->path());
    // Left edge beyond the box: bottom, right and top only.
    EXPECT_EQ(node->path()->path2D().Segments().n(), 3);
    // Nothing to fill and no line: nothing at all.
    range->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(RangeFixture, StridesCapAndCroppingPath) {
    range->xType().setTagRecordUndo(KRRangeCommand::kStartStride, false);
    // Start 0 and stride 1 switch on for one unit and off for the next, a period of 2. The box of
    // 10 units therefore holds five bands.
    range->xStartStride().setPointStringRecordUndo("0,1", false);
    EXPECT_EQ(loopsOf(range->computeCroppingPathForScale(info())), 5);  // [0,1], [2,3] … [8,9]
    // The drawing has a child for each band, whereas the cropping path above joins the same five
    // bands as loops of one path.
    EXPECT_EQ(draw().size(), 5u);
    // Named time units in the stride.
    range->xStartStride().setPointStringRecordUndo("0,2*day", false);
    // A day has 86,400 seconds, so 2*day is stored as 172,800.
    EXPECT_EQ(range->xStartStride().point()->y(), 172800);

    // 1,000 x bands against 601 y bands pass the 600,000 cap.
    range->xStartStride().setPointStringRecordUndo("0,0.005", false);
    range->yType().setTagRecordUndo(KRRangeCommand::kStartStride, false);
    range->yStartStride().setPointStringRecordUndo("0,0.00832", false);
    EXPECT_TRUE(draw().empty());
    ASSERT_TRUE(range->errorExplanation());
    EXPECT_EQ(*range->errorExplanation(), KRRangeCommand::kTooManyRectangles);
    // The cap holds for the cropping path too, which comes back null and not cut short at some
    // number of bands.
    EXPECT_FALSE(range->computeCroppingPathForScale(info()));
}

// Each overlap switch extends the area over one set of labels. The two extensions form the arms of
// a cross and leave out the corner where they would meet. The points at -25 and -35 lie beyond the
// axis region's -20, so they are inside only because of the switches.
TEST_F(RangeFixture, WholeAreaIsACross) {
    range->xType().setTagRecordUndo(KRRangeCommand::kEverything, false);
    range->overlapXNumbers().setSelectionRecordUndo(true, false);
    range->overlapYNumbers().setSelectionRecordUndo(true, false);
    const auto path = range->computeCroppingPathForScale(info());
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->pointLiesInside({50, 50}));
    EXPECT_TRUE(path->pointLiesInside({50, -25}));  // over the x labels
    EXPECT_TRUE(path->pointLiesInside({-35, 50}));  // over the y labels
    EXPECT_FALSE(path->pointLiesInside({-35, -25}));  // the corner stays out
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(RangeFixture, ColumnIntervalsRowByRow) {
    // The columns differ in length on purpose: 10, 8, 9 and 12 rows. Only rows present in all the
    // columns in use can give a band, so the 9s in rows 8 and 9 of this one have no end and must
    // not affect the range.
    const int64_t a = numbers("a", {"1", "5", "", "3", "7", "1", "1", "2", "9", "9"});
    const int64_t b = numbers("b", {"2", "4", "1", "3", "8", "2", "1", "3"});
    const int64_t c = numbers("c", {"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    const int64_t d = numbers("d", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    range->xType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    range->xStart().setSelectionRecordUndo(a, false);
    range->xEnd().setSelectionRecordUndo(b, false);
    range->updateRangesXLinearYLinear(true, true);
    ASSERT_TRUE(range->xColumnIntervals());
    // Each interval is a column of the array: the lower end, the upper end, then the table row it
    // came from. Interval 2 comes from row 3, because row 2 was skipped.
    const DoubleArray& x = *range->xColumnIntervals();
    ASSERT_EQ(x.n(), 7);  // row 2 has no start
    EXPECT_EQ(x(0, 1), 4);  // reversed ends are ordered
    EXPECT_EQ(x(1, 1), 5);
    EXPECT_EQ(x(2, 2), 3);  // and keep their row
    const VQBoundingRange r = range->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(r.minR, 1);
    // The largest end is the 8 of row 4. A maximum of 9 would mean that starts without an end had
    // been counted.
    EXPECT_EQ(r.maxR, 8);

    range->yType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    range->yStart().setSelectionRecordUndo(c, false);
    range->yEnd().setSelectionRecordUndo(d, false);
    range->updateRangesXLinearYLinear(true, true);
    ASSERT_TRUE(range->yColumnIntervals());
    EXPECT_EQ(range->xColumnIntervals()->n(), 7);  // the first 8 rows, less row 2
    // The y columns are complete in row 2, yet y drops that row as well. Both arrays must stay the
    // same length, since interval i of x is paired with interval i of y.
    EXPECT_EQ(range->yColumnIntervals()->n(), 7);
    // Rows 3 and 6 start and end at the same x: no area, left out of the path.
    EXPECT_EQ(loopsOf(range->computeCroppingPathForScale(info())), 5);
}

// The band's stored row number leads to the value in "Color From", and the scheme turns that value
// into a colour.
TEST_F(RangeFixture, SchemeFillColoursEachBandByItsRow) {
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);
    // Value 1 red, value 2 blue.
    auto first = scheme->allLines().empty() ? scheme->addLineAfter(nullptr) : scheme->allLines().front();
    first->type().setTagRecordUndo(1, false);
    first->value().setNumberStringRecordUndo("1", false);
    first->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    auto second = scheme->addLineAfter(first.get());
    second->type().setTagRecordUndo(1, false);
    second->value().setNumberStringRecordUndo("2", false);
    second->setColorRecordUndo(VQColor::rgb(0, 0, 1), false);

    range->xType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    range->xStart().setSelectionRecordUndo(numbers("a", {"1", "", "6"}), false);
    range->xEnd().setSelectionRecordUndo(numbers("b", {"2", "4", "8"}), false);
    // Row 0 holds 2 (blue) and row 2 holds 1 (red). If the second band were looked up by its
    // place, it would read the 2 of row 1 and turn blue, so this data tells the two lookups apart.
    dynamic_cast<KRColumnSelectorController&>(*range->objectWithName("Color From"))
        .setSelectionRecordUndo(numbers("c", {"2", "2", "1"}), false);
    dynamic_cast<KRVariableSelectorController&>(*range->objectWithName("Color Scheme"))
        .setVariableRecordUndo(scheme.get(), false);
    range->fill().fillStyle().setTagRecordUndo(KRRangeCommand::kSchemeFill, false);
    range->updateRangesXLinearYLinear(true, true);

    // Rows 0 and 2 give bands (row 1 has no start): each takes the colour of its own row, not of its place.
    std::vector<VQColor> colours;
    // Children that aren't paths or have no curve style are passed over, so the count below covers
    // only the coloured bands.
    for (const auto& child : draw())
        if (auto path = std::dynamic_pointer_cast<VQDrawingPath>(child); path && path->curveStyle())
            colours.push_back(*path->curveStyle()->color());
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].components(), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(colours[1].components(), (std::vector<double>{1, 0, 0}));

    // Without intervals from columns the scheme has no rows to colour: nothing is filled.
    range->xType().setTagRecordUndo(KRRangeCommand::kMinMax, false);
    range->xminmax().setRangeStringRecordUndo("2,4", false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(RangeFixture, SchemeFillNoticesAndTheSchemeColumn) {
    // The alert is shared by the whole process. It is reset here and again at the end, so that a
    // notice can't leak into or out of this test.
    KRFloatingAlert::resetForTesting();
    KRMenuInputController& fillMenu = range->fill().fillStyle();
    fillMenu.setTagRecordUndo(KRRangeCommand::kSchemeFill, false);
    EXPECT_EQ(fillMenu.selectionDescription(), "Color Scheme");
    range->validateMenuForInputTagWasSelected(nullptr, fillMenu, 2);
    ASSERT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRRangeCommand::kSchemeNeedsColumns);
    // The same conflict is reported with a different text when a direction's kind is the menu that
    // was changed instead of the fill.
    range->validateMenuForInputTagWasSelected(nullptr, range->yType(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), KRRangeCommand::kSchemeFillNeedsColumns);
    // With intervals from columns the scheme has rows to colour: no notice, and a shown one goes.
    range->xType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    // The last argument is the kind x had before columns were chosen.
    range->validateMenuForInputTagWasSelected(nullptr, range->xType(), KRRangeCommand::kMinMax);
    EXPECT_FALSE(KRFloatingAlert::isShown());

    auto& from = dynamic_cast<KRColumnSelectorController&>(*range->objectWithName("Color From"));
    auto& scheme = dynamic_cast<KRVariableSelectorController&>(*range->objectWithName("Color Scheme"));
    // A scheme selector without a chosen "Color From" column has nothing to report, so the result
    // is null.
    EXPECT_EQ(range->columnUsedWithScheme(scheme), nullptr);
    from.setSelectionRecordUndo(numbers("c", {"1", "2"}), false);
    EXPECT_EQ(range->columnUsedWithScheme(scheme), from.selectedColumn());
    // The column belongs to the scheme setting only; asking about another setting gives null even
    // though a column is now chosen.
    EXPECT_EQ(range->columnUsedWithScheme(range->xminmax()), nullptr);
    KRFloatingAlert::resetForTesting();
}

// The icon is a square with a side of 32. Unlike draw(), it puts the fill of all bands into a
// single child and adds the outline, if there is one, as a second.
TEST_F(RangeFixture, IconBandsByKind) {
    // A new command: one band in x filled, no outline, so it spans the whole side.
    auto icon = range->updateIcon();
    ASSERT_EQ(icon->children().size(), 1u);
    auto area = std::dynamic_pointer_cast<VQDrawingPathFromObj>(icon->children()[0]);
    ASSERT_TRUE(area && area->path());
    const Box2D box = area->path()->path2D().BoundingBox();
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 32);
    EXPECT_EQ(box.ymax, 32);
    // Compares pointers: the same object must come back, not an equal icon built again. The later
    // calls get a new one because settings changed in between.
    EXPECT_EQ(range->updateIcon(), icon) << "kept while nothing changed";

    // Strides in x with an outline: two bands, each with its two vertical edges.
    range->xType().setTagRecordUndo(KRRangeCommand::kStartStride, false);
    range->lineStyle().setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    range->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    icon = range->updateIcon();
    ASSERT_EQ(icon->children().size(), 2u);  // the fill of both bands, then the outline
    EXPECT_EQ(loopsOf(std::dynamic_pointer_cast<VQDrawingPath>(icon->children()[0])), 2);
    auto outline = std::dynamic_pointer_cast<VQDrawingPathFromObj>(icon->children()[1]);
    ASSERT_TRUE(outline && outline->path());
    // Two bands with two vertical edges each make 4. Y covers everything, so there are no
    // horizontal edges to draw.
    EXPECT_EQ(outline->path()->path2D().Segments().n(), 4);

    // Both kinds everything: no outline at all.
    range->xType().setTagRecordUndo(KRRangeCommand::kEverything, false);
    // The solid line is still set here; it is left out because neither direction has an edge to
    // outline.
    EXPECT_EQ(range->updateIcon()->children().size(), 1u);
}

// Covering everything in x counts as affecting all columns of graphs, and in y as affecting all
// rows. The second half swaps the two directions, so an answer that was fixed or mixed up the axes
// would fail.
TEST_F(RangeFixture, AxisChoiceKnowsTheDirectionsThatCoverEverything) {
    KRAxisSelectorController* axis = range->axisSelector();
    ASSERT_TRUE(axis);
    EXPECT_FALSE(axis->affectsAllColumns());  // x "0,1"
    EXPECT_TRUE(axis->affectsAllRows());      // y everything
    range->xType().setTagRecordUndo(KRRangeCommand::kEverything, false);
    range->yType().setTagRecordUndo(KRRangeCommand::kStartStride, false);
    EXPECT_TRUE(axis->affectsAllColumns());
    EXPECT_FALSE(axis->affectsAllRows());
}

TEST_F(RangeFixture, SelectTextOnlyInAShownField) {
    auto field = std::make_shared<platform::TextField>();
    // The default kind for x is an interval, so this is the field selectText is expected to reach.
    range->xminmax().connectField(field);
    range->selectText();
    EXPECT_FALSE(field->isTextSelected()) << "a field in no window";
    auto window = std::make_shared<platform::Window>();
    // Making the field the window's content is the only change between the two calls, so it alone
    // accounts for the different result.
    window->setContentView(field);
    range->selectText();
    EXPECT_TRUE(field->isTextSelected());
}
