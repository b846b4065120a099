#pragma once
// A document with a Cartesian graph for the function command tests: function
// commands made as the graph makes them, drawing information for a linear or
// logarithmic window onto a 400 x 300 region, and the independent references
// the numbers are checked against (numpy's Mersenne Twister, scipy's
// minimiser and root finder) run under the system's Python.
#include <gtest/gtest.h>

#include <array>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"
#include "tests/support/TestSupport.h"

namespace function_test {

struct FunctionFixture : ::testing::Test {
    FunctionFixture() { app_test::clearMessages(); }

    // A command of the graph with the function over the interval, its line 1 unit wide.
    std::shared_ptr<KRFunctionCommand> add(const std::string& function, const std::string& range = "0,1") {
        auto command = DataDrawingCommand::createNewFor<KRFunctionCommand>(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        command->functionInput().setStringValueRecordUndo(function, false);
        command->range().setRangeStringRecordUndo(range, false);
        return command;
    }

    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

// The drawing and reference helpers every family's tests share.
using command_test::exact;
using command_test::pixelAtData;
using command_test::Points;
using command_test::pointsOf;
using command_test::pythonNumbers;
using command_test::readByPython;
using command_test::renderedThroughSVG;
using command_test::runPython;
using command_test::windowInfo;
using command_test::writtenByPython;

}  // namespace function_test
