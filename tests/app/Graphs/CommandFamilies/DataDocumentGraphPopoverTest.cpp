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
#include "tests/app/Windows/DocumentWindow/MenuRowsTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Takes the window and the current graph from the shared fixture and adds nothing but the name the
// test is listed under.
struct MenuRows : document_window_test::MenuRowsFixture {};

}  // namespace

TEST_F(MenuRows, TheGraphPopoverOpensFromTheMenuAndItsButtonsReachTheGraph) {
    // A toolbar name without a controller gives null instead of a new controller.
    EXPECT_EQ(window->toolbarController("Zoom"), nullptr);
    KRToolbarButtonController* controller = window->toolbarController("Graph");
    ASSERT_NE(controller, nullptr);
    // The menu action below must open the popover of this same object, since popoverShown() is
    // asked of the pointer fetched here.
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
    // Buttons pass the bare action name, without the colon that menu actions carry.
    EXPECT_TRUE(controller->createButtonClicked("addLabel"));
    EXPECT_EQ(graph->numberOfCommandsInList(), commands + 1);
    // An unknown name is answered with false.
    EXPECT_FALSE(controller->createButtonClicked("noSuchAction"));
}


