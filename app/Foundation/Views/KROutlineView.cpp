/*
 * Turns presses and keys in a table of rows and columns into selection, cell edits and deletions,
 * with a delegate that may refuse or follow them. A press is placed by row and column, then timed
 * against the one before to tell a selection from an edit.
 */
#include "app/Foundation/Views/KROutlineView.h"

#include <cmath>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Event.h"

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& clickClock() {
    static std::function<double()> now = steadySeconds;
    return now;
}

}  // namespace

// The clock is shared by every outline; an empty function puts the steady clock back.
void KROutlineView::setClockForTesting(std::function<double()> now) { clickClock() = now ? std::move(now) : steadySeconds; }

int64_t KROutlineView::rowAtPoint(platform::GraphicsPoint point) const {
    if (point.y < 0 || !std::isfinite(point.y)) return -1;
    const double row = std::floor(point.y / kRowHeight);
    // Compared as a double before the cast, so a huge y never overflows the integer. With 17 high
    // rows, y 40 gives row 2, or -1 if there are only two rows.
    return row < static_cast<double>(rows_) ? static_cast<int64_t>(row) : -1;
}

int64_t KROutlineView::columnAtPoint(platform::GraphicsPoint point) const {
    double left = 0;
    for (size_t column = 0; column < columnWidths_.size(); ++column) {
        // The left edge belongs to the column, the right edge to the next: with widths 100 and 50,
        // x 100 is column 1 and x 150 is none.
        if (point.x >= left && point.x < left + columnWidths_[column]) return static_cast<int64_t>(column);
        left += columnWidths_[column];
    }
    return -1;
}

void KROutlineView::keyDown(const platform::Event& event) {
    KRFloatingAlert::removeAlert();
    const bool deleteKey =
        event.keyCode == platform::KeyCode::kDelete || event.keyCode == platform::KeyCode::kForwardDelete;
    // A deletion the delegate takes ends here; otherwise the key goes on to the base view.
    if (deleteKey && delegate_ && delegate_->deleteOutlineSelection()) return;
    platform::View::keyDown(event);
}

void KROutlineView::mouseDown(const platform::Event& event) {
    const double now = clickClock()();
    const bool secondClick = lastClick_ && now - *lastClick_ < kDoubleClickInterval;
    lastClick_ = now;
    const platform::GraphicsPoint point = convertPointFromView(event.locationInWindow, nullptr);
    const int64_t row = rowAtPoint(point);
    if (secondClick && row >= 0) {
        const int64_t column = columnAtPoint(point);
        if (column >= 0) {
            editColumnRowWithEventSelect(column, row, &event, true);
            return;
        }
    }
    // A single press selects the row under it.
    selectedRow_ = row;
    if (delegate_) delegate_->outlineSelectionDidChange(row);
}

bool KROutlineView::editColumnRowWithEventSelect(int64_t column, int64_t row, const platform::Event* event,
                                                 bool select) {
    // Only an explicit false refuses; no delegate or no opinion allows the edit. A refusal leaves
    // all state untouched.
    if (delegate_)
        if (const std::optional<bool> allowed = delegate_->allowEditForRowColumn(row, column); allowed && !*allowed)
            return false;
    editRow_ = row;
    editCol_ = column;
    if (select) selectedRow_ = row;
    editedRow_ = row;
    editedCol_ = column;
    if (delegate_) delegate_->editingStartsAt(row, column);
    // The cell is marked only while editingStartsAt runs; editedRow_ and editedCol_ keep it
    // afterwards.
    editRow_ = -1;
    editCol_ = -1;
    return true;
}
