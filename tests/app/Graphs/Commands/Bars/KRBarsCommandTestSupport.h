#pragma once
// A document with a data table and a graph holding one bars command, the
// columns the tests fill, and drawing informations that map data linearly
// onto a 100 x 100 point region.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace bars_test {

// A document with a data table and a graph holding one command of a kind,
// connected to the style sheet, and the columns the tests fill.
template <class Command>
struct CommandFixture : ::testing::Test {
    CommandFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        KRDependencyBase::setShouldExpectChanges(true);
        platform::RunLoop::main().drain();
        graph = doc.addGraph();
        command = DataDrawingCommand::createNewFor<Command>(graph.get());
        graph->appendCommand(command);
        // The style sheet's colours and line width reach the settings.
        command->establishDependencyConnections();
    }
    ~CommandFixture() override { platform::RunLoop::main().drain(); }

    int64_t add(const std::shared_ptr<AmbrelColumn>& c, const std::string& name) {
        c->setName(name);
        const int64_t position = doc.dataTable.numberOfColumns();
        doc.dataTable.addDataColumnAtLocation(c, position);
        return position;
    }
    int64_t numbers(const std::string& name, const std::vector<std::string>& cells) {
        return add(KRDataColumnSpecified::createFromListForDocument(cells, &doc), name);
    }
    int64_t texts(const std::string& name, const std::vector<std::string>& cells) {
        return add(KRDataColumnString::createFromListForDocument(cells, &doc), name);
    }
    int64_t dates(const std::string& name, const std::vector<std::string>& cells) {
        return add(KRDataColumnDate::createFromListForDocument(cells, &doc), name);
    }

    points_test::PointsDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
    std::shared_ptr<Command> command;
};

struct BarsFixture : CommandFixture<KRBarsCommand> {
    // Position and Values from two new number columns.
    void bars(const std::vector<std::string>& at, const std::vector<std::string>& values) {
        command->position().setSelectionRecordUndo(numbers("x", at), false);
        command->values().setSelectionRecordUndo(numbers("y", values), false);
    }
    void update(bool xLinear = true, bool yLinear = true) { command->updateCacheXLinearYLinear(xLinear, yLinear); }
    std::shared_ptr<VQDrawingGroup> draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRDrawingScratch scratch;
        return command->computeDrawingObjectForScale(info, scratch);
    }
};

// Data [x0, x1] x [y0, y1] onto the region (0, 0, 100, 100).
inline std::shared_ptr<VQ1DAdezDrawingInfo> window(double x0, double x1, double y0, double y1) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(-x0, 100 / (x1 - x0));
    info->setYLinearShiftScale(-y0, 100 / (y1 - y0));
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setGraphRegion(VQRect{0, 0, 100, 100});
    info->setDrawRegion(VQRect{0, 0, 100, 100});
    info->setPrepareForScale(1);
    return info;
}

using drawing_test::all;
using drawing_test::collect;

// The loops of a path leaf as point lists.
inline std::vector<std::vector<_Point2D>> loopsOf(const std::shared_ptr<VQDrawingPathFromObj>& leaf) {
    return markers_test::loops(leaf);
}

// Compares with tests/data/app/<folder>/<name>; with the variable set, writes it first.
inline void compareWithReference(const platform::BitmapImage& image, const std::string& folder, const std::string& name,
                                 const char* writeVariable) {
    const auto path = ambrel_test::dataDir() / "app" / folder / name;
    auto png = platform::ImageIO::encodePNG(image);
    ASSERT_TRUE(png);
    if (std::getenv(writeVariable)) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    }
    auto reference = platform::ImageIO::decodeFile(path);
    ASSERT_TRUE(reference) << path << " is missing";
    ASSERT_EQ(reference->pixelsWide(), image.pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image.pixelsHigh());
    int differing = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t a[4], b[4];
            image.rgbaAt(x, y, a);
            reference->rgbaAt(x, y, b);
            for (int c = 0; c < 4; ++c)
                if (std::abs(a[c] - b[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    // Anti-aliasing and text may differ by a shade between library versions; shapes may not.
    EXPECT_LE(differing, image.pixelsWide() * image.pixelsHigh() / 200);
    if (differing > image.pixelsWide() * image.pixelsHigh() / 200) {
        auto out = ambrel_test::freshDir(folder) / name;
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        ADD_FAILURE() << "current picture: " << out;
    }
}

// The graph exported as SVG (300 x 200 points), rendered by rsvg-convert and
// compared with tests/data/app/<folder>/<name>.
inline void compareChartWithReference(DataDocumentDrawingGraph& graph, const std::string& folder, const std::string& name,
                                      const char* writeVariable) {
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, KRSize{300, 200}));
    const auto svg = exporter.svgData();
    ASSERT_TRUE(svg);
    const auto dir = ambrel_test::freshDir(folder + "-svg");
    views_test::save(dir / "graph.svg", *svg);
    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 300 -h 200 -b white -o " + (dir / "graph.png").string() +
                                         " " + (dir / "graph.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    ASSERT_TRUE(image);
    compareWithReference(*image, folder, name, writeVariable);
}

}  // namespace bars_test
