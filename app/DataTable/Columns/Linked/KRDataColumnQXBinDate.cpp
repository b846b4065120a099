/*
 * Binds a binary column to one variable of a data file by name. The name is saved in the column's
 * property list, restored from it, and used as the key when the numbers are fetched.
 */
#include "app/DataTable/Columns/Linked/KRDataColumnQXBinDate.h"

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/DataTable/Columns/Linked/KRLinkedValues.h"

std::shared_ptr<KRDataColumnQXBinDate> KRDataColumnQXBinDate::createEmptyFor(KRDocumentLink* document) {
    auto column = AmbrelColumn::create<KRDataColumnQXBinDate>(document);
    // The return type "Date" of a binary column.
    if (column->typeSelector()) column->typeSelector()->setTagRecordUndo(2, false);
    return column;
}

bool KRDataColumnQXBinDate::readValuesFrom(VQDataStorage& file) {
    auto values = KRLinkedValues::numbers(file, variableName_);
    // Leaving here keeps the cells the column already shows.
    if (!values) return false;
    KRImportedCells cells;
    cells.numbers = values;
    takeImportedCells(cells);
    return true;
}

platform::PropertyList KRDataColumnQXBinDate::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnBinary::propertyListDescription(info);
    p.set("Variable Name", platform::PropertyList::string(variableName_));
    return p;
}

void KRDataColumnQXBinDate::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnBinary::setFromPropertyList(list);
    // A list without the name, or with one that is not a string, leaves variableName_ as it was.
    if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString()) variableName_ = v->asString();
}
