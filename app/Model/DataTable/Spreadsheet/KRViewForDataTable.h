#pragma once
// The container of the spreadsheet's views: a change of its size re-lays
// them out and scrolls them back to where they were, so the same rows and
// columns stay in view.
#include "platform/UI/View.h"

class KRDataTable;

class KRViewForDataTable : public platform::View {
public:
    KRDataTable* dataTable() const { return dataTable_; }
    void setDataTable(KRDataTable* controller) { dataTable_ = controller; }
    void adjustViewRectangles();
    // The frame, then the controller's layout with the positions from before the change.
    void setFrameAndAdjust(const platform::GraphicsRect& frame);
    // Resized by its superview: the views are laid out again with the
    // positions from before the change.
    void resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) override;

private:
    KRDataTable* dataTable_ = nullptr;
};
