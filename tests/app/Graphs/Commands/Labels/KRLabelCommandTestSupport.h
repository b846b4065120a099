#pragma once
// A document with a Cartesian graph for the label tests: labels made as the
// graph makes them, and drawing information for a window of data onto the
// plot rectangle (50, 40, 300, 200) of a 400 x 300 drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Support/PlotRectTestSupport.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace label_test {

struct LabelFixture : ::testing::Test {
    LabelFixture() { app_test::clearMessages(); }

    std::shared_ptr<KRLabelCommand> add() {
        auto label = DataDrawingCommand::createNewFor<KRLabelCommand>(graph.get());
        graph->appendCommand(label);
        label->establishDependencyConnections();
        return label;
    }
    // The drawing the graph's view would get (the label keeps its information for hit tests).
    std::shared_ptr<VQDrawingGroup> draw(KRLabelCommand& label, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRClickRegions regions;
        label.clearCachedDrawing();
        return label.drawingObjectForScale(info, 1, regions);
    }
    static _Point2D at(const VQ1DAdezDrawingInfo& info, double x, double y) {
        return {info.transformX(x), info.transformY(y)};
    }

    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

// The helpers of drawing onto the plot rectangle and of stored forms.
using command_test::beziersOf;
using command_test::plotInfo;
using command_test::readByPython;
using command_test::readCommand;
using command_test::textsOf;
using command_test::writtenByPython;

}  // namespace label_test
