// A press leaves the keys with the field being edited when the view pressed
// refuses them (a button); a view that takes the keys on its press ends the
// field's edit.
#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace PressFocusTest {

using platform::Event;
using platform::EventType;

// Takes the keys when pressed, as a table does.
class TakesKeys : public platform::View {
public:
    void mouseDown(const Event&) override {
        if (auto w = window()) w->makeFirstResponder(this);
    }
};

struct Fixture {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::TextField> field = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::Button> button = std::make_shared<platform::Button>();
    std::shared_ptr<TakesKeys> table = std::make_shared<TakesKeys>();
    Fixture() {
        window->setFrame({0, 0, 300, 100});
        window->setContentView(content);
        for (auto [view, x] : {std::pair<std::shared_ptr<platform::View>, double>{field, 0}, {button, 100}, {table, 200}}) {
            view->setFrame({x, 0, 80, 20});
            content->addSubview(view);
        }
        field->beginEditing();
        field->typeText("typed");
    }
    void press(double x) { window->sendEvent(Event::mouse(EventType::LeftMouseDown, {x, 10})); }
};

TEST(PressFocus, AButtonLeavesTheFieldEditingAViewTakingTheKeysEndsTheEdit) {
    Fixture f;
    EXPECT_TRUE(f.window->pressKeepsFocus({110, 10}));
    EXPECT_FALSE(f.window->pressKeepsFocus({210, 10}));
    EXPECT_FALSE(f.window->pressKeepsFocus({150, 60}));  // the window's background
    EXPECT_FALSE(f.window->pressKeepsFocus({10, 10}));   // the field itself
    f.press(110);
    EXPECT_TRUE(f.field->isEditing());
    EXPECT_EQ(f.window->firstResponder(), f.field.get());
    EXPECT_EQ(f.field->stringValue(), "typed");
    f.press(210);
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_EQ(f.window->firstResponder(), f.table.get());
}

// The view the Edit menu acts on: the one pressed last (left or right),
// until the focus is given again; a view gone from the window no longer.
TEST(PressFocus, TheWorkingViewIsTheOneLastPressedUntilTheFocusMoves) {
    Fixture f;
    auto graph = std::make_shared<platform::View>();
    graph->setFrame({0, 40, 300, 60});
    f.content->addSubview(graph);
    EXPECT_EQ(f.window->workingView(), f.field.get());
    f.window->sendEvent(Event::mouse(EventType::RightMouseDown, {150, 70}));
    EXPECT_EQ(f.window->workingView(), graph.get());
    EXPECT_EQ(f.window->firstResponder(), f.field.get());
    f.window->makeFirstResponder(f.table.get());  // Tab, say
    EXPECT_EQ(f.window->workingView(), f.table.get());
    f.window->sendEvent(Event::mouse(EventType::LeftMouseDown, {150, 70}));
    EXPECT_EQ(f.window->workingView(), graph.get());
    graph->removeFromSuperview();
    EXPECT_EQ(f.window->workingView(), f.table.get());
}

}  // namespace PressFocusTest
