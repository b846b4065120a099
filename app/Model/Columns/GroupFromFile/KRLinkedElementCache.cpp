/*
 * Remembers the cells a linked column read, keyed by entry name, and hands out cells only when the
 * column has to show something else. refresh gathers where the variable is read now and passes
 * that to refreshFrom, which drops stale cells, then answers from the map or reads. bytesHeld_
 * mirrors what this cache has added to the process's budget, so dropAll and clearCache lower both
 * together.
 */
#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Foundation/Utilities/Caches/KRCacheController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"

KRDataColumnQXBinFile* KRLinkedElementCache::groupAmong(const std::vector<AmbrelColumn*>& sources) {
    // Searched from the back, because the innermost source stands last.
    for (auto at = sources.rbegin(); at != sources.rend(); ++at)
        if (auto* group = dynamic_cast<KRDataColumnQXBinFile*>(*at)) return group;
    return nullptr;
}

KRLinkedElementCache::~KRLinkedElementCache() { dropAll(); }

int64_t KRLinkedElementCache::sizeOf(const KRImportedCells& cells) {
    int64_t bytes = 0;
    const VQArrayContainer* parts[] = {cells.bytes.get(), cells.offsets.get(), cells.numbers.get(), cells.flags.get(),
                                  cells.decimals.get()};
    for (const VQArrayContainer* c : parts)
        if (c) bytes += c->memoryUsed();
    return bytes;
}

void KRLinkedElementCache::dropAll() {
    KRCacheController::removeFromCache(bytesHeld_);
    bytesHeld_ = 0;
    cells_.clear();
}

void KRLinkedElementCache::clearCache(KRCacheCleanRequest& request) {
    if (request.remove < 0) return;
    // Entries go until what was freed exceeds what was asked: a request for
    // nothing still frees the first old entry that holds something, and
    // leaves the request below 0, which stops the listeners after this one.
    int64_t freed = 0;
    // With 100 bytes asked and three old entries of 60 each, two go: freed reaches 120 and the
    // request ends at -20.
    for (auto at = cells_.begin(); at != cells_.end() && freed <= request.remove;) {
        if (at->second.lastUsed >= request.date) {
            ++at;
            continue;
        }
        freed += at->second.bytes;
        at = cells_.erase(at);
    }
    if (freed == 0) return;
    bytesHeld_ -= freed;
    KRCacheController::removeFromCache(freed);
    request.remove -= freed;
}

std::optional<std::string> KRLinkedElementCache::entryFor(KRDataColumnQXBinFile& group, const AmbrelColumn& member,
                                                          const std::string& variable) {
    // A member directly inside a table asks the table for the entry name; any other member asks
    // the group.
    if (auto* table = dynamic_cast<KRDataColumnQXBinTable*>(member.parentGroupColumn()))
        return table->nameForElement(variable, group);
    return group.nameForElementOverwriteTimeWithTime(variable, false, 0);
}

std::optional<KRImportedCells> KRLinkedElementCache::refresh(KRDataColumnQXBinFile& group, const AmbrelColumn& member,
                                                             const std::string& variable,
                                                             const Reader& read,
                                                             const std::function<KRImportedCells()>& empty) {
    Source source;
    source.file = group.dataFile();
    source.entry = source.file ? entryFor(group, member, variable) : std::nullopt;
    source.generation = group.fileGeneration();
    source.document = group.document();
    return refreshFrom(source, read, empty);
}

std::optional<KRImportedCells> KRLinkedElementCache::refreshFrom(const Source& source, const Reader& read,
                                                                 const std::function<KRImportedCells()>& empty) {
    if (source.document) notices_.follow(source.document);
    // An entry name can stay the same while the file behind it changes, so showsSomething_ is
    // cleared as well to force a new answer.
    if (source.generation != generation_) {
        dropAll();
        generation_ = source.generation;
        showsSomething_ = false;
    }
    const std::optional<std::string> entry = source.file ? source.entry : std::nullopt;
    // No value tells the column to keep its cells, unlike the empty cells returned below, which
    // replace them.
    if (showsSomething_ && entry == shown_) return std::nullopt;
    showsSomething_ = true;
    shown_ = entry;
    if (!entry) return empty();
    if (auto at = cells_.find(*entry); at != cells_.end()) {
        at->second.lastUsed = KRCacheController::now();
        return at->second.cells;
    }
    std::optional<KRImportedCells> cells = read(*source.file, *entry);
    if (!cells) {
        // Forgets the name, so the next refresh tries the read again instead of taking the entry
        // as shown.
        shown_.reset();
        return empty();
    }
    // A seventeenth entry empties the full cache first, so the map never holds more than sixteen.
    if (cells_.size() >= kMaxElements) dropAll();
    const int64_t bytes = sizeOf(*cells);
    cells_.emplace(*entry, Entry{*cells, bytes, KRCacheController::now()});
    // Raised before the budget hears of the bytes, since a clean-up set off from there already
    // subtracts from this total.
    bytesHeld_ += bytes;
    // Counted last: a count over the budget may drop older entries at once.
    KRCacheController::addToCache(bytes);
    return cells;
}
