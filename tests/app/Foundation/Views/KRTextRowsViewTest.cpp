#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Application.h"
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

// The list's face, a chosen row's band and the texts on both, as the look in force draws them.
TEST(TextRowsView, TheListIsDrawnInTheLookInForce) {
    constexpr int kWidth = 240, kHeight = 60;
    KRTextRowsView rows;
    rows.setFrame({0, 0, kWidth, kHeight});
    rows.setRows([] {
        return std::vector<KRTextRowsView::Row>{{0, KRTextRowsView::Row::Disclosure::Open, "Root", "Dictionary"},
                                                {1, KRTextRowsView::Row::Disclosure::None, "name", "sample"}};
    });
    rows.selectRow(0);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        platform::Application::setUsingDarkMode(dark);
        auto context = platform::GraphicsContext::createBitmap(kWidth, kHeight, kWidth, kHeight);
        rows.drawRect(*context, rows.bounds());
        auto picture = context->bitmapImage();
        ASSERT_TRUE(picture);
        // Rows from the top, 20 points each: the least and the most luminance across a row's band.
        const auto band = [&](int row) {
            double least = 1, most = 0, sum = 0;
            int count = 0;
            for (int y = row * 20 + 1; y < row * 20 + 19; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t p[4];
                    picture->rgbaAt(x, y, p);
                    const double l = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
                    least = std::min(least, l);
                    most = std::max(most, l);
                    sum += l;
                    ++count;
                }
            return std::array<double, 3>{least, most, sum / count};
        };
        for (int row : {0, 1, 2}) {
            SCOPED_TRACE(row);
            const auto [least, most, mean] = band(row);
            // The face (and the chosen row's band) dark in the dark look, light in the light one.
            if (dark) EXPECT_LT(mean, 0.35);
            else EXPECT_GT(mean, 0.7);
            // The texts of the two rows stand out from it; the third row is empty.
            if (row < 2) EXPECT_GT(most - least, 0.5);
            else EXPECT_LT(most - least, 0.02);
        }
    }
    platform::Application::resetForTesting();
}

// Shift-clicks take a run of rows from the one clicked last, Ctrl-clicks add
// or take out one row; a plain click chooses one row again. A list that
// allows one row only takes each click as a plain one.
TEST(TextRowsView, ShiftAndCtrlClicksChooseSeveralRows) {
    auto window = std::make_shared<platform::Window>();
    window->setFrame({0, 0, 200, 120});
    auto rows = std::make_shared<KRTextRowsView>();
    rows->setFrame({0, 0, 200, 120});
    window->setContentView(rows);
    rows->setRows([] { return std::vector<KRTextRowsView::Row>(5); });
    int changes = 0;
    rows->setSelectionChanged([&](std::optional<int64_t>) { ++changes; });
    auto click = [&](int row, unsigned flags) {
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {50, 120 - 10 - 20.0 * row}, flags));
    };
    using M = platform::ModifierFlags;
    using Rows = std::set<int64_t>;
    click(1, M::kShift);
    EXPECT_EQ(rows->selectedRows(), Rows{1});  // one row only: Shift is a plain click
    rows->setAllowsMultipleSelection(true);
    const struct {
        int row;
        unsigned flags;
        Rows chosen;
        std::optional<int64_t> last;
    } steps[] = {
        {3, M::kShift, {1, 2, 3}, 3}, {0, M::kCommand, {0, 1, 2, 3}, 0}, {2, M::kCommand, {0, 1, 3}, 3},
        {3, M::kCommand, {0, 1}, 1},  {4, M::kShift, {0, 1, 2, 3, 4}, 4}, {2, 0, {2}, 2},
        {2, M::kCommand, {}, std::nullopt},
    };
    for (const auto& step : steps) {
        click(step.row, step.flags);
        EXPECT_EQ(rows->selectedRows(), step.chosen) << "click on row " << step.row;
        EXPECT_EQ(rows->selectedRow(), step.last) << "click on row " << step.row;
    }
    EXPECT_EQ(changes, 8);
    // Fewer rows drop the chosen ones that went when the list is drawn.
    rows->selectRow(std::nullopt);
    click(1, 0);
    click(4, M::kShift);
    rows->setRows([] { return std::vector<KRTextRowsView::Row>(2); });
    auto bitmap = platform::GraphicsContext::createBitmap(200, 120, 200, 120);
    rows->drawRect(*bitmap, rows->bounds());
    EXPECT_EQ(rows->selectedRows(), Rows{1});
    EXPECT_EQ(rows->selectedRow(), 1);
}
