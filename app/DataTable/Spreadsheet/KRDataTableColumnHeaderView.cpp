/*
 * Multiplies the controller's unscaled column edges by the font scale, so edges 50 and 120 at
 * scale 1.5 give x 75 and width 105.
 */
#include "app/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"

#include "app/DataTable/Spreadsheet/KRDataTable.h"

platform::GraphicsRect KRDataTableColumnHeaderView::rectOfColumn(int64_t column) const {
    if (!controller_ || column < 0 || column >= controller_->numberOfColumns()) return {};
    const double s = controller_->fontScale();
    const double x = controller_->left(column) * s;
    return {x, 0, controller_->right(column) * s - x, height()};
}
