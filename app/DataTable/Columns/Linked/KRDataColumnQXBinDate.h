#pragma once
// A linked column of dates: bound to a variable of its group's data file,
// whose numbers it reads and shows as dates.
#include <string>

#include "app/DataTable/Columns/KRDataColumnBinary.h"

class VQDataStorage;

class KRDataColumnQXBinDate : public KRDataColumnBinary {
public:
    using KRDataColumnBinary::KRDataColumnBinary;
    std::string className() const override { return "KRDataColumnQXBinDate"; }
    std::string type() const override { return "QXBin Date"; }
    static std::shared_ptr<KRDataColumnQXBinDate> createEmptyFor(KRDocumentLink* document);

    const std::string& variableName() const { return variableName_; }
    void setColumnNamePartOfCreation(const std::string& name) { variableName_ = name; }
    // The variable's numbers (a row or a matrix read as one column); false,
    // with the column unchanged, when the file has no numbers under that name.
    bool readValuesFrom(VQDataStorage& file);

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string variableName_;
};
