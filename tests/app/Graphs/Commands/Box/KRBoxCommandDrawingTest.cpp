// Drawing the box plot: the box-and-whisker glyph's loops in drawing
// coordinates (box, whiskers, cross marks, median), its fill and outlier
// markers, the offset and the crop, the row list of the hover text, a graph
// rendered through SVG, and the fuzz seeds of stored box commands drawn.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using box_test::BoxFixture;
using BoxDrawing = BoxFixture;

namespace {

using box_test::Loop;
using box_test::loopsOf;

// The outline path of the first glyph (the last path node that is not filled).
std::shared_ptr<VQDrawingPathFromObj> outlineOf(const VQDrawingBasic::Ptr& drawing) {
    std::shared_ptr<VQDrawingPathFromObj> found;
    for (const auto& node : command_test::nodesOf<VQDrawingPathFromObj>(drawing))
        if (node->curveStyle() && !node->curveStyle()->fillCurve()) found = node;
    return found;
}

}  // namespace

// Values 1..7 and 40 at location 1, drawn onto x in [0, 2], y in [0, 50]:
// 200 units per location, 6 per value.
TEST_F(BoxDrawing, BoxWhiskersCrossMarksAndMedian) {
    auto command = add(doc.addNumbers({40, 1, 2, 3, 4, 5, 6, 7}));
    update(*command);
    KRDrawingScratch scratch;
    const auto info = command_test::linearInfo(0, 2, 0, 50);
    auto drawing = command->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawing);
    auto outline = outlineOf(drawing);
    ASSERT_TRUE(outline);
    const std::vector<Loop> expected = {
        {{150, 15}, {250, 15}, {250, 39}, {150, 39}, {150, 15}},  // box from Q1 2.5 to Q3 6.5
        {{200, 42}, {200, 39}},                                   // upper whisker to 7
        {{200, 6}, {200, 15}},                                    // lower whisker to 1
        {{170, 42}, {230, 42}},                                   // cross marks, 0.6 of the width
        {{170, 6}, {230, 6}},
        {{150, 27}, {250, 27}},                                   // median 4.5
    };
    const std::vector<Loop> loops = loopsOf(*outline);
    ASSERT_EQ(loops.size(), expected.size());
    for (size_t i = 0; i < loops.size(); ++i)
        for (size_t k = 0; k < loops[i].size(); ++k) {
            EXPECT_NEAR(loops[i][k].first, expected[i][k].first, 1e-9) << i;
            EXPECT_NEAR(loops[i][k].second, expected[i][k].second, 1e-9) << i;
        }
    EXPECT_EQ(outline->curveStyle()->lineWidth(), 1);
    // 40 is an extreme outlier: one marker group after the outline; none with "Draw Outliers" off.
    const size_t withOutliers = drawing->children().empty() ? 0 : command_test::nodesOf<VQDrawingGroup>(drawing).size();
    command->drawOutliers().setSelectionRecordUndo(false, false);
    update(*command);
    auto without = command->computeDrawingObjectForScale(info, scratch);
    EXPECT_LT(command_test::nodesOf<VQDrawingGroup>(without).size(), withOutliers);
}

TEST_F(BoxDrawing, FlatBoxHorizontalGlyphsAndWhiskerChoices) {
    auto command = add(doc.addNumbers({1, 5, 5, 5, 5, 9}));
    KRDrawingScratch scratch;
    const auto info = command_test::linearInfo(0, 2, 0, 10);
    update(*command);
    auto loops = loopsOf(*outlineOf(command->computeDrawingObjectForScale(info, scratch)));
    // Q1 = Q3 = 5: the box is one segment; 1 and 9 are outliers, so no whiskers; the median line.
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0], (Loop{{150, 150}, {250, 150}}));

    // Minimum to maximum with marks at the listed percentiles only.
    setTag(command->whiskerChoice(), 3);
    command->whiskerLocationsInput().setStringValueRecordUndo("10%, 90%, 10%, 150%", false);
    update(*command);
    loops = loopsOf(*outlineOf(command->computeDrawingObjectForScale(info, scratch)));
    ASSERT_EQ(loops.size(), 6u);  // box, two whiskers, two marks, median
    EXPECT_EQ(loops[1], (Loop{{200, 270}, {200, 150}}));
    EXPECT_NEAR(loops[3][0].second, 30 * 3, 1e-9);   // 10th percentile (type 7) 3
    EXPECT_NEAR(loops[4][0].second, 30 * 7, 1e-9);   // 90th percentile 7

    // Horizontal glyphs swap the two coordinates of every point.
    setTag(command->xOrY(), 2);
    update(*command);
    const auto sideways = command_test::linearInfo(0, 10, 0, 2);
    loops = loopsOf(*outlineOf(command->computeDrawingObjectForScale(sideways, scratch)));
    EXPECT_NEAR(loops[0][0].first, 200, 1e-9);
    EXPECT_NEAR(loops[0][0].second, 112.5, 1e-9);
}

