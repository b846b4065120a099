/*
 * Paints a data source's rows as bands of fixed height and turns clicks into selections. Drawing
 * and clicking count rows from the top while the view's y axis runs upward, so both convert with
 * the view's height and must stay in step.
 */
#include "app/Model/Columns/GroupFromFile/KRDrawnTableView.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

int64_t KRDrawnTableView::rowAtDistanceFromTop(double fromTop) const {
    // Without this test a distance of -5 would be truncated to row 0. Below the top, 45 gives row
    // 2.
    if (fromTop < 0) return -1;
    const auto row = int64_t(fromTop / kRowHeight);
    return row < numberOfRows() ? row : -1;
}

void KRDrawnTableView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    // The background is filled before the early return, so a view without source or columns still
    // clears what was drawn earlier.
    context.fillRect(dirty);
    platform::TableViewDataSource* source = dataSource();
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(11);
    if (!source || !font || numberOfColumns() == 0) return;
    const double columnWidth = width() / numberOfColumns();
    const platform::GraphicsColor text = Appearance::legible(Appearance::color(InterfaceColor::Text));
    // The loop ends at the first row that starts below the view. At a height of 50, rows 0 to 2
    // are drawn, the last cut off at y = -10.
    for (int64_t row = 0; row < numberOfRows() && double(row) * kRowHeight < height(); ++row) {
        const double y = height() - double(row + 1) * kRowHeight;
        if (selectedRowIndexes().count(row)) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect({0, y, width(), kRowHeight});
        }
        for (int c = 0; c < numberOfColumns(); ++c) {
            const std::string value = source->tableViewObjectValue(*this, columnIdentifiers()[size_t(c)], row);
            if (!value.empty())
                context.showTextInBox(value, *font, {c * columnWidth, y, columnWidth, kRowHeight}, text, 4);
        }
    }
}

void KRDrawnTableView::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const int64_t row = rowAtDistanceFromTop(height() - at.y);
    const bool extend = event.has(platform::ModifierFlags::kShift) || event.has(platform::ModifierFlags::kControl);
    if (row >= 0) {
        std::set<int64_t> rows = selectedRowIndexes();
        // With Shift or Ctrl, a click on a row already chosen takes it out again; the reduced set
        // then replaces the selection.
        if (extend && rows.count(row)) {
            rows.erase(row);
            selectRowIndexes(rows, false);
        } else {
            selectRowIndexes({row}, extend);
        }
    } else if (!extend) {
        // A click past the last row clears the selection, unless a modifier is held.
        deselectAll();
    }
    setNeedsDisplay();
}
