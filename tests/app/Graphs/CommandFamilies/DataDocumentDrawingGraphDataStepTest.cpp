// The data step of a drawing pass: the graph brings the data of every
// command up to date before it asks for ranges, so a pass after a change of
// a column shows the change, while a command's range questions only read
// what the last step left.
#include <gtest/gtest.h>

#include <functional>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

// A fixture made once per kind inside a test.
struct DataStepFixture : points_test::PointsFixture {
    void TestBody() override {}
    DataStepFixture() {
        for (int a : {0, 1}) graph->mainAxisCommand()->axis(a).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    }
    // The data ranges of the main axes after one pass: {x min, x max, y min, y max}.
    std::vector<double> rangesOfAPass() {
        auto layout = graph->prepareForGraph(KRSize{400, 300}, 1, false, nullptr, nullptr);
        if (!layout || layout->xRanges.empty() || layout->yRanges.empty()) return {};
        const auto& x = layout->xRanges[0];
        const auto& y = layout->yRanges[0];
        if (!x || x->isEmpty() || !y || y->isEmpty()) return {};
        return {x->minV(), x->maxV(), y->minV(), y->maxV()};
    }
    void setCell(int64_t column, int64_t row, const char* text) {
        doc.dataTable.setObjectValueForColumnRowReloadData(platform::PropertyList::string(text), column, row, false);
    }
};

// A command of each kind that reads data, drawing y against x with bars of e below and above y.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<KRDrawingCommand>(DataStepFixture&, int64_t x, int64_t y, int64_t e)> make;
};

const Kind kKinds[] = {
    {"points",
     [](DataStepFixture& f, int64_t x, int64_t y, int64_t e) -> std::shared_ptr<KRDrawingCommand> {
         f.choose("X", x);
         f.choose("Y", y);
         f.setTag("Error Style", 2);
         f.choose("Positive Y Error", e);
         return f.command;
     }},
    {"plot",
     [](DataStepFixture& f, int64_t x, int64_t y, int64_t e) -> std::shared_ptr<KRDrawingCommand> {
         auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(f.graph.get());
         p->setXColumnYColumn(x, y);
         p->errorStyle().setTagRecordUndo(2, false);
         p->errorPosY().setSelectionRecordUndo(e, false);
         return p;
     }},
};

TEST(DataDocumentDrawingGraphDataStep, EveryPassReadsTheColumnsAsTheyAreNow) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        DataStepFixture f;
        const int64_t x = f.numbers("x", {"1", "2", "3"});
        const int64_t y = f.numbers("y", {"10", "20", "30"});
        const int64_t e = f.numbers("e", {"1", "1", "1"});
        auto command = kind.make(f, x, y, e);
        f.graph->appendCommand(command);
        EXPECT_EQ(f.rangesOfAPass(), (std::vector<double>{1, 3, 9, 31}));

        f.setCell(x, 2, "7");
        f.setCell(e, 2, "4");
        // A range question reads what the last data step left.
        EXPECT_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 3);
        EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, 31);
        // The next pass brings the points and the bars up to date first.
        EXPECT_EQ(f.rangesOfAPass(), (std::vector<double>{1, 7, 9, 34}));
    }
}

TEST(DataDocumentDrawingGraphDataStep, TheStepFollowsTheKindOfTheAxes) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        DataStepFixture f;
        const int64_t x = f.numbers("x", {"-1", "2", "3"});
        const int64_t y = f.numbers("y", {"10", "20", "30"});
        const int64_t e = f.numbers("e", {"", "", ""});
        auto command = kind.make(f, x, y, e);
        f.graph->appendCommand(command);
        EXPECT_EQ(f.rangesOfAPass()[0], -1);
        // A logarithmic x axis: the step rebuilds the data without the row at x = -1.
        f.graph->mainAxisCommand()->axis(0).linOrLog->setTagRecordUndo(2, false);
        f.graph->updateCommandData();
        EXPECT_EQ(command->domainRangeXLinearYLinear(false, true).minR, 2);
    }
}

}  // namespace
