#include "platform/UI/KeyViewLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace KeyViewLoopTest {

struct Well : platform::ColorWell {
    platform::GraphicsColor shownColor() const override { return {}; }
    void userPicksColor(const platform::GraphicsColor&) override {}
};

// Tab typed with no view holding the keys, and then from each control in
// turn, reaches the fields, buttons, pop-ups, colour wells and sliders in
// reading order; disabled and hidden controls and labels are passed over.
TEST(KeyViewLoop, TabReachesEveryEnabledControlInReadingOrder) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 400, 300});
    window->setContentView(content);
    const auto put = [&](std::shared_ptr<platform::View> view, const std::string& name, double x, double y) {
        view->setIdentifier(name);
        view->setFrame({x, y, 80, 20});
        content->addSubview(view);
        return view;
    };
    put(std::make_shared<platform::TextField>(), "field", 10, 250);
    put(std::make_shared<platform::PopUpButton>(), "pop-up", 100, 250);
    put(std::make_shared<Well>(), "well", 190, 252);
    std::static_pointer_cast<platform::Control>(put(std::make_shared<platform::Button>(), "disabled", 10, 200))
        ->setEnabled(false);
    put(std::make_shared<platform::Button>(), "button", 100, 200);
    put(std::make_shared<platform::Slider>(), "slider", 190, 200);
    put(std::make_shared<platform::PopUpButton>(), "hidden", 280, 200)->setHidden(true);
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    put(label, "label", 280, 150);

    const auto tab = [&](unsigned flags) {
        window->sendEvent(platform::Event::key(platform::KeyCode::kTab, flags, flags ? "\x19" : "\t"));
        return window->firstResponder() ? window->firstResponder()->identifier() : std::string("none");
    };
    std::vector<std::string> forward;
    for (int i = 0; i < 6; ++i) forward.push_back(tab(0));
    EXPECT_EQ(forward, (std::vector<std::string>{"field", "pop-up", "well", "button", "slider", "field"}));
    std::vector<std::string> back;
    for (int i = 0; i < 3; ++i) back.push_back(tab(platform::ModifierFlags::kShift));
    EXPECT_EQ(back, (std::vector<std::string>{"slider", "button", "well"}));
    // Ctrl+Tab is no focus key: the focus stays.
    window->sendEvent(platform::Event::key(platform::KeyCode::kTab, platform::ModifierFlags::kCommand, "\t"));
    EXPECT_EQ(window->firstResponder()->identifier(), "well");
    // Shift+Tab with none holding the keys goes to the last control.
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(tab(platform::ModifierFlags::kShift), "slider");
}

}  // namespace KeyViewLoopTest
