#pragma once
// The strip between the row numbers and the cells: dragging it sets the
// width of the row-number column (the controller keeps it within its limits).
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableRowResizer : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }
    void mouseDown(const platform::Event& event) override;

private:
    KRDataTable* controller_ = nullptr;
};
