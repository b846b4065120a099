#pragma once
// Read-only columns that show one column of the data object a group links
// to: the element column they read is their "Data Object Name"; the
// enclosing linked group (the nearest one) gives the data of its chosen
// element whenever the table updates its data sources.
#include <memory>
#include <string>

#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRDataColumnString.h"

// What both kinds share: the element column they read, saved with their
// settings, and no edits by the user.
template <class Base>
class KRDataObjectColumnBase : public Base {
public:
    using Base::Base;
    bool canBeModified() override { return false; }
    const std::string& dataObjectName() const { return dataObjectName_; }
    void setDataObjectName(const std::string& name) { dataObjectName_ = name; }
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override {
        platform::PropertyList p = Base::propertyListDescription(info);
        p.set(kNameKey, platform::PropertyList::string(dataObjectName_));
        return p;
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Base::setFromPropertyList(list);
        if (const platform::PropertyList* n = list.get(kNameKey); n && n->isString()) dataObjectName_ = n->asString();
    }

private:
    static constexpr const char* kNameKey = "Data Object Name";
    std::string dataObjectName_;
};

class KRDataColumnDataObjectBinary : public KRDataObjectColumnBase<KRDataColumnBinary> {
public:
    explicit KRDataColumnDataObjectBinary(KRDocumentLink* document) : KRDataObjectColumnBase(document) {}
    std::string className() const override { return "KRDataColumnDataObjectBinary"; }
    std::string type() const override { return "Data Object Binary"; }
    static std::shared_ptr<KRDataColumnDataObjectBinary> createEmptyFor(KRDocumentLink* document);
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
};

class KRDataColumnDataObjectString : public KRDataObjectColumnBase<KRDataColumnString> {
public:
    explicit KRDataColumnDataObjectString(KRDocumentLink* document) : KRDataObjectColumnBase(document) {}
    std::string className() const override { return "KRDataColumnDataObjectString"; }
    std::string type() const override { return "Data Object String"; }
    static std::shared_ptr<KRDataColumnDataObjectString> createEmptyFor(KRDocumentLink* document);
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
};
