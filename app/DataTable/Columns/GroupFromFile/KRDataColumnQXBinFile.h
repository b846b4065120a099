#pragma once
// The start of a column group linked to a binary data file (or a table
// file): it keeps the file's path, and its members are linked columns bound
// to the file's variables.
#include <string>

#include "app/DataTable/Columns/KRDataColumnCollapser.h"

class KRDataColumnQXBinFile : public KRDataColumnCollapserOpen {
public:
    using KRDataColumnCollapserOpen::KRDataColumnCollapserOpen;
    std::string className() const override { return "KRDataColumnQXBinFile"; }
    std::string type() const override { return "QXBin File"; }
    static std::shared_ptr<KRDataColumnQXBinFile> createEmptyFor(KRDocumentLink* document);

    const std::string& dataFileName() const { return dataFileName_; }
    void setDataFileName(const std::string& path) { dataFileName_ = path; }

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string dataFileName_;
};
