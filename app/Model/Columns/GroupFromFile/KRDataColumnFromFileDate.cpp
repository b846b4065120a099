/*
 * Runs the number column's connections first and then switches the column to dates; the reading
 * itself is inherited.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileDate.h"

std::shared_ptr<KRDataColumnFromFileDate> KRDataColumnFromFileDate::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnFromFileDate>(document);
}

void KRDataColumnFromFileDate::finishConnections() {
    KRDataColumnFromFileNumber::finishConnections();
    setTypeToDate(true);
}
