#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinTable.h"

std::shared_ptr<KRDataColumnQXBinTable> KRDataColumnQXBinTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinTable>(document);
}

platform::PropertyList KRDataColumnQXBinTable::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(info);
    p.set("Table Name", platform::PropertyList::string(tableName_));
    return p;
}

void KRDataColumnQXBinTable::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    if (const platform::PropertyList* v = list.get("Table Name"); v && v->isString()) tableName_ = v->asString();
}
