// What a user's pick in a pop-up sends: the pop-up's own action with the
// item selected; in a pull-down (an export pop-up) the item's own action to
// its own target, the button still showing its title.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"

namespace {
struct ChoiceRecorder : platform::ControlTarget {
    std::vector<std::string> actions;
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
};
}  // namespace

TEST(PopUpButtonChoice, APullDownsItemActsItselfAndTheTitleStays) {
    ChoiceRecorder popUpTarget, itemTarget;
    platform::PopUpButton popUp;
    popUp.addItemWithTitle("Export");
    popUp.addItemWithTitle("Plain");
    popUp.menu()->addItem(platform::MenuItem::createWithAction("Copy Parameters", &itemTarget, "copyParameterTable:"));
    popUp.setTarget(&popUpTarget);
    popUp.setAction("choose:");
    popUp.selectItemAtIndex(0);

    // A pop-up selects what is picked and sends its own action, whatever the item's target.
    popUp.userSelects(2);
    EXPECT_EQ(popUpTarget.actions, std::vector<std::string>{"choose:"});
    EXPECT_TRUE(itemTarget.actions.empty());
    EXPECT_EQ(popUp.indexOfSelectedItem(), 2);

    popUpTarget.actions.clear();
    popUp.selectItemAtIndex(0);
    popUp.setPullsDown(true);
    popUp.userSelects(2);
    EXPECT_EQ(itemTarget.actions, std::vector<std::string>{"copyParameterTable:"});
    EXPECT_TRUE(popUpTarget.actions.empty());
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0) << "the pop-up still shows its title";

    // An item without a target of its own sends the pull-down's action.
    popUp.userSelects(1);
    EXPECT_EQ(popUpTarget.actions, std::vector<std::string>{"choose:"});
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0);
}

// An item that opens a submenu is no choice: the pop-up keeps its item and
// sends nothing; the submenu opens at the button for the choice.
TEST(PopUpButtonChoice, AnItemWithASubmenuOpensItInsteadOfBeingChosen) {
    platform::Menu::resetForTesting();
    ChoiceRecorder popUpTarget, itemTarget;
    platform::PopUpButton popUp;
    popUp.addItemWithTitle("Nothing");
    auto graph = platform::MenuItem::create("signal");
    auto commands = std::make_shared<platform::Menu>("Graph0");
    commands->addItem(platform::MenuItem::createWithAction("Function", &itemTarget, "selectCommand:"));
    graph->setSubmenu(commands);
    popUp.menu()->addItem(graph);
    popUp.setTarget(&popUpTarget);
    popUp.setAction("choose:");
    popUp.selectItemAtIndex(0);

    popUp.userSelects(1);
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0);
    EXPECT_TRUE(popUpTarget.actions.empty());
    EXPECT_EQ(platform::Menu::lastPopUp().menu, commands);
    EXPECT_EQ(platform::Menu::lastPopUp().view, &popUp);
    EXPECT_TRUE(itemTarget.actions.empty());
}
