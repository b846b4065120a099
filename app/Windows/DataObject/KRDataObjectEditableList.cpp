/*
 * Turns clicks on a list into a row callback and, for a double click in an editable column, a
 * field whose text goes to the edited callback. Hit testing and cell frames add up the current
 * column widths, so they follow whatever setColumns was given. The list stores no text itself; the
 * owner's callbacks change the document.
 */
#include "app/Windows/DataObject/KRDataObjectEditableList.h"

#include "platform/UI/Event.h"

KRDataObjectEditableList::KRDataObjectEditableList(KRDataObjectDocument& document, KRDataObjectListSource& source,
                                                   KRDataObjectDocument::List list, std::set<std::string> editable)
    : KRSheetPreview(source), document_(document), list_(list), editable_(std::move(editable)) {}

std::optional<int64_t> KRDataObjectEditableList::rowAt(platform::GraphicsPoint p) const {
    // The header band comes out as row -1 and is refused below. x is not looked at, so a click
    // right of the last column still counts for its row.
    const int64_t row = int64_t((height() - p.y) / kRowHeight) - 1;
    if (p.y > height() || row < 0 || row >= document_.numberOfRows(list_)) return std::nullopt;
    return row;
}

std::optional<size_t> KRDataObjectEditableList::columnAt(platform::GraphicsPoint p) const {
    double x = 0;
    for (size_t c = 0; c < columns().size(); ++c) {
        // The left edge belongs to a column and the right edge to the next: with widths 30, 60 and
        // 170, x = 90 falls in column 2.
        if (p.x >= x && p.x < x + columns()[c].width) return c;
        x += columns()[c].width;
    }
    return std::nullopt;
}

platform::GraphicsRect KRDataObjectEditableList::cellRect(size_t column, int64_t row) const {
    double x = 0;
    for (size_t c = 0; c < column && c < columns().size(); ++c) x += columns()[c].width;
    const double w = column < columns().size() ? columns()[column].width : 0;
    return {x, height() - kRowHeight * double(row + 2), w, kRowHeight};
}

bool KRDataObjectEditableList::beginEditing(size_t column, int64_t row) {
    if (column >= columns().size() || row < 0 || row >= document_.numberOfRows(list_)) return false;
    const std::string identifier = columns()[column].identifier;
    if (!editable_.count(identifier)) return false;
    editor_.begin(*this, cellRect(column, row), document_.objectValue(list_, identifier, row).value_or(""),
                  [this, identifier, row](const std::string& text) {
                      if (edited_) edited_(identifier, row, text);
                  });
    return true;
}

void KRDataObjectEditableList::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    editor_.end();
    const std::optional<int64_t> row = rowAt(at);
    if (!row) return;
    // The row callback runs before the field opens, so a reload it causes comes first.
    // beginEditing checks the row again in case the callback changed the number of rows.
    if (clicked_) clicked_(*row);
    if (event.clickCount >= 2)
        if (const std::optional<size_t> column = columnAt(at)) beginEditing(*column, *row);
}
