#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"

std::shared_ptr<KRDataColumnQXBinText> KRDataColumnQXBinText::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinText>(document);
}

bool KRDataColumnQXBinText::readValuesFrom(VQDataStorage& file) {
    auto cells = KRLinkedValues::textCells(file, variableName_);
    if (!cells) return false;
    takeImportedCells(*cells);
    return true;
}

platform::PropertyList KRDataColumnQXBinText::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnString::propertyListDescription(info);
    p.set("Variable Name", platform::PropertyList::string(variableName_));
    return p;
}

void KRDataColumnQXBinText::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnString::setFromPropertyList(list);
    if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString()) variableName_ = v->asString();
}

bool KRDataColumnQXBinText::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    KRDataColumnQXBinFile* group = KRLinkedElementCache::groupAmong(sources);
    if (!group || variableName_.empty()) return false;
    auto cells = cache_.refresh(*group, *this, variableName_, KRLinkedValues::textCells, KRLinkedValues::noTexts);
    if (!cells) return false;
    takeImportedCells(*cells);
    return true;
}
