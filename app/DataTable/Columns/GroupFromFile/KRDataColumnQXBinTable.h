#pragma once
// A subgroup for a table inside a linked data file, bound to the table's
// name. It follows the time of the group (or subgroup) it lies in: its
// columns read the entries of its table at that time.
#include <memory>
#include <optional>
#include <string>

#include "app/DataTable/Columns/KRDataColumnCollapser.h"

class KRDataColumnQXBinFile;
class VQVariableStructure;

class KRDataColumnQXBinTable : public KRDataColumnCollapserOpen {
public:
    using KRDataColumnCollapserOpen::KRDataColumnCollapserOpen;
    std::string className() const override { return "KRDataColumnQXBinTable"; }
    std::string type() const override { return "QXBin Table"; }
    static std::shared_ptr<KRDataColumnQXBinTable> createEmptyFor(KRDocumentLink* document);

    const std::string& tableName() const { return tableName_; }
    void setTableNamePartOfCreation(const std::string& name) { tableName_ = name; }

    // The structure of the subgroup's table, from the group's file; none
    // when its parent has no such table.
    std::shared_ptr<VQVariableStructure> tableStructure(KRDataColumnQXBinFile& group);
    // The entry that holds a column of the table now: the parent's entry of
    // the table followed by "_%dV" with the column's position in the table
    // (from 1, as the table description numbers them); none when the table
    // has no such column or the parent names no entry.
    std::optional<std::string> nameForElement(const std::string& entry, KRDataColumnQXBinFile& group);

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string tableName_;
};
