#include "app/Views/KRWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/TextField.h"

namespace {

// The program's windows answer Tab in reading order, not by the key-view loop.
TEST(KRWindow, TabFollowsTheReadingOrder) {
    for (std::shared_ptr<platform::Window> window : {std::shared_ptr<platform::Window>(std::make_shared<KRWindow>()),
                                                     std::shared_ptr<platform::Window>(std::make_shared<KRPanel>())}) {
        window->setFrame({0, 0, 300, 100});
        auto content = std::make_shared<platform::View>();
        window->setContentView(content);
        auto left = std::make_shared<platform::TextField>(), right = std::make_shared<platform::TextField>();
        left->setFrame({10, 50, 80, 20});
        right->setFrame({100, 50, 80, 20});
        right->setNextKeyView(left);  // a key-view loop that says otherwise
        content->addSubview(right);
        content->addSubview(left);
        left->insertTab();
        EXPECT_EQ(window->firstResponder(), right.get());
        right->insertBacktab();
        EXPECT_EQ(window->firstResponder(), left.get());
    }
}

}  // namespace
