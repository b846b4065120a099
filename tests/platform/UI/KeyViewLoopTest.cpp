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
#include "platform/UI/TabView.h"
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

// A tab view that shows its tabs takes the keys before its page's controls;
// the arrows then open the group before or after, whose controls Tab
// reaches in their turn. One without a choice of tabs is passed over.
TEST(KeyViewLoop, TheArrowsGoThroughATabViewsGroupsAndTabReachesEachPage) {
    using platform::Event;
    using platform::KeyCode;
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 400, 300});
    window->setContentView(content);
    auto before = std::make_shared<platform::Button>();
    before->setIdentifier("before");
    before->setFrame({10, 270, 60, 20});
    content->addSubview(before);
    auto tabs = std::make_shared<platform::TabView>();
    tabs->setIdentifier("tabs");
    tabs->setShowsTabs(true);
    tabs->setFrame({0, 0, 400, 260});
    content->addSubview(tabs);
    for (const char* group : {"Data", "Line", "Fill"}) {
        auto page = std::make_shared<platform::View>();
        page->setFrame({0, 0, 400, 200});
        auto control = std::make_shared<platform::PopUpButton>();
        control->setIdentifier(std::string(group) + " pop-up");
        control->setFrame({200, 150, 120, 20});
        page->addSubview(control);
        tabs->addTab(group, group, page);
    }
    tabs->selectTabAtIndex(0);
    const auto press = [&](uint16_t code, unsigned flags = 0, const char* characters = "") {
        window->sendEvent(Event::key(code, flags, characters));
        return window->firstResponder() ? window->firstResponder()->identifier() : std::string("none");
    };
    window->makeFirstResponder(before.get());
    EXPECT_EQ(press(KeyCode::kTab, 0, "\t"), "tabs");
    EXPECT_EQ(press(KeyCode::kTab, 0, "\t"), "Data pop-up");
    EXPECT_EQ(press(KeyCode::kTab, platform::ModifierFlags::kShift, "\x19"), "tabs");
    EXPECT_EQ(press(KeyCode::kRightArrow), "tabs");
    EXPECT_EQ(tabs->indexOfSelectedTab(), 1);
    EXPECT_EQ(press(KeyCode::kTab, 0, "\t"), "Line pop-up");
    window->makeFirstResponder(tabs.get());
    press(KeyCode::kRightArrow);
    press(KeyCode::kRightArrow);  // past the last: stays
    EXPECT_EQ(tabs->indexOfSelectedTab(), 2);
    press(KeyCode::kLeftArrow);
    EXPECT_EQ(tabs->indexOfSelectedTab(), 1);
    // One tab alone offers no choice: Tab goes past the strip to the page.
    auto single = std::make_shared<platform::TabView>();
    single->setShowsTabs(true);
    single->setFrame({0, 0, 100, 100});
    single->addTab("Only", "Only");
    EXPECT_FALSE(platform::KeyViewLoop::isKeyView(*single));
    EXPECT_TRUE(platform::KeyViewLoop::isKeyView(*tabs));
}

// A window of three panes: the cells (a view of its own in a scroll view,
// no control), a drawing and a list of two buttons in a scroll view. F6 and
// Control+Tab go round them (Shift back), a hidden pane is passed over, and
// Tab past a pane's last control enters the next pane (never a control
// outside the pane).
TEST(KeyViewLoop, PaneKeysGoRoundThePanesAndTabLeavesAPaneAtItsEnds) {
    using platform::Event;
    using platform::KeyCode;
    using platform::ModifierFlags;
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 600, 400});
    window->setContentView(content);
    const auto put = [](platform::View& in, std::shared_ptr<platform::View> view, const std::string& name,
                        platform::GraphicsRect frame) {
        view->setIdentifier(name);
        view->setFrame(frame);
        in.addSubview(view);
        return view;
    };
    auto tableScroll = put(*content, std::make_shared<platform::ScrollView>(), "table scroll", {0, 0, 200, 400});
    auto cells = put(*tableScroll, std::make_shared<platform::View>(), "cells", {0, 0, 200, 400});
    auto drawing = put(*content, std::make_shared<platform::View>(), "drawing", {200, 200, 400, 200});
    auto listScroll = put(*content, std::make_shared<platform::ScrollView>(), "list scroll", {200, 0, 400, 200});
    auto list = put(*listScroll, std::make_shared<platform::View>(), "list", {0, 0, 400, 200});
    put(*list, std::make_shared<platform::Button>(), "second", {10, 60, 80, 20});
    put(*list, std::make_shared<platform::Button>(), "first", {10, 150, 80, 20});
    // A control over the drawing's corner that belongs to no pane.
    put(*content, std::make_shared<platform::Button>(), "beside", {210, 250, 60, 20});
    const auto area = [](const std::shared_ptr<platform::View>& v) { return [v]() -> platform::View* { return v.get(); }; };
    window->setKeyPanes({{area(cells), area(cells)}, {area(drawing), area(drawing)}, {area(list), nullptr}});
    window->makeFirstResponder(cells.get());

    const auto press = [&](uint16_t code, unsigned flags, const char* characters) {
        window->sendEvent(Event::key(code, flags, characters));
        return window->firstResponder() ? window->firstResponder()->identifier() : std::string("none");
    };
    const auto f6 = [&](unsigned flags = 0) { return press(KeyCode::kF6, flags, "\xef\x9c\x89"); };
    const auto tab = [&](unsigned flags = 0) {
        return press(KeyCode::kTab, flags, flags & ModifierFlags::kShift ? "\x19" : "\t");
    };
    std::vector<std::string> round;
    for (int i = 0; i < 4; ++i) round.push_back(f6());
    EXPECT_EQ(round, (std::vector<std::string>{"drawing", "first", "cells", "drawing"}));
    EXPECT_EQ(f6(ModifierFlags::kShift), "cells");
    EXPECT_EQ(f6(ModifierFlags::kShift), "first");  // round backwards from the first pane
    EXPECT_EQ(tab(ModifierFlags::kCommand), "cells");
    EXPECT_EQ(tab(ModifierFlags::kCommand | ModifierFlags::kShift), "first");

    // Tab walks the list's buttons and then leaves it; Shift+Tab from its first control goes back.
    EXPECT_EQ(tab(), "second");
    EXPECT_EQ(tab(), "cells");
    EXPECT_EQ(tab(), "drawing");  // a pane with no control: Tab goes straight on
    EXPECT_EQ(tab(), "first");    // not to the control beside it, outside the pane
    window->makeFirstResponder(drawing.get());
    EXPECT_EQ(tab(ModifierFlags::kShift), "cells");
    window->makeFirstResponder(list->subviews()[1].get());
    EXPECT_EQ(tab(ModifierFlags::kShift), "drawing");

    // A pane that is not shown is passed over; with none other shown the keys stay.
    drawing->setHidden(true);
    EXPECT_EQ(f6(), "first");
    window->setKeyPanes({{area(cells), area(cells)}, {[]() -> platform::View* { return nullptr; }, nullptr}});
    window->makeFirstResponder(cells.get());
    EXPECT_EQ(f6(), "cells");
    EXPECT_EQ(tab(), "cells");
}

}  // namespace KeyViewLoopTest
