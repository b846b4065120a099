// A legend added from the menus inside the plot takes the corner where it
// covers no data: over every graph of the gallery, no point drawn (a
// marker's centre, a vertex of a line, a bar or a band) lies under its
// frame in the exported picture: where every corner covers some, it goes
// right of the plot. Its background stays as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Document/SvgTextInkTestSupport.h"

namespace fs = std::filesystem;

namespace legend_off_the_data_test {
namespace {

using document_test::svgAttribute;

struct Point {
    double x, y;
};

// The points the commands' groups draw (SVG units, y down): the centres of
// stamped markers and the vertices of paths, legends left out.
std::vector<Point> dataPoints(const std::string& svg) {
    std::vector<Point> points;
    std::string commands = document_test::svgGroup(svg, "Commands");
    for (size_t at; (at = commands.find("<g id=\"Legend")) != std::string::npos;) {
        int depth = 0;
        size_t end = at;
        for (; end < commands.size(); ++end) {
            if (commands.compare(end, 2, "<g") == 0 && (commands[end + 2] == ' ' || commands[end + 2] == '>')) ++depth;
            if (commands.compare(end, 4, "</g>") == 0 && --depth == 0) break;
        }
        commands.erase(at, end + 4 - at);
    }
    std::istringstream lines(commands);
    std::string line;
    bool inPath = false, inStamp = false;
    Point stamp{0, 0};
    const std::regex pair("[ML] ([-0-9.e]+)[ ,]+([-0-9.e]+)");
    while (std::getline(lines, line)) {
        if (line.find("<g id=\"stamp") != std::string::npos) inStamp = true;
        if (inStamp && line.find("<circle ") != std::string::npos) {
            stamp = {std::atof(svgAttribute(line, "cx").c_str()), std::atof(svgAttribute(line, "cy").c_str())};
            inStamp = false;
        }
        if (line.find("<use ") != std::string::npos)
            points.push_back({std::atof(svgAttribute(line, "x").c_str()) + stamp.x,
                              std::atof(svgAttribute(line, "y").c_str()) + stamp.y});
        if (line.find("<path ") != std::string::npos) inPath = true;
        if (inPath)
            for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
                points.push_back({std::atof((*it)[1].str().c_str()), std::atof((*it)[2].str().c_str())});
        if (line.find("/>") != std::string::npos) inPath = false;
    }
    return points;
}

// The frame of the last legend of the file: the rectangle its contents are cut to.
std::optional<VQRect> lastLegendFrame(const std::string& svg) {
    const size_t at = svg.rfind("<g id=\"Legend");
    if (at == std::string::npos) return std::nullopt;
    const size_t rect = svg.find("<rect ", at);
    if (rect == std::string::npos) return std::nullopt;
    const std::string tag = svg.substr(rect, svg.find('>', rect) - rect);
    return VQRect{std::atof(svgAttribute(tag, "x").c_str()), std::atof(svgAttribute(tag, "y").c_str()),
                  std::atof(svgAttribute(tag, "width").c_str()), std::atof(svgAttribute(tag, "height").c_str())};
}

bool under(const Point& p, const VQRect& r) {
    return p.x > r.x + 0.5 && p.x < r.x + r.width - 0.5 && p.y > r.y + 0.5 && p.y < r.y + r.height - 0.5;
}

struct LegendOffTheData : document_test::BatchFixture {
    // Adds a legend as the menu does and exports the graph at the size a graph without a view is placed for.
    // With AMBREL_LEGEND_PICTURES naming a folder, a PNG of each graph is left there for a look.
    std::string addLegendAndExport(AmbrelDocument& doc, std::shared_ptr<DataDrawingCommand>& legend,
                                   const std::string& name) {
        legend = doc.performAddCommandAction("addLegend:");
        EXPECT_TRUE(legend);
        const fs::path svgFile = folder / "legend.svg";
        KRBatchExportOptions options;
        options.width = DataDocumentDrawingGraph::kSizeWithoutView.width;
        options.height = DataDocumentDrawingGraph::kSizeWithoutView.height;
        std::string error;
        EXPECT_TRUE(KRBatchExportCurrentGraph(doc, svgFile.string(), "svg", options, &error)) << error;
        if (const char* keep = std::getenv("AMBREL_LEGEND_PICTURES")) {
            KRBatchExportCurrentGraph(doc, (fs::path(keep) / ("legend-" + name + ".png")).string(),
                                      "png", options, &error);
        }
        std::ifstream in(svgFile);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

int32_t tagOf(DataDrawingCommand& command, const std::string& name) {
    auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
    return menu ? menu->whichTagSelected() : 0;
}

int32_t backgroundOf(DataDrawingCommand& legend) {
    auto* fill = dynamic_cast<KRFillStyleInputController*>(legend.objectWithName("Background"));
    return fill ? fill->fillStyle().whichTagSelected() : 0;
}

TEST_F(LegendOffTheData, ANewLegendCoversNoPointOfAnyGalleryGraph) {
    int checked = 0;
    for (const gallery_templates::Template& t : gallery_templates::all()) {
        if (t.polar) continue;
        SCOPED_TRACE(t.name);
        std::unique_ptr<AmbrelDocument> doc = gallery_templates::build(t);
        std::shared_ptr<DataDrawingCommand> legend;
        const std::string svg = addLegendAndExport(*doc, legend, t.name);
        ASSERT_TRUE(legend);
        const std::optional<VQRect> frame = lastLegendFrame(svg);
        const std::vector<Point> points = dataPoints(svg);
        if (!frame) {
            // A graph none of whose commands takes part in a legend draws none.
            EXPECT_EQ(svg.find("<g id=\"Legend"), std::string::npos);
            doc->disconnectBeforeClosing();
            continue;
        }
        ASSERT_FALSE(points.empty()) << "no data found in the picture";
        for (const Point& p : points)
            EXPECT_FALSE(under(p, *frame)) << "the legend at corner " << tagOf(*legend, "Position") << " covers ("
                                           << p.x << ", " << p.y << ")";
        EXPECT_EQ(backgroundOf(*legend), KRFillStyleInputController::kSolid) << "covering nothing it keeps its background";
        // Bars up to the top all over the plot leave no corner free.
        if (t.name == "stacked-bars") EXPECT_EQ(tagOf(*legend, "Graph Position"), 4) << "not right of the plot";
        ++checked;
        doc->disconnectBeforeClosing();
    }
    EXPECT_GE(checked, 10) << "too few of the gallery's graphs drew a legend";
}

// Points in one corner send the legend to another, one that none is near.
TEST_F(LegendOffTheData, TheCornerFreeOfPoints) {
    struct Case {
        const char* name;
        std::vector<std::string> x, y;
        int32_t graphPosition;
        std::vector<int32_t> corners;  // the corners the legend may take inside the plot
    };
    const std::vector<Case> cases = {
        {"rising", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 1, {2, 4}},
        {"all along the bottom, high on the right", {"0", "1", "2", "8", "9", "10", "8", "9", "10"},
         {"0", "0", "0", "10", "10", "10", "0", "0", "0"}, 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", c.x);
        numbers(*doc, "y", c.y);
        doc->dataTable().selectColumnNumbers({1, 2});
        ASSERT_TRUE(doc->performAddCommandAction("addScatter:"));
        std::shared_ptr<DataDrawingCommand> legend;
        const std::string svg = addLegendAndExport(*doc, legend, c.name);
        ASSERT_TRUE(legend);
        EXPECT_EQ(tagOf(*legend, "Graph Position"), c.graphPosition);
        if (c.graphPosition == 1) {
            const int32_t corner = tagOf(*legend, "Position");
            EXPECT_NE(std::find(c.corners.begin(), c.corners.end(), corner), c.corners.end()) << "corner " << corner;
        }
        EXPECT_EQ(backgroundOf(*legend), KRFillStyleInputController::kSolid);
        const std::optional<VQRect> frame = lastLegendFrame(svg);
        ASSERT_TRUE(frame);
        const std::vector<Point> points = dataPoints(svg);
        EXPECT_GE(points.size(), c.x.size());
        for (const Point& p : points) EXPECT_FALSE(under(p, *frame)) << p.x << ", " << p.y;
        doc->disconnectBeforeClosing();
    }
}

}  // namespace
}  // namespace legend_off_the_data_test
