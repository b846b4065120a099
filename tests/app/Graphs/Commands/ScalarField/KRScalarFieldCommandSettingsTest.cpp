// The scalar field command's stored form and older keys, its grid from the
// columns and its mesh.
#include <cmath>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;
using field_test::nodeValue;
using PL = platform::PropertyList;

int64_t entry(const PL& list, const char* key) {
    const PL* e = list.get(key);
    return e ? e->asInteger(-99) : -99;
}

TEST(ScalarFieldStoredForm, OlderKeysAreConverted) {
    struct Case {
        PL stored;
        int64_t layout, colVsRow, textOption, cubic, valueOption;
    };
    auto dict = [](std::initializer_list<std::pair<const char*, PL>> entries) {
        PL d = PL::dictionary();
        for (const auto& [k, v] : entries) d.set(k, v);
        return d;
    };
    const PL fmt = PL::string("0.#");
    const Case cases[] = {
        // Layout 2..5 become (7,1), (7,2), (6,1), (6,2); 1, 6, 7 stay.
        {dict({{"Layout", PL::integer(3)}, {"Contour Value Format String", fmt}}), 7, 2, -99, -99, 1},
        {dict({{"Layout", PL::integer(5)}, {"Contour Value Format String", fmt}}), 6, 2, -99, -99, 1},
        {dict({{"Layout", PL::integer(2)}, {"Contour Value Format String", fmt}}), 7, 1, -99, -99, 1},
        {dict({{"Layout", PL::integer(7)}, {"Col Vs Row", PL::integer(2)}, {"Contour Value Format String", fmt}}),
         7, 2, -99, -99, 1},
        // "Contour Draw Values" 1 gives the text option 2, 0 gives 1.
        {dict({{"Contour Draw Values", PL::integer(1)}, {"Contour Value Format String", fmt}}), -99, -99, 2, -99, 1},
        {dict({{"Contour Draw Values", PL::integer(0)}, {"Contour Value Format String", fmt}}), -99, -99, 1, -99, 1},
        // Neither the cubic flag nor the format string: cubic off.
        {dict({}), -99, -99, -99, 0, 1},
        // The value option from contouring and the older column number.
        {dict({{"Include Contouring", PL::integer(1)}, {"Contour Values Column", PL::integer(-1)}}), -99, -99, -99, 0,
         2},
        {dict({{"Include Contouring", PL::integer(1)}, {"Contour Values Column", PL::integer(4)}}), -99, -99, -99, 0,
         3},
        {dict({{"Contour Values List", PL::string("1,2")}}), -99, -99, -99, 0, 2},
        {dict({{"Include Contouring", PL::integer(0)}, {"Contour Values Column", PL::integer(0)}}), -99, -99, -99, 0,
         3},
        {dict({{"Contour Value Option", PL::integer(4)}}), -99, -99, -99, 0, 4},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const PL converted = KRScalarFieldCommand::convertOldPropertyList(cases[k].stored);
        EXPECT_EQ(entry(converted, "Layout"), cases[k].layout);
        EXPECT_EQ(entry(converted, "Col Vs Row"), cases[k].colVsRow);
        EXPECT_EQ(entry(converted, "Contour Draw Values Text Option"), cases[k].textOption);
        EXPECT_EQ(entry(converted, "Cubic Before Contouring"), cases[k].cubic);
        EXPECT_EQ(entry(converted, "Contour Value Option"), cases[k].valueOption);
    }
}

