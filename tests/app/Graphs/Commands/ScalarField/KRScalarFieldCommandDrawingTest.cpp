// The scalar field command's ramps, colour image, contours and refinement.
#include <cmath>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "platform/UI/Menu.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

std::shared_ptr<VQContainerMesh2D> meshOf(long m, long n, double dx = 1) {
    MutableDoubleArray values(m, n, 1);
    for (long k = 0; k < m * n; ++k) values(k) = double(k % m) + double(k / m);
    return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(ChangeSize(VQMesh2DGrid(0, 0, dx, dx), m, n), values));
}

TEST(ScalarFieldRamps, PredefinedNumbers) {
    struct Case {
        int32_t number;
        const char* className;
        double value;
        VQColor expected;
    };
    const VQColor black = VQColor::rgb(0, 0, 0), white = VQColor::rgb(1, 1, 1);
    const Case cases[] = {
        {7, "KRColorRampGray", 0, white},  // unlisted numbers are grey, white at min
        {2, "KRColorRampGray", 0, black},  // reversed grey
        {5, "KRColorRampRGBIntervals", 1, VQColor::rgb(1, 0, 0)},
        {5, "KRColorRampRGBIntervals", 2, VQColor::rgb(1, 1, 0)},
        {5, "KRColorRampRGBIntervals", 3, white},
        {5, "KRColorRampRGBIntervals", -5, black},
        {5, "KRColorRampRGBIntervals", 10, white},
        {6, "KRColorRampRGBIntervals", 0, white},
        {6, "KRColorRampRGBIntervals", 3, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " at " + std::to_string(c.value));
        const KRColorRamp::Ptr ramp = KRScalarFieldCommand::defaultRampNumberMinMax(c.number, 0, 3);
        ASSERT_TRUE(ramp);
        EXPECT_EQ(ramp->className(), c.className);
        double r, g, b, a, er, eg, eb, ea;
        ramp->colorForValue(c.value).getColorComponents(r, g, b, a);
        c.expected.getColorComponents(er, eg, eb, ea);
        EXPECT_NEAR(r, er, 1e-6);
        EXPECT_NEAR(g, eg, 1e-6);
        EXPECT_NEAR(b, eb, 1e-6);
    }
    // 21 is viridis from max down to min; matplotlib's table starts at
    // (0.267004, 0.004874, 0.329415).
    const KRColorRamp::Ptr reversed = KRScalarFieldCommand::defaultRampNumberMinMax(21, 0, 1);
    EXPECT_EQ(reversed->className(), "KRColorMapViridis");
    double r, g, b, a;
    reversed->colorForValue(1).getColorComponents(r, g, b, a);
    EXPECT_NEAR(r, 0.267004, 1e-3);
    EXPECT_NEAR(g, 0.004874, 1e-3);
    EXPECT_NEAR(b, 0.329415, 1e-3);
}

TEST(ScalarFieldImage, CoarseMeshIsEnlargedUpTo2000Pixels) {
    const auto ramp = KRScalarFieldCommand::defaultRampNumberMinMax(1, 0, 20);
    for (double width : {1000.0, 1500.0}) {
        SCOPED_TRACE(width);
        const double scale = width / 10;
        auto node = std::dynamic_pointer_cast<VQDrawingBitmap>(KRScalarFieldCommand::convertToGraphic(
            meshOf(10, 10), scale / 2, scale / 2, scale, scale, Box2D{-0.5, 9.5, -0.5, 9.5, 0}, ramp.get(), 3, false,
            1));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->pixelWidth(), 2000);
        EXPECT_DOUBLE_EQ(node->drawInside().width, width);
        EXPECT_DOUBLE_EQ(node->drawInside().x, 0);
    }
}

