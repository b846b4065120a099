#pragma once
// The strip between the title strip and the cells: column drags pass over
// it, so it moves the column insertion line and takes the drop.
#include "app/Model/DataTable/Spreadsheet/KRDataTableOutletView.h"

class KRDataTableHeaderBridge : public KRDataTableOutletView {
public:
    // Keeps its height and its distance from the container's top, reaching to its right edge.
    void resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) override;
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    void draggingEnded(platform::DraggingInfo& info) override { draggingExited(info); }
    bool prepareForDragOperation(platform::DraggingInfo&) override { return true; }
    bool performDragOperation(platform::DraggingInfo& info) override;
    void concludeDragOperation(platform::DraggingInfo&) override {}
    bool wantsPeriodicDraggingUpdates() const override { return true; }
    void updateDraggingItemsForDrag(platform::DraggingInfo&) override {}
};
