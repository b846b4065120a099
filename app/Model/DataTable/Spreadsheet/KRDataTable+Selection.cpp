// The grid's selection: clicks with Shift and Command, dragging through
// rows, the arrow keys, the model's requests, and the hit tests.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The tracking loops ask for events with this wait, so mouseInView comes round and can check the
// hold time even while the pointer rests and no event arrives.
constexpr auto kTrackingWait = std::chrono::milliseconds(20);
// Measured in the window on each axis: a pointer that has moved by exactly 2 on both still counts
// as a click.
constexpr double kDragDistance = 2;
constexpr auto kHoldToDrag = std::chrono::seconds(2);

// Uses floor because a plain cast would turn a small negative y into row 0: with rows 20 high, y =
// 45 gives 2 and y = -5 gives -1. Callers that need a real row clamp the answer to 0.
int64_t rowAtY(double y, double rowHeight) { return int64_t(std::floor(y / rowHeight)); }

// A Command-click: the index leaves or joins the set, and both ends become
// it when it joins, none when it leaves.
template <class Set>
void toggleWithEnds(Set& set, int64_t index, int64_t& end, int64_t& anchor) {
    if (set.erase(index)) {
        // Without ends there is no range to move, so the next Shift-click without Command acts as
        // a plain click.
        end = anchor = KRDataTable::kNotFound;
    } else {
        set.insert(index);
        end = anchor = index;
    }
}

// A Shift-click at e moves the end s of the range anchored at a: what lies
// between the old and the new end is added or removed, the anchor stays.
template <class Add, class Remove>
void moveShiftEnd(int64_t s, int64_t a, int64_t e, Add add, Remove remove) {
    // The old end lies before the anchor. With s = 2 and a = 5, e = 0 adds 0..1 and e = 4 removes
    // 2..3. With e = 7 the range crosses the anchor: 2..4 go, 6..7 come, and 5 is in neither
    // range, so it stays selected.
    if (s < a) {
        if (e < s) add(e, s - 1);
        else if (e <= a) remove(s, e - 1);
        else {
            remove(s, a - 1);
            add(a + 1, e);
        }
    } else if (s > a) {
        // The mirror case. With s = 8 and a = 5, e = 10 adds 9..10, e = 6 removes 7..8, and e = 3
        // removes 6..8 and adds 3..4.
        if (e > s) add(s + 1, e);
        else if (e >= a) remove(e + 1, s);
        else {
            remove(a + 1, s);
            add(e, a - 1);
        }
    } else if (e < s) {
        // Here s equals a, so the range is the anchor alone and there is nothing to remove. A
        // click on the anchor itself changes nothing.
        add(e, s - 1);
    } else if (e > s) {
        add(s + 1, e);
    }
}
}  // namespace

// ---- telling the model --------------------------------------------------------------

void KRDataTable::tellRowSelectionChanged() {
    if (!dataTable_) return;
    // Rows go out as display rows, just as the set holds them; rowIndicesSelected is the method
    // that has them turned into data rows.
    dataTable_->rowSelectionChangedInDataTable(selectedRows_.values());
}

void KRDataTable::tellColumnSelectionChanged() {
    if (!dataTable_) return;
    // Unlike rows, columns are translated first: the set holds display columns, while the model is
    // given data column numbers, with 0 for the row-number column.
    const IndexSet columns = columnIndicesSelected();
    dataTable_->columnSelectionChangedInDataTable({columns.begin(), columns.end()});
}

// ---- ranges, each repainted -----------------------------------------------------------

