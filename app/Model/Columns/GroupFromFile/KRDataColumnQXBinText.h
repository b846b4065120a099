#pragma once
// A linked column of texts: bound to a variable of its group's data file,
// whose texts (NUL-terminated, one after the other) it reads.
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"

#include "app/Model/Columns/KRDataColumnString.h"

class VQDataStorage;

class KRDataColumnQXBinText : public KRDataColumnString {
public:
    using KRDataColumnString::KRDataColumnString;
    std::string className() const override { return "KRDataColumnQXBinText"; }
    std::string type() const override { return "QXBin Text"; }
    static std::shared_ptr<KRDataColumnQXBinText> createEmptyFor(KRDocumentLink* document);

    const std::string& variableName() const { return variableName_; }
    void setColumnNamePartOfCreation(const std::string& name) { variableName_ = name; }
    // False, with the column unchanged, when the file has no texts under that name.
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