TEST_F(FieldFixture, SettingsRoundTripThroughTheRegistry) {
    EXPECT_EQ(command->type(), "Scalar Field");
    EXPECT_EQ(command->commandName(), "Scalar Field");
    uniform("1,2", "4,3", "0.5,2", {"1", "2"}, 2);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->predefinedRamp().setTagRecordUndo(21, false);
    PL stored = command->propertyList();
    for (const char* key : {"Layout", "Col Vs Row", "Uniform Origin", "Unifor Step", "Contour Label Spacing",
                            "Predefined Ramp Range", "Value Formatter Prefix", "Display Coloring", "Mask"})
        EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_FALSE(stored.get("Contouring Open")->asBool(true));
    stored.set("Contouring Open", PL::boolean(true));

    auto copy = KRCommandRegistry::shared().create("Scalar Field", graph.get());
    auto field = std::dynamic_pointer_cast<KRScalarFieldCommand>(copy);
    ASSERT_TRUE(field);
    field->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(field->layout().whichTagSelected(), 6);
    EXPECT_EQ(field->colVsRow().whichTagSelected(), 2);
    EXPECT_EQ(field->uniformStep().numbers(), (std::vector<double>{0.5, 2}));
    EXPECT_TRUE(field->includeContouring().selected());
    EXPECT_EQ(field->predefinedRamp().whichTagSelected(), 21);
    EXPECT_TRUE(field->contouringOpen());
    EXPECT_FALSE(field->coloringOpen());
    // Both fonts share the style menu with "Label" as default.
    EXPECT_EQ(field->contourFont().styleTag(), 4);
    EXPECT_EQ(KRScalarFieldCommand::fontStyleMenu().asArray().size(), 7u);
}

TEST_F(FieldFixture, SlidersOfWidthsStridesAndSpacing) {
    auto& width = *dynamic_cast<KRNumberInputController*>(command->objectWithName("Value Border Width"));
    auto& spacing = *dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Label Spacing"));
    EXPECT_EQ(command->rangeOfSliderFor(width).maxR, 5);
    EXPECT_EQ(command->rangeOfSliderFor(spacing).minR, 10);
    const VQBoundingRange any = command->rangeOfSliderFor(width);
    for (const auto& [proposed, taken] : {std::pair{0.05, 0.0}, {0.3, 0.5}, {1.26, 1.5}})
        EXPECT_EQ(command->valueForSliderForRangeProposedValue(width, any, proposed), taken) << proposed;
    EXPECT_EQ(command->valueForSliderForRangeProposedValue(spacing, any, 12.5), 13);
}

TEST_F(FieldFixture, ChangesOfUnusedSettingsAreNotPassedOn) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    command->clearIconMark();
    // "X" is not read by the uniform layout; the contour font not while contouring is off.
    command->x().setSelectionRecordUndo(numbers("x", {"1"}), false);
    command->contourFont().fontStyle()->setTagRecordUndo(2, false);
    EXPECT_FALSE(command->iconMarkedChanged());
    command->uniformOrigin().setPointStringRecordUndo("1,1", false);
    EXPECT_TRUE(command->iconMarkedChanged());
}

TEST_F(FieldFixture, UniformLayoutWithNegativeStepMovesTheOrigin) {
    uniform("10,0", "5,3", "-0.5,1", {"1"});
    const KRScalarFieldGridCache& g = grid();
    ASSERT_TRUE(g.uniformGrid);
    const VQMesh2DGrid v = g.uniformGrid->gridClass();
    EXPECT_DOUBLE_EQ(v.xzero(), 8);
    EXPECT_DOUBLE_EQ(v.yzero(), 0);
    EXPECT_DOUBLE_EQ(v.dx(), 0.5);
    EXPECT_DOUBLE_EQ(v.dy(), 1);
    EXPECT_TRUE(g.uniformFlipX);
    EXPECT_FALSE(g.uniformFlipY);
    // Three steps: the first serves both axes; a size of 2.5 rounds to 3.
    command->uniformStep().setStringValueRecordUndo("2,3,4", false);
    command->uniformSize().setPointStringRecordUndo("2.5,3", false);
    const KRScalarFieldGridCache& h = grid();
    // More than two steps are refused by the input itself.
    EXPECT_FALSE(h.uniformGrid && h.uniformGrid->gridClass().dx() == 3);
    command->uniformStep().setStringValueRecordUndo("2", false);
    const KRScalarFieldGridCache& k = grid();
    ASSERT_TRUE(k.uniformGrid);
    EXPECT_EQ(k.xCount, 3);
    EXPECT_EQ(k.yCount, 3);
    EXPECT_DOUBLE_EQ(k.uniformGrid->gridClass().dy(), 2);
}

