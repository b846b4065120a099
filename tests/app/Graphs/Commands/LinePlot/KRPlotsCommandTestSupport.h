#pragma once
// A document with a table of columns (row numbers first) and a graph
// holding one multi-column plot, for the tests of that command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

namespace plots_test {

using Points = std::vector<std::pair<double, double>>;

// The points of each segment of a plot, in order.
inline std::vector<Points> segmentsOf(const KRPlotSingleController::PlotPtr& plot) {
    std::vector<Points> out;
    if (!plot || !plot->plotPointer()) return out;
    const DoubleArray& a = plot->plotPointer()->data();
    for (long c = 0; c < a.n();) {
        const long count = static_cast<long>(a(1, c));
        Points segment;
        for (long k = 1; k <= count; ++k) segment.push_back({a(0, c + k), a(1, c + k)});
        out.push_back(segment);
        c += count + 1;
    }
    return out;
}

struct PlotsFixture : ::testing::Test {
    PlotsFixture() { app_test::clearMessages(); }

    std::shared_ptr<KRPlotsCommand> plots() {
        if (!command) {
            command = DataDrawingCommand::createNewFor<KRPlotsCommand>(graph.get());
            command->establishDependencyConnections();
            command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        }
        return command;
    }
    // The command with "Locations" at x and one row per column of ys.
    std::shared_ptr<KRPlotsCommand> plotsOf(int64_t x, const std::vector<int64_t>& ys) {
        auto p = plots();
        p->domainColumn().setStartingSelection(x);
        for (size_t i = 0; i < ys.size(); ++i) {
            auto row = i < p->rows().size() ? p->rows()[i] : p->addLineAfter(*p->rows().back());
            row->column().setStartingSelection(ys[i]);
        }
        return p;
    }
    KRPlotSingleController& row(size_t i) { return *command->rows().at(i); }

    plot_test::PlotDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRPlotsCommand> command;
};

}  // namespace plots_test