namespace {

// The indices from..to put into or taken out of a selection; the answer is
// the ones that changed, which are all that need redrawing.
template <class Set>
KRDataTable::IndexSet addRange(Set& selection, int64_t from, int64_t to) {
    KRDataTable::IndexSet changed;
    for (int64_t i = from; i <= to; ++i)
        if (selection.insert(i).second) changed.insert(i);
    return changed;
}

template <class Set>
KRDataTable::IndexSet removeRange(Set& selection, int64_t from, int64_t to) {
    KRDataTable::IndexSet changed;
    // Starts at the first selected index in the range, so the work depends on what is selected and
    // not on how long the range is. An erased iterator cannot be advanced, so the loop goes on
    // from the one erase returns.
    for (auto it = selection.lower_bound(from); it != selection.end() && *it <= to;) {
        changed.insert(*it);
        it = selection.erase(it);
    }
    return changed;
}

}  // namespace

void KRDataTable::addRowRange(int64_t from, int64_t to) {
    // A range with from > to is empty and does nothing. Callers rely on this: selectAll on a table
    // without rows asks for 0..-1.
    if (from <= to) markRowsForDisplay(addRange(selectedRows_, from, to));
}

void KRDataTable::removeRowRange(int64_t from, int64_t to) {
    if (from <= to) markRowsForDisplay(removeRange(selectedRows_, from, to));
}

void KRDataTable::addColumnRange(int64_t from, int64_t to) {
    // Position -1 means the row-number column, which is kept in rowColumnSelected_ and must not
    // enter selectedColumns_, so the start is raised to 0.
    if (from <= to) markColumnsForDisplay(addRange(selectedColumns_, std::max<int64_t>(from, 0), to));
}

void KRDataTable::removeColumnRange(int64_t from, int64_t to) {
    if (from <= to) markColumnsForDisplay(removeRange(selectedColumns_, from, to));
}

void KRDataTable::setRowColumnSelected(bool flag) {
    // Repaints only on a real change. The model is not told from here; that is left to the caller.
    if (rowColumnSelected_ == flag) return;
    rowColumnSelected_ = flag;
    if (rowView_) rowView_->setNeedsDisplay();
}

void KRDataTable::clearColumnSelectionForRows() {
    if (!selectedColumns_.empty()) {
        // Marked while the set still names the columns; once it is cleared there would be nothing
        // left to repaint.
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_.clear();
        lastSelectedColumn_ = lastAnchorColumn_ = kNotFound;
        setRowColumnSelected(false);
        tellColumnSelectionChanged();
    } else if (rowColumnSelected_) {
        setRowColumnSelected(false);
        tellColumnSelectionChanged();
    }
}

void KRDataTable::clearRowSelectionForColumns() {
    // With no row selected the model is not told, so a column click sends no needless row message.
    if (selectedRows_.empty()) return;
    markRowsForDisplay(selectedRows_);
    selectedRows_.clear();
    lastSelectedRow_ = lastAnchorRow_ = kNotFound;
    tellRowSelectionChanged();
}

// ---- rows -------------------------------------------------------------------------------

void KRDataTable::shiftRowClick(int64_t e) {
    // The caller has checked that end and anchor are both set. The anchor is left alone, so
    // repeated Shift-clicks all pivot on the same row.
    moveShiftEnd(lastSelectedRow_, lastAnchorRow_, e, [this](int64_t f, int64_t t) { addRowRange(f, t); },
                 [this](int64_t f, int64_t t) { removeRowRange(f, t); });
    lastSelectedRow_ = e;
}

