// The keys held with a choice: a menu item's action and a button's click
// see the keys of the event that chose them while they run, and the keys of
// the event around them come back afterwards, also when one choice runs
// inside another (a menu item whose action clicks a button of a panel).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"

namespace HeldModifiersTest {

struct Recorder : platform::ControlTarget {
    void performAction(const std::string& action, platform::ActionSender&) override {
        const platform::KeyModifiers held = platform::EventQueue::currentModifiers();
        seen.push_back(action + (held.shift ? " shift" : "") + (held.option ? " option" : ""));
        if (action == "outer:" && inner) {
            platform::HeldModifiers keys({});
            inner->click();
        }
        if (action == "outer:") seen.push_back(platform::EventQueue::currentModifiers().option ? "after option" : "after");
    }
    std::vector<std::string> seen;
    platform::Button* inner = nullptr;
};

TEST(HeldModifiers, AChoiceSeesItsOwnKeysAndTheOuterKeysComeBack) {
    platform::EventQueue::resetForTesting();
    Recorder target;
    platform::Button button;
    button.setTarget(&target);
    button.setAction("inner:");
    target.inner = &button;
    auto item = platform::MenuItem::createWithAction("New Graph", &target, "outer:");
    {
        platform::HeldModifiers keys({.option = true});
        item->choose();
    }
    item->choose();
    EXPECT_EQ(target.seen, (std::vector<std::string>{"outer: option", "inner:", "after option", "outer:", "inner:",
                                                     "after"}));
    EXPECT_FALSE(platform::EventQueue::currentModifiers().option) << "the keys of a choice outlive it";
}

}  // namespace HeldModifiersTest
