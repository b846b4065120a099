#pragma once
// The row-number view of the spreadsheet: one row per display row, flipped
// like the cell view so that both share their rows' y. Its drawing and its
// own presses are the next step; the controller repaints its rows through it.
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableRowView : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }
    bool isFlipped() const override { return true; }
    // {0, row × rowHeight, width, rowHeight}; the zero rectangle without a controller.
    platform::GraphicsRect rectForRow(int64_t row) const;
    void mouseDown(const platform::Event& event) override;

private:
    KRDataTable* controller_ = nullptr;
};
