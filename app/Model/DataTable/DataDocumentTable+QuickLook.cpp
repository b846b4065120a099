/*
 * Turns the table's selection into the list of columns to preview: positions are gathered first,
 * then resolved to columns, of which those with collapser type 0 are kept.
 */
#include "app/Model/DataTable/DataDocumentTable+QuickLook.h"

#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"

std::vector<AmbrelColumn*> KRTableQuickLook::whatToPutInQuickLook(DataDocumentTable& table) {
    DataDocumentTable::IndexSet positions;
    for (int64_t p : table.selectedColumnIndexes()) {
        AmbrelColumn* c = table.entryAt(p);
        if (!c) continue;
        if (c->collapserType() == 1) {
            for (int64_t inside : table.columnsInsideCollapser(c)) positions.push_back(inside);
        } else {
            positions.push_back(p);
        }
    }
    // A selected group with nothing inside also ends up here.
    if (positions.empty()) positions = table.displayedColumnIndexes();
    std::vector<AmbrelColumn*> columns;
    // A group selected together with one of its own columns yields that column twice; the first is
    // kept.
    for (AmbrelColumn* c : table.dataColumnsFromIndexSet(positions))
        if (c->collapserType() == 0 && std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
    return columns;
}
