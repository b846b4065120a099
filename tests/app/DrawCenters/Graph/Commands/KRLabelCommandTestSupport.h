#pragma once
// A document with a Cartesian graph for the label tests: labels made as the
// graph makes them, and drawing information for a window of data onto the
// plot rectangle (50, 40, 300, 200) of a 400 x 300 drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawCenters/Graph/Commands/KRLabelCommand.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRPointInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/DrawCenters/Graph/GraphTestSupport.h"

namespace label_test {

// Data x in [x0, x1] and y in [y0, y1] onto the plot rectangle (50, 40, 300, 200).
inline std::shared_ptr<VQ1DAdezDrawingInfo> plotInfo(double x0 = 0, double x1 = 10, double y0 = 0, double y1 = 10) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect plot{50, 40, 300, 200};
    info->setGraphRegion(plot);
    info->setAxisRegion(plot);
    info->setDrawRegion(VQRect{0, 0, 400, 300});
    info->setAxisRect(plot);
    // d = (v + s)·k: x0 lands on 50, x1 on 350.
    const double kx = 300 / (x1 - x0), ky = 200 / (y1 - y0);
    info->setXLinearShiftScale(50 / kx - x0, kx);
    info->setYLinearShiftScale(40 / ky - y0, ky);
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    info->setYCoordinateForXAxis(40);
    info->setXCoordinateForYAxis(50);
    info->setDestinationIsResolutionIndependentResolutionScale(false, 1);
    info->setPrepareForScale(1);
    info->setDrawingToScreen(true);
    info->setFinalScale(1);
    return info;
}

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

// The path leaves of a drawing tree, in order.
inline void collectBezier(const VQDrawingBasic::Ptr& node, std::vector<std::shared_ptr<VQDrawingPathBezier>>& out) {
    if (auto path = std::dynamic_pointer_cast<VQDrawingPathBezier>(node)) out.push_back(path);
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node))
        for (const auto& child : group->children()) collectBezier(child, out);
}
inline std::vector<std::shared_ptr<VQDrawingPathBezier>> beziersOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<VQDrawingPathBezier>> out;
    collectBezier(node, out);
    return out;
}

}  // namespace label_test
