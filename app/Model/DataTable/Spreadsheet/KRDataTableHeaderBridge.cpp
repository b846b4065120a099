/*
 * Forwards column drags over this strip to the controller, which places the insertion line from
 * the pointer's position and carries out the drop. Both the entry and the later updates test the
 * drag's source, and without a controller they answer kNone.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableHeaderBridge.h"

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableAnchoring.h"
#include "platform/UI/Dragging.h"

unsigned KRDataTableHeaderBridge::draggingEntered(platform::DraggingInfo& info) {
    if (!controller_ || !controller_->isOwnDragSource(info.source)) return platform::DragOperation::kNone;
    return draggingUpdated(info);
}

unsigned KRDataTableHeaderBridge::draggingUpdated(platform::DraggingInfo& info) {
    if (!controller_ || !controller_->isOwnDragSource(info.source)) return platform::DragOperation::kNone;
    // The null view stands for the window, so the controller gets the point in this strip's
    // coordinates.
    controller_->updateColumnDivision(convertPointFromView(info.locationInWindow, nullptr));
    return platform::DragOperation::kGeneric;
}

// draggingEnded comes here too, so the line also goes when a drag ends without leaving the strip.
void KRDataTableHeaderBridge::draggingExited(platform::DraggingInfo&) {
    if (controller_) controller_->removeColumnDraggingLine();
}

bool KRDataTableHeaderBridge::performDragOperation(platform::DraggingInfo& info) {
    return controller_ && controller_->performDragOperation(info);
}

void KRDataTableHeaderBridge::resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) {
    spreadsheet_anchoring::followTopEdge(*this, oldSize);
}