TEST_F(BoxDrawing, OffsetFillAndCrop) {
    auto command = add(doc.addNumbers({1, 2, 3, 4, 5, 6}), doc.addNumbers({1, 1, 1, 2, 2, 2}));
    setText(command->offsetForBins(), "0.25");
    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    command->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    update(*command);
    KRDrawingScratch scratch;
    auto drawing = command->computeDrawingObjectForScale(command_test::linearInfo(0, 3, 0, 10), scratch);
    ASSERT_TRUE(drawing);
    std::vector<double> medianCentres;
    int filled = 0;
    for (const auto& node : command_test::nodesOf<VQDrawingPathFromObj>(drawing)) {
        if (node->curveStyle()->fillCurve()) {
            ++filled;
            continue;
        }
        const auto loops = loopsOf(*node);
        medianCentres.push_back((loops.back()[0].first + loops.back()[1].first) / 2);
    }
    EXPECT_EQ(filled, 2);
    ASSERT_EQ(medianCentres.size(), 2u);
    EXPECT_NEAR(medianCentres[0], 1.25 * 400 / 3, 1e-9);
    EXPECT_NEAR(medianCentres[1], 2.25 * 400 / 3, 1e-9);
    // Inside the region: not cropped; reaching outside: one cropped child.
    EXPECT_FALSE(drawing->croppingPath());
    auto reaching = command->computeDrawingObjectForScale(command_test::linearInfo(0, 3, 2, 4), scratch);
    ASSERT_TRUE(reaching);
    EXPECT_TRUE(reaching->croppingPath());
    EXPECT_EQ(reaching->groupFrame(), VQRectMake(0, 0, 400, 300));
}

TEST_F(BoxDrawing, RowListOfAValue) {
    auto command = add(doc.addNumbers({4, 1, 9, 0, 2, 5, 9}));
    update(*command);
    const KRBoxGroupStatistics& st = command->cachedInformationPerBins()[0].computed;
    EXPECT_EQ(command->addRowInformationFor(9, st), "row # 3, 7\n");
    EXPECT_EQ(command->addRowInformationFor(NAN, st), "row # \n");
    command->hoverNames().setSelectionRecordUndo(doc.addTexts({"a", "b", "c", "d", "e", "f"}), false);
    EXPECT_EQ(command->addRowInformationFor(9, st), "c\nRow 7 (no name)\n");
}

TEST_F(BoxDrawing, RendersThroughSVG) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    auto command = add(doc.addNumbers({1, 2, 3, 4, 5, 6, 7, 8}), doc.addNumbers({1, 1, 1, 1, 2, 2, 2, 2}));
    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    command->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    const auto drawn = graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(drawn);
    auto png = command_test::renderedThroughSVG(graph.get(), KRSize{400, 300}, 400, 300);
    ASSERT_TRUE(png);
    auto colour = [&](double x, double y) { return command_test::pixelAtData(*png, *drawn, x, y, 300); };
    // Inside each box (group 1 from 1.5 to 3.5, group 2 from 5.5 to 7.5) blue, between them white.
    for (auto [x, y] : {std::pair{0.9, 3.0}, std::pair{2.1, 6.7}}) {
        const auto inside = colour(x, y);
        EXPECT_GT(inside[2], 200);
        EXPECT_LT(inside[0], 60);
    }
    const auto between = colour(1.5, 4.5);
    EXPECT_GT(between[0], 200);
    EXPECT_GT(between[1], 200);
}

// Stored box commands of the fuzz corpus are read, brought up to date and
// drawn, with columns in the table for the ones that name them.
TEST_F(BoxDrawing, FuzzSeedsReadAndDraw) {
    doc.addNumbers({1, 2, 3, 4});
    doc.addNumbers({1, 1, 2, 2});
    doc.addTexts({"a", "b", "a", "c"});
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    int seeds = 0;
    for (const char* name : {"box-old-keys.plist", "box-display-types.plist", "box-wrong-kinds.plist"}) {
        SCOPED_TRACE(name);
        auto plist = platform::PropertyListCodec::readFile(std::filesystem::path(source) / "fuzz/corpus/graph_fuzz" / name);
        ASSERT_TRUE(plist);
        auto read = doc.addGraph();
        read->fillFromPropertyList(*plist, std::nullopt);
        for (const auto& c : read->commandList())
            if (auto box = std::dynamic_pointer_cast<KRBoxCommand>(c)) {
                box->setValueColumn(1);
                if (seeds % 2) box->setPositionColumn(2 + seeds % 3 / 2);
                ++seeds;
            }
        EXPECT_TRUE(read->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    }
    EXPECT_EQ(seeds, 18);
}

TEST_F(BoxDrawing, NumberFormatsAndTheMedianNumber) {
    auto command = add(doc.addNumbers({1, 2, 3, 4, 5, 6, 1234.5}));
    EXPECT_FALSE(command->numberFormatter());
    struct Case {
        int32_t tag;
        double value;
        const char* text;
    } cases[] = {{53, 2.5, "2.500"}, {13, 0.012345, "0.0123"}, {50, -2.5, "−3"}, {204, 1234.5, "1,234.50"},
                 {201, 1234.5, "1,235"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        setTag(command->numberFormat(), c.tag);
        auto formatter = command->numberFormatter();
        ASSERT_TRUE(formatter);
        EXPECT_NE(formatter->stringForNumber(c.value).find(c.text), std::string::npos) << formatter->stringForNumber(c.value);
    }
    // The median is written beside the box only with a format and "Draw Median" on.
    auto texts = [&] {
        update(*command);
        KRDrawingScratch scratch;
        auto drawing = command->computeDrawingObjectForScale(command_test::linearInfo(0, 2, 0, 10), scratch);
        size_t n = 0;
        for (const auto& g : command_test::nodesOf<VQDrawingGroup>(drawing)) n += g->children().size();
        return n;
    };
    setTag(command->numberFormat(), 53);
    const size_t with = texts();
    command->drawMedian().setSelectionRecordUndo(false, false);
    EXPECT_EQ(texts(), with - 1);
    command->drawMedian().setSelectionRecordUndo(true, false);
    setTag(command->numberFormat(), 1);
    EXPECT_EQ(texts(), with - 1);
}
