// Dragging rows out of the grid, the insertion lines while a drag passes
// over it, and carrying out a drop: rows moved or copied, a column moved,
// files imported, text pasted.
#include <cmath>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A missing pasteboard counts as offering nothing, so code that has seen true here may dereference
// info.pasteboard.
bool offers(const platform::DraggingInfo& info, const char* type) {
    return info.pasteboard && info.pasteboard->hasPayloadForType(type);
}

// A board that yields no file list gives an empty vector, which the drop code treats as a refused
// drop.
std::vector<std::string> droppedFileNames(const platform::Pasteboard& board) {
    return board.stringArrayForType(KRDataTable::kFileNamesType).value_or(std::vector<std::string>{});
}
}  // namespace

// ---- starting a row drag ----------------------------------------------------------------------

void KRDataTable::draggingASelection(int64_t row, bool shift, bool) {
    if (!selectedRows_.count(row)) addRowToSelection(row, shift, false);
    if (!contentView_) return;
    const platform::GraphicsRect v = contentView_->visibleRect();
    const double h = rowHeight(), s = fontScale();
    if (v.y < -1) VQMessageCenter::seriousErrorMessage("Was more than a pixel off");
    const int64_t first = std::max<int64_t>(0, int64_t(std::floor(v.y / h)));
    const int64_t last = int64_t(std::floor((v.y + v.height) / h));
    // Both ends are inclusive row indices. With rows 20 high and a visible part from y 100 to 400,
    // first is 5 and last is 20, so a selection of 2, 7 and 30 leaves only row 7 in the picture.
    const IndexSet dragged(selectedRows_.lower_bound(first), selectedRows_.upper_bound(last));
    const int64_t c0 = columnAtXLocation(v.x), c1 = columnAtXLocation(v.x + v.width);
    if (dragged.empty() || c0 == kNotFound || c1 == kNotFound) return;
    const double x0 = left(c0) * s, w = right(c1) * s - x0;
    const double y0 = h * double(*dragged.begin());
    // The height spans from the first to the last dragged row, gaps included: rows 3 and 5 at 20
    // points each give y0 60 and a height of 60, with row 4 left blank between them.
    const double ht = h * double(*dragged.rbegin() - *dragged.begin() + 1);
    auto image = platform::DragSession::pictureContext(*contentView_, w, ht);
    if (!image) return;
    // Flipped and shifted so that the view's own coordinates draw into it.
    image->translateCTM(0, ht);
    // The last transform added acts first on a point: (x0, y0) moves to (0, 0), the flip leaves it
    // there, and the shift by ht puts it at (0, ht).
    image->scaleCTM(1, -1);
    image->translateCTM(-x0, -y0);
    contentView_->drawTextContent(*image, {x0, y0, w, ht}, dragged);
    auto board = platform::Pasteboard::dragPasteboard();
    board->writeObjects({this});
    contentView_->dragImage(image->bitmapImage(), {x0, y0}, board, this);
}

// A negative index stands for the row number column, which has its own picture and source view.
// That test has to come after the selection is updated and before the index reaches the column
// edges.
void KRDataTable::draggingAColumnSelection(int64_t a, bool shift, bool) {
    addColumnToSelection(a, shift, false);
    if (numberOfSelectedColumns() == 0) return platform::Application::beep();
    if (a < 0) return dragRowNumberColumn();
    if (!headerView_) return;
    const platform::GraphicsRect v = headerView_->visibleRect();
    const double s = fontScale(), h = rowHeight();
    const int64_t n = numberOfColumns();
    const int64_t lo = columnByBisection(v.x);
    // Looks for the first column that starts at or past the right edge of the visible header. The
    // value n stays when the columns end before that edge.
    int64_t j = n;
    for (int64_t c = lo + 1; c < n; ++c)
        if (left(c) * s >= v.x + v.width) {
            j = c;
            break;
        }
    const IndexSet dragged(selectedColumns_.lower_bound(lo), selectedColumns_.upper_bound(j));
    // The edges exist only for columns below n, so a selected index at or above n has to be turned
    // away before left and right are asked for.
    if (dragged.empty() || *dragged.rbegin() >= n) return platform::Application::beep();
    const double x0 = left(*dragged.begin()) * s, x1 = right(*dragged.rbegin()) * s;
    auto image = platform::DragSession::pictureContext(*headerView_, x1 - x0, h + 5);
    if (!image) return;
    image->translateCTM(-x0, 0);
    headerView_->drawTextContent(*image, {x0, 0, x1 - x0, h + 5}, dragged);
    auto board = platform::Pasteboard::dragPasteboard();
    board->writeObjects({headerView_});
    headerView_->dragImage(image->bitmapImage(), {x0, 0}, board, this);
}

void KRDataTable::dragRowNumberColumn() {
    if (!topLeftCorner_) return;
    const double w = topLeftCorner_->width(), h = topLeftCorner_->height();
    auto image = platform::DragSession::pictureContext(*topLeftCorner_, w, h);
    if (!image) return;
    // The corner as it looks is what follows the pointer.
    topLeftCorner_->drawHierarchy(*image, topLeftCorner_->bounds());
    auto board = platform::Pasteboard::dragPasteboard();
    board->writeObjects({topLeftCorner_});
    topLeftCorner_->dragImage(image->bitmapImage(), {0, 0}, board, this);
}

// ---- insertion lines -------------------------------------------------------------------------------

