// Category names under bars, turned by the main axis's label rotation, and
// the numbers of a split x axis turned by its own: the layout keeps room
// beside the axis for how far they reach, so the exported SVG shows them
// whole, clear of the axis title and the plot and inside the page.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Document/SvgTextInkTestSupport.h"

namespace fs = std::filesystem;

namespace turned_x_labels_test {
namespace {

using Reach = document_test::SvgTextReach;
const auto reachOfTexts = document_test::svgReachOfTexts;

struct TurnedLabels : document_test::BatchFixture {};

TEST_F(TurnedLabels, TurnedCategoryNamesGetRoomAboveTheAxisTitle) {
    gallery_templates::Template t;
    for (const auto& one : gallery_templates::all())
        if (one.name == "grouped-bars") t = one;
    ASSERT_EQ(t.name, "grouped-bars");
    // Month names, and a first name long enough to hang far left of the plot.
    const std::vector<std::string> months = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    const std::vector<std::string> regions = {"All regions of the far north and west", "South", "East", "West"};
    for (const auto& [file, names] : {std::pair{"months.csv", months}, {"regions.csv", regions}}) {
        std::ofstream csv(folder / file);
        csv << "quarter,Product A,Product B\n";
        for (size_t i = 0; i < names.size(); ++i) csv << names[i] << "," << 100 + 3 * i << "," << 90 + 2 * i << "\n";
    }
    for (const char* angle : {"45", "-90", "-45"}) {
        t.axis = {{"X Label Rotation", angle}};
        auto built = gallery_templates::build(t);
        std::string error;
        const fs::path templ = folder / "turned.ambrls";
        ASSERT_TRUE(built->writeToPath(templ.string(), &error)) << error;
        for (const auto& [file, names] : {std::pair{"months.csv", months}, {"regions.csv", regions}})
        for (const auto& [width, height] : {std::pair{241, 200}, {480, 320}}) {
            // Turned down the long name would take the page's whole height.
            if (names.size() == regions.size() && std::string(angle) != "45") continue;
            SCOPED_TRACE(std::string(angle) + " degrees at " + std::to_string(width) + ", " + file);
            const fs::path svgFile = folder / "turned.svg";
            std::string printed;
            ASSERT_EQ(runBatchJob({(folder / file).string(), "-script", templ.string(), "-width",
                                   std::to_string(width), "-height", std::to_string(height), "-output",
                                   svgFile.string()},
                                  &printed),
                      0)
                << printed;
            std::ifstream in(svgFile);
            const std::string svg((std::istreambuf_iterator<char>(in)), {});
            const std::string xAxis = document_test::svgGroup(svg, "X_Axis");
            ASSERT_FALSE(xAxis.empty());
            // The title is the group's first text; the labels follow it.
            const size_t afterTitle = xAxis.find("</g>");
            const Reach title = reachOfTexts(xAxis.substr(0, afterTitle));
            const Reach labels = reachOfTexts(xAxis.substr(afterTitle));
            ASSERT_EQ(title.texts, 1);
            EXPECT_EQ(labels.texts, static_cast<int>(names.size())) << "a category is not named";
            EXPECT_LT(labels.bottom, title.top) << "the turned names run into the axis title";
            EXPECT_LT(title.bottom, height) << "the axis title is pushed off the page";
            // The slant's overhang beside the plot is room of the page too.
            EXPECT_GE(labels.left, 0) << "the first name starts left of the page";
            EXPECT_LE(labels.right, width) << "the last name ends right of the page";
        }
    }
}

// A split x axis turns its labels by its own rotation: beside the main
// axis (split axes side by side) they get room below the plot, joined on
// top of it room above, so that the exported picture shows them whole,
// inside the page and clear of the plotting area.
TEST_F(TurnedLabels, TurnedLabelsOfASplitXAxisStayOnThePage) {
    const int width = 480, height = 320;
    for (bool joined : {false, true})
        for (double angle : {45.0, -90.0}) {
            SCOPED_TRACE(std::string(joined ? "joined, " : "side by side, ") + std::to_string(static_cast<int>(angle)));
            std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
            numbers(*doc, "x", {"1000000", "4000000", "9000000"});
            numbers(*doc, "y", {"1", "3", "2"});
            auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
            ASSERT_TRUE(graph);
            doc->dataTable().selectColumnNumbers({1, 2});
            ASSERT_TRUE(doc->performAddCommandAction("addPlot:"));
            doc->dataTable().selectColumnNumbers({1, 2});
            auto onSplit = std::dynamic_pointer_cast<KRDrawingCommand>(doc->performAddCommandAction("addPlot:"));
            auto split = graph->addSplitXAxis();
            ASSERT_TRUE(onSplit && split);
            graph->updateAxisSelectors();
            onSplit->moveToXAxisYAxisRecordUndo(1, 0, false);
            dynamic_cast<KRRotationInputController*>(split->objectWithName("X Label Rotation"))
                ->setAngleRecordUndo(angle, false);
            if (joined)
                dynamic_cast<KRMenuInputController*>(
                    graph->canvasSettingsCommandForGraph()->objectWithName("Stacking Choice"))
                    ->setTagRecordUndo(4, false);
            ASSERT_EQ(graph->xAxisStacked(), !joined);
            const fs::path svgFile = folder / "split.svg";
            KRBatchExportOptions options;
            options.width = width;
            options.height = height;
            std::string error;
            ASSERT_TRUE(KRBatchExportCurrentGraph(*doc, svgFile.string(), "svg", options, &error)) << error;
            if (std::getenv("AMBREL_KEEP_TEST_DIRS")) {
                const std::string name = std::string("ambrel-split-") + (joined ? "joined" : "beside") +
                                         std::to_string(static_cast<int>(angle));
                fs::copy_file(svgFile, fs::temp_directory_path() / (name + ".svg"), fs::copy_options::overwrite_existing);
                KRBatchExportCurrentGraph(*doc, (fs::temp_directory_path() / (name + ".png")).string(), "png", options,
                                          &error);
            }
            std::ifstream in(svgFile);
            const std::string svg((std::istreambuf_iterator<char>(in)), {});
            const std::string labels = document_test::svgGroup(svg, "X_Axis_2");
            ASSERT_FALSE(labels.empty()) << "no group of the split axis's labels";
            const Reach reach = reachOfTexts(labels);
            ASSERT_GE(reach.texts, 2);
            // The plotting area at the picture's size (y up).
            auto layout = graph->prepareForGraph(KRSize{double(width), double(height)}, 1, false, nullptr, nullptr);
            ASSERT_TRUE(layout && layout->graphRegion);
            const VQRect plot = *layout->graphRegion;
            EXPECT_GT(reach.top, 0) << "the turned labels run off the top of the page";
            EXPECT_LT(reach.bottom, height) << "the turned labels run off the bottom of the page";
            EXPECT_GE(reach.left, 0) << "the turned labels run off the left of the page";
            EXPECT_LE(reach.right, width) << "the turned labels run off the right of the page";
            if (joined) {
                EXPECT_LT(reach.bottom, height - (plot.y + plot.height) + 0.5) << "into the plot";
            } else {
                EXPECT_GT(reach.top, height - plot.y - 0.5) << "into the plot";
                // The x titles sit below the tallest labels of the axes side by side.
                const std::string mainAxis = document_test::svgGroup(svg, "X_Axis");
                const Reach title = reachOfTexts(mainAxis.substr(0, mainAxis.find("</g>")));
                ASSERT_EQ(title.texts, 1);
                EXPECT_LT(reach.bottom, title.top) << "the turned labels run into the axis title";
            }
            doc->disconnectBeforeClosing();
        }
}

}  // namespace
}  // namespace turned_x_labels_test
