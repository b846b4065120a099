/*
 * Lays the table out from one row height, widths per column and an optional title band, and turns
 * clicks, keys and editing commands into selection changes, delegate calls and the start of the
 * next edit. Column settings are kept by position in vectors that grow on demand, so a missing
 * entry means the default. A press goes from window point to row and column, then to the
 * selection, and last to the delegate. Edits asked for by position pass a bounds check before
 * startEditing runs; cell-based ones keep their text in fieldEditorText_ until endFieldEditing
 * hands it on.
 */
#include "app/Model/DataTable/TableViews/KRTableViewBase.h"

#include <algorithm>
#include <cmath>

#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Event.h"
#include "platform/UI/Geometry.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::GraphicsPoint;
using platform::GraphicsRect;

namespace {
constexpr double kDefaultColumnWidth = 100;
// columnTitle answers by reference, so a column without a title needs a string that outlives the
// call.
const std::string kNoTitle;
}  // namespace

KRTableViewBase::KRTableViewBase(std::vector<std::string> columnIdentifiers)
    : platform::TableView(std::move(columnIdentifiers)) {}

KRTableViewBase::~KRTableViewBase() = default;

void KRTableViewBase::setDelegate(KRDataTableViewDelegate* delegate) {
    // The pointer is raw and tested only against null, so it has to be replaced or cleared before
    // the delegate goes away.
    delegate_ = delegate;
    setDataSource(delegate);
}

// ---- geometry ----

double KRTableViewBase::columnWidth(int column) const {
    if (column < 0 || column >= numberOfColumns()) return 0;
    return size_t(column) < widths_.size() ? widths_[size_t(column)] : kDefaultColumnWidth;
}

void KRTableViewBase::setColumnWidth(int column, double width) {
    // Written as !(width >= 0) so that NaN is refused along with negative widths. The column need
    // not exist yet: setting column 3 first stores 100 for columns 0 to 2, and columnWidth answers
    // 0 for it until the table has that column.
    if (column < 0 || !(width >= 0)) return;
    if (widths_.size() <= size_t(column)) widths_.resize(size_t(column) + 1, kDefaultColumnWidth);
    widths_[size_t(column)] = width;
}

GraphicsRect KRTableViewBase::rectOfRow(int64_t row) const {
    if (row < 0 || row >= numberOfRows()) return {};
    double width = 0;
    for (int c = 0; c < numberOfColumns(); ++c) width += columnWidth(c);
    // The row spans the whole view when the columns are narrower. With titles 20 high and rows of
    // 17, row 3 starts at 20 + 3 * 17 = 71.
    return {0, titleHeight_ + double(row) * rowHeight_, std::max(width, this->width()), rowHeight_};
}

GraphicsRect KRTableViewBase::rectOfColumn(int column) const {
    if (column < 0 || column >= numberOfColumns()) return {};
    double x = 0;
    for (int c = 0; c < column; ++c) x += columnWidth(c);
    // The column starts at 0 and so includes the title band; frameOfCellAtColumnRow takes only x
    // and width from this rectangle.
    return {x, 0, columnWidth(column), std::max(height(), titleHeight_ + double(numberOfRows()) * rowHeight_)};
}

GraphicsRect KRTableViewBase::frameOfCellAtColumnRow(int column, int64_t row) const {
    if (row < 0 || row >= numberOfRows()) return {};
    const GraphicsRect c = rectOfColumn(column);
    return {c.x, titleHeight_ + double(row) * rowHeight_, c.width, rowHeight_};
}

std::pair<int64_t, int64_t> KRTableViewBase::rowsInRect(const GraphicsRect& rect) const {
    if (platform::isEmptyRect(rect) || numberOfRows() == 0) return {0, 0};
    const double top = rect.y - titleHeight_, bottom = platform::maxY(rect) - titleHeight_;
    // Rounding the top down and the bottom up counts rows that are only partly covered. Without
    // titles and with rows of 17, a rectangle from y 20 to 40 gives first 1 and end 3, so {1, 2};
    // one ending exactly at 34 leaves row 2 out. A rectangle below the last row gets a count of 0
    // through the max.
    const int64_t first = std::max<int64_t>(0, int64_t(std::floor(top / rowHeight_)));
    const int64_t end = std::min<int64_t>(numberOfRows(), int64_t(std::ceil(bottom / rowHeight_)));
    return {first, std::max<int64_t>(0, end - first)};
}

