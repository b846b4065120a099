// A fit with a legend text stands in the automatic legend under that text,
// its parameters filled in from the fit the drawing pass made.
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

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

// Asking for the legend text fits nothing; the exported graph's legend shows
// the slope of the fit its drawing pass made, and after the data changed,
// the new slope.
TEST_F(FitFixture, TheLegendReadsTheFitOfTheDrawingPass) {
    const int64_t x = numbers("x", {0, 1, 2, 3}), steep = numbers("y", {1, 3, 5, 7}), flat = numbers("z", {1, 4, 7, 10});
    auto fitted = add(x, steep);
    auto legend = DataDrawingCommand::createNewFor<KRLegendCommand>(graph.get());
    graph->appendCommand(legend);
    legend->establishDependencyConnections();
    fitted->legendController().setXMLFormRecordUndo("slope <Label>Slope</Label>", false);

    const KRFitCommand& query = *fitted;
    EXPECT_EQ(query.legendName(), "slope {\\red Unknown}") << "no fit has been made yet";
    EXPECT_EQ(fitted->resultInForce(), nullptr) << "the query ran the fit";

    auto legendTextOfExport = [&] {
        KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{400, 300}));
        const auto svg = exporter.svgData();
        EXPECT_TRUE(svg);
        const std::string text = svg ? std::string(svg->begin(), svg->end()) : std::string();
        const size_t at = text.find(">slope ");
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('<', at) - at - 1);
    };
    EXPECT_EQ(legendTextOfExport(), "slope 2");
    ASSERT_TRUE(fitted->resultInForce());
    fitted->yColumn().setSelectionRecordUndo(flat, false);
    EXPECT_EQ(legendTextOfExport(), "slope 3");
}

}  // namespace
