// The "Suppliers" and "Clients" menus in a real document: columns read by
// plots of two graphs, the order of the entries across graphs, the titles
// of the fixed entries, and choosing a command of another graph.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "platform/UI/MenuRows.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {
using document_test::Fixture;

std::shared_ptr<platform::Menu> opened(KRDependencyTracker& tracker, uint64_t type) {
    auto item = platform::MenuItem::create("Menu");
    tracker.connectToMenuItemTrackerType(*item, type);
    item->submenu()->open();
    return item->submenu();
}

struct TwoGraphs : Fixture {
    TwoGraphs() {
        doc->addNewGraph();
        x = numbers(*doc, "x", {"1", "2"});
        y = numbers(*doc, "y", {"3", "4"});
        for (int g = 0; g < 2; ++g) graphs.push_back(static_cast<KRGraphEntry*>(doc->graphNumber(g))->drawing());
    }
    std::shared_ptr<KRPlotCommand> plot(int graph, const std::string& name) {
        auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(graphs[size_t(graph)]);
        p->setName(name);
        auto& table = doc->dataTable();
        p->setXColumnYColumn(*table.locationOfColumn(x.get()), *table.locationOfColumn(y.get()));
        graphs[size_t(graph)]->appendCommand(p);
        return p;
    }
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    std::shared_ptr<KRDataColumnSpecified> x, y;
    std::vector<DataDocumentDrawing*> graphs;
};
}  // namespace

TEST_F(TwoGraphs, AColumnsClientsAreThePlotsThatReadItInGraphOrder) {
    plot(1, "late");
    plot(0, "early");
    plot(1, "");
    auto menu = opened(x->clientTracker(), KRDependencyTracker::kColumnElsewhere);
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Commands:", "early", "late", "Untitled"}));
    auto& plotsMenu = *menu;
    EXPECT_EQ(plotsMenu.itemAtIndex(1)->imageName(), graphs[0]->commandList().back()->imageWithHeight(14));

    // The plot reads both columns through its column settings.
    auto reader = plot(0, "reader");
    menu = opened(reader->supplierTracker(), KRDependencyTracker::kCommandList);
    std::vector<std::string> suppliers = app_test::menuTitles(*menu);
    ASSERT_GE(suppliers.size(), 3u);
    auto columns = std::find(suppliers.begin(), suppliers.end(), "Columns:");
    ASSERT_NE(columns, suppliers.end());
    EXPECT_EQ(*(columns + 1), "x");
    EXPECT_EQ(*(columns + 2), "y");
}

TEST_F(TwoGraphs, ChoosingACommandOfAnotherGraphMakesThatGraphCurrent) {
    auto first = plot(0, "first");
    auto second = plot(1, "second");
    doc->selectGraphNumber(0);
    ASSERT_EQ(doc->currentGraph(), graphs[0]);
    EXPECT_EQ(doc->trackedObjectWithTag(KRTrackedKind::Command, second->serialNumber()), second.get());
    EXPECT_EQ(doc->trackedObjectWithTag(KRTrackedKind::Column, x->columnSerialNumber()), x.get());
    EXPECT_EQ(doc->trackedObjectWithTag(KRTrackedKind::Command, -7), nullptr);
    EXPECT_FALSE(second->trackedInCurrentGraph());
    EXPECT_TRUE(first->trackedInCurrentGraph());

    auto menu = opened(x->clientTracker(), KRDependencyTracker::kColumnElsewhere);
    menu->itemAtIndex(menu->indexOfItemWithTitle("second"))->choose();
    EXPECT_EQ(doc->currentGraph(), graphs[1]);
}

TEST_F(TwoGraphs, EntriesWithoutAPlaceAmongTheDrawingCommandsHaveTheirKindsTitle) {
    DataDocumentDrawing* graph = graphs[0];
    std::vector<std::string> fixed;
    for (const auto& entry : graph->commandList())
        if (!graph->locationOfDrawingCommand(entry.get())) fixed.push_back(entry->trackedTitle());
    EXPECT_EQ(fixed, (std::vector<std::string>{"Style", "Canvas", "Main Axis"}));
}

