/*
 * Saves the group's file path along with what the base class saves, and restores it under the same
 * key.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"

std::shared_ptr<KRDataColumnQXBinFile> KRDataColumnQXBinFile::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinFile>(document);
}

platform::PropertyList KRDataColumnQXBinFile::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(info);
    p.set("Data File", platform::PropertyList::string(dataFileName_));
    return p;
}

void KRDataColumnQXBinFile::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    // A missing or non-string value leaves the present path in place, so lists saved without the
    // key still load.
    if (const platform::PropertyList* v = list.get("Data File"); v && v->isString()) dataFileName_ = v->asString();
}
