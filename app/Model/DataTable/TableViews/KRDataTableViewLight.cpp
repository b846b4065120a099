/*
 * Gives a plain table its own copying, menu checks and double-click detection. copy() asks the
 * delegate first and, if it declines, builds a text form and a column form from the data source in
 * one pass over the table. mouseDown times clicks by the main run loop's clock, so the time, row
 * and column of the last click carry over from one call to the next.
 */
#include "app/Model/DataTable/TableViews/KRDataTableViewLight.h"

#include <chrono>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"

void KRDataTableViewLight::awakeFromNib() {
    editCol_ = -1;
    editRow_ = -1;
    // No click can land on the largest int64 value, so the first click after this cannot count as
    // the second of a pair.
    lastClickRow_ = std::numeric_limits<int64_t>::max();
    lastClickColumn_ = std::numeric_limits<int64_t>::max();
}

std::string KRDataTableViewLight::rowOutOfBoundsMessage(int64_t row) const {
    return "edit column: row out of bounds (" + std::to_string(row) + "/" + std::to_string(numberOfRows()) + ")";
}

void KRDataTableViewLight::copy() {
    if (delegate() && delegate()->copyFromTable(*this)) return;
    copyTableToPasteboard();
}

// Copies all rows and columns whatever is selected. The text starts with a line of titles: columns
// A and B with one row 1, 2 give two lines of two tab-separated fields.
void KRDataTableViewLight::copyTableToPasteboard() {
    const int n = numberOfColumns();
    std::string text;
    for (int c = 0; c < n; ++c) text += (c ? "\t" : "") + columnTitle(c);
    text += "\n";
    std::vector<std::vector<std::string>> columns(static_cast<size_t>(n));
    for (int64_t r = 0; r < numberOfRows(); ++r) {
        for (int c = 0; c < n; ++c) {
            std::string value = dataSource() ? dataSource()->tableViewObjectValue(*this, columnIdentifiers()[size_t(c)], r)
                                             : std::string();
            text += (c ? "\t" : "") + value;
            // The value is moved only after the text has taken it, since a moved-from string has
            // no dependable content.
            columns[size_t(c)].push_back(std::move(value));
        }
        text += "\n";
    }
    platform::PropertyList copies = platform::PropertyList::array();
    for (int c = 0; c < n; ++c) {
        auto column = KRDataColumnString::createFromListForDocument(columns[size_t(c)], nullptr);
        // A column that could not be made is left out, so the column form may hold fewer columns
        // than the text.
        if (!column) continue;
        column->setName(columnTitle(c));
        copies.push(column->versionForCopy());
    }
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({kTabularTextType, kCopyType});
    board->setStringForType(text, kTabularTextType);
    board->setPropertyListForType(copies, kCopyType);
}

bool KRDataTableViewLight::validateMenuItem(const std::string& action) const {
    if (!delegate()) return false;
    if (action == "copy:" || action == "cut:")
        return !selectedRowIndexes().empty() || !selectedColumnIdentifiers().empty();
    // Only the application's own copy type counts; plain text on the pasteboard does not turn the
    // command on.
    if (action == "paste:") return platform::Pasteboard::generalPasteboard()->hasPayloadForType(kCopyType);
    if (action == "selectAll:") return !selectedRowIndexes().empty();
    return false;
}

void KRDataTableViewLight::mouseDown(const platform::Event& event) {
    const double now =
        std::chrono::duration<double>(platform::RunLoop::main().now().time_since_epoch()).count();
    const platform::GraphicsPoint p = locationOf(event);
    const int64_t row = rowAtPoint(p);
    const int column = columnAtPoint(p);
    const bool held = event.has(platform::ModifierFlags::kCommand) || event.has(platform::ModifierFlags::kShift);
    const bool somethingSelected = !selectedRowIndexes().empty() || !selectedColumnIdentifiers().empty();
    // A click beside the cells clears the selection, unless Command or Shift is held or nothing is
    // selected; then the base handles it as usual.
    if (row < 0 || column < 0) {
        if (held || !somethingSelected) baseMouseDown(column, row, event.modifierFlags);
        else deselectAll(nullptr);
    } else if (row == lastClickRow_ && column == lastClickColumn_ && now < lastClick_ + kDoubleClickInterval &&
               delegate() && delegate()->doubleClickInTableForRowColumn(*this, row, column)) {
        // The data source took the double click; the table does not see it.
    } else {
        baseMouseDown(column, row, event.modifierFlags);
    }
    // Recorded on every path, so a click beside the cells breaks a pair, and a third quick click
    // on a cell can form a new pair with the second.
    lastClick_ = now;
    lastClickRow_ = row;
    lastClickColumn_ = column;
}
