#pragma once
// A file group over a QXTable file, read as it is (no conversion) and
// followed while another program writes it: a file completed with its index
// is reloaded whole, a growing one read up to the length its ".sync"
// companion declares. It has the time inputs: one table per time step, or
// all steps stacked.
#include <memory>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinFileWatch.h"

class KRDataColumnGroupFromQXTable : public KRDataColumnGroupFromFile {
public:
    explicit KRDataColumnGroupFromQXTable(KRDocumentLink* document);
    ~KRDataColumnGroupFromQXTable() override;
    std::string className() const override { return "KRDataColumnGroupFromQXTable"; }
    std::string subType() const override { return "qxtable"; }
    static std::shared_ptr<KRDataColumnGroupFromQXTable> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    // Leaving the document ends the watch.
    void setDocument(KRDocumentLink* document) override;
    KRQXBinFileWatch& watch() { return watch_; }

protected:
    bool loadInFileFromDisk() override;
    std::vector<std::string> fileTypes() const override { return {"qxtable"}; }

private:
    // Entries appended up to the byte count (-1: the end): -1 failed, 0 nothing new, 1 new entries.
    int readAppended(int64_t untilLocation);
    void reloadWhole();

    KRQXBinFileWatch watch_;
};
