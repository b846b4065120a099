#pragma once
// A linked column of numbers: bound to a variable of its group's data file,
// whose numbers it reads.
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"

#include "app/Model/Columns/KRDataColumnBinary.h"

class VQDataStorage;

class KRDataColumnQXBinNumber : public KRDataColumnBinary {
public:
    using KRDataColumnBinary::KRDataColumnBinary;
    std::string className() const override { return "KRDataColumnQXBinNumber"; }
    std::string type() const override { return "QXBin Number"; }
    static std::shared_ptr<KRDataColumnQXBinNumber> createEmptyFor(KRDocumentLink* document);

    const std::string& variableName() const { return variableName_; }
    void setColumnNamePartOfCreation(const std::string& name) { variableName_ = name; }
    // The variable's numbers (a row or a matrix read as one column); false,
    // with the column unchanged, when the file has no numbers under that name.
    bool readValuesFrom(VQDataStorage& file);

    // The variable's entry at the group's current time, read when the file
    // or the time changed; true when the column changed.
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string variableName_;
    KRLinkedElementCache cache_;
};
