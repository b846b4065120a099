/*
 * Places a row by its number times the row height, with no range check, and hands presses to the
 * controller.
 */
#include "app/DataTable/Spreadsheet/KRDataTableRowView.h"

#include "app/DataTable/Spreadsheet/KRDataTable.h"

platform::GraphicsRect KRDataTableRowView::rectForRow(int64_t row) const {
    if (!controller_) return {};
    const double h = controller_->rowHeight();
    return {0, double(row) * h, width(), h};
}

void KRDataTableRowView::mouseDown(const platform::Event& event) {
    if (controller_) controller_->mouseInView(*this, event);
}