// Clicks, drags and the up and down arrows all select through here. Column selection is dropped
// first, so these paths never leave rows and columns selected side by side. Shift is tested before
// Command, so with both held the range wins whenever there is an end to move.
void KRDataTable::addRowToSelection(int64_t e, bool shift, bool command) {
    if (e < 0 || e == kNotFound) return;
    clearColumnSelectionForRows();
    if (shift && !selectedRows_.empty() && lastSelectedRow_ != kNotFound && lastAnchorRow_ != kNotFound) {
        shiftRowClick(e);
    } else if (command) {
        toggleWithEnds(selectedRows_, e, lastSelectedRow_, lastAnchorRow_);
        // The row needs repainting whether it has joined or left the set.
        markRowsForDisplay({e});
    } else {
        lastSelectedRow_ = lastAnchorRow_ = e;
        // Marked twice: the old rows lose their highlight and the new one gains it.
        markRowsForDisplay(selectedRows_);
        selectedRows_ = {e};
        markRowsForDisplay(selectedRows_);
    }
    tellRowSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

// Tracks the mouse in its own event loop from the press until it is clear what was meant. A
// release is a click, a mostly vertical move extends the selection, and a mostly horizontal move
// or a long hold drags the rows. The row is fixed at the press, so small movements before the
// decision do not change it.
void KRDataTable::mouseInView(platform::View& view, const platform::Event& event) {
    const platform::GraphicsPoint p = view.convertPointFromView(event.locationInWindow, nullptr);
    const int64_t r = std::max<int64_t>(0, rowAtY(p.y, rowHeight()));
    // The focus moves before the editors are cleared, since ending the focus is what commits an
    // open edit.
    if (contentView_)
        if (auto w = contentView_->window()) w->makeFirstResponder(contentView_);
    closeAllEdits();
    // The modifiers are those of the press; releasing a key during tracking makes no difference.
    const bool shift = event.has(platform::ModifierFlags::kShift);
    const bool command = event.has(platform::ModifierFlags::kCommand);
    const auto pressed = platform::EventTracking::gestureTime();
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kTrackingWait);
        // Checked before the event is looked at, so that a resting pointer, which sends none,
        // still starts the drag.
        if (platform::EventTracking::gestureTime() - pressed > kHoldToDrag)
            return draggingASelection(r, shift, command);  // held still: a drag of the rows
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseDragged) {
            const double dx = std::fabs(next->locationInWindow.x - event.locationInWindow.x);
            const double dy = std::fabs(next->locationInWindow.y - event.locationInWindow.y);
            // A move of (1, 3) goes past the distance and extends the selection, since dy is
            // larger. Both (3, 1) and (3, 3) drag the rows: a tie counts as horizontal.
            if (dx <= kDragDistance && dy <= kDragDistance) continue;
            if (dy > dx) return extendSelectionThroughDragging(r, shift, command);
            return draggingASelection(r, shift, command);
        }
        if (next->type == platform::EventType::LeftMouseUp) {
            // The click takes effect on release, because until then the press may still become a
            // drag, and that is handed the row with the selection untouched.
            clickedOnRow(r);
            return addRowToSelection(r, shift, command);
        }
    }
}

// The first row is selected with the modifiers of the press. After that each newly reached row is
// treated as a Shift-click, so the selection grows as the pointer moves away from the anchor and
// shrinks as it comes back.
void KRDataTable::extendSelectionThroughDragging(int64_t row, bool shift, bool command) {
    addRowToSelection(row, shift, command);
    int64_t last = row;
    platform::ClipView* clip = contentClip();
    auto clock = platform::EventTracking::gestureTime();
    bool timing = true;
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kTrackingWait);
        if (next && next->type == platform::EventType::LeftMouseUp) return;
        if (!next || !contentView_) continue;
        const platform::GraphicsPoint p = contentView_->convertPointFromView(next->locationInWindow, nullptr);
        if (clip) {
            // Past the visible edge the clip scrolls, faster the farther the pointer is.
            const platform::GraphicsRect v = clip->bounds();
            // How far the pointer is past the lower or upper visible edge, in content coordinates;
            // 0 while it is inside.
            const double d = p.y > maxY(v) ? p.y - maxY(v) : p.y < v.y ? v.y - p.y : 0;
            const auto now = platform::EventTracking::gestureTime();
            if (d == 0) {
                // Back inside, the clock is stopped, so time spent there does not count towards
                // the next scroll.
                timing = false;
            } else if (!timing) {
                timing = true;
                clock = now;
            } else {
                // The speed grows with the square of the distance: 20 past the edge gives 40 a
                // second, 100 gives 1000, and from about 316 on the limit of 10000 holds.
                const double speed = std::min(10000.0, 0.1 * d * d);
                const double seconds = std::chrono::duration<double>(now - clock).count();
                // What is left to scroll in that direction, so that a step cannot run past the end
                // of the content.
                const double room = p.y > maxY(v) ? contentView_->height() - maxY(v) : v.y;
                const double step = std::min({std::round(seconds * speed), 500.0, room});
                if (step > 0) {
                    // The clock restarts only when something was scrolled, so short intervals add
                    // up. At 40 a second, 10 ms gives 0.4, which rounds to no step; by 15 ms it is
                    // 0.6 and the view moves by 1.
                    clock = now;
                    clip->scrollToPoint({v.x, p.y > maxY(v) ? v.y + step : v.y - step});
                    contentBoundsChanged();
                }
            }
        }
        const int64_t under = std::max<int64_t>(0, rowAtY(p.y, rowHeight()));
        // Moves within the same row are skipped; otherwise every event would tell the model about
        // an unchanged selection.
        if (under != last) {
            addRowToSelection(under, true, false);
            last = under;
        }
    }
}

