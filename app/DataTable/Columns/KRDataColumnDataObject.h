#pragma once
// Read-only columns that show one column of the data object a group links
// to: the element column they read is their "Data Object Name"; the
// enclosing linked group (the nearest one) gives the data of its chosen
// element whenever the table updates its data sources.
#include <memory>
#include <string>

#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRDataColumnString.h"

class KRDataColumnDataObjectBinary : public KRDataColumnBinary {
public:
    explicit KRDataColumnDataObjectBinary(KRDocumentLink* document) : KRDataColumnBinary(document) {}
    std::string className() const override { return "KRDataColumnDataObjectBinary"; }
    std::string type() const override { return "Data Object Binary"; }
    static std::shared_ptr<KRDataColumnDataObjectBinary> createEmptyFor(KRDocumentLink* document);
    bool canBeModified() override { return false; }
    const std::string& dataObjectName() const { return dataObjectName_; }
    void setDataObjectName(const std::string& name) { dataObjectName_ = name; }
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string dataObjectName_;
};

class KRDataColumnDataObjectString : public KRDataColumnString {
public:
    explicit KRDataColumnDataObjectString(KRDocumentLink* document) : KRDataColumnString(document) {}
    std::string className() const override { return "KRDataColumnDataObjectString"; }
    std::string type() const override { return "Data Object String"; }
    static std::shared_ptr<KRDataColumnDataObjectString> createEmptyFor(KRDocumentLink* document);
    bool canBeModified() override { return false; }
    const std::string& dataObjectName() const { return dataObjectName_; }
    void setDataObjectName(const std::string& name) { dataObjectName_ = name; }
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string dataObjectName_;
};