// x, a formula column 2*x, and a plot of that formula column against x: the
// walk through menus from the plot down to x and from x up to the plot.
TEST_F(TwoGraphs, AChainOfColumnsAndAPlotIsWalkedThroughSubmenusOfTheirOwn) {
    auto twice = KRDataColumnExpression::createEmptyFor(doc.get());
    twice->setName("twice");
    twice->setExpressionStringDuringCreation("2*x");
    doc->dataTable().appendColumnRecordUndo(twice, false);
    doc->dataTable().performUpdateColumnExpressions();
    auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(graphs[0]);
    p->setName("doubled");
    auto& table = doc->dataTable();
    p->setXColumnYColumn(*table.locationOfColumn(x.get()), *table.locationOfColumn(twice.get()));
    graphs[0]->appendCommand(p);

    // The formula column's suppliers: x alone, which reads from nothing (no
    // further submenu); its clients: the plot.
    auto suppliers = opened(twice->supplierTracker(), KRDependencyTracker::kColumnElsewhere);
    EXPECT_EQ(app_test::menuTitles(*suppliers), (std::vector<std::string>{"Columns:", "x"}));
    auto source = suppliers->itemAtIndex(1);
    EXPECT_EQ(source->tag(), int(x->columnSerialNumber()));
    EXPECT_EQ(source->submenu(), nullptr);
    auto clients = opened(twice->clientTracker(), KRDependencyTracker::kColumnElsewhere);
    EXPECT_EQ(app_test::menuTitles(*clients), (std::vector<std::string>{"Commands:", "doubled"}));

    // The plot's suppliers: both columns; the formula column's entry opens
    // its own suppliers, which list x.
    auto plotSuppliers = opened(p->supplierTracker(), KRDependencyTracker::kCommandList);
    const std::vector<std::string> titles = app_test::menuTitles(*plotSuppliers);
    auto columns = std::find(titles.begin(), titles.end(), "Columns:");
    ASSERT_NE(columns, titles.end());
    ASSERT_GE(titles.end() - columns, 3);
    EXPECT_EQ(std::vector<std::string>(columns + 1, columns + 3), (std::vector<std::string>{"x", "twice"}));
    auto formula = plotSuppliers->itemAtIndex(plotSuppliers->indexOfItemWithTitle("twice"));
    ASSERT_TRUE(formula->submenu());
    EXPECT_EQ(formula->submenu()->title(), "Track suppliers");
    formula->submenu()->open();
    EXPECT_EQ(app_test::menuTitles(*formula->submenu()), (std::vector<std::string>{"Columns:", "x"}));

    // From x upwards: the formula column, whose own clients are the plot.
    auto up = opened(x->clientTracker(), KRDependencyTracker::kColumnElsewhere);
    auto reader = up->itemAtIndex(up->indexOfItemWithTitle("twice"));
    ASSERT_TRUE(reader && reader->submenu());
    EXPECT_EQ(reader->submenu()->title(), "Track clients");
    reader->submenu()->open();
    EXPECT_EQ(app_test::menuTitles(*reader->submenu()), (std::vector<std::string>{"Commands:", "doubled"}));

    // Laid out in a context menu, each walk stays one row that opens its
    // own submenu, not a heading over the objects it lists.
    platform::Menu context;
    auto entry = platform::MenuItem::create("Suppliers");
    p->supplierTracker().connectToMenuItemTrackerType(*entry, KRDependencyTracker::kCommandList);
    context.addItem(platform::MenuItem::create("Help"));
    context.addItem(entry);
    const auto rows = platform::spreadMenuRows(context);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], entry);
    EXPECT_TRUE(rows[1]->isEnabled());

    // Choosing the source column from the formula column's suppliers selects it.
    doc->dataTable().selectColumnInList(twice.get());
    suppliers->itemAtIndex(1)->choose();
    EXPECT_EQ(doc->dataTable().selectedInColumnList(), std::vector<AmbrelColumn*>{x.get()});
}
