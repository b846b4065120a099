/*
 * Follows a drag of the row column's width in a local event loop that runs from the press until
 * the left button is released.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowResizer.h"

#include <chrono>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableAnchoring.h"
#include "platform/UI/Event.h"

void KRDataTableRowResizer::mouseDown(const platform::Event& event) {
    if (!controller_) return;
    // Widths are reckoned from the start of the drag, not from the last step: pressed at 100 with
    // width 40, the pointer at 130 asks for 70.
    const double x0 = event.locationInWindow.x, w0 = controller_->widthOfRowColumn();
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) return;
        if (next->type == platform::EventType::LeftMouseDragged)
            controller_->setWidthOfRowColumn(w0 + next->locationInWindow.x - x0);
    }
}

void KRDataTableRowResizer::resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) {
    spreadsheet_anchoring::followBottomEdge(*this, oldSize);
}