TEST(ScalarFieldImage, DenseMeshIsAveraged) {
    const auto ramp = KRScalarFieldCommand::defaultRampNumberMinMax(1, 0, 4000);
    const auto mesh = meshOf(2000, 20);
    struct Case {
        double width;
        int pixels;
    };
    // 500 points wide is exactly four nodes a point: no averaging; at 400 three pixels become one.
    for (const Case c : {Case{500, 2000}, Case{400, 666}}) {
        const double scale = c.width / 2000;
        auto node = std::dynamic_pointer_cast<VQDrawingBitmap>(KRScalarFieldCommand::convertToGraphic(
            mesh, 0, 0, scale, 10, Box2D{0, 2000, 0, 20, 0}, ramp.get(), 3, false, 1));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->pixelWidth(), c.pixels) << c.width;
    }
}

TEST_F(FieldFixture, ColourLayerIsReusedUntilTheViewChanges) {
    uniform("0,0", "3,3", "1", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    auto info = command_test::squareInfo(-0.5, 2.5, -0.5, 2.5);
    auto first = drawing_test::all<VQDrawingBitmap>(draw(info));
    ASSERT_EQ(first.size(), 1u);
    auto second = drawing_test::all<VQDrawingBitmap>(draw(info));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(command->bitmapPaintCount(), 1);
    draw(command_test::squareInfo(0, 2, 0, 2));
    EXPECT_EQ(command->bitmapPaintCount(), 2);
    // The image is cropped to the graph region.
    auto group = draw(info);
    auto layers = drawing_test::all<VQDrawingGroup>(group);
    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const auto& g) { return g->croppingPath() != nullptr; }));
}

TEST_F(FieldFixture, LogarithmicAxisPaintsTheMeshInDrawingUnits) {
    uniform("0,0", "11,2", "1", std::vector<std::string>(22, "1"));
    auto info = command_test::squareInfo(1, 10, -0.5, 1.5);
    info->setXLogarithmicShiftScale(0, 100 / std::log(10.0));  // ln(x)·scale: 1 at 0, 10 at 100
    command->updateCacheXLinearYLinear(false, true);
    auto bitmaps = drawing_test::all<VQDrawingBitmap>(draw(info));
    ASSERT_EQ(bitmaps.size(), 1u);
    // Sampled at three per point over the visible part of the moved mesh.
    EXPECT_GT(bitmaps[0]->pixelWidth(), 250);
    EXPECT_LT(bitmaps[0]->drawInside().x, 1);
    EXPECT_GT(bitmaps[0]->drawInside().x + bitmaps[0]->drawInside().width, 99);
}

TEST_F(FieldFixture, ADiscreteColourMapColoursEachNodeByItsBand) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto map = KRColorMapDiscrete::createColorMapDiscreteFor(&doc);
    map->firstLine()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    map->addLineAfter(nullptr);
    map->allLines()[0]->value()->setNumberStringRecordUndo("2.5", false);
    map->allLines()[0]->setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    command->rampVariable().setVariableRecordUndo(map.get(), false);
    ASSERT_TRUE(std::dynamic_pointer_cast<KRColorMapDiscreteColors>(command->ramp()));
    auto bitmaps = drawing_test::all<VQDrawingBitmap>(draw(command_test::squareInfo(-0.5, 1.5, -0.5, 1.5)));
    EXPECT_FALSE(command->errorExplanation());
    ASSERT_EQ(bitmaps.size(), 1u);
    const auto image = bitmaps[0]->bitmap();
    ASSERT_TRUE(image);
    // Two nodes at or below the split in red, two above it in blue, nothing between.
    int red = 0, blue = 0, other = 0;
    for (int y = 0; y < image->pixelsHigh(); ++y)
        for (int x = 0; x < image->pixelsWide(); ++x) {
            uint8_t p[4];
            image->rgbaAt(x, y, p);
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) ++red;
            else if (p[0] == 0 && p[1] == 0 && p[2] == 255) ++blue;
            else ++other;
        }
    EXPECT_EQ(red, blue);
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(FieldFixture, AColourMapChosenForTheFieldSuggestsSplitsFromItsValues) {
    uniform("0,0", "2,2", "1", {"0.5", "1", "2", "7"});
    auto mesh = std::dynamic_pointer_cast<VQContainerMesh2D>(command->containerToDraw());
    ASSERT_TRUE(mesh) << "the field says what a map would colour, its cache brought up to date";
    EXPECT_EQ(mesh->m(), 2u);

    auto map = KRColorMapDiscrete::createColorMapDiscreteFor(&doc);
    map->gearMenuFor();
    EXPECT_TRUE(map->menuSuggestions().empty()) << "no setting holds the map yet";
    command->rampVariable().setVariableRecordUndo(map.get(), false);
    EXPECT_TRUE(VQBoundingRangeEqual(map->rangeOfClientValues(), VQBoundingRange{0.5, 7, false, true}));
    auto menu = map->gearMenuFor();
    ASSERT_FALSE(map->menuSuggestions().empty());
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "With stride 1");
    // The values follow the field's column.
    command->value().setSelectionRecordUndo(numbers("w", {"100", "200", "300", "400"}), false);
    EXPECT_TRUE(VQBoundingRangeEqual(map->rangeOfClientValues(), VQBoundingRange{100, 400, false, true}));
    command->rampVariable().setVariableRecordUndo(nullptr, false);
    EXPECT_TRUE(map->rangeOfClientValues().isEmpty) << "a field that lets go of the map is no longer asked";
}

