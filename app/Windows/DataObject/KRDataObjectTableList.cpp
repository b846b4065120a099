/*
 * Wires the editable list to the document's tables: a click selects a table and a finished edit
 * stores its description. Both callbacks change the document before calling shown, so the owner
 * redraws from the new state.
 */
#include "app/Windows/DataObject/KRDataObjectTableList.h"

KRDataObjectTableList::KRDataObjectTableList(KRDataObjectDocument& document, KRDataObjectListSource& tables,
                                             std::function<void()> shown)
    : KRDataObjectEditableList(document, tables, KRDataObjectDocument::List::Tables, {"Description"}) {
    setClicked([this, shown](int64_t row) {
        document_.selectTableRow(row);
        if (shown) shown();
    });
    setEdited([this, shown](const std::string&, int64_t row, const std::string& text) {
        document_.editTableDescription(row, text);
        if (shown) shown();
    });
}
