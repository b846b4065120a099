#pragma once
// The background steps of converting JSON into a data file: a reading
// operation parses one JSON source, and a save operation runs a path tree
// over the parsed object and writes one table ("T_j" columns, "T_R" rows,
// "T" the column count) into the data file. Each save operation owns its
// tree and the entry copies it runs, made on the main thread beforehand.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDataColumnGroupFromJSON_Entry;
class KRDataColumnGroupFromJSON_ParserBlock;
class VQDataStorage;
class VQFolderContainer;

class KRConvertToDataFile_ConvertToPlist {
public:
    virtual ~KRConvertToDataFile_ConvertToPlist() = default;
    virtual void main() = 0;
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // The parsed JSON; none before the run, after a cancel, or when reading failed.
    const std::optional<platform::PropertyList>& convertedPropertyList() const { return converted_; }
    // Why reading failed, for the caller to report on the main thread.
    const std::optional<std::string>& failure() const { return failure_; }

protected:
    void parse(const std::string& source, const std::string& bytes);
    std::optional<platform::PropertyList> converted_;
    std::optional<std::string> failure_;

private:
    std::atomic<bool> cancelled_{false};
};

class KRConvertToDataFile_ConvertJSONToPropertyList : public KRConvertToDataFile_ConvertToPlist {
public:
    // Larger files are refused rather than read whole into memory.
    static constexpr int64_t kLargestFile = int64_t(4) << 30;
    explicit KRConvertToDataFile_ConvertJSONToPropertyList(std::string pathName) : pathName_(std::move(pathName)) {}
    void main() override;

private:
    std::string pathName_;
};

// One file of a folder, zip or tar archive, by its name inside the container.
class KRConvertToDataFile_ConvertJSONFromFolderToPropertyList : public KRConvertToDataFile_ConvertToPlist {
public:
    KRConvertToDataFile_ConvertJSONFromFolderToPropertyList(std::shared_ptr<VQFolderContainer> folder, std::string name)
        : folderReference_(std::move(folder)), pathName_(std::move(name)) {}
    void main() override;

private:
    std::shared_ptr<VQFolderContainer> folderReference_;
    std::string pathName_;
};

class KRConvertPlistConvertAndSaveTable {
public:
    static constexpr int64_t kRowCap = 2000000000;
    KRConvertPlistConvertAndSaveTable(std::unique_ptr<KRDataColumnGroupFromJSON_ParserBlock> parser,
                                      std::vector<std::shared_ptr<KRDataColumnGroupFromJSON_Entry>> entries);
    ~KRConvertPlistConvertAndSaveTable();
    void setPropertySource(std::shared_ptr<const KRConvertToDataFile_ConvertToPlist> source) { source_ = std::move(source); }
    void setDataFileTableName(std::shared_ptr<VQDataStorage> file, std::string tableName);
    // Extracts the rows and writes the table; false when a write failed.
    bool main();

private:
    std::unique_ptr<KRDataColumnGroupFromJSON_ParserBlock> parser_;
    std::vector<std::shared_ptr<KRDataColumnGroupFromJSON_Entry>> entriesList_;
    std::shared_ptr<const KRConvertToDataFile_ConvertToPlist> source_;
    std::shared_ptr<VQDataStorage> dataFile_;
    std::string varName_;
};

namespace json_conversion {
// A number as the one-element double array the table layout stores.
bool writeNumber(VQDataStorage& file, double value, const std::string& name);
// "is not JSON" and, when the reader said more than that, why.
std::string notJSONText();
}  // namespace json_conversion
