#pragma once
// An outline (a table of rows in columns) as a headless view: the delete
// keys go to its delegate, a second press within the double-click interval
// edits the cell under the pointer, and while the toolkit starts an edit the
// view says which cell it is (editRow, editColumn), so that the data source
// can hand out that cell's editable form. Any key first takes the floating
// alert away. Rows are of one height from the top (the view is flipped),
// columns of the widths given from the left. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/UI/View.h"

class KROutlineViewDelegate {
public:
    virtual ~KROutlineViewDelegate() = default;
    // The delete and forward-delete keys; false when the delegate takes no deletions.
    virtual bool deleteOutlineSelection() { return false; }
    // None when the delegate leaves the decision to the view (it allows).
    virtual std::optional<bool> allowEditForRowColumn(int64_t row, int64_t column) { return std::nullopt; }
    // The edit of the cell starts (editRow and editColumn hold it meanwhile).
    virtual void editingStartsAt(int64_t row, int64_t column) {}
    // A press chose the row (-1: none).
    virtual void outlineSelectionDidChange(int64_t row) {}
};

class KROutlineView : public platform::View {
public:
    static constexpr double kRowHeight = 17;
    static constexpr double kDoubleClickInterval = 0.5;  // seconds

    KROutlineViewDelegate* delegate() const { return delegate_; }
    void setDelegate(KROutlineViewDelegate* delegate) { delegate_ = delegate; }
    void setColumnWidths(std::vector<double> widths) { columnWidths_ = std::move(widths); }
    int64_t numberOfRows() const { return rows_; }
    void setNumberOfRows(int64_t rows) { rows_ = rows; }
    bool isFlipped() const override { return true; }

    // -1 outside every row or column (a point in the view's coordinates).
    int64_t rowAtPoint(platform::GraphicsPoint point) const;
    int64_t columnAtPoint(platform::GraphicsPoint point) const;

    void keyDown(const platform::Event& event) override;
    void mouseDown(const platform::Event& event) override;
    // Starts editing the cell unless the delegate refuses; false when refused.
    bool editColumnRowWithEventSelect(int64_t column, int64_t row, const platform::Event* event, bool select);
    // The cell whose edit is being started; -1 at all other times.
    int64_t editRow() const { return editRow_; }
    int64_t editColumn() const { return editCol_; }
    // The cell whose edit was started last, and the selected row; -1 without.
    int64_t editedRow() const { return editedRow_; }
    int64_t editedColumn() const { return editedCol_; }
    int64_t selectedRow() const { return selectedRow_; }
    void selectRow(int64_t row) { selectedRow_ = row; }

    // Seconds on a steady clock (tests set their own).
    static void setClockForTesting(std::function<double()> now);

private:
    KROutlineViewDelegate* delegate_ = nullptr;
    std::vector<double> columnWidths_;
    int64_t rows_ = 0;
    int64_t editRow_ = -1, editCol_ = -1;
    int64_t editedRow_ = -1, editedCol_ = -1;
    int64_t selectedRow_ = -1;
    std::optional<double> lastClick_;
};
