/*
 * Stands in for a column by keeping its stored property list whole: type and name are looked up in
 * that list when asked, and a copy passes the list on under "Properties".
 */
#include "app/DataTable/Columns/KRDataColumnUnknown.h"

std::shared_ptr<KRDataColumnUnknown> KRDataColumnUnknown::createWithPropertyList(const PropertyList& stored,
                                                                                 KRDocumentLink* document) {
    auto column = create<KRDataColumnUnknown>(document);
    // Input that is not a dictionary becomes an empty one.
    column->stored_ = stored.isDictionary() ? stored : PropertyList::dictionary();
    return column;
}

std::string KRDataColumnUnknown::type() const {
    const PropertyList* t = stored_.get("Type");
    return t && t->isString() ? t->asString() : std::string("Unknown");
}

std::optional<std::string> KRDataColumnUnknown::name() {
    const PropertyList* n = stored_.get("Name");
    if (n && n->isString()) return n->asString();
    return std::nullopt;
}

PropertyList KRDataColumnUnknown::versionForCopy() {
    return PropertyList::dictionary({{"Properties", stored_}});
}
