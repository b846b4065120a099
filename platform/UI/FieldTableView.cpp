/*
 * Turns the rows of a table's data source into live text fields and remove buttons. A reload makes
 * more rows of controls when there are too few, fills them from the prepared cells, then hides the
 * surplus and lays them all out. Each control carries its place in its tag; its action comes back
 * through performAction, which decodes the tag and passes the edit or the removal on to the base
 * table. rows_ grows and is not cut back, so shown_ tells how many of its rows count now.
 */
#include "platform/UI/FieldTableView.h"

namespace platform {

namespace {
constexpr const char* kCommit = "cellCommitted:";
constexpr const char* kRemove = "removeRow:";

TextColor textColorOf(const TableCell& cell) {
    if (!cell.textColorWasSet) return TextColor::controlText();
    return {cell.textColor.red, cell.textColor.green, cell.textColor.blue, cell.textColor.alpha};
}
}  // namespace

FieldTableView::FieldTableView(std::vector<std::string> columnIdentifiers) : TableView(std::move(columnIdentifiers)) {}

// The controls are shared and can outlive the table, so their plain pointer back to it is cleared
// here.
FieldTableView::~FieldTableView() {
    for (Row& row : rows_) {
        for (auto& field : row.fields) field->setTarget(nullptr);
        row.remove->setTarget(nullptr);
    }
}

TextField* FieldTableView::fieldAt(int column, int64_t row) const {
    if (row < 0 || row >= shown_ || column < 0 || column >= numberOfColumns()) return nullptr;
    return rows_[size_t(row)].fields[size_t(column)].get();
}

Button* FieldTableView::removeButtonAt(int64_t row) const {
    return row >= 0 && row < shown_ ? rows_[size_t(row)].remove.get() : nullptr;
}

void FieldTableView::makeRow() {
    Row row;
    const int index = int(rows_.size());
    for (int c = 0; c < numberOfColumns(); ++c) {
        auto field = std::make_shared<TextField>();
        field->setTarget(this);
        field->setAction(kCommit);
        // Row and column share one tag: row 2, column 3 gives 2 * 64 + 3 = 131, which
        // performAction splits again with / 64 and % 64. That needs column numbers below 64.
        field->setTag(index * 64 + c);
        field->setAccessibilityLabel(columnIdentifiers()[size_t(c)] + " " + std::to_string(index + 1));
        addSubview(field);
        row.fields.push_back(std::move(field));
    }
    row.remove = std::make_shared<Button>();
    row.remove->setImageName("Minus");
    row.remove->setTarget(this);
    row.remove->setAction(kRemove);
    row.remove->setTag(index);
    row.remove->setAccessibilityLabel("Remove Row " + std::to_string(index + 1));
    addSubview(row.remove);
    rows_.push_back(std::move(row));
}

void FieldTableView::placeRows() {
    const double columns = numberOfColumns() > 0 ? numberOfColumns() : 1;
    const double cellWidth = (width() - kButtonWidth - 4) / columns;
    for (size_t r = 0; r < rows_.size(); ++r) {
        // From the top down: row 0 is the highest.
        const double y = height() - double(r + 1) * kRowHeight;
        Row& row = rows_[r];
        const bool shown = int64_t(r) < shown_;
        row.remove->setFrame({0, y + 2, kButtonWidth, kRowHeight - 4});
        row.remove->setHidden(!shown);
        for (size_t c = 0; c < row.fields.size(); ++c) {
            row.fields[c]->setFrame({kButtonWidth + 4 + double(c) * cellWidth, y + 1, cellWidth - 4, kRowHeight - 2});
            row.fields[c]->setHidden(!shown);
        }
    }
}

void FieldTableView::didReload() {
    const int64_t rows = numberOfRows();
    while (int64_t(rows_.size()) < rows) makeRow();
    // True for fewer rows as well as for more: the height follows both ways.
    const bool grew = rows != shown_;
    shown_ = rows;
    for (int64_t r = 0; r < rows; ++r) {
        Row& row = rows_[size_t(r)];
        for (int c = 0; c < numberOfColumns(); ++c) {
            const TableCell cell = preparedCell(c, r);
            TextField& field = *row.fields[size_t(c)];
            // A field being typed into keeps what is typed.
            if (!field.isEditing()) field.setStringValue(cell.text);
            field.setTextColor(textColorOf(cell));
        }
        // The last row is where a new row is typed in: nothing to remove there.
        row.remove->setEnabled(r + 1 < rows);
    }
    // Comes before placeRows, which measures down from height(): with 3 rows the height is 66 and
    // row 0 lies at y = 44.
    if (grew) setFrameSize(width(), heightForRows(rows));
    placeRows();
    if (reloaded_) reloaded_();
}

void FieldTableView::performAction(const std::string& action, ActionSender& sender) {
    if (action == kCommit) {
        const int64_t row = sender.tag() / 64;
        const int column = sender.tag() % 64;
        auto* field = dynamic_cast<TextField*>(&sender);
        // A field hidden since the last reload still has its old tag, so a late commit from it is
        // dropped by the row check.
        if (!field || row >= shown_ || column >= numberOfColumns() || !dataSource()) return;
        editColumnRow(column, row, false);
        userEndsEditing(field->stringValue());
    } else if (action == kRemove) {
        const int64_t row = sender.tag();
        // Keeps the last shown row, and drops actions from rows no longer shown: with shown_ at 3,
        // only rows 0 and 1 pass.
        if (row >= shown_ - 1) return;
        selectRowIndexes({row}, false);
        sendAction();
    }
}

}  // namespace platform
