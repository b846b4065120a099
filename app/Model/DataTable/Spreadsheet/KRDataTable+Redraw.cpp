// The smallest rectangles to redraw for the model's notices and for the
// selection, the colours of the highlight and of insertion lines, the row
// count coalesced on the run loop, reading aloud and finished edits.
#include <algorithm>
#include <chrono>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Appearance.h"

namespace {
// Calls `run` with each run of consecutive indices, first and last.
template <class Run>
void forEachRun(const std::set<int64_t>& set, Run run) {
    auto it = set.begin();
    while (it != set.end()) {
        const int64_t first = *it;
        int64_t last = first;
        for (++it; it != set.end() && *it == last + 1; ++it) last = *it;
        if (!run(first, last)) return;
    }
}

}  // namespace

// ---- selection ---------------------------------------------------------------------------

void KRDataTable::markRowsForDisplay(const RowSet& rows) {
    if (rows.empty() || !contentView_) return;
    const platform::GraphicsRect v = contentView_->visibleRect();
    const double h = rowHeight();
    // With rows 20 high and a visible part from 4000 to 4600, lo is 150 and hi is 280. A selection
    // of 5, 200, 201 and 900 then gives the runs 5 to 149, 200 to 201 and 280 to 900.
    const auto lo = int64_t((v.y - 1000) / h), hi = int64_t((v.y + v.height + 1000) / h);
    // Far above: one run from the first index to lo - 1; far below: one
    // from hi to the last. Touching runs merge into one rectangle.
    std::vector<std::pair<int64_t, int64_t>> runs;
    // Relies on runs arriving in ascending order of their first row, because only the last run is
    // looked at for merging.
    auto add = [&runs](int64_t a, int64_t b) {
        if (!runs.empty() && a <= runs.back().second + 1) runs.back().second = std::max(runs.back().second, b);
        else runs.emplace_back(a, b);
    };
    if (*rows.begin() < lo) add(*rows.begin(), lo - 1);
    forEachRun(IndexSet(rows.lower_bound(lo), rows.upper_bound(hi)), [&](int64_t a, int64_t b) {
        add(a, b);
        return true;
    });
    if (*rows.rbegin() > hi) add(hi, *rows.rbegin());
    for (const auto& [a, b] : runs) {
        contentView_->setNeedsDisplayInRect(platform::unionRect(contentView_->rectForRow(a), contentView_->rectForRow(b)));
        if (rowView_) rowView_->setNeedsDisplayInRect(platform::unionRect(rowView_->rectForRow(a), rowView_->rectForRow(b)));
    }
}

void KRDataTable::markColumnsForDisplay(const IndexSet& columns) {
    if (columns.empty() || !contentView_) return;
    const int64_t n = numberOfColumns();
    bool whole = false;
    forEachRun(columns, [&](int64_t a, int64_t b) {
        // A column index past the layout has no rectangle, so the walk stops and both views are
        // redrawn whole.
        if (b >= n) {
            whole = true;
            return false;
        }
        contentView_->setNeedsDisplayInRect(
            platform::unionRect(contentView_->rectOfColumn(a), contentView_->rectOfColumn(b)));
        if (headerView_)
            headerView_->setNeedsDisplayInRect(
                platform::unionRect(headerView_->rectOfColumn(a), headerView_->rectOfColumn(b)));
        return true;
    });
    if (!whole) return;
    contentView_->setNeedsDisplay();
    if (headerView_) headerView_->setNeedsDisplay();
}

// While dragging, only the fill colour is set and the stroke colour stays as the context had it;
// otherwise both are set.
void KRDataTable::setHighlightColorInContext(platform::GraphicsContext& context) const {
    if (currentlyDragging()) {
        context.setFillColor({0.211912, 0.211906, 0.21191, 1});
        return;
    }
    const platform::GraphicsColor selected = platform::Appearance::color(platform::InterfaceColor::CellSelection);
    context.setFillColor(selected);
    context.setStrokeColor(selected);
}

void KRDataTable::setDraggingLineInContext(platform::GraphicsContext& context) const {
    const platform::GraphicsColor selectedContent{0.020932, 0.248006, 0.772829, 1};
    context.setFillColor(selectedContent);
    context.setStrokeColor(selectedContent);
}