// ---- columns ----------------------------------------------------------------------------

void KRDataTable::cornerClick(bool shift, bool command) {
    // Handles the row-number column, which counts as position -1, just left of column 0. It is
    // selected through a flag, so the Shift ranges below cover real columns from 0 on, and the
    // flag is set separately.
    const int64_t s = lastSelectedColumn_, a = lastAnchorColumn_;
    if (shift && s != kNotFound) {
        // With the end at 2 and the anchor at 5, columns 0..1 join, giving 0..5 and the row
        // numbers. With the end at 0 the range is 0..-1 and adds nothing.
        if (s < a) addColumnRange(0, s - 1);
        else if (s > a) {
            // The range flips over the anchor: with the end at 6 and the anchor at 3, columns 4..6
            // go and 0..2 come. Column 3 stays.
            removeColumnRange(a + 1, s);
            addColumnRange(0, a - 1);
        } else addColumnRange(0, s - 1);
        setRowColumnSelected(true);
        lastSelectedColumn_ = -1;
    } else if (command) {
        setRowColumnSelected(!rowColumnSelected_);
        if (rowColumnSelected_) lastSelectedColumn_ = lastAnchorColumn_ = -1;
    } else {
        // Already the only selection: nothing changes and nobody is told.
        if (rowColumnSelected_ && selectedColumns_.empty()) return;
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_.clear();
        setRowColumnSelected(true);
        lastSelectedColumn_ = lastAnchorColumn_ = -1;
    }
    tellColumnSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

void KRDataTable::shiftColumnClick(int64_t c) {
    // From the row-number column (-1) a removal starts at column 0 and deselects the row numbers.
    moveShiftEnd(lastSelectedColumn_, lastAnchorColumn_, c, [this](int64_t f, int64_t t) { addColumnRange(f, t); },
                 [this](int64_t f, int64_t t) {
                     // With the end at -1, the anchor at 3 and a click on column 2, the range to
                     // remove is -1..1: the flag goes off, columns 0..1 go, and 2..3 remain. A
                     // click on column 0 leaves 0..-1, which removes nothing more.
                     if (f == -1) {
                         setRowColumnSelected(false);
                         f = 0;
                     }
                     removeColumnRange(f, t);
                 });
    lastSelectedColumn_ = c;
}

void KRDataTable::addColumnToSelection(int64_t c, bool shift, bool command) {
    // Here -1 is valid, unlike for rows: it is the row-number column and goes on to cornerClick,
    // which tells the model itself.
    if (c < -1 || c == kNotFound) return;
    clearRowSelectionForColumns();
    if (c == -1) return cornerClick(shift, command);
    if (shift && numberOfSelectedColumns() > 0 && lastSelectedColumn_ != kNotFound &&
        lastAnchorColumn_ != kNotFound) {
        shiftColumnClick(c);
    } else if (command) {
        toggleWithEnds(selectedColumns_, c, lastSelectedColumn_, lastAnchorColumn_);
        markColumnsForDisplay({c});
    } else {
        lastSelectedColumn_ = lastAnchorColumn_ = c;
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_ = {c};
        // A plain click leaves one column selected, so the row numbers must go as well; they are
        // not part of the set replaced above.
        setRowColumnSelected(false);
        markColumnsForDisplay(selectedColumns_);
    }
    tellColumnSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

// ---- keys -------------------------------------------------------------------------------

void KRDataTable::arrowDown(const platform::Event& event) {
    const int64_t rows = numberOfRows();
    // With no end to move from, the key selects the first row. This comes before the comparison
    // below, which needs a real row.
    if (lastSelectedRow_ == kNotFound) {
        if (rows == 0) return;
        addRowToSelection(0, false, false);
        return scrollDataRowToVisible(underlyingRowFor(0));
    }
    // At the last row the key does nothing. With 10 rows and the end at 4, row 5 is selected and
    // row 6 scrolled into view; with the end at 8, row 9 is both.
    if (lastSelectedRow_ >= rows - 1) return;
    addRowToSelection(lastSelectedRow_ + 1, event.has(platform::ModifierFlags::kShift), false);
    // The row after the new end comes into view too. The end is a display
    // row; the scroll request takes a data row.
    if (lastSelectedRow_ + 1 < rows) scrollDataRowToVisible(underlyingRowFor(lastSelectedRow_ + 1));
    else scrollDataRowToVisible(underlyingRowFor(lastSelectedRow_));
}

void KRDataTable::arrowUp(const platform::Event& event) {
    const int64_t rows = numberOfRows();
    // The counterpart of arrowDown: with no end, the selection starts from the last row.
    if (lastSelectedRow_ == kNotFound) {
        if (rows == 0) return;
        addRowToSelection(rows - 1, false, false);
        return scrollDataRowToVisible(underlyingRowFor(rows - 1));
    }
    if (lastSelectedRow_ <= 0) return;
    addRowToSelection(lastSelectedRow_ - 1, event.has(platform::ModifierFlags::kShift), false);
    // addRowToSelection has already moved the end, so this is the row above the new one, or row 0
    // at the top.
    scrollDataRowToVisible(underlyingRowFor(std::max<int64_t>(0, lastSelectedRow_ - 1)));
}

void KRDataTable::arrowLeft(const platform::Event& event) {
    // Stops at column 0, so the key does not step onto the row-number column. Without an end
    // nothing happens; the sideways keys do not pick a first column.
    if (lastSelectedColumn_ == kNotFound || lastSelectedColumn_ < 1) return;
    addColumnToSelection(lastSelectedColumn_ - 1, event.has(platform::ModifierFlags::kShift), false);
}

void KRDataTable::arrowRight(const platform::Event& event) {
    // An end at -1 moves on to column 0, so the key does lead from the row numbers into the
    // columns.
    if (lastSelectedColumn_ == kNotFound || lastSelectedColumn_ >= numberOfColumns() - 1) return;
    addColumnToSelection(lastSelectedColumn_ + 1, event.has(platform::ModifierFlags::kShift), false);
}

void KRDataTable::deleteSelection() {
    if (!dataTable_) return;
    // Columns take precedence. The row-number column is not in this set, so on its own it does not
    // count as a column here.
    if (!selectedColumns_.empty()) dataTable_->removeSelectedColumnsFromDataTable();
    else dataTable_->removeSelectedRowsFromDataTable();
}

// ---- the model's requests ------------------------------------------------------------------

void KRDataTable::displayRowsOfDataRows(const std::vector<int64_t>& dataRows,
                                        const std::function<void(int64_t)>& each) const {
    std::vector<int64_t> sorted;
    // The list is copied only when it has to be sorted. An empty list counts as sorted, so an
    // empty copy below means that the caller's own list is used.
    if (!std::is_sorted(dataRows.begin(), dataRows.end())) {
        sorted = dataRows;
        std::sort(sorted.begin(), sorted.end());
    }
    const std::vector<int64_t>& wanted = sorted.empty() ? dataRows : sorted;
    if (auto map = rowMap()) {
        // Both ascending: walk them together; rows the filter hides are skipped.
        size_t i = 0;
        // With the map {2, 5, 9} and the wanted rows {5, 6, 9}, each gets 1 and 2, while 6 is
        // skipped. A match does not advance i, so a repeated data row is reported again.
        for (int64_t row : wanted) {
            while (i < map->size() && (*map)[i] < row) ++i;
            if (i < map->size() && (*map)[i] == row) each(int64_t(i));
        }
        return;
    }
    for (int64_t row : wanted)
        if (row >= 0 && row != kNotFound) each(row);
}

int64_t KRDataTable::rowsOfTheModel() const { return dataTable_ ? dataTable_->maximumRowNumberOverall() : 0; }

void KRDataTable::selectRowIndexes(const std::vector<int64_t>& dataRows) {
    // Goes first, as it also tells the model about what was cleared; the new rows are then added
    // to an empty set.
    deselectAll();
    // The rows come in ascending order: each goes at the end.
    selectedRows_.reserve(dataRows.size());
    // Unfiltered, the display rows are the data rows: taken in one pass when
    // in order (hundreds of thousands of them for every other row).
    // The empty row after the data may be chosen (a paste there adds rows);
    // rows past it are not in the table.
    const int64_t last = rowsOfTheModel();
    auto inTable = [last](int64_t r) { return r >= 0 && r <= last; };
    // With a filter, or when the quick append answers false, the rows take the slower way, which
    // sorts and translates them.
    if (rowMap() || !selectedRows_.appendAscending(dataRows, inTable))
        displayRowsOfDataRows(dataRows, [&](int64_t r) {
            if (inTable(r)) selectedRows_.insert(selectedRows_.end(), r);
        });
    markRowsForDisplay(selectedRows_);
    tellRowSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

void KRDataTable::selectRowIndexesByExtendingSelection(const std::vector<int64_t>& dataRows, bool extend) {
    if (!extend) return selectRowIndexes(dataRows);
    if (!selectedColumns_.empty()) {
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_.clear();
        lastSelectedColumn_ = lastAnchorColumn_ = kNotFound;
        tellColumnSelectionChanged();
    }
    setRowColumnSelected(false);
    // With a filter only rows found in the map come through, so no limit from the model is needed;
    // without one, only rows below the model's count are taken.
    const int64_t limit = rowMap() ? kNotFound : rowsOfTheModel();
    IndexSet added;
    displayRowsOfDataRows(dataRows, [&](int64_t r) {
        if (r < limit && selectedRows_.insert(r).second) added.insert(r);
    });
    markRowsForDisplay(added);
    tellRowSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

void KRDataTable::selectColumnIndexesByExtendingSelection(const std::vector<int64_t>& dataColumns, bool extend) {
    if (!hasBeenSetUp_) return VQMessageCenter::seriousErrorMessage("Would cause a crash");
    // The lookup from data to display columns belongs to the layout, so nothing is selected while
    // the layout is out of date.
    if (!tableIsUpToDate_) return;
    clearRowSelectionForColumns();
    if (!extend) {
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_.clear();
    }
    IndexSet added;
    for (int64_t c : dataColumns) {
        const int64_t d = displayColumnOf(c);
        // A negative position means the column is not displayed. Columns that were already
        // selected are not repainted.
        if (d >= 0 && selectedColumns_.insert(d).second) added.insert(d);
    }
    markColumnsForDisplay(added);
    tellColumnSelectionChanged();
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

void KRDataTable::deselectColumn(int64_t dataColumn) {
    if (!hasBeenSetUp_) return;
    // Data column 0 is the row-number column, whose selection is the flag and not an entry in the
    // set.
    if (dataColumn == 0) {
        if (!rowColumnSelected_) return;
        setRowColumnSelected(false);
        return tellColumnSelectionChanged();
    }
    const int64_t d = displayColumnOf(dataColumn);
    if (d < 0 || !selectedColumns_.count(d)) return;
    markColumnsForDisplay({d});
    selectedColumns_.erase(d);
    tellColumnSelectionChanged();
}

void KRDataTable::deselectAll() {
    if (!selectedRows_.empty()) {
        // Marking comes before clearing, and telling after it, so that the message carries the
        // emptied set.
        markRowsForDisplay(selectedRows_);
        selectedRows_.clear();
        lastSelectedRow_ = lastAnchorRow_ = kNotFound;
        tellRowSelectionChanged();
    }
    if (!selectedColumns_.empty()) {
        markColumnsForDisplay(selectedColumns_);
        selectedColumns_.clear();
        lastSelectedColumn_ = lastAnchorColumn_ = kNotFound;
        tellColumnSelectionChanged();
    }
    setRowColumnSelected(false);
}

void KRDataTable::selectAll(const platform::View* sender) {
    // Rows are chosen if some are already selected or the request comes from the row view;
    // otherwise it is the columns.
    if (!selectedRows_.empty() || (sender && sender == rowView_)) {
        addRowRange(0, numberOfRows() - 1);
        tellRowSelectionChanged();
    } else {
        addColumnRange(0, numberOfColumns() - 1);
        tellColumnSelectionChanged();
    }
    if (dataTable_) dataTable_->deselectEntriesOutsideDataTable();
}

// The way back from the model: its data rows and columns are turned into display positions, and
// those not on display are dropped. The model is not told in return, as it already has this
// selection.
void KRDataTable::selectionChangedInModel() {
    if (!dataTable_) return;
    IndexSet rows, columns;
    for (int64_t r : dataTable_->selectedRows())
        if (const int64_t d = displayLocationForRow(r); d != kNotFound && d >= 0) rows.insert(d);
    bool rowNumbers = false;
    for (int64_t p : dataTable_->selectedColumnIndexes()) {
        if (p == 0) rowNumbers = true;
        else if (const int64_t d = displayColumnOf(p); d >= 0) columns.insert(d);
    }
    // Only what changed is repainted; ends that no longer hold go.
    auto changed = [](const auto& a, const IndexSet& b) {
        IndexSet out;
        // Needs both sides in ascending order. From {1, 2, 3} to {2, 3, 4} only 1 and 4 are
        // repainted, which is why this runs before the sets are replaced.
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
        return out;
    };
    markRowsForDisplay(changed(selectedRows_, rows));
    markColumnsForDisplay(changed(selectedColumns_, columns));
    selectedRows_ = RowSet(rows.begin(), rows.end());
    selectedColumns_ = std::move(columns);
    setRowColumnSelected(rowNumbers);
    if (!selectedRows_.count(lastSelectedRow_)) lastSelectedRow_ = lastAnchorRow_ = kNotFound;
    // An end of -1 is left alone, because the row-number column is never found in this set.
    if (lastSelectedColumn_ != -1 && !selectedColumns_.count(lastSelectedColumn_))
        lastSelectedColumn_ = lastAnchorColumn_ = kNotFound;
}

// ---- answers ------------------------------------------------------------------------------

KRDataTable::IndexSet KRDataTable::columnIndicesSelected() const {
    IndexSet out;
    if (!hasBeenSetUp_) return out;
    // Positions beyond the current layout have no data column and are left out.
    for (int64_t d : selectedColumns_)
        if (d < int64_t(displayColumnToDataColumn_.size())) out.insert(displayColumnToDataColumn_[size_t(d)]);
    if (rowColumnSelected_) out.insert(0);
    return out;
}

KRDataTable::IndexSet KRDataTable::columnIndicesShown() const {
    if (!hasBeenSetUp_ || !tableIsUpToDate_) return {};
    // The answer is an ordered set, so it is sorted by data column and does not show the order on
    // screen.
    return {displayColumnToDataColumn_.begin(), displayColumnToDataColumn_.end()};
}

std::vector<int64_t> KRDataTable::rowIndicesSelected() const {
    const std::vector<int64_t> rows(selectedRows_.begin(), selectedRows_.end());
    return dataTable_ ? dataTable_->mapSelectedRowsToUnderlyingRows(rows) : rows;
}

int64_t KRDataTable::displayLocationForRow(int64_t dataRow) const {
    if (dataRow == kNotFound) return kNotFound;
    const auto map = rowMap();
    if (!map) return dataRow;
    if (map->empty()) return kNotFound;
    // Relies on the map being ascending. With {2, 5, 9}, data row 5 gives 1, while 6 lands on the
    // entry for 9 and gives kNotFound.
    const auto it = std::lower_bound(map->begin(), map->end(), dataRow);
    return it != map->end() && *it == dataRow ? int64_t(it - map->begin()) : kNotFound;
}

void KRDataTable::scrollDataRowToVisible(int64_t dataRow) {
    const int64_t r = displayLocationForRow(dataRow);
    if (r == kNotFound || r < 0 || !contentView_) return;
    contentView_->scrollRectToVisible(contentView_->rectForRow(r));
    contentBoundsChanged();
}

void KRDataTable::scrollColumnToVisible(int64_t dataColumn) {
    if (!hasBeenSetUp_ || !contentView_) return;
    const int64_t d = displayColumnOf(dataColumn);
    if (d < 0) return;
    contentView_->scrollRectToVisible(contentView_->rectOfColumn(d));
    contentBoundsChanged();
}

int64_t KRDataTable::rowAtPoint(platform::GraphicsPoint point) const {
    if (point.x < 0) return kNotFound;
    // Not limited to existing rows: a point below the last row gives a number past the end, and a
    // negative y gives a negative one.
    return int64_t(std::floor(point.y / rowHeight()));
}

int64_t KRDataTable::columnByBisection(double x) const {
    const double s = fontScale();
    int64_t lo = 0, hi = numberOfColumns();
    // Column lo starts at or left of x, unless it is 0, and hi is past the last column or starts
    // right of x. With left edges 0, 100 and 250 at scale 1, x = 120 first raises lo to 1, then
    // lowers hi to 2, and 1 is the answer.
    while (lo + 1 < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (left(mid) * s <= x) lo = mid;
        else hi = mid;
    }
    return lo;
}

int64_t KRDataTable::columnAtPoint(platform::GraphicsPoint point) const {
    if (!hasBeenSetUp_ || numberOfColumns() == 0) return kNotFound;
    const int64_t lo = columnByBisection(point.x);
    const double s = fontScale();
    // The bisection gives a column even for an x outside all of them, so both edges are checked
    // here. The right edge belongs to the next column.
    return left(lo) * s <= point.x && point.x < right(lo) * s ? lo : kNotFound;
}

// ---- editing help ---------------------------------------------------------------------------

void KRDataTable::closeAllEdits() {
    if (contentView_) contentView_->clearUpEditing();
    if (headerView_) headerView_->clearUpEditing();
}

bool KRDataTable::currentlyEditing() const {
    return (contentView_ && contentView_->currentlyEditing()) || (headerView_ && headerView_->currentlyEditing());
}

void KRDataTable::columnWidthChanged(int64_t displayColumn) {
    if (contentView_) contentView_->columnWidthChanged(displayColumn);
}

void KRDataTable::displayRightOf(double x) {
    // Repaints from x to the right edge in cells and header alike, so the two stay in step.
    if (contentView_) contentView_->setNeedsDisplayInRect({x, 0, contentView_->width() - x, contentView_->height()});
    if (headerView_) headerView_->setNeedsDisplayInRect({x, 0, headerView_->width() - x, headerView_->height()});
}
