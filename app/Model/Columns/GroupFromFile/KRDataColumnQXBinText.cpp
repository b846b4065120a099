/*
 * Makes an empty linked text column for the given document.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"

std::shared_ptr<KRDataColumnQXBinText> KRDataColumnQXBinText::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinText>(document);
}
