// Grid lines and node values of the scalar field command.
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"
#include <regex>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Foundation/Views/KRGraphExporter.h"

namespace {
using field_test::FieldFixture;

struct FieldValuesFixture : FieldFixture {
    // A uniform n x n field of values 0, 1, 2, … with unit steps.
    void square(int n) {
        std::vector<std::string> values;
        for (int k = 0; k < n * n; ++k) values.push_back(std::to_string(k));
        uniform("0,0", std::to_string(n) + "," + std::to_string(n), "1", values);
        command->includeColoring().setSelectionRecordUndo(false, false);
    }
    std::vector<std::shared_ptr<VQDrawingExpressionText>> texts(const std::shared_ptr<VQDrawingGroup>& drawing) {
        return drawing_test::all<VQDrawingExpressionText>(drawing);
    }
    KRTextInputController& textSetting(const char* name) {
        return *dynamic_cast<KRTextInputController*>(command->objectWithName(name));
    }
    KRMenuInputController& menuSetting(const char* name) {
        return *dynamic_cast<KRMenuInputController*>(command->objectWithName(name));
    }
};

TEST_F(FieldValuesFixture, ValueTextsAreThinnedToAboutAThousand) {
    command->includeValues().setSelectionRecordUndo(true, false);
    struct Case {
        int n;
        size_t texts;
    };
    // 100 x 100: strides 4 across and 3 up give 25 x 34 texts.
    // Without a border colour each value is a single text.
    dynamic_cast<KRNumberInputController*>(command->objectWithName("Value Border Width"))->setNumberStringRecordUndo("0", false);
    for (const Case c : {Case{100, 850}, Case{30, 900}}) {
        square(c.n);
        EXPECT_EQ(texts(draw(command_test::squareInfo(-0.5, c.n - 0.5, -0.5, c.n - 0.5))).size(), c.texts) << c.n;
    }
}

TEST_F(FieldValuesFixture, PrefixAndSuffixSurroundEachValue) {
    square(2);
    command->includeValues().setSelectionRecordUndo(true, false);
    textSetting("Value Formatter Prefix").setStringValueRecordUndo("T=", false);
    textSetting("Value Formatter Suffix").setStringValueRecordUndo(" K", false);
    menuSetting("Value Formatter Option").setTagRecordUndo(51, false);  // one digit after the separator
    std::vector<std::string> written;
    for (const auto& text : texts(draw(command_test::squareInfo(-0.5, 1.5, -0.5, 1.5)))) written.push_back(text->stringToCreate());
    EXPECT_NE(std::find(written.begin(), written.end(), "T=3.0 K"), written.end());
    EXPECT_EQ(written.size(), 8u);  // each with its white border copy
}

TEST_F(FieldValuesFixture, AlignmentMirrorsTheOffset) {
    square(1);
    command->includeValues().setSelectionRecordUndo(true, false);
    menuSetting("Value Alignment").setTagRecordUndo(6, false);  // left, below
    dynamic_cast<KRPointInputController*>(command->objectWithName("Value Offset"))->setPointStringRecordUndo("5,5", false);
    const auto written = texts(draw(command_test::squareInfo(-1, 1, -1, 1)));
    ASSERT_EQ(written.size(), 2u);
    // The node at the region's centre (50, 50): the text 5 points left and below.
    EXPECT_DOUBLE_EQ(written[0]->whereToDraw().x, 45);
    EXPECT_DOUBLE_EQ(written[0]->whereToDraw().y, 45);
}

TEST_F(FieldValuesFixture, GridLinesOfUniformAndTriangleMeshes) {
    square(3);
    command->includeGrid().setSelectionRecordUndo(true, false);
    auto info = command_test::squareInfo(-0.5, 2.5, -0.5, 2.5);
    auto paths = drawing_test::all<VQDrawingPathFromObj>(draw(info));
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(markers_test::loops(paths[0]).size(), 6u);  // three lines each way

    // One triangle: its wire frame is drawn, not only built.
    ArrayOf<_Point2D> points(3);
    points.Pointer()[0] = {0, 0};
    points.Pointer()[1] = {1, 0};
    points.Pointer()[2] = {0, 1};
    MutableIntArray corners(3, 1, 1);
    corners(0) = 0, corners(1) = 1, corners(2) = 2;
    MutableDoubleArray values(3, 1, 1);
    values = 1;
    auto triangles =
        VQContainerTriangularMesh2D::createWithObject(VQTriangularMesh2D(VQTriangularGrid2D(points, corners), values));
    auto frame = std::dynamic_pointer_cast<VQDrawingPathFromObj>(command->computeGridLines(*info, triangles));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(markers_test::loops(frame).empty());
}

}  // namespace

namespace {
// The points of every "M x y L x y" segment of the SVG's paths.
std::vector<std::pair<_Point2D, _Point2D>> segmentsOf(const std::string& svg) {
    std::vector<std::pair<_Point2D, _Point2D>> segments;
    static const std::regex segment(R"re(M ([-0-9.e]+) ([-0-9.e]+) L ([-0-9.e]+) ([-0-9.e]+)\b)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), segment); it != std::sregex_iterator(); ++it)
        segments.push_back({{std::stod((*it)[1]), std::stod((*it)[2])}, {std::stod((*it)[3]), std::stod((*it)[4])}});
    return segments;
}

// The grid of a uniform field, exported as SVG, is mapped like the field:
// its lines run through the plot at the nodes' positions, not in data units
// at the page's corner.
TEST_F(FieldValuesFixture, TheExportedGridOfAUniformFieldLiesOnTheNodes) {
    square(3);
    command->includeGrid().setSelectionRecordUndo(true, false);
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{300, 200}));
    const auto svg = exporter.svgData();
    ASSERT_TRUE(svg);
    const std::string text(svg->begin(), svg->end());
    const size_t commands = text.find("<g id=\"Commands\">"), foreground = text.find("<g id=\"Foreground\">");
    ASSERT_NE(commands, std::string::npos);
    const auto lines = segmentsOf(text.substr(commands, foreground - commands));
    ASSERT_EQ(lines.size(), 6u) << text.substr(commands, foreground - commands);
    // Three vertical lines at the node columns x = 0, 1, 2 across the whole
    // field, three horizontal ones; evenly spaced, tens of points apart.
    std::vector<double> xs, ys;
    for (const auto& [a, b] : lines) {
        if (a.x == b.x) xs.push_back(a.x);
        else if (a.y == b.y) ys.push_back(a.y);
    }
    ASSERT_EQ(xs.size(), 3u);
    ASSERT_EQ(ys.size(), 3u);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    EXPECT_GT(xs[1] - xs[0], 50);
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 1.01);  // lines sit on half pixels
    EXPECT_GT(ys[1] - ys[0], 30);
    EXPECT_NEAR(ys[1] - ys[0], ys[2] - ys[1], 1.01);
    // The nodes' columns and rows where the graph's mapping puts them (the
    // SVG's y grows downwards).
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{300, 200}, 1, true, nullptr, nullptr));
    ASSERT_TRUE(graph->lastDrawInfo() && graph->lastDrawInfo()->objectAtIJ(0, 0));
    const auto info = graph->lastDrawInfo()->objectAtIJ(0, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(xs[size_t(k)], info->transformX(k), 1) << k;
        EXPECT_NEAR(ys[size_t(2 - k)], 200 - info->transformY(k), 1) << k;
    }
}
}  // namespace
