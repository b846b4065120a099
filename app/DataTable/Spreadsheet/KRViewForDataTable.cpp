#include "app/DataTable/Spreadsheet/KRViewForDataTable.h"

#include "app/DataTable/Spreadsheet/KRDataTable.h"

void KRViewForDataTable::adjustViewRectangles() {
    if (dataTable_) dataTable_->adjustViewRectangles();
}

void KRViewForDataTable::setFrameAndAdjust(const platform::GraphicsRect& frame) {
    if (!dataTable_) return setFrame(frame);
    const KRDataTable::ScrollPositions positions = dataTable_->scrollPositions();
    setFrame(frame);
    dataTable_->adjustViewRectanglesWithPosition(positions);
}
