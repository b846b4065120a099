#pragma once
// A document with a data table and a graph holding one simple bars command,
// number and text columns the tests fill, bar rows set to columns, and the
// drawing informations of the bars tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/app/Graphs/Commands/Support/CommandFixture.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace simplebars_test {

using drawing_test::all;
using command_test::squareInfo;

struct SimpleBarsFixture : command_test::CommandFixture<KRSimpleBarsCommand> {
    KRColumnLink* column(int64_t position) { return doc.dataTable.columnNumber(position); }
    // One bar row per list of cells, the first in the row the command starts with.
    void bars(const std::vector<std::vector<std::string>>& series) {
        std::vector<KRColumnLink*> columns;
        for (size_t i = 0; i < series.size(); ++i) columns.push_back(column(numbers("c" + std::to_string(i), series[i])));
        ASSERT_TRUE(command->addDroppedColumns(columns));
    }
    KRSimpleBarsSingleController& row(size_t i) { return *command->rows().at(i); }
    void type(int32_t tag) { command->barTypeSetting().setTagRecordUndo(tag, false); }
    void update(bool xLinear = true, bool yLinear = true) { command->updateCacheXLinearYLinear(xLinear, yLinear); }
    std::shared_ptr<VQDrawingGroup> draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        update(info->xLinear(), info->yLinear());
        KRDrawingScratch scratch;
        return command->computeDrawingObjectForScale(info, scratch);
    }
    const KRSimpleBarsValues& values(size_t i) { return command->cachedValues()->at(i); }
};

inline void expectRange(const VQBoundingRange& r, double lo, double hi, const char* what = "") {
    SCOPED_TRACE(what);
    ASSERT_TRUE(r.couldBeFound);
    EXPECT_NEAR(r.minR, lo, 1e-9);
    EXPECT_NEAR(r.maxR, hi, 1e-9);
}

}  // namespace simplebars_test
