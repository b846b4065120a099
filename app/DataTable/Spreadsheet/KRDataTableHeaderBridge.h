#pragma once
// The strip between the title strip and the cells: column drags pass over
// it, so it moves the column insertion line and takes the drop.
#include "app/DataTable/Spreadsheet/KRDataTableOutletView.h"

class KRDataTableHeaderBridge : public KRDataTableOutletView {
public:
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;
};
