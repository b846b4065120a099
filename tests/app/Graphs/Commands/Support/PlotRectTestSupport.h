#pragma once
// What the command tests draw onto a plot rectangle and read back: drawing
// information for a window of data onto the plot rectangle (50, 40, 300, 200)
// of a 400 x 300 drawing, the path and text leaves of a drawing tree, a
// command's stored form read back by Python and a command made through the
// registry from a stored list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

namespace command_test {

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

// The text leaves of a drawing tree, in order.
inline std::vector<std::shared_ptr<VQDrawingExpressionText>> textsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<VQDrawingExpressionText>> out;
    std::function<void(const VQDrawingBasic::Ptr&)> walk = [&](const VQDrawingBasic::Ptr& n) {
        if (auto t = std::dynamic_pointer_cast<VQDrawingExpressionText>(n)) out.push_back(t);
        if (auto g = std::dynamic_pointer_cast<VQDrawingGroup>(n))
            for (const auto& c : g->children()) walk(c);
    };
    walk(node);
    return out;
}

// A command of the graph made through the registry from a stored list.
template <class T>
std::shared_ptr<T> readCommand(DataDocumentDrawingGraph& graph, const std::string& type, const platform::PropertyList& list) {
    auto command = std::dynamic_pointer_cast<T>(KRCommandRegistry::shared().create(type, &graph));
    EXPECT_TRUE(command);
    if (!command) return nullptr;
    command->fillFromPropertyListDataFile(list, nullptr);
    graph.appendCommand(command);
    command->establishDependencyConnections();
    return command;
}

// A command's stored form written as XML and read back by plistlib: what the script prints.
inline std::string readByPython(DataDrawingCommand& command, const std::string& script) {
    return readByPython(command.propertyList(platform::PropertyList()), script);
}

}  // namespace command_test