TEST_F(FieldFixture, GridLayoutsFillNodesInOrder) {
    struct Case {
        int colVsRow;
        const char* steps;
        long i, j;  // where value 1 lands
        long i2, j2;  // where value 2 lands
    };
    const Case cases[] = {
        {1, "1", 0, 0, 1, 0},      // rows first
        {1, "-1,1", 2, 0, 1, 0},   // rows first, x flipped
        {2, "1", 0, 0, 0, 1},      // columns first
        {2, "1,-1", 0, 1, 0, 0},   // columns first, y flipped
        {2, "-1,1", 2, 0, 2, 1},   // columns first, x flipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.steps) + " " + std::to_string(c.colVsRow));
        uniform("0,0", "3,2", c.steps, {"1", "2", "3", "4", "5", "6", "7"}, c.colVsRow);
        const auto mesh = uniformMesh();
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->m(), 3u);
        ASSERT_EQ(mesh->n(), 2u);
        EXPECT_EQ(nodeValue(*mesh, c.i, c.j), 1);
        EXPECT_EQ(nodeValue(*mesh, c.i2, c.j2), 2);
    }
}

TEST_F(FieldFixture, ShortValueColumnCutsTheMeshToTheFilledNodes) {
    uniform("0,0", "3,2", "1", {"1", "2", "3"});
    const auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m(), 3u);
    EXPECT_EQ(mesh->n(), 1u);
    EXPECT_EQ(nodeValue(*mesh, 2, 0), 3);
}

TEST_F(FieldFixture, MaskedRowsLeaveTheirNodesEmpty) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    const int64_t keep = numbers("keep", {"1", "0", "1", "1"});
    command->mask().maskColumn().setSelectionRecordUndo(keep, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    const auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->domainIsDefined());
    EXPECT_TRUE(std::isnan(nodeValue(*mesh, 1, 0)));
    EXPECT_EQ(nodeValue(*mesh, 1, 1), 4);
}

TEST_F(FieldFixture, TooManyNodesGiveNoMesh) {
    uniform("0,0", "3163,3163", "1", {"1"});
    EXPECT_FALSE(uniformMesh());
    EXPECT_TRUE(grid().uniformGrid);
}

TEST_F(FieldFixture, ColumnListsFindUniformAndStructuredAxes) {
    columnLists({"0", "1", "2", "3", "0"}, {"0", "0", "0", "0", "1"}, {"1", "2", "3", "4", "5"});
    const auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m(), 4u);
    EXPECT_EQ(mesh->n(), 2u);
    EXPECT_EQ(nodeValue(*mesh, 0, 1), 5);
    EXPECT_TRUE(std::isnan(nodeValue(*mesh, 3, 1)));
    // Half a step of widening on linear axes.
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(true, true).minR, -0.5);
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 3.5);

    columnLists({"0", "1", "2", "3.5"}, {"0", "0", "0", "0"}, {"1", "2", "3", "4"});
    command->updateCacheXLinearYLinear(true, true);
    auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(command->containerForAxes(true, true));
    ASSERT_TRUE(structured);
    // A structured mesh's range is its bounding box.
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 3.5);

    // A gap within 0.01 % of the first still counts as uniform.
    columnLists({"0", "1", "2.00005"}, {"0", "0", "0"}, {"1", "2", "3"});
    EXPECT_TRUE(uniformMesh());
}

TEST_F(FieldFixture, ColumnListsMergeRowsOnOneNodeAndSkipInvalidRows) {
    columnLists({"0", "1", "0", "", "1"}, {"0", "0", "0", "5", "1"}, {"1", "2", "7", "9", "4"});
    const auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m(), 2u);
    EXPECT_EQ(mesh->n(), 2u);
    EXPECT_EQ(nodeValue(*mesh, 0, 0), 7);  // the later row wins
    EXPECT_TRUE(std::isnan(nodeValue(*mesh, 0, 1)));
}

