#pragma once
// One converter's entries held outside the Import Special sheet, for
// converting a file on the caller's thread: the file import by extension
// and the database and JSON columns. Every conversion builds new parsers
// from the entries, so one container converts many files in turn.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"

class DataDocumentTable_SingleConverter;

class DataDocumentTable_Import_Container final : public DataDocumentTable_ImportJobDelegate {
public:
    using Items = DataDocumentTable_ImportSections::Items;

    // An empty entry list and a new lock.
    static std::shared_ptr<DataDocumentTable_Import_Container> initForCommandLine();
    void setFromConverter(DataDocumentTable_SingleConverter& converter);

    // The file's columns in flat form, one per column-making entry in entry
    // order; none when the file cannot be read at all (reported, naming the
    // file) or the columns do not match the entries. A file read only in
    // part gives the records read and a message.
    std::optional<KRColumnDescriptionList> convertFile(const std::string& path);

    Items& controllerForEntries() { return entries_; }
    std::shared_ptr<std::mutex> readLock() const override { return readLock_; }
    // A conversion through the container shows no progress.
    void addProgressFraction(double, int32_t, int32_t, int64_t, int64_t, int32_t) override {}

    // The descriptions of the column-making entries paired with their column
    // data ("Lengths don't match" and none when the counts differ).
    static std::optional<std::vector<KRColumnDescription>> descriptionsFor(
        const Items& entries, std::vector<DataDocumentTable_ImportColumnData>& columns);
    // A description from an entry's column information and its data.
    static KRColumnDescription descriptionOf(const platform::PropertyList& information,
                                             DataDocumentTable_ImportColumnData data);

private:
    Items entries_;
    std::shared_ptr<std::mutex> readLock_ = std::make_shared<std::mutex>();
};