void KRDataTable::updateRowDivision(platform::GraphicsPoint p) {
    const auto b = int64_t(std::round(p.y / rowHeight()));
    if (b == dragRowLineBefore_) return;
    if (dragRowLineBefore_ < 0) markRowsForDisplay(selectedRows_);  // the selection takes the dragging colour
    else redrawRowLine(dragRowLineBefore_);
    // The old line had to be marked before this assignment, since afterwards its position is lost.
    // A negative value means that no line is shown.
    dragRowLineBefore_ = b;
    redrawRowLine(b);
}

void KRDataTable::updateColumnDivision(platform::GraphicsPoint p) {
    const int64_t b = dragPositionBeforeColumn(p);
    if (b == dragColumnLineBefore_) return;
    if (dragColumnLineBefore_ < 0) markColumnsForDisplay(selectedColumns_);
    else redrawColumnLine(dragColumnLineBefore_);
    dragColumnLineBefore_ = b;
    redrawColumnLine(b);
}

// Answers a boundary from 0 to the number of columns, where the last one lies behind all columns.
// For a column from 100 to 200, x 140 gives the boundary before it, x 150 the one after it.
int64_t KRDataTable::dragPositionBeforeColumn(platform::GraphicsPoint p) const {
    if (numberOfColumns() == 0) return 0;
    const int64_t lo = columnByBisection(p.x);
    const double s = fontScale();
    // The nearer boundary; a tie goes to the right edge.
    return std::fabs(right(lo) * s - p.x) <= std::fabs(p.x - left(lo) * s) ? lo + 1 : lo;
}

// The line has to be marked while its position is still known, because redrawRowLine ignores
// negative boundaries. Clearing the position ends the drag's display state, so the selected rows
// are marked once more for their normal colour. Calling this without a line does nothing.
void KRDataTable::removeRowDraggingLine() {
    if (dragRowLineBefore_ < 0) return;
    redrawRowLine(dragRowLineBefore_);
    dragRowLineBefore_ = -1;
    markRowsForDisplay(selectedRows_);
}

void KRDataTable::removeColumnDraggingLine() {
    if (dragColumnLineBefore_ < 0) return;
    redrawColumnLine(dragColumnLineBefore_);
    dragColumnLineBefore_ = -1;
    markColumnsForDisplay(selectedColumns_);
}

// A column owns its left edge but not its right one, so a shared edge belongs to the column on the
// right. An x past the last column answers that last column, which a row drag relies on when the
// visible part reaches into the blank space there; an x before the first column answers kNotFound.
int64_t KRDataTable::columnAtXLocation(double x) const {
    const int64_t n = numberOfColumns();
    if (n == 0) return kNotFound;
    const int64_t lo = columnByBisection(x);
    const double s = fontScale();
    if (left(lo) * s <= x && x < right(lo) * s) return lo;
    if (x >= right(n - 1) * s) return n - 1;
    return kNotFound;
}

// ---- the drop ----------------------------------------------------------------------------------------

bool KRDataTable::performDragOperation(platform::DraggingInfo& info) {
    if (!dataTable_) return false;
    // Only this grid's own drags and drags from outside the program.
    if (info.source && !isOwnDragSource(info.source)) return false;
    if (offers(info, kTableRowsType)) {
        if (dragRowLineBefore_ < 0) return false;
        // The line is a display row; the model checks it against its rows.
        const bool copy = info.sourceOperationMask == platform::DragOperation::kCopy ||
                          (info.modifierFlags & platform::ModifierFlags::kOption);
        // The model needs the line's position, so the line may only be removed after this call;
        // removeRowDraggingLine sets it to -1.
        const bool done = dataTable_->dragRowsIntoRowCopyRowsInDataTable(rowIndicesSelected(), dragRowLineBefore_, copy);
        removeRowDraggingLine();
        return done;
    }
    if (offers(info, kTableColumnsType)) {
        if (dragColumnLineBefore_ < 0) return false;
        // Kept in a local because removing the line resets the member.
        const int64_t line = dragColumnLineBefore_;
        removeColumnDraggingLine();
        if (!hasBeenSetUp_) return false;
        if (selectedColumns_.size() != 1) {
            platform::Application::beep();
            return false;
        }
        const int64_t c = *selectedColumns_.begin();
        const int64_t n = numberOfColumns();
        // A line from before a relayout may lie outside the columns now.
        if (c >= n || line > n || line == c || line == c + 1) return false;
        const int64_t target = line < c ? line : line - 1;
        // Display positions leave out hidden columns and group markers, whereas the model counts
        // them all. Both positions are translated before the move, with the map that the drop was
        // aimed at.
        const int64_t e = displayColumnToDataColumn_[size_t(c)];
        const int64_t f = displayColumnToDataColumn_[size_t(target)];
        dataTable_->moveColumnToColumnInDataTable(e, f);
        if (!selectedColumns_.empty()) {
            markColumnsForDisplay(selectedColumns_);
            selectedColumns_.clear();
            tellColumnSelectionChanged();
        }
        setRowColumnSelected(false);
        selectedColumns_.insert(target);
        markColumnsForDisplay({target});
        return true;
    }
    if (offers(info, kFileNamesType)) {
        const std::vector<std::string> files = droppedFileNames(*info.pasteboard);
        if (files.empty()) return false;
        KRTableImporter importer(*dataTable_);
        if (files.size() == 1) importer.importFileWithNameBinary(files.front(), false);
        else importer.importFiles(files);
        return true;
    }
    if (offers(info, platform::Pasteboard::kStringType)) {
        KRTablePaste(*dataTable_).pasteFrom(*info.pasteboard);
        return true;
    }
    return false;
}
