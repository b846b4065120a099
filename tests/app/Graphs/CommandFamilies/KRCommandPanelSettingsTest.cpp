// A kind's panel takes over and lets go of the controls of exactly its named
// settings but those it keeps out (and the row's switches): a setting a kind
// adds later comes into the panel without a list to keep up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

// The kinds whose row has no panel of its own to take controls over into
// (the box, the colour ramp legend and the plot: the panel builder's lines hold them).
const std::set<std::string> kKindsWithoutPanel = {"Box",       "Close", "Color Ramp Legend", "Connection", "Lines",
                                                   "Main Axis", "Open",  "Plot",              "Scatter",    "Text Block"};

// A control for each setting of a kind that takes one in a panel; false for
// the settings this cannot make one for.
bool giveControl(KRInputController& input) {
    if (auto* menu = dynamic_cast<KRMenuInputController*>(&input)) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        menu->copyMenuItemsInto(*popUp->menu());
        menu->setPopUpMenu(popUp);
    } else if (auto* column = dynamic_cast<KRColumnSelectorController*>(&input)) {
        column->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    } else if (auto* color = dynamic_cast<KRColorSelectorController*>(&input)) {
        color->setColorWell(std::make_shared<KRColorWell>());
    } else if (auto* tokens = dynamic_cast<KRTokenInputController*>(&input)) {
        tokens->connectField(std::make_shared<platform::TokenField>());
    } else if (auto* field = dynamic_cast<KRTextFieldInputController*>(&input)) {
        field->connectField(std::make_shared<platform::TextField>());
    } else {
        return false;
    }
    return input.hasConnectedUI();
}

std::vector<std::string> given(DataDrawingCommand& command, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (KRInputController* input = command.objectWithName(name); input && giveControl(*input)) out.push_back(name);
    return out;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(KRCommandPanelSettings, EveryKindMovesAndLetsGoOfItsNamedSettingsButThoseItKeepsOut) {
    graph_test::GraphDocument document;
    auto graph = document.addGraph();
    std::set<std::string> withoutPanel;
    for (const std::string& type : KRCommandRegistry::shared().kinds()) {
        SCOPED_TRACE(type);
        auto command = KRCommandRegistry::shared().create(type, graph.get());
        auto twin = KRCommandRegistry::shared().create(type, graph.get());
        ASSERT_TRUE(command && twin);
        const std::vector<std::string> names = command->objectNames(), panel = command->panelSettingNames();
        for (const std::string& out : command->settingsOutsidePanel())
            EXPECT_TRUE(contains(names, out)) << "kept out but not a setting: " << out;
        const std::vector<std::string> twinGiven = given(*twin, names);
        app_test::clearMessages();
        command->moveUIFrom(twin.get());
        if (app_test::received("Should overwrite")) {
            withoutPanel.insert(type);
            continue;
        }
        for (const std::string& name : twinGiven) {
            const bool moved = command->objectWithName(name)->hasConnectedUI();
            EXPECT_EQ(moved, contains(panel, name)) << name << (moved ? " moved though kept out" : " not moved");
            EXPECT_NE(twin->objectWithName(name)->hasConnectedUI(), moved) << name;
        }
        // The settings kept out keep controls they have when the panel goes.
        std::vector<std::string> outside;
        for (const std::string& name : names)
            if (!contains(panel, name)) outside.push_back(name);
        const std::vector<std::string> keep = given(*command, outside);
        command->disconnectUI();
        for (const std::string& name : names) {
            const bool shown = command->objectWithName(name)->hasConnectedUI();
            if (contains(panel, name)) {
                EXPECT_FALSE(shown) << name << " still shown";
            }
            if (contains(keep, name)) {
                EXPECT_TRUE(shown) << name << " let go though kept out";
            }
        }
    }
    EXPECT_EQ(withoutPanel, kKindsWithoutPanel);
}

// A setting connected by name after the others is in the panel by itself.
TEST(KRCommandPanelSettings, ASettingAddedByNameIsInThePanel) {
    graph_test::GraphDocument document;
    auto graph = document.addGraph();
    auto command = KRCommandRegistry::shared().create("Histogram", graph.get());
    ASSERT_TRUE(command);
    const std::vector<std::string> names = command->panelSettingNames();
    EXPECT_FALSE(contains(names, "Exclude")) << "the row's switch";
    EXPECT_FALSE(contains(names, "Hide")) << "the row's switch";
    EXPECT_TRUE(contains(names, "Smooth Per Bin"));
    auto added = std::make_shared<KRMenuInputController>();
    ASSERT_TRUE(command->connectWithName(added, "Added Later"));
    EXPECT_EQ(command->panelSettingNames().back(), "Added Later");
}

}  // namespace
