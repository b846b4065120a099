#pragma once
// A file group over a QXTable file, read as it is (no conversion). It has
// the time inputs: one table per time step, or all steps stacked.
#include <memory>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"

class KRDataColumnGroupFromQXTable : public KRDataColumnGroupFromFile {
public:
    using KRDataColumnGroupFromFile::KRDataColumnGroupFromFile;
    std::string className() const override { return "KRDataColumnGroupFromQXTable"; }
    std::string subType() const override { return "qxtable"; }
    static std::shared_ptr<KRDataColumnGroupFromQXTable> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;

protected:
    bool loadInFileFromDisk() override;
};
