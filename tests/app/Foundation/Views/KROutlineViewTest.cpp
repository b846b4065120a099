// The outline's keys, presses and the start of a cell's edit.
#include "app/Foundation/Views/KROutlineView.h"

#include <gtest/gtest.h>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Event.h"

namespace kr_outline_view_test_file {

namespace {

// Stands in for the outline's owner. The tests set its answers beforehand, and it records what the
// view tells it, so a test can check both the count and the order of the calls.
struct Recorder : KROutlineViewDelegate {
    bool takesDeletions = true;
    std::optional<bool> allow;
    int deletions = 0;
    std::vector<int64_t> selections;
    // What editRow and editColumn said while each edit started.
    std::vector<std::pair<int64_t, int64_t>> started;
    // Must be set before an edit starts, because editingStartsAt reads the view through it. The
    // fixture does this before it installs the delegate.
    KROutlineView* view = nullptr;
    bool deleteOutlineSelection() override {
        ++deletions;
        return takesDeletions;
    }
    std::optional<bool> allowEditForRowColumn(int64_t, int64_t) override { return allow; }
    void editingStartsAt(int64_t, int64_t) override { started.emplace_back(view->editRow(), view->editColumn()); }
    void outlineSelectionDidChange(int64_t row) override { selections.push_back(row); }
};

struct Outline : ::testing::Test {
    double now = 100;
    KROutlineView view;
    Recorder delegate;
    Outline() {
        KRFloatingAlert::resetForTesting();
        // The view's time comes from the fixture's own field, so a test moves time by adding to
        // now. The lambda holds this, so the destructor has to take the clock away again.
        KROutlineView::setClockForTesting([this] { return now; });
        view.setFrame({0, 0, 300, 170});
        view.setColumnWidths({100, 20, 180});
        view.setNumberOfRows(3);
        delegate.view = &view;
        view.setDelegate(&delegate);
    }
    ~Outline() override {
        KROutlineView::setClockForTesting(nullptr);
        KRFloatingAlert::resetForTesting();
    }
    // A press on the cell's middle (window coordinates run upwards, the view downwards).
    void press(int64_t row, double x) {
        // The 170 is the frame's height, and the half row aims at the middle of the cell. Row 1
        // gives 170 minus one and a half row heights.
        const double y = 170 - (row + 0.5) * KROutlineView::kRowHeight;
        view.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {x, y}));
    }
};

}  // namespace

TEST_F(Outline, TheDeleteKeysGoToTheDelegateAndEveryKeyTakesTheAlertAway) {
    for (uint16_t key : {platform::KeyCode::kDelete, platform::KeyCode::kForwardDelete, platform::KeyCode::kSpace}) {
        KRFloatingAlert::createAlertWithStringForView("Name can not be empty", &view);
        view.keyDown(platform::Event::key(key));
        EXPECT_FALSE(KRFloatingAlert::alertDisplayed()) << key;
    }
    // Three keys were sent and two deletions counted, while the alert had to go after each of the
    // three.
    EXPECT_EQ(delegate.deletions, 2) << "the space bar is no deletion";
}

TEST_F(Outline, ASecondPressWithinTheIntervalEditsTheCellUnderThePointer) {
    press(1, 150);
    EXPECT_EQ(delegate.selections, (std::vector<int64_t>{1}));
    EXPECT_TRUE(delegate.started.empty());
    now += 0.2;
    press(1, 150);
    ASSERT_EQ(delegate.started.size(), 1u);
    // Widths 100, 20 and 180 put the third column from x = 120 to 300, so the press at 150 falls
    // in column 2.
    EXPECT_EQ(delegate.started[0], (std::pair<int64_t, int64_t>{1, 2})) << "row 1, the third column";
    EXPECT_EQ(view.editRow(), -1) << "only while the edit starts";
    EXPECT_EQ(view.editColumn(), -1);
    EXPECT_EQ(view.editedRow(), 1);

    // Too slow: a press again, no edit.
    now += 1;
    press(0, 50);
    EXPECT_EQ(delegate.started.size(), 1u);
    EXPECT_EQ(view.selectedRow(), 0);
    // Below the last row nothing is edited, and the delegate may refuse.
    now += 0.1;
    // This comes 0.1 after the press on row 0, which is short enough for an edit. With three rows,
    // it is the missing row 5 that prevents one.
    press(5, 50);
    EXPECT_EQ(delegate.started.size(), 1u);
    delegate.allow = false;
    EXPECT_FALSE(view.editColumnRowWithEventSelect(0, 0, nullptr, true));
    EXPECT_EQ(delegate.started.size(), 1u);
    delegate.allow = std::nullopt;
    // An empty answer is no refusal, so the edit goes ahead, and the row it edits becomes the
    // selected one.
    EXPECT_TRUE(view.editColumnRowWithEventSelect(0, 2, nullptr, true));
    EXPECT_EQ(view.selectedRow(), 2);
}

}  // namespace kr_outline_view_test_file
