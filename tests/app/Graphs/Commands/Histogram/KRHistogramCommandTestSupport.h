#pragma once
// A document with a table of columns and a Cartesian graph holding
// histograms, for the histogram tests: commands made as the graph makes
// them, the data step of a drawing pass for given axis kinds, the points of
// a plot, and Python (numpy) as the independent reference.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

namespace histogram_test {

using HistogramDocument = command_test::TableTestDocument;

struct HistogramFixture : ::testing::Test {
    HistogramFixture() { app_test::clearMessages(); }

    // A histogram of the column (and weight column), its line 1 unit wide.
    std::shared_ptr<KRHistogramCommand> add(int64_t data, int64_t weight = -1) {
        auto command = KRHistogramCommand::createNewFor(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        command->setValueColumn(data);
        if (weight >= 0) command->weight().setStartingSelection(weight);
        return command;
    }
    std::shared_ptr<KRHistogramCommand> of(const std::vector<double>& values) { return add(doc.addNumbers(values)); }
    // The data step of a pass with these axis kinds.
    static void update(KRHistogramCommand& c, bool xLinear = true, bool yLinear = true) {
        c.updateDataXLinearYLinear(xLinear, yLinear);
    }
    static void setTag(KRMenuInputController& menu, int32_t tag) { menu.setTagRecordUndo(tag, false); }

    HistogramDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

// The points of a plot (headers left out), and its segment lengths.
using command_test::Points;
using command_test::pointsOf;
inline std::vector<long> segmentLengths(const VQContainerPlot1D& plot) {
    std::vector<long> lengths;
    const DoubleArray a = plot.plotPointer()->data();
    for (long h = 0; h < a.n();) {
        const long k = static_cast<long>(a(1, h));
        lengths.push_back(k);
        h += k + 1;
    }
    return lengths;
}

using command_test::exact;
using command_test::pythonNumbers;

}  // namespace histogram_test
