// What a user's pick in a pop-up sends: the pop-up's own action for a plain
// item (the item then selected), the item's own action for an item with a
// target of its own (an export pop-up's commands), the selection kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/PopUpButton.h"

namespace {
struct ChoiceRecorder : platform::ControlTarget {
    std::vector<std::string> actions;
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
};
}  // namespace

TEST(PopUpButtonChoice, AnItemWithATargetActsItselfAndTheChoiceStays) {
    ChoiceRecorder popUpTarget, itemTarget;
    platform::PopUpButton popUp;
    popUp.addItemWithTitle("Export");
    popUp.addItemWithTitle("Plain");
    popUp.menu()->addItem(platform::MenuItem::createWithAction("Copy Parameters", &itemTarget, "copyParameterTable:"));
    popUp.setTarget(&popUpTarget);
    popUp.setAction("choose:");
    popUp.selectItemAtIndex(0);

    popUp.userSelects(2);
    EXPECT_EQ(itemTarget.actions, std::vector<std::string>{"copyParameterTable:"});
    EXPECT_TRUE(popUpTarget.actions.empty());
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0) << "the pop-up still shows its title";

    popUp.userSelects(1);
    EXPECT_EQ(popUpTarget.actions, std::vector<std::string>{"choose:"});
    EXPECT_EQ(popUp.indexOfSelectedItem(), 1);
}
