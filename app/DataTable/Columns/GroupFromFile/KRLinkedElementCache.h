#pragma once
// What a linked column read of its variable, per entry of the file: a column
// that follows its group's time reads each step once and finds it again
// when the time comes back. The cache is dropped when the group's file
// changes, and kept small: a time slider swept through thousands of steps
// does not keep them all.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable/Columns/KRImportedCells.h"

class AmbrelColumn;
class KRDataColumnQXBinFile;
class VQDataStorage;

class KRLinkedElementCache {
public:
    using Reader = std::function<std::optional<KRImportedCells>(VQDataStorage& file, const std::string& entry)>;
    // Where the variable is read now: the file, the entry (none: no entry
    // at this time), and the count of the file's changes.
    struct Source {
        std::shared_ptr<VQDataStorage> file;
        std::optional<std::string> entry;
        int64_t generation = 0;
    };
    static constexpr size_t kMaxElements = 16;

    // The group a member reads from: the innermost data source that is a
    // group linked to a data file; none otherwise.
    static KRDataColumnQXBinFile* groupAmong(const std::vector<AmbrelColumn*>& sources);
    // The cells of the entry that holds `variable` now, when that is not
    // what the column shows already; an entry the file lacks (or no entry
    // at this time) gives empty cells made by `empty`.
    std::optional<KRImportedCells> refresh(KRDataColumnQXBinFile& group, const std::string& variable,
                                           const Reader& read, const std::function<KRImportedCells()>& empty);
    std::optional<KRImportedCells> refreshFrom(const Source& source, const Reader& read,
                                               const std::function<KRImportedCells()>& empty);

private:
    std::map<std::string, KRImportedCells> cells_;
    std::optional<std::string> shown_;
    int64_t generation_ = -1;
    bool showsSomething_ = false;
};
