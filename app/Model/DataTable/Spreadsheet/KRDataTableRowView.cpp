/*
 * Paints the strip of row numbers beside the cells and hands its clicks and its select-all to the
 * controller, which supplies the row height, the selection and the filter map. drawRect gathers
 * the rectangles being redrawn, and drawRectWithParts paints them in layers: the stripes or the
 * whole-column highlight, then the selected rows, then the insertion line, with the numbers last
 * so that nothing covers them. Without a controller nothing is drawn or passed on.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"

#include <algorithm>
#include <cmath>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"
#include "shared/Inputs/VQNumberFormatter.h"

platform::GraphicsRect KRDataTableRowView::rectForRow(int64_t row) const {
    if (!controller_) return {};
    const double h = controller_->rowHeight();
    return {0, double(row) * h, width(), h};
}

void KRDataTableRowView::mouseDown(const platform::Event& event) {
    if (controller_) controller_->mouseInView(*this, event);
}

void KRDataTableRowView::selectAll() {
    if (controller_) controller_->selectAll(this);
}

void KRDataTableRowView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    // Drawn within a hierarchy, the stripes go into each rectangle being redrawn.
    const std::vector<platform::GraphicsRect>& parts = getRectsBeingDrawn();
    drawRectWithParts(context, dirty, parts.empty() ? std::vector<platform::GraphicsRect>{dirty} : parts);
}

void KRDataTableRowView::drawRectWithParts(platform::GraphicsContext& context, const platform::GraphicsRect& dirty,
                                           const std::vector<platform::GraphicsRect>& parts) {
    if (!controller_ || !controller_->hasBeenSetUp()) return;
    const platform::GraphicsRect clip = platform::intersectionRect(dirty, bounds());
    if (platform::isEmptyRect(clip)) return;
    const double h = controller_->rowHeight();
    context.saveGState();
    if (controller_->rowColumnSelected()) {
        // The row-number column itself is selected: all of it is highlighted.
        controller_->setHighlightColorInContext(context);
        context.fillRect(clip);
    } else {
        spreadsheet_paint::paintRowStripes(context, parts, h);
        const auto& rows = controller_->selectedRows();
        if (!rows.empty()) {
            controller_->setHighlightColorInContext(context);
            // Starting at the first selected row in the clip keeps a huge selection cheap to
            // paint. With h 20 and a clip from y 45 to 110, r0 is 2 and r1 is 5.
            const int64_t r0 = std::max<int64_t>(0, int32_t(std::floor(clip.y / h)));
            const int64_t r1 = std::max<int64_t>(r0, int32_t(std::floor(platform::maxY(clip) / h)));
            for (auto it = rows.lower_bound(r0); it != rows.end() && *it <= r1; ++it) {
                platform::GraphicsRect r = rectForRow(*it);
                // One point at the row's bottom stays without highlight, so neighbouring selected
                // rows remain distinguishable: at h 20, row 2 is filled from 40 to 59.
                r.height -= 1;
                r = platform::intersectionRect(r, clip);
                if (r.height != 0) context.fillRect(r);
            }
        }
        // A negative rowLine draws no line.
        const double y = controller_->rowLine();
        if (y >= 0 && y >= clip.y && y <= platform::maxY(clip)) {
            controller_->setDraggingLineInContext(context);
            context.setLineWidth(2);
            spreadsheet_paint::strokeLine(context, clip.x, y, platform::maxX(clip), y);
        }
    }
    // The numbers of the data rows: a filtered table shows those that passed.
    const KRCellTextAttributes bold = controller_->fontAttributeBold();
    const std::optional<std::vector<int64_t>> map = controller_->rowMap();
    const int64_t prepared = controller_->preparedForNumberOfRows();
    spreadsheet_paint::TextRuns numbers;
    for (const platform::GraphicsRect& part : parts) {
        const int64_t r0 = std::max<int64_t>(0, int32_t(std::floor(part.y / h)));
        // The end is exclusive, and the 1 added takes in the row at the part's bottom edge: y 40,
        // height 40 and h 20 give rows 2 to 4. The map's size also limits it, since j indexes the
        // map below.
        int64_t end = std::min<int64_t>(prepared, int64_t(int32_t(std::floor((part.y + part.height) / h))) + 1);
        if (map) end = std::min<int64_t>(end, int64_t(map->size()));
        for (int64_t j = r0; j < end && bold.font; ++j) {
            const int64_t d = map ? (*map)[size_t(j)] : j;
            numbers.add(bold.font, bold.color, VQNumberFormatter::convertToLocalizedCount(d + 1),
                        {2, double(j + 1) * h - controller_->baseLine()});
        }
    }
    numbers.draw(context);
    context.restoreGState();
}