GraphicsRect KRTableViewBase::shownRect() const {
    const platform::View* clip = superview();
    // Only a table placed directly in a scroll view's clip view uses the clip's bounds, whose
    // origin moves as the table scrolls; anywhere else the whole table counts as shown.
    return clip && dynamic_cast<const platform::ScrollView*>(clip->superview()) ? clip->bounds() : bounds();
}

GraphicsRect KRTableViewBase::keptColumnRect() const {
    if (!keepsEdgesInSight_ || numberOfColumns() == 0) return {};
    const GraphicsRect shown = shownRect();
    // The height stops at 0 when the part in sight is lower than the titles, which makes the
    // rectangle empty rather than negative.
    return {shown.x, shown.y + titleHeight_, columnWidth(0), std::max(0.0, shown.height - titleHeight_)};
}

void KRTableViewBase::sizeToContent() {
    double width = 0;
    for (int c = 0; c < numberOfColumns(); ++c) width += columnWidth(c);
    setFrameSize(width, titleHeight_ + double(numberOfRows()) * rowHeight_);
}

int64_t KRTableViewBase::rowAtPoint(GraphicsPoint point) const {
    // The titles kept at the top of the part in sight cover the rows under them.
    const double titlesEnd = (keepsEdgesInSight_ ? shownRect().y : 0) + titleHeight_;
    // With titles of 20 kept in sight and the table scrolled to y 100, a point at 110 is on the
    // titles and gives -1, while 125 gives floor(105 / 17) = row 6.
    if (point.y < titlesEnd || point.y < 0) return -1;
    const auto row = int64_t(std::floor((point.y - titleHeight_) / rowHeight_));
    return row < numberOfRows() ? row : -1;
}

int KRTableViewBase::columnAtPoint(GraphicsPoint point) const {
    const GraphicsRect kept = keptColumnRect();
    // The kept column has to be tested first, since it covers whatever columns have scrolled
    // beneath it. Scrolled to x 250 with a first column 80 wide, x 260 answers 0 and not the
    // column laid out there.
    if (!platform::isEmptyRect(kept) && point.x >= kept.x && point.x < platform::maxX(kept)) return 0;
    double x = 0;
    for (int c = 0; c < numberOfColumns(); ++c) {
        if (point.x >= x && point.x < x + columnWidth(c)) return c;
        x += columnWidth(c);
    }
    return -1;
}

// ---- table columns ----

bool KRTableViewBase::isColumnEditable(int column) const {
    if (column < 0 || column >= numberOfColumns()) return false;
    // Columns are editable until told otherwise, which is why setColumnEditable also fills the gap
    // with true.
    return size_t(column) >= editable_.size() || editable_[size_t(column)];
}

void KRTableViewBase::setColumnEditable(int column, bool editable) {
    if (column < 0) return;
    if (editable_.size() <= size_t(column)) editable_.resize(size_t(column) + 1, true);
    editable_[size_t(column)] = editable;
}

const std::string& KRTableViewBase::columnTitle(int column) const {
    return column >= 0 && size_t(column) < titles_.size() ? titles_[size_t(column)] : kNoTitle;
}

void KRTableViewBase::setColumnTitle(int column, std::string title) {
    if (column < 0) return;
    if (titles_.size() <= size_t(column)) titles_.resize(size_t(column) + 1);
    // Growing the vector or replacing a title can invalidate a reference obtained earlier from
    // columnTitle.
    titles_[size_t(column)] = std::move(title);
}

std::vector<int> KRTableViewBase::selectedColumnIndexes() const {
    std::vector<int> columns;
    for (const std::string& id : selectedColumnIdentifiers()) columns.push_back(columnWithIdentifier(id));
    // The identifiers come out of their set in string order, not in column order; keyDown relies
    // on the front and back being the leftmost and rightmost columns.
    std::sort(columns.begin(), columns.end());
    return columns;
}

void KRTableViewBase::selectColumnIndexesByExtendingSelection(const std::set<int>& columns, bool extend) {
    std::set<std::string> ids;
    if (extend) ids = selectedColumnIdentifiers();
    // Positions outside the table are dropped, so without extending, a set holding no valid
    // position clears the column selection.
    for (int c : columns)
        if (c >= 0 && c < numberOfColumns()) ids.insert(columnIdentifiers()[size_t(c)]);
    selectColumnIdentifiers(std::move(ids));
}

// ---- editing ----

std::string KRTableViewBase::rowOutOfBoundsMessage(int64_t row) const {
    return "edit column: row out of bounds (" + std::to_string(row) + "/" + std::to_string(numberOfRows()) +
           ") column count = " + std::to_string(numberOfColumns());
}

