// Extra axes in a graph exported at a journal's column width (85 mm, 241
// points): one added from the menu stands beside the plot, clear of the
// points it labels; one whose numbers are turned (by hand, or because they
// do not fit side by side) keeps every text on the page, its slant's
// overhang and depth included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Document/SvgTextInkTestSupport.h"

namespace fs = std::filesystem;

namespace extra_axis_placement_test {
namespace {

using Reach = document_test::SvgTextReach;
const auto reachOfTexts = document_test::svgReachOfTexts;

struct ExtraAxes : document_test::BatchFixture {
    // A signal that swings about 0: a line at y = 0 runs through its points.
    std::unique_ptr<AmbrelDocument> signalDocument(const std::vector<std::string>& x) {
        std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
        std::vector<std::string> y;
        for (size_t i = 0; i < x.size(); ++i) y.push_back(i % 2 == 0 ? "-0.8" : "0.9");
        numbers(*doc, "x", x);
        numbers(*doc, "y", y);
        doc->dataTable().selectColumnNumbers({1, 2});
        EXPECT_TRUE(doc->performAddCommandAction("addPlot:"));
        return doc;
    }
    std::shared_ptr<KRExtraAxisCommand> addExtraAxis(AmbrelDocument& doc) {
        return std::dynamic_pointer_cast<KRExtraAxisCommand>(doc.performAddCommandAction("addExtraAxis:"));
    }
    std::string exportSvg(AmbrelDocument& doc, int width, int height) {
        const fs::path file = folder / "extra.svg";
        KRBatchExportOptions options;
        options.width = width;
        options.height = height;
        std::string error;
        EXPECT_TRUE(KRBatchExportCurrentGraph(doc, file.string(), "svg", options, &error)) << error;
        if (const char* keep = std::getenv("AMBREL_KEEP_TEST_DIRS"))
            fs::copy_file(file, fs::path(keep) / ("extra-axis-" + std::to_string(++exported) + ".svg"),
                          fs::copy_options::overwrite_existing);
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    int exported = 0;
    // The plotting area at the page's size, SVG units (y down).
    static Reach plotOf(DataDocumentDrawingGraph& graph, int width, int height) {
        auto layout = graph.prepareForGraph(KRSize{double(width), double(height)}, 1, false, nullptr, nullptr);
        EXPECT_TRUE(layout && layout->graphRegion);
        if (!layout || !layout->graphRegion) return {};
        const VQRect g = *layout->graphRegion;
        return Reach{height - (g.y + g.height), height - g.y, g.x, g.x + g.width, 0};
    }
};

void expectOnThePage(const Reach& r, int width, int height) {
    EXPECT_GE(r.left, 0) << "a text starts left of the page";
    EXPECT_LE(r.right, width) << "a text ends right of the page";
    EXPECT_GE(r.top, 0) << "a text runs off the top";
    EXPECT_LE(r.bottom, height) << "a text runs off the bottom";
}

// The first axis from the menu lies above the plot, the second becomes a y
// axis right of it: the sides the main axes leave free (their numbers
// below and left). The numbers of neither stand among the points.
TEST_F(ExtraAxes, NewAxesStandBesideThePlotOffThePoints) {
    std::unique_ptr<AmbrelDocument> doc = signalDocument({"0", "2", "4", "6", "8", "10"});
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_TRUE(graph);
    auto first = addExtraAxis(*doc);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->axisType(), KRExtraAxisCommand::kXAxis);
    EXPECT_EQ(first->axisLocation(), KRExtraAxisCommand::kAboveOrRight);
    EXPECT_TRUE(first->valueRangeXLinearYLinear(true, true).isEmpty || !first->valueRangeXLinearYLinear(true, true).couldBeFound)
        << "an axis off the plot does not widen its y range";
    auto second = addExtraAxis(*doc);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->axisType(), KRExtraAxisCommand::kYAxis) << "the second extra axis is not turned to y";
    EXPECT_EQ(second->axisLocation(), KRExtraAxisCommand::kAboveOrRight);
    for (const auto& [width, height] : {std::pair{241, 200}, {480, 320}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::string svg = exportSvg(*doc, width, height);
        const Reach plot = plotOf(*graph, width, height);
        const Reach above = reachOfTexts(document_test::svgGroup(svg, "Extra_Axis"));
        const Reach right = reachOfTexts(document_test::svgGroup(svg, "Extra_Axis_2"));
        ASSERT_GE(above.texts, 2) << "the extra x axis carries no numbers";
        ASSERT_GE(right.texts, 2) << "the extra y axis carries no numbers";
        EXPECT_LT(above.bottom, plot.top) << "the extra x axis's numbers are inside the plot";
        EXPECT_GT(right.left, plot.right) << "the extra y axis's numbers are inside the plot";
        expectOnThePage(above, width, height);
        expectOnThePage(right, width, height);
    }
    doc->disconnectBeforeClosing();
}

// Numbers turned by hand, and category names that only fit turned, on an
// extra x axis below the plot (beyond the titles, and at the box's bottom)
// and above it: every text on the page at 85 mm.
TEST_F(ExtraAxes, TurnedNumbersOfAnExtraAxisStayOnThePage) {
    const int width = 241, height = 200;
    struct Case {
        int location;
        double rotation;
        bool categories;
    };
    const Case cases[] = {{KRExtraAxisCommand::kBeyondTitles, 45, false},
                          {KRExtraAxisCommand::kBeyondTitles, -90, false},
                          {KRExtraAxisCommand::kBelowOrLeft, 45, false},
                          {KRExtraAxisCommand::kAboveOrRight, -45, false},
                          {KRExtraAxisCommand::kBeyondTitles, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("location " + std::to_string(c.location) + ", " + std::to_string(int(c.rotation)) + " degrees" +
                     (c.categories ? ", categories" : ""));
        // Millions, or the rows 1 to 12 that the month names label.
        std::vector<std::string> x;
        for (int i = 1; i <= 12; ++i) x.push_back(std::to_string(c.categories ? i : i * 1000000));
        std::unique_ptr<AmbrelDocument> doc = signalDocument(x);
        auto axis = addExtraAxis(*doc);
        ASSERT_TRUE(axis);
        dynamic_cast<KRMenuInputController*>(axis->objectWithName("Axis Location"))->setTagRecordUndo(c.location, false);
        if (c.rotation != 0)
            dynamic_cast<KRRotationInputController*>(axis->objectWithName("Label Rotation"))
                ->setAngleRecordUndo(c.rotation, false);
        if (c.categories) {
            auto month = texts(*doc, "month",
                               {"January", "February", "March", "April", "May", "June", "July", "August",
                                "September", "October", "November", "December"});
            dynamic_cast<KRMenuInputController*>(axis->objectWithName("Ticks Choice"))->setTagRecordUndo(5, false);
            dynamic_cast<KRColumnSelectorController*>(axis->objectWithName("Categories"))
                ->setSelectedColumnWithoutUndo(month.get());
        }
        const std::string svg = exportSvg(*doc, width, height);
        const Reach reach = reachOfTexts(document_test::svgGroup(svg, "Extra_Axis"));
        ASSERT_GE(reach.texts, 2) << "the extra axis carries no numbers";
        if (c.categories) {
            EXPECT_EQ(reach.texts, 12) << "a month is not named";
        }
        expectOnThePage(reach, width, height);
        expectOnThePage(reachOfTexts(svg), width, height);
        doc->disconnectBeforeClosing();
    }
}

}  // namespace
}  // namespace extra_axis_placement_test
