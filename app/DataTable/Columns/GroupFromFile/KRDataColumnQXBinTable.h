#pragma once
// A subgroup for a table inside a linked data file, bound to the table's name.
#include <string>

#include "app/DataTable/Columns/KRDataColumnCollapser.h"

class KRDataColumnQXBinTable : public KRDataColumnCollapserOpen {
public:
    using KRDataColumnCollapserOpen::KRDataColumnCollapserOpen;
    std::string className() const override { return "KRDataColumnQXBinTable"; }
    std::string type() const override { return "QXBin Table"; }
    static std::shared_ptr<KRDataColumnQXBinTable> createEmptyFor(KRDocumentLink* document);

    const std::string& tableName() const { return tableName_; }
    void setTableNamePartOfCreation(const std::string& name) { tableName_ = name; }

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string tableName_;
};
