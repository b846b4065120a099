#pragma once
// The corner above the row numbers, beside the title strip: it stands for
// the row-number column (column -1 of the controller). A click selects it, a
// sideways drag (or a press held over 2 seconds) drags it, a mainly vertical
// drag does nothing, a double click opens its settings.
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableTopLeftView : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }
    void mouseDown(const platform::Event& event) override;

private:
    KRDataTable* controller_ = nullptr;
};
