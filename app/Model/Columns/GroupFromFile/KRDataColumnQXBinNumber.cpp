/*
 * Creates linked number columns; reading their values is inherited behaviour.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"

std::shared_ptr<KRDataColumnQXBinNumber> KRDataColumnQXBinNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinNumber>(document);
}
