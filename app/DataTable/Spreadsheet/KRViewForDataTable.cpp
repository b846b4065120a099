/*
 * Resizes the spreadsheet's container without losing its scroll positions. The positions and the
 * old size are read first, the strips are then moved by their anchors, and the table finally lays
 * out its views with the saved positions. Without a table only the frame is set.
 */
#include "app/DataTable/Spreadsheet/KRViewForDataTable.h"

#include "app/DataTable/Spreadsheet/KRDataTable.h"
#include "app/DataTable/Spreadsheet/KRDataTableAnchoring.h"
#include "app/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/DataTable/Spreadsheet/KRDataTableHeaderBridge.h"
#include "app/DataTable/Spreadsheet/KRDataTableRowResizer.h"
#include "app/DataTable/Spreadsheet/KRDataTableRowView.h"

void KRViewForDataTable::adjustViewRectangles() {
    if (dataTable_) dataTable_->adjustViewRectangles();
}

void KRViewForDataTable::setFrameAndAdjust(const platform::GraphicsRect& frame) {
    if (!dataTable_) return setFrame(frame);
    const KRDataTable::ScrollPositions positions = dataTable_->scrollPositions();
    // Must be read before setFrame, since anchorStrips compares the old size with the new one.
    const platform::GraphicsSize old{width(), height()};
    setFrame(frame);
    anchorStrips(old);
    dataTable_->adjustViewRectanglesWithPosition(positions);
}

namespace {
// The scroll view around a strip (its clip view's superview).
platform::View* scrollAround(platform::View* strip) {
    platform::View* clip = strip ? strip->superview() : nullptr;
    return clip ? clip->superview() : nullptr;
}
}  // namespace

void KRViewForDataTable::anchorStrips(platform::GraphicsSize oldSize) {
    if (!dataTable_) return;
    const platform::GraphicsSize now{width(), height()};
    using namespace spreadsheet_anchoring;
    // These two keep to the bottom; the superview test skips a strip that is missing or not a
    // direct child, whose frame would be in other coordinates.
    for (platform::View* v : {static_cast<platform::View*>(dataTable_->viewBetweenRowAndContent()),
                              scrollAround(dataTable_->rowView())})
        if (v && v->superview() == this) setFrameIfChanged(*v, bottomAnchored(v->frame(), oldSize, now));
    // The title strip and the bridge below it keep to the top in the same way.
    for (platform::View* v : {static_cast<platform::View*>(dataTable_->viewBetweenHeaderAndContent()),
                              scrollAround(dataTable_->headerView())})
        if (v && v->superview() == this) setFrameIfChanged(*v, topAnchored(v->frame(), oldSize, now));
}
