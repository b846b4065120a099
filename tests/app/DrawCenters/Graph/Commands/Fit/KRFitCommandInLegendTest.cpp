// A fit with a legend text stands in the automatic legend under that text,
// its parameters filled in.
#include "app/DrawCenters/Graph/Commands/Legend/KRLegendCommand.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "tests/app/DrawCenters/Graph/Commands/Fit/KRFitCommandTestSupport.h"

using fit_test::FitFixture;

namespace {

TEST_F(FitFixture, AFitWithALegendTextIsListedByTheLegend) {
    auto fitted = fit({0, 1, 2, 3}, {1, 3, 5, 7});
    auto legend = DataDrawingCommand::createNewFor<KRLegendCommand>(graph.get());
    graph->appendCommand(legend);
    legend->establishDependencyConnections();
    fitted->legendController().setStringValueRecordUndo("line fit", false);
    const auto listed = legend->controllersInLegend();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().front()->legendName(), "line fit");
    // Without a text it is left out.
    fitted->legendController().setStringValueRecordUndo("", false);
    EXPECT_TRUE(legend->controllersInLegend().empty());
}

}  // namespace
