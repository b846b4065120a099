// A user's click on a button: a two-state button flips, a radio button is
// on after it whatever it was, and both send their action each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UI/Button.h"

namespace ButtonClickTest {

struct Recorder : platform::ControlTarget {
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

TEST(ButtonClick, AToggleFlipsARadioStaysOn) {
    using Type = platform::Button::Type;
    struct Case {
        const char* name;
        Type type;
        int before, after;
    };
    const Case cases[] = {
        {"toggle off", Type::Toggle, platform::Button::kOff, platform::Button::kOn},
        {"toggle on", Type::Toggle, platform::Button::kOn, platform::Button::kOff},
        {"radio off", Type::Radio, platform::Button::kOff, platform::Button::kOn},
        {"radio on", Type::Radio, platform::Button::kOn, platform::Button::kOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Button button;
        Recorder target;
        button.setTarget(&target);
        button.setAction("pressed:");
        button.setButtonType(c.type);
        button.setState(c.before);
        EXPECT_EQ(button.isRadio(), c.type == Type::Radio);
        button.click();
        EXPECT_EQ(button.state(), c.after);
        EXPECT_EQ(target.actions, std::vector<std::string>{"pressed:"});
    }
}

}  // namespace ButtonClickTest
