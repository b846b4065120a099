#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/UI/Event.h"

TEST(TextRowsView, KeysMoveTheSelectionAndReturnActivates) {
    auto window = std::make_shared<platform::Window>();
    window->setFrame({0, 0, 200, 100});
    auto rows = std::make_shared<KRTextRowsView>();
    window->setContentView(rows);
    rows->setRows([] { return std::vector<KRTextRowsView::Row>(3); });
    std::vector<int64_t> activated;
    rows->setActivated([&](int64_t row) { activated.push_back(row); });
    window->makeFirstResponder(rows.get());
    auto key = [&](uint16_t code, std::string characters = {}) {
        platform::Event e;
        e.type = platform::EventType::KeyDown;
        e.keyCode = code;
        e.characters = std::move(characters);
        window->sendEvent(e);
    };
    key(36, "\r");  // nothing selected: nothing activated
    key(platform::KeyCode::kDownArrow);
    key(platform::KeyCode::kDownArrow);
    key(platform::KeyCode::kDownArrow);
    key(platform::KeyCode::kDownArrow);  // stays on the last
    EXPECT_EQ(rows->selectedRow(), 2);
    key(platform::KeyCode::kUpArrow);
    key(36, "\r");
    EXPECT_EQ(activated, std::vector<int64_t>{1});
    // A double click activates the row under it.
    platform::Event twice = platform::Event::mouse(platform::EventType::LeftMouseDown, {50, 100 - 10});
    twice.clickCount = 2;
    window->sendEvent(twice);
    EXPECT_EQ(activated, (std::vector<int64_t>{1, 0}));
}
