/*
 * Makes a linked date column, setting its return type before the caller binds or fills it; one
 * without a selector is returned unchanged.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinDate.h"

#include "app/InputControllers/KRMenuInputController.h"

std::shared_ptr<KRDataColumnQXBinDate> KRDataColumnQXBinDate::createEmptyFor(KRDocumentLink* document) {
    auto column = AmbrelColumn::create<KRDataColumnQXBinDate>(document);
    // The return type "Date" of a binary column.
    if (column->typeSelector()) column->typeSelector()->setTagRecordUndo(2, false);
    return column;
}
