#pragma once
// The strip between the title strip and the cells: column drags pass over
// it, so it moves the column insertion line and takes the drop.
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableHeaderBridge : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;

private:
    KRDataTable* controller_ = nullptr;
};
