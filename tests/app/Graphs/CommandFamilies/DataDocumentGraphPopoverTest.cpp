// The graph popover opened from the menu, its buttons adding a label to the graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRToolbarButtonController.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"

namespace fs = std::filesystem;

namespace {

struct MenuRows : ::testing::Test {
    MenuRows() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, platform::GraphicsSize{1000, 700});
        window->adjustViewsInContentView();
        a = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
        b = KRDataColumnSpecified::createFromListForDocument({"3", "4"}, doc.get());
        doc->dataTable().insertColumnsAt({a, b}, 1, false);
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    ~MenuRows() override {
        if (graph) graph->setDrawView(nullptr);
        window.reset();
        platform::RunLoop::main().drain();
    }
    std::optional<bool> validate(const std::string& action, platform::MenuItem* into = nullptr) {
        auto item = platform::MenuItem::create("");
        item->setAction(action);
        platform::MenuItem& used = into ? *into : *item;
        used.setAction(action);
        return window->validateMenuItem(used);
    }
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
    std::shared_ptr<KRDataColumnSpecified> a, b;
    DataDocumentDrawingGraph* graph = nullptr;
};

}  // namespace

TEST_F(MenuRows, TheGraphPopoverOpensFromTheMenuAndItsButtonsReachTheGraph) {
    EXPECT_EQ(window->toolbarController("Zoom"), nullptr);
    KRToolbarButtonController* controller = window->toolbarController("Graph");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(window->toolbarController("Graph"), controller) << "made once and kept";
    EXPECT_EQ(controller->nibName(), "Toolbar - Graph");
    EXPECT_EQ(controller->imageName(), "ToolbarGraph");
    auto item = platform::MenuItem::create("");
    item->setAction("showGraphWindow:");
    EXPECT_EQ(window->validateMenuItem(*item), true);
    EXPECT_TRUE(window->performMenuAction(*item));
    EXPECT_TRUE(controller->popoverShown());
    // A button of the popover adds its command to the current graph.
    const int64_t commands = graph->numberOfCommandsInList();
    EXPECT_TRUE(controller->createButtonClicked("addLabel"));
    EXPECT_EQ(graph->numberOfCommandsInList(), commands + 1);
    EXPECT_FALSE(controller->createButtonClicked("noSuchAction"));
}


