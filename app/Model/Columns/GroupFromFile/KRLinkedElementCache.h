#pragma once
// What a linked column read of its variable, per entry of the file: a column
// that follows its group's time reads each step once and finds it again
// when the time comes back. The cache is dropped when the group's file
// changes, and kept small: a time slider swept through thousands of steps
// does not keep them all. Every entry kept and dropped is counted in the
// process's cache budget (KRCacheController), and entries not used for a
// while are dropped when the budget asks the document's listeners to free
// memory.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRImportedCells.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

class AmbrelColumn;
class KRDataColumnQXBinFile;
class VQDataStorage;

class KRLinkedElementCache : public KRDocumentListener {
public:
    KRLinkedElementCache() = default;
    ~KRLinkedElementCache() override;
    KRLinkedElementCache(const KRLinkedElementCache&) = delete;
    KRLinkedElementCache& operator=(const KRLinkedElementCache&) = delete;

    using Reader = std::function<std::optional<KRImportedCells>(VQDataStorage& file, const std::string& entry)>;
    // Where the variable is read now: the file, the entry (none: no entry
    // at this time), the count of the file's changes, and the document whose
    // cache clean-ups the entries answer.
    struct Source {
        std::shared_ptr<VQDataStorage> file;
        std::optional<std::string> entry;
        int64_t generation = 0;
        KRDocumentLink* document = nullptr;
    };
    static constexpr size_t kMaxElements = 16;

    // The group a member reads from: the innermost data source that is a
    // group linked to a data file; none otherwise.
    static KRDataColumnQXBinFile* groupAmong(const std::vector<AmbrelColumn*>& sources);
    // The cells of the entry that holds `variable` now, when that is not
    // what the column shows already; an entry the file lacks (or no entry
    // at this time) gives empty cells made by `empty`.
    // The entry that holds `variable` of the member now: of the group's
    // file, or of the table of the subgroup the member lies in.
    static std::optional<std::string> entryFor(KRDataColumnQXBinFile& group, const AmbrelColumn& member,
                                               const std::string& variable);
    std::optional<KRImportedCells> refresh(KRDataColumnQXBinFile& group, const AmbrelColumn& member,
                                           const std::string& variable,
                                           const Reader& read, const std::function<KRImportedCells()>& empty);
    std::optional<KRImportedCells> refreshFrom(const Source& source, const Reader& read,
                                               const std::function<KRImportedCells()>& empty);

    // Drops the entries last used before the request's date while it still
    // asks for bytes, lowering it (and the budget) by what was freed.
    void clearCache(KRCacheCleanRequest& request) override;
    using KRDocumentListener::clearCache;
    int64_t bytesHeld() const { return bytesHeld_; }
    size_t entriesHeld() const { return cells_.size(); }
    // The bytes an entry's cells take.
    static int64_t sizeOf(const KRImportedCells& cells);

private:
    struct Entry {
        KRImportedCells cells;
        int64_t bytes = 0;
        double lastUsed = 0;
    };
    void dropAll();

    std::map<std::string, Entry> cells_;
    int64_t bytesHeld_ = 0;
    KRNoticeFollowing notices_{this, {KRDocumentNotice::ClearCache}};
    std::optional<std::string> shown_;
    int64_t generation_ = -1;
    bool showsSomething_ = false;
};
