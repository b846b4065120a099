// Columns made back from the list's descriptions of them, and the column
// list in the document formats.
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnUnknown.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Turns stored descriptions back into live columns, either one column from a snapshot entry or a
// whole list that replaces the table's columns, and writes that list out. Both ways of reading ask
// the column registry first and fall back to an unknown column built from the same settings, so an
// unrecognised type still yields a column. A whole list is built and checked apart from the table,
// and the old columns are let go only once it has passed. The table's own row number column is not
// part of the list and survives the exchange.
std::shared_ptr<AmbrelColumn> datatable::columnFromSnapshot(const VQEntryDescription& description,
                                                            KRDocumentLink* document) {
    auto snapshot = std::dynamic_pointer_cast<const KRRecreateDataColumn>(description.object);
    if (!snapshot) return nullptr;
    std::shared_ptr<AmbrelColumn> column = KRColumnRegistry::shared().create(snapshot->type(), document, true, &snapshot->settings());
    if (!column) column = KRDataColumnUnknown::createWithPropertyList(snapshot->settings(), document);
    column->setFromPropertyList(snapshot->settings());
    // Numeric snapshots carry an explicit count, and a negative one is taken as 0. Otherwise the
    // number of strings decides, and a snapshot with neither adds no rows.
    const int64_t rows = snapshot->numbers() ? std::max<int64_t>(snapshot->howMany(), 0)
                                             : int64_t(snapshot->hasStrings() || snapshot->savedAsUTF8()
                                                           ? snapshot->strings().size()
                                                           : 0);
    if (rows > 0) {
        // Row i of the snapshot goes to row i of the new column, so 3 rows give the indices 0, 1,
        // 2.
        KRIndexSet all(static_cast<size_t>(rows));
        for (int64_t i = 0; i < rows; ++i) all[size_t(i)] = i;
        column->addRowIndicesWithDataFrom(all, *snapshot);
    }
    return column;
}

platform::PropertyList DataDocumentTable::columnListPropertyList() {
    platform::PropertyList list = platform::PropertyList::array();
    for (AmbrelColumn* c : allColumns())
        if (!c->isRowNumberColumn()) list.push(c->propertyListDescription(nullptr));
    return list;
}

bool DataDocumentTable::fillFromColumnListPropertyList(const platform::PropertyList& list) {
    if (!list.isArray()) {
        VQMessageCenter::addMessage("The stored column list could not be read");
        return false;
    }
    std::vector<ColumnPtr> columns;
    // Counts the column groups open at this point: an opening marker adds 1 and a closing one
    // takes 1 away.
    int64_t depth = 0;
    for (const platform::PropertyList& entry : list.asArray()) {
        const platform::PropertyList* type = entry.get("Type");
        if (!entry.isDictionary() || !type || !type->isString()) {
            VQMessageCenter::addMessage("The stored column list holds an entry without a type");
            return false;
        }
        ColumnPtr c = KRColumnRegistry::shared().create(type->asString(), document_, true, &entry);
        // The table has a row number column of its own, so a stored one becomes an unknown column
        // instead of a second row number column.
        if (!c || type->asString() == "Row Number") {
            c = KRDataColumnUnknown::createWithPropertyList(entry, document_);
        } else {
            c->setFromPropertyList(entry);
        }
        if (c->collapserType() == 1) ++depth;
        // A group end without a start leaves depth at -1, so the test after the loop refuses the
        // list.
        if (c->collapserType() == 2 && --depth < 0) break;
        columns.push_back(std::move(c));
    }
    if (depth != 0) {
        VQMessageCenter::addMessage("The stored column list has a column group without its end");
        for (auto& c : columns) c->setDocument(nullptr);
        return false;
    }
    for (AmbrelColumn* c : allColumns())
        if (!c->isRowNumberColumn()) c->setDocument(nullptr);
    {
        std::vector<VQEntryPtr> entries{VQEntryPtr(rowNumberColumn_)};
        entries.insert(entries.end(), columns.begin(), columns.end());
        columnController_->removeAllControllers();
        columnController_->addControllersToEnd(entries);
    }
    rowNumberColumn_->setDocument(document_);
    // Selected positions and the column selected in the list refer to the columns just removed.
    selectedColumns_.clear();
    columnSelectedInList_ = nullptr;
    // Runs as a second pass, when the new columns are all in the table, so that a column can also
    // be connected to one further down the list.
    for (auto& c : columns) c->establishDependencyConnections();
    afterColumnListChanged();
    return true;
}