void KRTableViewBase::editColumnRowWithEventSelect(int column, int64_t row, bool select) {
    if (column < 0 || column >= numberOfColumns()) {
        VQMessageCenter::seriousErrorMessage("edit column: column out of bounds (" + std::to_string(column) + "/" +
                                             std::to_string(numberOfColumns()) + ")");
        return;
    }
    if (row < 0 || row >= numberOfRows()) {
        VQMessageCenter::seriousErrorMessage(rowOutOfBoundsMessage(row));
        return;
    }
    startEditing(column, row, select);
}

// editCol_ and editRow_ stay set through startingToEditCell and are then back at -1, so while the
// user types it is editedColumn() and editedRow() that name the cell. An edit in progress must end
// first, because fieldEditorText_ is overwritten below.
void KRTableViewBase::startFieldEditorEditing(int column, int64_t row, bool select) {
    if (editedColumn() >= 0) endFieldEditing();
    editCol_ = column;
    editRow_ = row;
    platform::TableView::editColumnRow(column, row, select);
    // Starting from the cell's own text means that ending the edit without typing hands that same
    // text back.
    fieldEditorText_ = preparedCell(column, row).text;
    if (delegate_) delegate_->startingToEditCell(*this);
    editCol_ = -1;
    editRow_ = -1;
}

void KRTableViewBase::endFieldEditing() {
    if (editedColumn() < 0) return;
    userEndsEditing(fieldEditorText_);
}

bool KRTableViewBase::textViewDoCommandBySelector(const std::string& command) {
    const int c = editedColumn();
    const int64_t r = editedRow();
    if (c < 0 || r < 0) return false;
    // No resigning is asked for here: startFieldEditorEditing ends the running edit itself.
    return moveEditing(command, c, r, false);
}

// Walks the cells in reading order. With 3 columns, a step of 1 from column 2 of row 4 lands on
// column 0 of row 5, and a step of -1 from column 0 of row 4 on column 2 of row 3. The row may
// leave the table; moveEditing checks it.
void KRTableViewBase::stepColumn(int& column, int64_t& row, int step) const {
    column += step;
    if (column == numberOfColumns()) {
        column = 0;
        ++row;
    } else if (column < 0) {
        column = numberOfColumns() - 1;
        --row;
    }
}

bool KRTableViewBase::moveEditing(const std::string& command, int c, int64_t r, bool resignBeforeMove) {
    int step = 0;
    if (command == "insertTab:") step = 1;
    else if (command == "insertBacktab:") step = -1;
    else if (command != "insertNewline:") return false;

    int64_t targetRow = r;
    bool followsSelection = false;
    if (step == 0) {
        targetRow = r + 1;
        const auto& selected = selectedRowIndexes();
        auto below = selected.upper_bound(r);
        // Return goes down the selected rows when several are chosen: with 2, 5 and 9 selected it
        // moves from 2 to 5. From 9, or with a single row selected, it takes the next row of the
        // table.
        if (selected.size() != 1 && below != selected.end()) {
            targetRow = *below;
            followsSelection = true;
        }
    }
    int targetColumn = c;
    if (step != 0 && numberOfColumns() > 0) {
        // The walk skips locked columns and stops at the starting column at the latest, so it ends
        // even if nothing is editable. With only column 1 of 3 editable, Tab from row 4 passes (2,
        // 4) and (0, 5) and stops at (1, 5).
        stepColumn(targetColumn, targetRow, step);
        while (targetColumn != c && !isColumnEditable(targetColumn)) stepColumn(targetColumn, targetRow, step);
    }
    if (targetRow < 0 || targetRow >= numberOfRows()) {
        // Editing the last cell again gives the model the chance to add a row.
        editColumnRowWithEventSelect(c, r, true);
        // The row count is asked again because the edit above may have raised it. If the target is
        // still outside, it falls back to the starting cell, which is already being edited.
        if (targetRow < 0 || targetRow >= numberOfRows()) targetColumn = c, targetRow = r;
    }
    // A move along the selected rows leaves the selection alone, since selecting just the target
    // would lose the rows still to visit.
    if (targetRow != r && !followsSelection) selectRowIndexesByExtendingSelection({targetRow}, false);
    if (targetColumn == c && targetRow == r) return true;
    if (targetRow < numberOfRows()) {
        if (resignBeforeMove) resignEditedField();
        editColumnRowWithEventSelect(targetColumn, targetRow, true);
    } else {
        deselectAll(nullptr);
    }
    return true;
}

// ---- the user ----

GraphicsPoint KRTableViewBase::locationOf(const platform::Event& event) const {
    return convertPointFromView(event.locationInWindow, nullptr);
}

