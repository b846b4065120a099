/*
 * Gives a linked column the cells of the entry its group points at now. refresh gathers file,
 * entry and generation from the group; refreshFrom compares them with what was shown last and
 * answers from the map, the reader or the maker of empty cells.
 */
#include "app/DataTable/Columns/GroupFromFile/KRLinkedElementCache.h"

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "shared/Support/DataStorage/VQDataFile.h"

KRDataColumnQXBinFile* KRLinkedElementCache::groupAmong(const std::vector<AmbrelColumn*>& sources) {
    for (auto at = sources.rbegin(); at != sources.rend(); ++at)
        if (auto* group = dynamic_cast<KRDataColumnQXBinFile*>(*at)) return group;
    return nullptr;
}

std::optional<KRImportedCells> KRLinkedElementCache::refresh(KRDataColumnQXBinFile& group, const std::string& variable,
                                                             const Reader& read,
                                                             const std::function<KRImportedCells()>& empty) {
    Source source;
    source.file = group.dataFile();
    source.entry = source.file ? group.nameForElementOverwriteTimeWithTime(variable, false, 0) : std::nullopt;
    source.generation = group.fileGeneration();
    return refreshFrom(source, read, empty);
}

std::optional<KRImportedCells> KRLinkedElementCache::refreshFrom(const Source& source, const Reader& read,
                                                                 const std::function<KRImportedCells()>& empty) {
    // What is shown is forgotten too, so an entry of the same name is read again from the changed
    // file.
    if (source.generation != generation_) {
        cells_.clear();
        generation_ = source.generation;
        showsSomething_ = false;
    }
    const std::optional<std::string> entry = source.file ? source.entry : std::nullopt;
    // Nullopt means nothing new to show, not a failed read.
    if (showsSomething_ && entry == shown_) return std::nullopt;
    showsSomething_ = true;
    shown_ = entry;
    if (!entry) return empty();
    if (auto at = cells_.find(*entry); at != cells_.end()) return at->second;
    std::optional<KRImportedCells> cells = read(*source.file, *entry);
    if (!cells) {
        // With shown_ empty, the next call for this entry tries the file again.
        shown_.reset();
        return empty();
    }
    // With 16 entries held, a seventeenth empties the map and is then stored alone.
    if (cells_.size() >= kMaxElements) cells_.clear();
    cells_.emplace(*entry, *cells);
    return cells;
}
