/*
 * Builds a linked date column for a document by creating it empty and then preselecting its return
 * type without an undo record.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinDate.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"

std::shared_ptr<KRDataColumnQXBinDate> KRDataColumnQXBinDate::createEmptyFor(KRDocumentLink* document) {
    auto column = AmbrelColumn::create<KRDataColumnQXBinDate>(document);
    // The return type "Date" of a binary column.
    if (column->typeSelector()) column->typeSelector()->setTagRecordUndo(2, false);
    return column;
}
