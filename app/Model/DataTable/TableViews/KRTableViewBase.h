#pragma once
// What the data table's table views share: rows of one height and table
// columns of their own widths (a flipped view, y counted down from the top),
// editable or not, with titles; the keys and edit commands handed to the
// delegate; the range checks before a cell is edited; a click beside the
// rows clearing the selection; and the walk of Tab, Back Tab and Return to
// the next editable cell. Headless: the user's clicks and keys are played
// through mouseDown and keyDown with their events.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/TableView.h"

namespace platform {
struct Event;
}  // namespace platform

class KRDataTableViewDelegate;

class KRTableViewBase : public platform::TableView {
public:
    explicit KRTableViewBase(std::vector<std::string> columnIdentifiers);
    ~KRTableViewBase() override;

    bool isFlipped() const override { return true; }

    // The delegate is also the data source (not owned).
    void setDelegate(KRDataTableViewDelegate* delegate);
    KRDataTableViewDelegate* delegate() const { return delegate_; }

    // ---- geometry ----
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height > 0 ? height : rowHeight_; }
    // The band of column titles above the rows (0: none, the rows start at
    // the top); with `keepsEdgesInSight` the titles stay at the top of the
    // part in sight and the first column at its left edge while the table
    // scrolls, as a spreadsheet's titles and row labels do.
    double titleHeight() const { return titleHeight_; }
    void setTitleHeight(double height) { titleHeight_ = height > 0 ? height : 0; }
    bool keepsEdgesInSight() const { return keepsEdgesInSight_; }
    void setKeepsEdgesInSight(bool flag) { keepsEdgesInSight_ = flag; }
    // The part of the table in sight (its bounds without a scroll view).
    platform::GraphicsRect shownRect() const;
    // The rectangle of the first column's cells while it is kept in sight
    // (empty otherwise): at the shown part's left edge, below the titles.
    platform::GraphicsRect keptColumnRect() const;
    // The frame fits the columns and rows (and the titles above them).
    void sizeToContent();
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    platform::GraphicsRect rectOfRow(int64_t row) const;
    platform::GraphicsRect rectOfColumn(int column) const;
    platform::GraphicsRect frameOfCellAtColumnRow(int column, int64_t row) const;
    // The rows a rectangle meets (first, count), within the rows there are.
    std::pair<int64_t, int64_t> rowsInRect(const platform::GraphicsRect& rect) const;
    // -1 beside every row or column, and on the titles; a point on the
    // first column kept in sight is in column 0.
    int64_t rowAtPoint(platform::GraphicsPoint point) const;
    int columnAtPoint(platform::GraphicsPoint point) const;

    // ---- table columns ----
    bool isColumnEditable(int column) const;
    void setColumnEditable(int column, bool editable);
    const std::string& columnTitle(int column) const;
    void setColumnTitle(int column, std::string title);
    // The selected table columns by position, ascending.
    std::vector<int> selectedColumnIndexes() const;

    // ---- the selection as the user and the model change it ----
    virtual void selectColumnIndexesByExtendingSelection(const std::set<int>& columns, bool extend);
    virtual void selectRowIndexesByExtendingSelection(const std::set<int64_t>& rows, bool extend) {
        selectRowIndexes(rows, extend);
    }
    using platform::TableView::deselectAll;
    // The Deselect All command (the sender may be none).
    virtual void deselectAll(platform::ActionSender* sender) { deselectAll(); }

    // ---- editing ----
    // A cell outside the table is reported as a serious error and not edited.
    void editColumnRowWithEventSelect(int column, int64_t row, bool select);
    int editColumn() const { return editCol_; }
    int64_t editRow() const { return editRow_; }

    // ---- the window's field editor (the cell-based tables) ----
    // What the user has typed into the cell being edited.
    void setFieldEditorText(std::string text) { fieldEditorText_ = std::move(text); }
    const std::string& fieldEditorText() const { return fieldEditorText_; }
    // The field editor's editing commands while a cell is edited: Tab, Back
    // Tab and Return move the edit on; answers whether it took the command.
    bool textViewDoCommandBySelector(const std::string& command);
    // The user ends editing (Return outside the table's handling, a click elsewhere).
    void endFieldEditing();

    // ---- the user ----
    void mouseDown(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;
    bool acceptsFirstResponder();
    // What the table answers when it is its own delegate.
    static bool shouldAllowTableToBecomeFirstResponder() { return true; }

    // ---- edit commands ----
    virtual void copy();
    void cut();
    void paste();
    virtual void pasteSpecial();
    void deleteCommand() {}
    // Sent to the view itself these do nothing: only its delegate copies.
    void copyFromTable() {}
    virtual void cutFromTable() {}
    void pasteFromTable() {}

protected:
    // The view's own start of editing, once the cell is known to be in the table.
    virtual void startEditing(int column, int64_t row, bool select) = 0;
    virtual std::string rowOutOfBoundsMessage(int64_t row) const;
    // The standard table's own handling of a press: a click on a row selects
    // it (Command adds or removes it, Shift extends to it).
    void baseMouseDown(int column, int64_t row, unsigned modifiers);
    // The cell-based start of editing: the field editor's text of another
    // cell is stored first, and while the cell is prepared editColumn() and
    // editRow() name it, so the delegate can tell an edit from a display.
    void startFieldEditorEditing(int column, int64_t row, bool select);
    // Where a click lands, in this view's coordinates.
    platform::GraphicsPoint locationOf(const platform::Event& event) const;

    // Tab, Back Tab and Return from the cell (c, r); answers whether the
    // command was one of the three. With `resignBeforeMove` the edited field gives up the focus before the next cell is edited.
    bool moveEditing(const std::string& command, int c, int64_t r, bool resignBeforeMove);
    // The text field of the cell being edited gives up the focus.
    virtual void resignEditedField() {}

    int editCol_ = -1;
    int64_t editRow_ = -1;

private:
    std::string fieldEditorText_;
    void stepColumn(int& column, int64_t& row, int step) const;

    KRDataTableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = 17;
    double titleHeight_ = 0;
    bool keepsEdgesInSight_ = false;
    std::vector<double> widths_;
    std::vector<bool> editable_;
    std::vector<std::string> titles_;
};