TEST_F(FieldFixture, ContourLevelsByOption) {
    uniform("0,0", "2,2", "1", {"0.5", "1", "2", "3.2"});
    command->updateCacheXLinearYLinear(true, true);
    struct Case {
        int option;
        const char* list;
        const char* stride;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {2, "5,1,5,nan", "1", {1, 5}},
        {4, "", "1", {0, 1, 2, 3}},
        {4, "", "0", {}},
        {4, "", "0.001", {}},  // more than 500 levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        command->contourValueOption().setTagRecordUndo(c.option, false);
        command->contourValuesList().setStringValueRecordUndo(c.list, false);
        command->contourValueStride().setNumberStringRecordUndo(c.stride, false);
        EXPECT_EQ(command->contourLevels(command->ramp().get()), c.levels);
    }
    // Levels outside the field's values are not traced.
    command->contourValueOption().setTagRecordUndo(4, false);
    command->contourValueStride().setNumberStringRecordUndo("1", false);
    const auto& contours = command->contours(command->ramp().get());
    ASSERT_EQ(contours.size(), 3u);
    EXPECT_EQ(contours[0].value, 1);
    // The automatic levels are ticks inside the ramp's range.
    command->contourValueOption().setTagRecordUndo(1, false);
    const std::vector<double> automatic = command->contourLevels(command->ramp().get());
    ASSERT_FALSE(automatic.empty());
    EXPECT_GE(automatic.front(), 0.5);
    EXPECT_LE(automatic.back(), 3.2);
}

TEST_F(FieldFixture, ContoursAreDrawnWithTheLineStyle) {
    uniform("0,0", "3,3", "1", {"0", "1", "2", "1", "2", "3", "2", "3", "4"});
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("1.5,2.5", false);
    auto paths = drawing_test::all<VQDrawingPathFromObj>(draw(command_test::squareInfo(-0.5, 2.5, -0.5, 2.5)));
    // Two contour lines (the colour layer's crop is not a child).
    EXPECT_EQ(paths.size(), 2u);
}