TEST_F(FieldFixture, TextAxesUseSortedOrOrderedCategories) {
    command->x().setSelectionRecordUndo(texts("x", {"b", "a", "b"}), false);
    command->y().setSelectionRecordUndo(numbers("y", {"0", "0", "1"}), false);
    command->value().setSelectionRecordUndo(numbers("v", {"1", "2", "3"}), false);
    command->updateDataXLinearYLinear(true, true);  // the data step builds the grid
    EXPECT_TRUE(command->xIsCategories());
    EXPECT_EQ(*command->cache().grid.xStrings, (std::vector<std::string>{"a", "b"}));
    auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_DOUBLE_EQ(mesh->xzero(), 1);
    EXPECT_EQ(nodeValue(*mesh, 1, 0), 1);  // "b" at x = 2
    EXPECT_EQ(nodeValue(*mesh, 0, 0), 2);

    command->xOrder().setSelectionRecordUndo(texts("order", {"b", "c"}), false);
    EXPECT_EQ(*grid().xStrings, (std::vector<std::string>{"b", "c"}));
    mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    // "a" is not in the order column: its row fills no node.
    EXPECT_EQ(nodeValue(*mesh, 0, 0), 1);
    EXPECT_EQ(nodeValue(*mesh, 0, 1), 3);
}

TEST_F(FieldFixture, CoordinateListsCheckTheirRows) {
    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutCoordinateLists, false);
    command->value().setSelectionRecordUndo(numbers("v", {"1", "2", "3", "4", "5", "6"}), false);
    const int64_t y = numbers("YL", {"0", "1"});
    command->yList().setSelectionRecordUndo(y, false);
    struct Case {
        std::vector<std::string> x;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {{"3", "2", "1"}, std::nullopt},
        {{"3", "3", "1"}, "Row 2 in XL fails to be smaller than the previous row"},
        {{"1", "2", "2"}, "Row 3 in XL fails to be larger than the previous row"},
        {{"1", "", "3"}, "The first two rows in XL can not be masked out."},
        {{"1", "2", "", "4"}, "Row 3 in XL is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.size());
        command->xList().setSelectionRecordUndo(numbers("XL", c.x), false);
        const KRScalarFieldGridCache& g = grid();
        EXPECT_EQ(command->errorExplanation(), c.error);
        EXPECT_EQ(bool(g.uniformGrid), !c.error);
    }
    command->xList().setSelectionRecordUndo(numbers("XL", {"3", "2", "1"}), false);
    const KRScalarFieldGridCache& g = grid();
    ASSERT_TRUE(g.uniformGrid);
    EXPECT_DOUBLE_EQ(g.uniformGrid->gridClass().xzero(), 1);
    EXPECT_TRUE(g.uniformFlipX);
    const auto mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(nodeValue(*mesh, 2, 0), 1);
}

TEST_F(FieldFixture, CoordinateListsPerLineOrPerNode) {
    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutCoordinateLists, false);
    command->xyListType().setTagRecordUndo(2, false);
    command->uniformSize().setPointStringRecordUndo("3,2", false);
    command->value().setSelectionRecordUndo(numbers("v", {"1", "2", "3", "4", "5", "6"}), false);
    command->yList().setSelectionRecordUndo(numbers("YL", {"0", "1"}), false);
    command->xList().setSelectionRecordUndo(numbers("XL", {"0", "1", "3"}), false);
    EXPECT_TRUE(grid().structuredGrid);
    command->xList().setSelectionRecordUndo(numbers("XL", {"0", "1", "3", "0", "1", "3"}), false);
    EXPECT_TRUE(grid().structuredGrid);
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(command->containerForAxes(true, true)));
    command->xList().setSelectionRecordUndo(numbers("XL", {"0", "1", "3", "4", "5"}), false);
    EXPECT_FALSE(grid().structuredGrid);
    EXPECT_EQ(command->errorExplanation(), std::optional<std::string>("Length of x column incorrect"));
}

TEST_F(FieldFixture, LogarithmicAxisCropsTheMeshAndKeepsItsExtent) {
    std::vector<std::string> values;
    for (int k = 0; k <= 10; ++k) values.push_back(std::to_string(k));
    uniform("0,0", "11,1", "1", values);
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(true, true).minR, -0.5);
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 10.5);
    command->updateCacheXLinearYLinear(false, true);
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(false, true).minR, 1);
    EXPECT_DOUBLE_EQ(command->domainRangeXLinearYLinear(false, true).maxR, 10);
}

}  // namespace
