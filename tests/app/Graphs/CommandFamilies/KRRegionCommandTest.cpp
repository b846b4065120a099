/*
 * Checks a region command from its defaults and stored form to the mask columns, shapes, label and
 * icon it yields. Each test gets a fresh RegionFixture, in which a points command and the region
 * share one graph and document. Settings are written through the region's own inputs, and the
 * results are read back from the region, its mask rows or the data table. Setters with an undo
 * flag are passed false, so the undo steps under test come from the doc.inStream blocks. The
 * floating alert is static state that outlives a test, so the test that looks at it resets it
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace kr_region_command_test_file {

namespace {

using points_test::PointsFixture;

// Puts the inherited points command into the graph ahead of the region, so that mask rows have a
// command to choose. The helpers set the region's inputs and turn derived columns into plain
// vectors that gtest can compare and print.
struct RegionFixture : PointsFixture {
    RegionFixture() {
        graph->appendCommand(command);
        region = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
        graph->appendCommand(region);
    }
    void ranges(const std::string& x, const std::string& y) {
        region->xRange().setRangeStringRecordUndo(x, false);
        region->yRange().setRangeStringRecordUndo(y, false);
    }
    // Finds a number input by its stored name. The cast is to a reference, so a name that belongs
    // to another kind of input throws std::bad_cast and cannot pass unnoticed. The name itself
    // must exist, because the result of the lookup is dereferenced unchecked.
    void regionSetting(const std::string& name, const std::string& text) {
        dynamic_cast<KRNumberInputController&>(*region->objectWithName(name)).setNumberStringRecordUndo(text, false);
    }
    // The same lookup for menu inputs. The tag is set directly, without the menu's validation
    // hook, which is why the test of the rounded rectangle's warning calls that hook itself.
    void regionTag(const std::string& name, int32_t tag) {
        dynamic_cast<KRMenuInputController&>(*region->objectWithName(name)).setTagRecordUndo(tag, false);
    }
    // A column without a values array gives an empty vector, because the loop condition tests the
    // pointer before it asks for the length.
    std::vector<double> values(const KRDerivedColumn& c) {
        std::vector<double> out;
        for (int64_t i = 0; c.values && i < c.values->length(); ++i) out.push_back(c.values->constDoublePointer()[i]);
        return out;
    }
    // The mask holds one char per row. Widening to int lets a failed comparison print 0 and 1 as
    // numbers instead of control characters.
    std::vector<int> mask(const KRDerivedColumn& c) {
        std::vector<int> out;
        for (int64_t i = 0; c.mask && i < c.mask->length(); ++i) out.push_back(c.mask->constCharPointer()[i]);
        return out;
    }
    std::shared_ptr<KRRegionCommand> region;
};

// Builds a dictionary from key and value pairs without checking the types, which is what the test
// of malformed records needs.
platform::PropertyList dict(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

}  // namespace

TEST_F(RegionFixture, DefaultsAndRegistry) {
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Region"));
    EXPECT_EQ(region->type(), "Region");
    EXPECT_EQ(region->regionTypeTag(), kRegionEllipse);
    EXPECT_EQ(region->commandName(), "Region");
    EXPECT_FALSE(region->fill().fillSpecified());
    EXPECT_TRUE(region->includeInRange().selected());
    EXPECT_DOUBLE_EQ(region->getEllipticity(), 0.5);
    ASSERT_EQ(region->masks().size(), 1u);
    EXPECT_EQ(region->masks()[0]->columnName(), "Mask");
    EXPECT_EQ(region->columnNamesExtractedFromCommand(), std::vector<std::string>{"Mask"});
    // Before anything is typed the x range already offers 0 to 1 to the axis. The mask test
    // further down relies on this default box.
    const VQBoundingRange x = region->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(x.minR, 0);
    EXPECT_EQ(x.maxR, 1);
    // Another region may crop it; neither itself nor a points command.
    auto other = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    EXPECT_TRUE(region->commandSelectorShouldAllow(*region->cropWithSelector(), *other));
    EXPECT_FALSE(region->commandSelectorShouldAllow(*region->cropWithSelector(), *region));
    EXPECT_FALSE(region->commandSelectorShouldAllow(*region->cropWithSelector(), *command));
}

// The region knows the other kinds only as the graph makes them: its crop takes
// regions and ranges, its mask rows take the commands that hold points.
TEST_F(RegionFixture, CropAndMaskRowsTakeTheirKindsAsTheGraphMakesThem) {
    struct Case {
        const char* kind;
        bool crops, masks;
    };
    const Case cases[] = {{"Range", true, false}, {"Region", true, false},    {"Scatter", false, true},
                          {"Plot", false, true},  {"Function", false, false}};
    // Row 0 exists from the start, since a new region comes with one mask row.
    KRRegionCommand_SingleMask& row = *region->masks()[0];
    for (const Case& c : cases) {
        // The command is created for the graph but not appended here, so the answers depend on its
        // kind and not on its place in the command list.
        std::shared_ptr<DataDrawingCommand> made = KRCommandRegistry::shared().create(c.kind, graph.get());
        ASSERT_TRUE(made) << c.kind;
        EXPECT_EQ(region->commandSelectorShouldAllow(*region->cropWithSelector(), *made), c.crops) << c.kind;
        // The region and the row can both be asked about the row's selector, and they must agree.
        // "Function" is the kind that neither the crop nor the mask accepts.
        EXPECT_EQ(region->commandSelectorShouldAllow(row.maskPointsCommand(), *made), c.masks) << c.kind;
        EXPECT_EQ(row.commandSelectorShouldAllow(row.maskPointsCommand(), *made), c.masks) << c.kind;
    }
}

TEST_F(RegionFixture, SettingsClampedAndNamedValues) {
    // A negative radius loses its sign: -5 is read as 5. It is not cut off at zero.
    regionSetting("Rounding Radius", "-5");
    EXPECT_EQ(region->getRoundingRadius(), 5);
    // Ellipticity stops at 1, so 3 reads as 1. Text that is no number counts as 0, not as the
    // default 0.5.
    regionSetting("Ellipse Rotation", "3");
    EXPECT_EQ(region->getEllipticity(), 1);
    regionSetting("Ellipse Rotation", "nonsense +");
    EXPECT_EQ(region->getEllipticity(), 0);

    ranges("-2,3", "4,7");
    EXPECT_EQ(region->numericalValueNames(), (std::vector<std::string>{"X Min", "X Max", "Y Min", "Y Max"}));
    const std::pair<const char*, double> expected[] = {{"X Min", -2}, {"X Max", 3}, {"Y Min", 4}, {"Y Max", 7}};
    for (const auto& [name, value] : expected) {
        const auto answer = region->numericalValueFor(name);
        ASSERT_TRUE(answer && answer->get("Number")) << name;
        EXPECT_EQ(answer->get("Number")->asReal(), value) << name;
    }
    // An unknown name still gets an answer, which is dereferenced here, but that answer carries no
    // "Number" key. Callers have to look for the key and not only for a null answer.
    EXPECT_FALSE(region->numericalValueFor("Width")->contains("Number"));
    // Asked again while answering: circular, not a deadlock.
    region->lockForDerivedData().run([&] {
        EXPECT_EQ(region->numericalValueFor("X Min")->get("Circular")->asString(), "YES");
        return 0;
    });
}

TEST_F(RegionFixture, RangesOfferedToTheAxes) {
    // The infinite end is left out and the finite one stands in for both, so "1,inf" is offered as
    // 1 to 1 and still counts as found. Passing infinity on would leave the axis without a usable
    // range.
    ranges("0,1", "1,inf");
    const VQBoundingRange y = region->valueRangeXLinearYLinear(true, true);
    EXPECT_TRUE(y.couldBeFound);
    EXPECT_EQ(y.minR, 1);
    EXPECT_EQ(y.maxR, 1);
    // On a logarithmic axis an end at or below zero is not usable.
    ranges("-1,10", "0,1");
    // The first argument says whether x is linear, so false asks for a logarithmic axis. Of
    // "-1,10" only 10 can be shown there, and it becomes both ends.
    const VQBoundingRange logX = region->domainRangeXLinearYLinear(false, true);
    EXPECT_EQ(logX.minR, 10);
    EXPECT_EQ(logX.maxR, 10);
    // While dragging the axes keep the ranges from the press.
    region->setDragRanges(VQBoundingRangeCreate(5, 6), std::nullopt);
    EXPECT_EQ(region->domainRangeXLinearYLinear(true, true).minR, 5);
    // Clearing both drag ranges hands the axes back to the typed ranges, so the checks below do
    // not see the held 5 to 6.
    region->setDragRanges(std::nullopt, std::nullopt);

    // With this setting off the region offers nothing in either direction, although both ranges
    // are still filled in.
    region->includeInRange().setSelectionRecordUndo(false, false);
    EXPECT_FALSE(region->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(region->valueRangeXLinearYLinear(true, true).couldBeFound);
}

TEST_F(RegionFixture, StoredFormRoundTripsAndOlderKeysConvert) {
    ranges("2,3", "4,5");
    regionTag("Region Type", kRegionRectangle);
    // A second row makes the round trip cover the row count and the generated name "Mask 2" as
    // well as the plain settings.
    region->addLineAfter(region->masks()[0].get());
    const platform::PropertyList stored = region->propertyList();
    ASSERT_TRUE(stored.get("Mask Columns"));
    EXPECT_EQ(stored.get("Mask Columns")->asArray().size(), 2u);

    auto copy = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    copy->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(copy->regionTypeTag(), kRegionRectangle);
    EXPECT_EQ(copy->xRange().range().minR, 2);
    ASSERT_EQ(copy->masks().size(), 2u);
    EXPECT_EQ(copy->masks()[1]->columnName(), "Mask 2");

    // Starts from a current record and puts back the older keys: fill type 5, one points command
    // at the top level, and no mask rows. The conversion must turn type 5 into 7 and build one
    // row, named "Mask", from the single command.
    platform::PropertyList old = stored;
    platform::PropertyList fill = *stored.get("Fill");
    fill.set("Type", platform::PropertyList::integer(5));
    old.set("Fill", fill);
    KRDrawingCommandSelector& chosen = region->masks()[0]->maskPointsCommand();
    chosen.selectThisCommandRecordUndo(command.get(), false);
    // An empty selection would make the later check of the chosen command meaningless, so the test
    // stops here if nothing was stored.
    ASSERT_FALSE(chosen.selectionInformation().entries().empty());
    old.set("Mask Points Command", chosen.selectionInformation());
    old.set("Mask Columns", platform::PropertyList::array());
    const platform::PropertyList converted = KRRegionCommand::convertOldPropertyList(old);
    EXPECT_EQ(converted.get("Fill")->get("Type")->asInteger(), 7);
    ASSERT_EQ(converted.get("Mask Columns")->asArray().size(), 1u);
    EXPECT_EQ(converted.get("Mask Columns")->asArray()[0].get("Mask Name")->asString(), "Mask");
    auto older = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    // The old record is passed in unconverted, which shows that reading a record runs the
    // conversion itself.
    older->fillFromPropertyListDataFile(old, nullptr);
    ASSERT_EQ(older->masks().size(), 1u);
    EXPECT_EQ(older->masks()[0]->columnName(), "Mask");
    // The connections are established before the row is asked for its command. Until then the row
    // has only been filled from the stored selection.
    older->establishDependencyConnections();
    EXPECT_EQ(older->masks()[0]->maskPointsCommand().selectedCommand(), command.get());

    // Wrong types read as defaults: the rows stay, nothing throws.
    auto bad = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    // A string stands where the row array belongs, and an integer where the range text belongs.
    bad->fillFromPropertyListDataFile(dict({{"Mask Columns", platform::PropertyList::string("x")},
                                            {"X Range", platform::PropertyList::integer(3)}}),
                                      nullptr);
    EXPECT_EQ(bad->masks().size(), 1u);
}

TEST_F(RegionFixture, RowsHaveUniqueNamesAndKeepOne) {
    KRRegionCommand_SingleMask* first = region->masks()[0].get();
    std::string reason;
    EXPECT_FALSE(first->allowName("", &reason));
    EXPECT_EQ(reason, KRRegionCommand_SingleMask::kEmptyName);
    // New rows take the first name plus a number that is still free. With "Mask" and "Mask 2" in
    // use, the next one is "Mask 3", wherever it is inserted.
    const auto second = region->addLineAfter(first);
    EXPECT_EQ(second->columnName(), "Mask 2");
    EXPECT_FALSE(second->allowName("Mask", &reason));
    EXPECT_EQ(reason, KRRegionCommand_SingleMask::kNameTaken);
    // The reason is optional: null is accepted when the caller wants only the verdict.
    EXPECT_TRUE(second->allowName("Other", nullptr));
    const auto third = region->addLineAfter(first);
    EXPECT_EQ(third->columnName(), "Mask 3");
    EXPECT_EQ(region->masks()[1], third);  // inserted after the first
    // Keys follow the current position, counted from zero, and not the order of creation.
    // Inserting the third row after the first moves the second row from "Line-1" to "Line-2". An
    // index past the end and a suffix that is no number both give null.
    EXPECT_EQ(region->findKeyFor(*third), "Line-1");
    EXPECT_EQ(region->targetForKey("Line-2"), second.get());
    EXPECT_EQ(region->targetForKey("Line-3"), nullptr);
    EXPECT_EQ(region->targetForKey("Line-x"), nullptr);

    EXPECT_TRUE(region->removeLine(third.get()));
    EXPECT_TRUE(region->removeLine(second.get()));
    const int beeps = platform::Application::beepCount();
    // The last row cannot go. The call returns false and beeps once, and the row stays.
    EXPECT_FALSE(region->removeLine(first));
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_EQ(region->masks().size(), 1u);
}

TEST_F(RegionFixture, MaskColumnOfAPointsCommand) {
    // Each row tests one case: 0 is the centre, 1 lies outside, 2 has no x value, 3 sits on the
    // left edge, 4 is just under the top, and 5 is near a corner.
    choose("X", numbers("x", {"0.5", "2", "", "0", "0.5", "0.9"}));
    choose("Y", numbers("y", {"0.5", "0.5", "1", "0.5", "0.99", "0.9"}));
    const auto row = region->masks()[0];
    EXPECT_FALSE(row->derivedColumn().values);  // no command chosen yet
    // A row does not take its own region, because a region holds no points to mask.
    EXPECT_FALSE(row->commandSelectorShouldAllow(row->maskPointsCommand(), *region));
    EXPECT_TRUE(row->commandSelectorShouldAllow(row->maskPointsCommand(), *command));
    row->maskPointsCommand().selectThisCommandRecordUndo(command.get(), false);

    regionTag("Region Type", kRegionRectangle);
    // The rectangle includes its edges: row 3 at x = 0 gives 1. Row 2 has value 0 like an outside
    // point, so only the mask array tells the two apart.
    KRDerivedColumn c = *region->derivedColumnWithName("Mask");
    // Row 2 has no point: masked off, not outside.
    EXPECT_EQ(values(c), (std::vector<double>{1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(mask(c), (std::vector<int>{1, 1, 0, 1, 1, 1}));

    regionTag("Region Type", kRegionEllipse);
    c = *region->derivedColumnWithName("Mask");
    // With both ranges from 0 to 1 the centre is (0.5, 0.5) and the radii are 0.5. Row 4 gives
    // (0.49 / 0.5)² = 0.96, inside. Row 5 gives 0.64 + 0.64 = 1.28, outside. Row 3 gives exactly 1
    // and counts as outside, unlike on the rectangle.
    EXPECT_EQ(values(c), (std::vector<double>{1, 0, 0, 0, 1, 0}));
    // Unchanged inputs hand out the same arrays again.
    EXPECT_EQ(region->derivedColumnWithName("Mask")->values, c.values);
    EXPECT_FALSE(region->derivedColumnWithName("Nothing"));

    // Choosing the rounded rectangle warns once a row has a command; another choice takes the warning away.
    KRFloatingAlert::resetForTesting();
    regionTag("Region Type", kRegionRounded);
    // In both calls the last argument is the type held before the change. The new type is already
    // set in the input when the hook runs.
    region->validateMenuForInputTagWasSelected(nullptr, region->regionType(), kRegionEllipse);
    ASSERT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRRegionCommand::kRoundedMaskWarning);
    regionTag("Region Type", kRegionRectangle);
    region->validateMenuForInputTagWasSelected(nullptr, region->regionType(), kRegionRounded);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    // So does choosing a command in a row of a rounded rectangle.
    row->maskPointsCommand().selectThisCommandRecordUndo(nullptr, false);
    regionTag("Region Type", kRegionRounded);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    row->maskPointsCommand().selectThisCommandRecordUndo(command.get(), false);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    KRFloatingAlert::resetForTesting();
}

TEST_F(RegionFixture, RowListUndoDragTypeAndReadingColumn) {
    // Adding and removing rows are undoable steps of the list.
    doc.inStream([&] { region->masks()[0]->addLine(); });
    ASSERT_EQ(region->masks().size(), 2u);
    EXPECT_EQ(region->masks()[1]->columnName(), "Mask 2");
    doc.inStream([&] { region->masks()[0]->removeLine(); });
    ASSERT_EQ(region->masks().size(), 1u);
    // The first row removed itself, so the second moves up with its own name. Undo must return
    // "Mask" to index 0 and not append it at the end.
    EXPECT_EQ(region->masks()[0]->columnName(), "Mask 2");
    doc.undo.undo();
    ASSERT_EQ(region->masks().size(), 2u);
    EXPECT_EQ(region->masks()[0]->columnName(), "Mask");
    doc.undo.undo();
    EXPECT_EQ(region->masks().size(), 1u);

    // Deleting every row through the list is refused with its reason.
    std::string reason;
    EXPECT_FALSE(region->canRemoveEntriesFromControllerError({region->masks()[0]}, region->controllerForMask(), reason));
    EXPECT_EQ(reason, KRRegionCommand::kRemoveAllRefusal);

    // Rows are dragged only between the regions of one document.
    EXPECT_EQ(region->masks()[0]->draggingTypes(),
              std::vector<std::string>{"KRRegionMask-" + std::to_string(doc.documentSerialNumber())});
    EXPECT_EQ(region->masks()[0]->nameToDrag(), "Mask");

    // "Add column": a From Command column named after the mask, reading it from the region.
    choose("X", numbers("x", {"1", "5"}));
    choose("Y", numbers("y", {"1", "5"}));
    region->masks()[0]->maskPointsCommand().selectThisCommandRecordUndo(command.get(), false);
    ranges("0,2", "0,2");
    // The count before the call is also the index of the new column, because columns are numbered
    // from zero.
    const int64_t before = doc.dataTable.numberOfColumns();
    region->masks()[0]->addMaskColumn();
    ASSERT_EQ(doc.dataTable.numberOfColumns(), before + 1);
    AmbrelColumn* added = doc.dataTable.columnNumber(before);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name(), "Mask");
    // The region is still the default ellipse, now with centre (1, 1). The point (1, 1) is inside
    // and gives 1, while (5, 5) is outside and gives 0.
    EXPECT_EQ(added->valueAtRow(0), 1);
    EXPECT_EQ(added->valueAtRow(1), 0);
}

TEST_F(RegionFixture, ShapesAndCroppingPath) {
    // This drawing info maps one data unit to 10 points, so the ranges become the box (20, 10) to
    // (40, 30). The probe (30, 20) is its centre, and (10, 50) is outside whichever shape is used.
    const auto info = points_test::tenByTen();
    ranges("2,4", "1,3");
    const struct {
        int32_t type;
        const char* className;
    } kinds[] = {{kRegionEllipse, "VQDrawingPathEllipse"},
                 {kRegionRectangle, "VQDrawingPathRectangle"},
                 {kRegionTilted, "VQDrawingPathEllipse"}};
    for (const auto& k : kinds) {
        regionTag("Region Type", k.type);
        const auto path = region->computeCroppingPathForScale(info);
        ASSERT_TRUE(path) << k.type;
        EXPECT_EQ(path->className(), k.className);
        EXPECT_TRUE(path->pointLiesInside({30, 20}));
        EXPECT_FALSE(path->pointLiesInside({10, 50}));
    }
    // The loop leaves the type at the tilted ellipse. At ellipticity 1 a path is still offered,
    // but it is no longer of the ellipse class.
    regionSetting("Ellipse Rotation", "1");
    const auto line = region->computeCroppingPathForScale(info);
    ASSERT_TRUE(line);
    EXPECT_NE(line->className(), "VQDrawingPathEllipse");

    // A flat box has no tilted ellipse; a box outside the graph offers no path.
    regionSetting("Ellipse Rotation", "0.5");
    ranges("2,2", "1,3");
    EXPECT_FALSE(region->computeCroppingPathForScale(info));
    ranges("20,40", "1,3");
    // The rectangle is chosen so that the missing path comes from the box at 200 to 400 points and
    // not from the tilted ellipse's own refusal. An infinite end gives no path either.
    regionTag("Region Type", kRegionRectangle);
    EXPECT_FALSE(region->computeCroppingPathForScale(info));
    ranges("2,inf", "1,3");
    EXPECT_FALSE(region->computeCroppingPathForScale(info));
}

TEST_F(RegionFixture, DrawingHoldsFillThenOutline) {
    const auto info = points_test::tenByTen();
    ranges("2,4", "1,3");
    region->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    KRDrawingScratch scratch;
    auto drawn = region->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->children().size(), 1u);  // the outline only: the fill is off
    // The line settings stay as they were, so the child added by this step is the fill.
    region->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    drawn = region->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->children().size(), 2u);
}

TEST_F(RegionFixture, LabelPlacedByAlignmentAndKeptOutsideTheGraph) {
    const auto info = points_test::tenByTen();
    ranges("2,4", "1,3");  // the box (20, 10)–(40, 30)
    dynamic_cast<KRTokenInputController&>(*region->objectWithName("Label")).setStringValue("Zone");
    EXPECT_EQ(region->commandName(), "Zone");
    const struct {
        int32_t tag;
        // A plain function pointer is enough because the lambdas below capture nothing. A test
        // that needed an outside variable would not convert to it.
        bool (*where)(const VQRect&);
    } places[] = {
        // The text's box reaches its descent below the baseline and its line gap above the ascender.
        {1, [](const VQRect& r) { return r.y >= 27 && r.y + r.height > 36 && r.x < 30 && r.x + r.width > 30; }},
        {2, [](const VQRect& r) { return r.x + r.width <= 21; }},                          // left
        {3, [](const VQRect& r) { return r.x >= 39; }},                                     // right
        {4, [](const VQRect& r) { return r.y + r.height <= 13 && r.y < 5; }},
        {5, [](const VQRect& r) { return r.x < 30 && r.x + r.width > 30 && r.y < 20 && r.y + r.height > 20; }},
    };
    for (const auto& p : places) {
        regionTag("Label Alignment", p.tag);
        const auto label = region->labelFor(*region->boxFor(*info));
        ASSERT_TRUE(label);
        const VQRect r = label->boundingRectangle();
        EXPECT_TRUE(p.where(r)) << p.tag << ": " << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
    // A box outside the graph draws only its label.
    ranges("20,40", "1,3");
    KRDrawingScratch scratch;
    const auto drawn = region->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->children().size(), 1u);
    EXPECT_FALSE(region->computeCroppingPathForScale(info));
}

TEST_F(RegionFixture, IconInsetByTheLineWidth) {
    regionTag("Region Type", kRegionRectangle);
    region->lineStyle().setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    // The boxes fit insets of a 32 by 26 box at (0, 3). Width 6 gives 3, hence (3, 6, 26, 20).
    // Width 40 counts as 10 and gives 5. Width 3 would give 1.5 but is held at 2, and width 1 gets
    // 2 plus its half, 2.5.
    const struct {
        const char* width;
        VQRect box;
    } cases[] = {
        {"1", {2.5, 5.5, 27, 21}},  // a thin line: corners half a point in
        {"3", {2, 5, 28, 22}},
        {"6", {3, 6, 26, 20}},      // inset by half the width
        {"40", {5, 8, 22, 16}},     // widths above 10 count as 10
    };
    for (const auto& c : cases) {
        region->lineStyle().lineWidthController()->setNumberStringRecordUndo(c.width, false);
        auto icon = region->updateIcon();
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->children().size(), 1u) << c.width;
        auto outline = std::dynamic_pointer_cast<VQDrawingPathRectangle>(icon->children()[0]);
        ASSERT_TRUE(outline) << c.width;
        EXPECT_EQ(outline->rectangle(), c.box) << c.width;
        // The drawn line is capped as well as the inset, so a width of 40 cannot fill the icon.
        EXPECT_LE(outline->curveStyle()->lineWidth(), KRRegionCommand::kIconWidestLine);
    }
    // Unchanged settings keep the icon; a new type redraws it.
    auto kept = region->updateIcon();
    EXPECT_EQ(region->updateIcon(), kept);
    regionTag("Region Type", kRegionEllipse);
    EXPECT_NE(region->updateIcon(), kept);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathEllipse>(region->updateIcon()->children()[0]));
}

TEST_F(RegionFixture, OwnAxisTurningLogarithmicReachesTheMaskReaders) {
    auto* cartesian = KRCartesianGraphLink::of(graph.get());
    ASSERT_TRUE(cartesian);
    DataDrawingCommand* xAxis = cartesian->xAxisController(0);
    ASSERT_TRUE(xAxis);
    // Sends the notice to all listeners of the document, as a change of an axis would. The region
    // must pick out its own axes from the argument.
    auto tell = [&](KRCommandLink& axis) {
        doc.performSelectorOnAllListenersWithObject(KRDocumentNotice::LinearOrLogarithmicChanged,
                                                    &KRDocumentListener::linearOrLogarithmicChanged, axis);
    };
    // A reader of the masks, as a "From Command" column is.
    auto reader = std::make_shared<app_test::TestOwner>();
    // The region becomes the reader's supplier, so a change passed on by the region raises the
    // reader's count. The link is undone at the end of the test.
    reader->connectAsSupplier(region.get());
    tell(*xAxis);
    EXPECT_EQ(reader->changes, 1) << "the region listens to its document";
    tell(*command);  // not an axis of the region
    EXPECT_EQ(reader->changes, 1);
    // A region that left the document no longer listens.
    region->setDocument(nullptr);
    tell(*xAxis);
    EXPECT_EQ(reader->changes, 1);
    reader->disconnectAsSupplier(region.get());
}

}  // namespace kr_region_command_test_file
