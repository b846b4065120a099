#pragma once
// A document with a table and a Cartesian graph holding box commands, for
// the box command tests: commands made as the graph makes them, pointed at
// columns, and the data step of a drawing pass.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

namespace box_test {

using Loop = std::vector<std::pair<double, double>>;

inline std::vector<Loop> loopsOf(const VQContainerPath2D& container) {
    const Path2D& path = container.path2D();
    const int* c = path.Connections().Pointer();
    const _Point2D* p = path.Points().Pointer();
    std::vector<Loop> loops;
    for (long i = 0; i < path.ConnectionsLength();) {
        const int count = c[i++];
        Loop loop;
        for (int k = 0; k < count; ++k, ++i) loop.emplace_back(p[c[i]].x, p[c[i]].y);
        loops.push_back(loop);
    }
    return loops;
}

inline std::vector<Loop> loopsOf(const VQDrawingPathFromObj& node) { return loopsOf(*node.path()); }

struct BoxFixture : ::testing::Test {
    BoxFixture() { app_test::clearMessages(); }
    // A box command of the value column (and location column), lines 1 unit wide.
    std::shared_ptr<KRBoxCommand> add(int64_t values, int64_t locations = -1) {
        auto command = KRBoxCommand::createNewFor(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->lineWidth().setNumberStringRecordUndo("1", false);
        command->pointSize().setNumberStringRecordUndo("5", false);
        command->setValueColumn(values);
        if (locations >= 0) command->setPositionColumn(locations);
        return command;
    }
    static void update(KRBoxCommand& c, bool xLinear = true, bool yLinear = true) {
        c.updateDataXLinearYLinear(xLinear, yLinear);
    }
    static void setTag(KRMenuInputController& menu, int32_t tag) { menu.setTagRecordUndo(tag, false); }
    static void setText(KRNumberInputController& input, const std::string& text) {
        input.setNumberStringRecordUndo(text, false);
    }

    command_test::TableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

}  // namespace box_test
