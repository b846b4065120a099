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
#include "tests/app/Graphs/Commands/Support/CommandFixture.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace bars_test {

// A document with a data table and a graph holding one command of a kind,
// connected to the style sheet, and the columns the tests fill.
using command_test::CommandFixture;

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

inline std::shared_ptr<VQ1DAdezDrawingInfo> window(double x0, double x1, double y0, double y1) {
    return command_test::squareInfo(x0, x1, y0, y1);
}

using drawing_test::all;
using drawing_test::collect;

// The loops of a path leaf as point lists.
inline std::vector<std::vector<_Point2D>> loopsOf(const std::shared_ptr<VQDrawingPathFromObj>& leaf) {
    return markers_test::loops(leaf);
}

using command_test::compareChartWithReference;
using command_test::compareWithReference;

}  // namespace bars_test
