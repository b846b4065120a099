#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"

std::shared_ptr<KRDataColumnQXBinNumber> KRDataColumnQXBinNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinNumber>(document);
}

bool KRDataColumnQXBinNumber::readValuesFrom(VQDataStorage& file) {
    auto cells = KRLinkedValues::numberCells(file, variableName_);
    if (!cells) return false;
    takeImportedCells(*cells);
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

bool KRDataColumnQXBinNumber::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    KRDataColumnQXBinFile* group = KRLinkedElementCache::groupAmong(sources);
    if (!group || variableName_.empty()) return false;
    auto cells = cache_.refresh(*group, *this, variableName_, KRLinkedValues::numberCells, KRLinkedValues::noNumbers);
    if (!cells) return false;
    takeImportedCells(*cells);
    return true;
}
