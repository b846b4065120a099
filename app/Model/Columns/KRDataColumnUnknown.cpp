/*
 * Answers type, name and copy requests straight from the one stored property list, so replacing
 * that list changes them together.
 */
#include "app/Model/Columns/KRDataColumnUnknown.h"

std::shared_ptr<KRDataColumnUnknown> KRDataColumnUnknown::createWithPropertyList(const platform::PropertyList& stored,
                                                                                 KRDocumentLink* document) {
    auto column = create<KRDataColumnUnknown>(document);
    // An entry that is not a dictionary becomes an empty one, for which type() gives "Unknown" and
    // name() gives none.
    column->stored_ = stored.isDictionary() ? stored : platform::PropertyList::dictionary();
    return column;
}

std::string KRDataColumnUnknown::type() const {
    const platform::PropertyList* t = stored_.get("Type");
    return t && t->isString() ? t->asString() : std::string("Unknown");
}

std::optional<std::string> KRDataColumnUnknown::name() {
    const platform::PropertyList* n = stored_.get("Name");
    if (n && n->isString()) return n->asString();
    return std::nullopt;
}

platform::PropertyList KRDataColumnUnknown::versionForCopy() {
    // The list goes in whole, so settings this class never reads are copied too.
    return platform::PropertyList::dictionary({{"Properties", stored_}});
}
