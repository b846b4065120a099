#pragma once
// A document with a table of columns (row numbers first) and a Cartesian
// graph holding one line plot, for the plot command tests.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingTextRun.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

namespace plot_test {

// The document of the plot tests: a table of columns (row numbers first).
using PlotDocument = command_test::TableTestDocument;

// A plot as a document makes one, its line 1 unit wide (the tests draw
// without binding "pen" to a style sheet).
inline std::shared_ptr<KRPlotCommand> newPlot(DataDocumentDrawing* graph) {
    auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(graph);
    p->establishDependencyConnections();
    p->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    return p;
}

struct PlotFixture : ::testing::Test {
    PlotFixture() { app_test::clearMessages(); }
    std::shared_ptr<KRPlotCommand> plot() {
        if (!command) command = newPlot(graph.get());
        return command;
    }
    std::shared_ptr<KRPlotCommand> plotOf(int64_t x, int64_t y) {
        plot()->setXColumnYColumn(x, y);
        return command;
    }

    PlotDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRPlotCommand> command;
};

using command_test::linearInfo;
using command_test::nodesOf;

}  // namespace plot_test
