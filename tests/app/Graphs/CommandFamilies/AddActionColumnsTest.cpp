// The menus' add actions in a whole document take the columns the user
// selected in the table (placing the new command clears the document's
// selections, so they are read first): points take x and y from them, a
// histogram and a lines command the first selected column (the leftmost); the columns
// taken are deselected, the others stay selected.
#include <gtest/gtest.h>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct AddOneColumn : document_test::Fixture {
    AddOneColumn() {
        doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "time_h", {"0", "1", "2"});
        numbers(*doc, "od600_wt", {"0.1", "0.2", "0.4"});
        numbers(*doc, "od600_mut", {"0.1", "0.15", "0.2"});
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    int64_t at(const std::string& name) {
        for (int64_t i = 0; i < doc->dataTable().numberOfColumns(); ++i)
            if (AmbrelColumn* c = doc->dataTable().columnNumber(i); c && c->name() == name) return i;
        return -1;
    }
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawingGraph* graph = nullptr;
};

}  // namespace

TEST_F(AddOneColumn, AHistogramOrLinesTakesTheFirstSelectedColumn) {
    ASSERT_TRUE(graph);
    const int64_t wt = at("od600_wt"), mut = at("od600_mut");
    for (auto [action, setting] : {std::pair{"addHistogram:", "Data"}, std::pair{"addLines:", "Values"}}) {
        SCOPED_TRACE(action);
        doc->dataTable().selectColumnNumbers({wt, mut});
        auto added = graph->addCommandForAction(action);
        ASSERT_TRUE(added);
        auto* column = dynamic_cast<KRColumnSelectorController*>(added->objectWithName(setting));
        ASSERT_TRUE(column);
        EXPECT_EQ(column->selectedColumn(), doc->dataTable().columnNumber(wt));
        EXPECT_EQ(doc->dataTable().selectedColumnNumbers(), (std::vector<int64_t>{mut}));
        // Nothing selected: the setting starts empty.
        doc->dataTable().selectColumnNumbers({});
        auto empty = graph->addCommandForAction(action);
        ASSERT_TRUE(empty);
        EXPECT_FALSE(dynamic_cast<KRColumnSelectorController*>(empty->objectWithName(setting))->somethingSelected());
    }
}

TEST_F(AddOneColumn, PointsTakeTheSelectedColumnsNotTheFirstTwo) {
    ASSERT_TRUE(graph);
    const int64_t time = at("time_h"), wt = at("od600_wt"), mut = at("od600_mut");
    doc->dataTable().selectColumnNumbers({time, mut});
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->xSelector().selectedColumn(), doc->dataTable().columnNumber(time));
    EXPECT_EQ(points->ySelector().selectedColumn(), doc->dataTable().columnNumber(mut));
    EXPECT_TRUE(doc->dataTable().selectedColumnNumbers().empty());
    // Without a selection: the first two number columns.
    auto first = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ySelector().selectedColumn(), doc->dataTable().columnNumber(wt));
}