// ---- insertion lines ------------------------------------------------------------------------

double KRDataTable::columnDivisionLineFor(int64_t boundary) const {
    const int64_t n = numberOfColumns();
    if (n == 0 || boundary < 0) return 0;
    return fontScale() * (boundary < n ? left(boundary) : right(n - 1));
}

void KRDataTable::redrawColumnLine(int64_t boundary) {
    if (boundary < 0) return;
    const double x = columnDivisionLineFor(boundary);
    // Five points starting 2 before the line. An x of 100 marks 98 to 103 in both views, so the
    // old line is wiped over its whole thickness.
    if (headerView_) headerView_->setNeedsDisplayInRect({x - 2, 0, 5, headerView_->height()});
    if (contentView_) contentView_->setNeedsDisplayInRect({x - 2, 0, 5, contentView_->height()});
}

void KRDataTable::redrawRowLine(int64_t boundary) {
    if (boundary < 0) return;
    const double y = double(boundary) * rowHeight() - 1;
    if (rowView_) rowView_->setNeedsDisplayInRect({0, y, rowView_->width(), 3});
    if (contentView_) contentView_->setNeedsDisplayInRect({0, y, contentView_->width(), 3});
}

// ---- the model's notices ----------------------------------------------------------------------

void KRDataTable::redrawColumnRow(int64_t dataColumn, int64_t dataRow) {
    if (!hasBeenSetUp_ || !contentView_ || dataRow < 0 || dataRow == kNotFound) return;
    const int64_t c = displayColumnOf(dataColumn);
    if (c < 0) return;
    const int64_t r = rowMap() ? displayLocationForRow(dataRow) : dataRow;
    if (r == kNotFound) return;
    contentView_->setNeedsDisplayInRect(contentView_->frameOfCellAtColumnRow(c, r));
}

void KRDataTable::redrawColumn(int64_t dataColumn) { redrawColumns({dataColumn}); }

void KRDataTable::redrawColumns(const IndexSet& dataColumns) {
    if (!hasBeenSetUp_ || !contentView_) return;
    for (int64_t c : dataColumns)
        if (const int64_t d = displayColumnOf(c); d >= 0) contentView_->setNeedsDisplayInRect(contentView_->rectOfColumn(d));
}

// Callers have to make sure that contentView_ exists. The columns are translated before runs are
// formed, because data columns separated by a marker can be neighbours on screen: data columns 3
// and 5 shown at 2 and 3 share one rectangle.
void KRDataTable::markDisplayColumnRunsOf(const IndexSet& dataColumns,
                                          const std::optional<platform::GraphicsRect>& within) {
    IndexSet shown;
    for (int64_t c : dataColumns)
        if (const int64_t d = displayColumnOf(c); d >= 0) shown.insert(d);
    forEachRun(shown, [&](int64_t a, int64_t b) {
        platform::GraphicsRect r = platform::unionRect(contentView_->rectOfColumn(a), contentView_->rectOfColumn(b));
        if (within) r = platform::intersectionRect(r, *within);
        if (!platform::isEmptyRect(r)) contentView_->setNeedsDisplayInRect(r);
        return true;
    });
}

// Inserting or deleting a row shifts all rows behind it, so the redraw starts at the smallest
// index and goes down to the end of the view.
void KRDataTable::addOrRemovedRowsFromColumns(const IndexSet& rows, const IndexSet& dataColumns) {
    if (rows.empty()) return;
    redrawBelowRowInColumns(*rows.begin(), dataColumns);
}

void KRDataTable::redrawBelowRowInColumns(int64_t row, const IndexSet& dataColumns) {
    if (!hasBeenSetUp_ || !contentView_ || row < 0 || row == kNotFound) return;
    const double top = contentView_->rectForRow(row).y;
    const platform::GraphicsRect below{0, top, contentView_->width(), contentView_->height() - top};
    if (platform::isEmptyRect(below)) return;
    markDisplayColumnRunsOf(dataColumns, below);
}

// The range only decides whether anything is redrawn at all: with a positive count the named
// columns are marked over their full height, wherever the range starts.
void KRDataTable::redrawRowRangeInColumns(int64_t, int64_t count, const IndexSet& dataColumns) {
    if (!hasBeenSetUp_ || !tableIsUpToDate_ || !contentView_ || count <= 0) return;
    markDisplayColumnRunsOf(dataColumns, std::nullopt);
}

