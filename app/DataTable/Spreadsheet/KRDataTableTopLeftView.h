#pragma once
// The corner above the row numbers, beside the title strip: it stands for
// the row-number column (column -1 of the controller). A click selects it, a
// sideways drag (or a press held over 2 seconds) drags it, a mainly vertical
// drag does nothing, a double click opens its settings.
#include "app/DataTable/Spreadsheet/KRDataTableOutletView.h"

class KRDataTableTopLeftView : public KRDataTableOutletView {
public:
    void mouseDown(const platform::Event& event) override;
};
