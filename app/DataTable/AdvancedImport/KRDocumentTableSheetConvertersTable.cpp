/*
 * Lists converters by name and ending, and turns the two delete keys into a deletion by the
 * controller, which must outlive the table because it is held by reference.
 */
#include "app/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"

#include "app/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "platform/UI/Event.h"

KRDocumentTableSheetConvertersTable::KRDocumentTableSheetConvertersTable(DataDocumentTable_Import& controller)
    : platform::TableView({"Name", "Ending"}), controller_(controller) {}

void KRDocumentTableSheetConvertersTable::keyDown(const platform::Event& event) {
    if (event.keyCode == platform::KeyCode::kDelete || event.keyCode == platform::KeyCode::kForwardDelete) {
        controller_.deleteTableSelection();
        // Returning here keeps the base table from handling the same key press again.
        return;
    }
    platform::TableView::keyDown(event);
}
