/*
 * Turns a press on the corner into a selection, a drag or an editing request for the row-number
 * column. mouseDown runs its own event loop until the gesture is decided, then reports column -1
 * to the controller with the modifier keys held at the press.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"

#include <chrono>
#include <cmath>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "platform/UI/Event.h"

void KRDataTableTopLeftView::mouseDown(const platform::Event& event) {
    if (!controller_) return;
    if (event.clickCount > 1) {
        if (auto w = window()) w->makeFirstResponder(this);
        if (DataDocumentTable* table = controller_->dataTable()) table->doubleClickedOnColumnForEditing(table->entryAt(0));
        return;
    }
    const bool shift = event.has(platform::ModifierFlags::kShift);
    const bool command = event.has(platform::ModifierFlags::kCommand);
    const auto pressed = platform::EventTracking::gestureTime();
    for (;;) {
        // The short wait lets the loop come round without events, so a press held still is also
        // noticed once two seconds have passed.
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (platform::EventTracking::gestureTime() - pressed > std::chrono::seconds(2))
            return controller_->draggingAColumnSelection(-1, shift, command);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseDragged) {
            const double dx = std::fabs(next->locationInWindow.x - event.locationInWindow.x);
            const double dy = std::fabs(next->locationInWindow.y - event.locationInWindow.y);
            // Distances are measured from the press, and up to 2 points either way still counts as
            // a click. A move of 5 across and 3 down drags; 4 and 4 is dropped.
            if (dx <= 2 && dy <= 2) continue;
            if (dx > dy) return controller_->draggingAColumnSelection(-1, shift, command);
            return;  // mainly vertical: the press is dropped
        }
        if (next->type == platform::EventType::LeftMouseUp) {
            controller_->clickedOnColumn(-1);
            return controller_->addColumnToSelection(-1, shift, command);
        }
    }
}

KRColumnLink* KRDataTableTopLeftView::columnOfDrag() const {
    return controller_ ? controller_->columnOfDragSelection() : nullptr;
}

std::vector<std::string> KRDataTableTopLeftView::writableTypesForPasteboard(const platform::Pasteboard&) const {
    if (!controller_) return {};
    return {controller_->documentColumnType()};
}
