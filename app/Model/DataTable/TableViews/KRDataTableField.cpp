/*
 * Ends a cell field's editing on Tab, Back Tab or Return and asks the table to move the edit on
 * from the cell's display position. Returning false leaves the command unhandled here.
 */
#include "app/Model/DataTable/TableViews/KRDataTableField.h"

#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"

namespace {
// The search starts at the superview, so the view itself never matches. A null view gives null,
// which lets the table lookup follow a failed cell lookup.
template <class T>
T* enclosing(platform::View* view) {
    for (platform::View* v = view ? view->superview() : nullptr; v; v = v->superview())
        if (auto* found = dynamic_cast<T*>(v)) return found;
    return nullptr;
}
}  // namespace

bool KRDataTableField::doCommandBySelector(const std::string& command) {
    if (command != "insertTab:" && command != "insertBacktab:" && command != "insertNewline:") return false;
    auto* cell = enclosing<DataDocumentTable_Cell>(this);
    auto* table = enclosing<KRDataTableViewNew>(cell);
    if (!cell || !table) return false;
    // Taking the focus ends this field's editing, which stores its text.
    table->takeFocusFromField(*this);
    const int64_t c = cell->displayColumnNumber(), r = cell->displayRowNumber();
    if (c < 0 || r < 0) return false;
    return table->moveEditingFromCell(command, int(c), r);
}
