#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/GroupFromFile/KRLinkedValues.h"

std::shared_ptr<KRDataColumnQXBinNumber> KRDataColumnQXBinNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinNumber>(document);
}

bool KRDataColumnQXBinNumber::readValuesFrom(VQDataStorage& file) {
    auto values = KRLinkedValues::numbers(file, variableName_);
    if (!values) return false;
    KRImportedCells cells;
    cells.numbers = values;
    takeImportedCells(cells);
    return true;
}

platform::PropertyList KRDataColumnQXBinNumber::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnBinary::propertyListDescription(info);
    p.set("Variable Name", platform::PropertyList::string(variableName_));
    return p;
}

void KRDataColumnQXBinNumber::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnBinary::setFromPropertyList(list);
    if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString()) variableName_ = v->asString();
}
