#include "app/Model/DataTable/Spreadsheet/KRViewForDataTable.h"

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"

void KRViewForDataTable::adjustViewRectangles() {
    if (dataTable_) dataTable_->adjustViewRectangles();
}

void KRViewForDataTable::setFrameAndAdjust(const platform::GraphicsRect& frame) {
    if (!dataTable_) return setFrame(frame);
    // The strips follow the new size on their own (they keep to the edges
    // they are anchored to); the controller then places the rest.
    const KRDataTable::ScrollPositions positions = dataTable_->scrollPositions();
    setFrame(frame);
    dataTable_->adjustViewRectanglesWithPosition(positions);
}

void KRViewForDataTable::resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) {
    if (!dataTable_) return View::resizeWithOldSuperviewSize(oldSize);
    const KRDataTable::ScrollPositions positions = dataTable_->scrollPositions();
    View::resizeWithOldSuperviewSize(oldSize);
    dataTable_->adjustViewRectanglesWithPosition(positions);
}
