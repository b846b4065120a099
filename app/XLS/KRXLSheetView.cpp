/*
 * Tells which rows and columns of a worksheet are in use: the selected block while a selection is
 * active, otherwise the sheet's own ranges.
 */
#include "app/XLS/KRXLSheetView.h"

#include <algorithm>

void KRXLSheetView::setSheet(std::unique_ptr<KRXLSSheet> sheet) {
    sheet_ = std::move(sheet);
    if (!sheet_) return;
    selectionActive_ = false;
    minRegionRow_ = maxRegionRow_ = minRegionCol_ = maxRegionCol_ = 0;
}

KRXLSRange KRXLSheetView::rowRange() const {
    // Both bounds are inclusive, hence the added 1: rows 2 to 5 give start 2 and length 4.
    if (selectionActive_) return {minRegionRow_, maxRegionRow_ - minRegionRow_ + 1};
    return sheet_ ? sheet_->rowRange() : KRXLSRange{};
}

KRXLSRange KRXLSheetView::columnRange() const {
    if (selectionActive_) return {minRegionCol_, maxRegionCol_ - minRegionCol_ + 1};
    return sheet_ ? sheet_->columnRange() : KRXLSRange{};
}

void KRXLSheetView::selectRegion(int row, int column, int otherRow, int otherColumn) {
    selectionActive_ = true;
    minRegionRow_ = std::max(0, std::min(row, otherRow));
    // Including 0 keeps the maximum from falling below the clamped minimum: corners -3 and -1 give
    // row 0 alone, a length of 1.
    maxRegionRow_ = std::max({0, row, otherRow});
    minRegionCol_ = std::max(0, std::min(column, otherColumn));
    maxRegionCol_ = std::max({0, column, otherColumn});
    changed();
}

void KRXLSheetView::clearSelection() {
    if (!selectionActive_) return;
    selectionActive_ = false;
    changed();
}