void KRDataTable::redrawAllColumns() {
    if (contentView_) contentView_->setNeedsDisplay();
}

void KRDataTable::redrawHeaderView() {
    if (headerView_) headerView_->setNeedsDisplay();
}

void KRDataTable::resetBecauseOfSearchChange() {
    if (contentView_) contentView_->setNeedsDisplay();
    if (rowView_) rowView_->setNeedsDisplay();
    // A search can change how many rows are displayed. This resizes the views and also records the
    // new count, so a row count update still pending finds nothing left to do.
    fillIntoScroll();
}

// ---- row counts, one update per run-loop pass ------------------------------------------------------

void KRDataTable::numberOfRowsMightHaveChanged() {
    if (numberRefreshPending_ || !contentView_) return;
    numberOfRowsMightHaveChanged_ = numberRefreshPending_ = true;
    // Queued behind what is already due, so it runs after the pass's other work.
    platform::RunLoop::main().performAfterDelay([this] { updateNumberOfRowsDelayed(); },
                                                platform::RunLoop::Clock::duration::zero(), this);
}

void KRDataTable::updateNumberOfRowsDelayed() {
    numberRefreshPending_ = false;
    updateNumberOfRows();
}

// For callers that need the views to fit the row count at once and cannot wait for the run loop.
// Without a pending notice it does nothing.
void KRDataTable::updateNumberOfRowsNowIfNeeded() {
    if (numberRefreshPending_) updateNumberOfRows();
}

void KRDataTable::updateNumberOfRows() {
    // When called ahead of time, the queued callback is still waiting and is withdrawn here, so
    // the update does not run twice.
    platform::RunLoop::main().cancelPrevious(this);
    numberOfRowsMightHaveChanged_ = numberRefreshPending_ = false;
    // Has to be read before fillIntoScroll, which overwrites it with the new count.
    const int64_t old = preparedForNumberOfRows_;
    const int64_t now = numberOfRows();
    if (now == old) return;
    fillIntoScroll();
    if (rowView_) {
        // Row numbers above the smaller count stay as they are. Going from 10 rows to 7 redraws
        // from row 7 downwards, going from 10 to 12 from row 10.
        const double top = rowView_->rectForRow(std::min(now, old)).y;
        rowView_->setNeedsDisplayInRect({0, top, rowView_->width(), rowView_->height() - top});
    }
}

// ---- reading aloud and edits -------------------------------------------------------------------------

void KRDataTable::readColumnRow(int64_t dataColumn, int64_t dataRow) {
    if (!hasBeenSetUp_ || !contentView_) return;
    const int64_t c = displayColumnOf(dataColumn);
    const int64_t r = displayLocationForRow(dataRow);
    // A cell that is not on display ends the reading, so the voice does not carry on with an
    // earlier cell.
    if (c < 0 || r == kNotFound || dataRow < 0) return stopReading();
    contentView_->readColumnRow(c, r);
}

void KRDataTable::stopReading() {
    if (contentView_) contentView_->stopReading();
}

// Carries a finished edit from display positions back to the model, the reverse of
// redrawColumnRow. An edit whose column has gone from the layout, or whose row has gone from the
// row map, is dropped without a change.
void KRDataTable::entryChanged(const std::optional<std::string>& text, int64_t displayRow, int64_t displayColumn) {
    if (!dataTable_ || displayColumn < 0 || displayColumn >= int64_t(displayColumnToDataColumn_.size())) return;
    if (displayRow < 0 || displayRow == kNotFound) return;
    int64_t row = displayRow;
    if (auto map = rowMap()) {
        if (displayRow >= int64_t(map->size())) return;
        // With a row map, for instance after a search, the display row is only an index into it.
        // If the map is {4, 9, 12}, an edit in display row 1 changes data row 9.
        row = (*map)[size_t(displayRow)];
    }
    AmbrelColumn* column = dataTable_->columnNumber(displayColumnToDataColumn_[size_t(displayColumn)]);
    if (!column) return;
    // An absent text is passed on as an empty string, so the model receives a string in either
    // case.
    dataTable_->changeFromDataTableStringColumnRow(text.value_or(std::string()), column, row);
}
