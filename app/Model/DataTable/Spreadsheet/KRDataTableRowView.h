#pragma once
// The row-number view of the spreadsheet: the 1-based number of the data
// row behind each display row, the row stripes, the row selection and the
// row insertion line. Flipped like the cell view, so both share their rows' y.
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRDataTableOutletView.h"

class KRDataTableRowView : public KRDataTableOutletView {
public:
    bool isFlipped() const override { return true; }
    // {0, row × rowHeight, width, rowHeight}; the zero rectangle without a controller.
    platform::GraphicsRect rectForRow(int64_t row) const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void drawRectWithParts(platform::GraphicsContext& context, const platform::GraphicsRect& dirty,
                           const std::vector<platform::GraphicsRect>& parts);
    void mouseDown(const platform::Event& event) override;
    // Keys are not passed on from here.
    void keyDown(const platform::Event&) override {}
    void selectAll();
};
