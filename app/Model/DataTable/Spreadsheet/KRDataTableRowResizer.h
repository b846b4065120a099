#pragma once
// The strip between the row numbers and the cells: dragging it sets the
// width of the row-number column (the controller keeps it within its limits).
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRDataTableOutletView.h"

class KRDataTableRowResizer : public KRDataTableOutletView {
public:
    // Stays on the container's bottom edge at its distance from the top, never less than 3 high.
    void resizeWithOldSuperviewSize(platform::GraphicsSize oldSize) override;
    void mouseDown(const platform::Event& event) override;
    // The left-right resize cursor over the whole visible part.
    std::vector<platform::GraphicsRect> resetCursorRects() const { return {visibleRect()}; }
    std::optional<platform::Cursor> cursorAtPoint(platform::GraphicsPoint point) const override {
        if (platform::rectContainsPoint(visibleRect(), point)) return platform::Cursor::ResizeLeftRight;
        return View::cursorAtPoint(point);
    }
};