void KRTableViewBase::baseMouseDown(int column, int64_t row, unsigned modifiers) {
    if (row < 0) return;
    std::set<int64_t> rows{row};
    const auto& selected = selectedRowIndexes();
    if (modifiers & platform::ModifierFlags::kCommand) {
        // A copy is changed and then set as the whole selection, because extending could not take
        // a row out. Command wins when Shift is held too.
        std::set<int64_t> now = selected;
        if (!now.erase(row)) now.insert(row);
        selectRowIndexesByExtendingSelection(now, false);
    } else if ((modifiers & platform::ModifierFlags::kShift) && !selected.empty()) {
        // The range runs from the lowest selected row, whichever row was clicked last. With 3 and
        // 7 selected, Shift on 5 passes rows 3 to 5 as an extension.
        const int64_t anchor = *selected.begin();
        for (int64_t r = std::min(anchor, row); r <= std::max(anchor, row); ++r) rows.insert(r);
        selectRowIndexesByExtendingSelection(rows, true);
    } else {
        selectRowIndexesByExtendingSelection(rows, false);
    }
    (void)column;
}

void KRTableViewBase::mouseDown(const platform::Event& event) {
    // The click gives the table the keys (its arrows move the rows chosen), as the standard table takes them.
    if (acceptsFirstResponder())
        if (std::shared_ptr<platform::Window> shown = window()) shown->makeFirstResponder(this);
    const GraphicsPoint p = locationOf(event);
    const int64_t row = rowAtPoint(p);
    const int column = columnAtPoint(p);
    const bool somethingSelected = !selectedRowIndexes().empty() || !selectedColumnIdentifiers().empty();
    const bool held = event.has(platform::ModifierFlags::kCommand) || event.has(platform::ModifierFlags::kShift);
    // A press outside the cells with Command or Shift held does not clear the selection. The
    // delegate is told of the press in either case, with -1 for a missing row or column.
    if ((row < 0 || column < 0) && somethingSelected && !held) deselectAll(nullptr);
    else baseMouseDown(column, row, event.modifierFlags);
    if (delegate_) delegate_->clickedInTable(*this, column, row);
}

void KRTableViewBase::keyDown(const platform::Event& event) {
    KRFloatingAlert::removeAlert();
    // The delegate gets the key before any handling below, and answering true ends it there.
    if (delegate_ && delegate_->keyDownInTable(*this, event)) return;
    const bool shift = event.has(platform::ModifierFlags::kShift);
    switch (event.keyCode) {
        case platform::KeyCode::kDelete:
        case platform::KeyCode::kForwardDelete:
            if (delegate_) delegate_->deleteTableSelection(*this);
            return;
        case platform::KeyCode::kLeftArrow: {
            if (delegate_ && delegate_->hitLeftArrow(*this)) return;
            const auto columns = selectedColumnIndexes();
            // The step starts from the leftmost selected column: 2 and 3 become 1, or 1, 2 and 3
            // with Shift. At column 0, or with no column selected, the key does nothing.
            if (!columns.empty() && columns.front() != 0)
                selectColumnIndexesByExtendingSelection({columns.front() - 1}, shift);
            return;
        }
        case platform::KeyCode::kRightArrow: {
            if (delegate_ && delegate_->hitRightArrow(*this)) return;
            const auto columns = selectedColumnIndexes();
            if (!columns.empty() && columns.back() != numberOfColumns() - 1)
                selectColumnIndexesByExtendingSelection({columns.back() + 1}, shift);
            return;
        }
        case platform::KeyCode::kSpace:
            if (delegate_) delegate_->hitSpaceBar(*this);
            return;
        default:
            platform::TableView::keyDown(event);
    }
}

bool KRTableViewBase::acceptsFirstResponder() {
    // The condition tests whether the delegate answered at all, so a refusal is returned too; only
    // a missing answer falls through to true.
    if (delegate_)
        if (auto answer = delegate_->shouldAllowTableToBecomeFirstResponder(*this)) return *answer;
    return true;
}

// ---- edit commands ----

void KRTableViewBase::copy() {
    if (delegate_) delegate_->copyFromTable(*this);
}

void KRTableViewBase::cut() {
    if (delegate_) delegate_->cutFromTable(*this);
}

void KRTableViewBase::paste() {
    // The delegate's general paste is the fallback when it does not take the paste as one into
    // this table.
    if (delegate_ && !delegate_->pasteFromTable(*this)) delegate_->paste();
}

void KRTableViewBase::pasteSpecial() {
    if (delegate_) delegate_->pasteSpecial();
}
