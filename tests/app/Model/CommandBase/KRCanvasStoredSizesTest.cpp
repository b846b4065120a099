#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_canvas_stored_sizes_test_file {

namespace {

std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> found;
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        const auto item = menu.itemAtIndex(i);
        found.push_back(item->isSeparator() ? "-" : item->title());
    }
    return found;
}

// Chooses the menu's item of that title as the menu does: its action to its target.
void choose(platform::Menu& menu, const std::string& title) {
    const int index = menu.indexOfItemWithTitle(title);
    ASSERT_GE(index, 0) << title;
    const auto item = menu.itemAtIndex(index);
    ASSERT_TRUE(item->target());
    item->target()->performAction(item->action(), *item);
}

}  // namespace

// The gear beside the drawing size keeps the size typed for every graph (in
// the user's settings), offers the sizes kept, lets one go, and sets a kept
// one as one undo step.
TEST(KRCanvasStoredSizes, TheGearKeepsOffersAndForgetsSizes) {
    graph_test::GraphDocument doc;
    KRCanvasSettings& canvas = *doc.addGraph()->canvasSettingsCommand();
    KRCanvasSettings::storedSizes().clear();
    canvas.drawingSize()->setPointStringRecordUndo("10cm,8cm", false);
    EXPECT_EQ(titles(*canvas.storedSizesMenu()), (std::vector<std::string>{"Add size to menu", "-", "Help"}));

    choose(*canvas.storedSizesMenu(), "Add size to menu");
    canvas.drawingSize()->setPointStringRecordUndo("400,300", false);
    choose(*canvas.storedSizesMenu(), "Add size to menu");
    EXPECT_EQ(platform::Settings::strings(KRCanvasSettings::kStoredSizesKey),
              (std::vector<std::string>{"10cm,8cm", "400,300"}));
    // The size shown is kept already: the menu offers to let it go.
    EXPECT_EQ(titles(*canvas.storedSizesMenu()),
              (std::vector<std::string>{"Remove size from menu", "-", "10cm,8cm", "400,300", "-", "Help"}));

    choose(*canvas.storedSizesMenu(), "10cm,8cm");
    EXPECT_EQ(canvas.drawingSize()->currentString(), "10cm,8cm");
    doc.undo.undo();
    EXPECT_EQ(canvas.drawingSize()->currentString(), "400,300");

    choose(*canvas.storedSizesMenu(), "Remove size from menu");
    EXPECT_EQ(platform::Settings::strings(KRCanvasSettings::kStoredSizesKey), (std::vector<std::string>{"10cm,8cm"}));
    EXPECT_EQ(titles(*canvas.storedSizesMenu()),
              (std::vector<std::string>{"Add size to menu", "-", "10cm,8cm", "-", "Help"}));
    KRCanvasSettings::storedSizes().clear();
    platform::Settings::remove(KRCanvasSettings::kStoredSizesKey);
}

}  // namespace kr_canvas_stored_sizes_test_file
