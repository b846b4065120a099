#pragma once
// A document with a table (row numbers first) and a polar graph with its
// head commands, for the tests of the polar graph and its commands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

namespace polar_test {

using PL = platform::PropertyList;

struct PolarFixture : ::testing::Test {
    PolarFixture() {
        app_test::clearMessages();
        graph = DataDocumentDrawingPolar::createWithDocument(&doc);
        doc.graphs.push_back(graph);
    }
    // A plot of the two columns, its line 1 unit wide.
    std::shared_ptr<KRPlotCommandPolar> plotOf(int64_t theta, int64_t r) {
        auto p = DataDrawingCommand::createNewFor<KRPlotCommandPolar>(graph.get());
        graph->appendCommand(p);
        p->establishDependencyConnections();
        p->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        p->setThetaColumnRColumn(theta, r);
        return p;
    }

    command_test::TableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingPolar> graph;
};

// A linear mapping centred at (cx, cy), r scaled by s, theta in degrees.
inline VQPolarDrawingInfo::Ptr degrees(double cx = 100, double cy = 100, double s = 10, bool screen = true) {
    auto info = VQPolarDrawingInfo::createWithX(cx, cy, s, 0, 2 * M_PI / 360, 0, true);
    info->setGraphRegion(VQRect{0, 0, 2 * cx, 2 * cy});
    info->setDrawRegion(VQRect{0, 0, 2 * cx, 2 * cy});
    info->setRRange(VQBoundingRangeCreate(0, 10));
    info->setPrepareForScale(1);
    if (!screen) info->setDestinationIsResolutionIndependentResolutionScale(true, 4);
    return info;
}

// The loops of a plot: (theta, r) per point, one vector per loop.
inline std::vector<std::vector<std::pair<double, double>>> loopsOf(const KRPlotCommandPolar::PlotPtr& plot) {
    std::vector<std::vector<std::pair<double, double>>> loops;
    const Plot1D* p = plot ? plot->plotPointer() : nullptr;
    if (!p || p->IsEmpty()) return loops;
    const DoubleArray& a = p->data();
    for (long c = 0; c < p->NumberOfColumns();) {
        const long k = static_cast<long>(a(1, c));
        loops.emplace_back();
        for (long i = c + 1; i <= c + k; ++i) loops.back().emplace_back(a(0, i), a(1, i));
        c += k + 1;
    }
    return loops;
}

}  // namespace polar_test