TEST_F(FieldFixture, ContoursOnALogarithmicAxisAreMovedIntoItsUnitsAndCutAtZero) {
    // Nodes at x = 0 … 10 with the value x: each contour is the vertical line at its level.
    std::vector<std::string> values;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 11; ++i) values.push_back(std::to_string(i));
    uniform("0,0", "11,2", "1", values);
    command->includeColoring().setSelectionRecordUndo(false, false);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("0.5,4.5", false);
    auto info = command_test::squareInfo(1, 10, -0.5, 1.5);
    info->setXLogarithmicShiftScale(0, 100 / std::log(10.0));  // 1 at 0, 10 at 100
    auto paths = drawing_test::all<VQDrawingPathFromObj>(draw(info));
    // The line at 0.5 lies left of the graph; the one at 4.5 at 100·log10(4.5).
    ASSERT_EQ(paths.size(), 1u);
    const auto& path = paths[0]->path();
    ASSERT_TRUE(path);
    ASSERT_GT(path->numberOfPoints(), 1);
    for (long k = 0; k < path->numberOfPoints(); ++k)
        EXPECT_NEAR(path->points()[k].x, 100 * std::log10(4.5), 1e-6) << k;
}

TEST_F(FieldFixture, ContourPointLimitIsReported) {
    // A checkerboard gives a closed loop round every cell at every level.
    std::vector<std::string> values;
    for (int j = 0; j < 800; ++j)
        for (int i = 0; i < 800; ++i) values.push_back((i + j) % 2 ? "1" : "0");
    uniform("0,0", "800,800", "1", values);
    command->includeColoring().setSelectionRecordUndo(false, false);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9", false);
    draw(command_test::squareInfo(0, 799, 0, 799));
    EXPECT_TRUE(command->cache().contours.truncated);
    EXPECT_LT(command->cache().contours.contours.size(), 9u);
    ASSERT_TRUE(command->errorExplanation());
    EXPECT_NE(command->errorExplanation()->find("3000000"), std::string::npos);
}

TEST(ScalarFieldRefinement, FactorsFollowTheCellSize) {
    struct Case {
        double scale;
        bool xCategories;
        long m, n;  // of the refined mesh over 3 x 3 nodes, or 0 for unchanged
    };
    const Case cases[] = {
        {3, true, 3, 5},      // 3 points a cell, x categories: fy = 2
        {0.5, false, 0, 0},   // cells half a point: nothing to refine
        {1, false, 5, 5},     // a point a cell: factors 2
    };
    const auto mesh = meshOf(3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        auto info = command_test::squareInfo(0, 2, 0, 2);
        info->setXLinearShiftScale(0, c.scale);
        info->setYLinearShiftScale(0, c.scale);
        auto refined = std::dynamic_pointer_cast<VQContainerMesh2D>(
            KRScalarFieldCommand::refineMesh(mesh, c.xCategories, false, *info));
        ASSERT_TRUE(refined);
        if (c.m == 0) {
            EXPECT_EQ(refined, mesh);
            continue;
        }
        EXPECT_EQ(long(refined->m()), c.m);
        EXPECT_EQ(long(refined->n()), c.n);
    }
    // Bilinear values between the nodes.
    auto info = command_test::squareInfo(0, 2, 0, 2);
    info->setXLinearShiftScale(0, 1);
    info->setYLinearShiftScale(0, 1);
    auto refined = std::dynamic_pointer_cast<VQContainerMesh2D>(KRScalarFieldCommand::refineMesh(mesh, false, false, *info));
    ASSERT_TRUE(refined);
    EXPECT_DOUBLE_EQ(field_test::nodeValue(*refined, 1, 1), 1);  // (0.5, 0.5)
    EXPECT_DOUBLE_EQ(field_test::nodeValue(*refined, 4, 4), 4);
}

TEST(ScalarFieldRefinement, MeshWithoutNodesAlongAnAxisIsLeftAsItIs) {
    auto info = command_test::squareInfo(0, 2, 0, 2);
    for (auto mesh : {meshOf(0, 3), meshOf(3, 0)}) {
        EXPECT_EQ(KRScalarFieldCommand::refineMesh(mesh, false, false, *info), mesh);
        EXPECT_EQ(KRScalarFieldCommand::refineMesh(mesh, true, false, *info), mesh);
    }
}

}  // namespace
