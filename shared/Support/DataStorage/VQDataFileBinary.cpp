// Opening a binary data file and building its entry table.
#include "shared/Support/DataStorage/VQDataFileBinary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "shared/Support/DataStorage/VQDataFile_FastLookup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using namespace VQBinaryFormat;

// The opener's entry points for this format (declared in VQDataFile.cpp).
std::shared_ptr<VQDataFile> openBinaryForReading(const std::string& path) {
    return VQDataFileBinary::initWithName(path, false);
}
std::shared_ptr<VQDataFile> createBinaryFile(const std::string& path) {
    return VQDataFileBinary::initNewFileWithName(path);
}

// Opens an existing file but reads no entries; the table is filled later by readInContentOfFile. A
// refusal by prepareExistingPath or a failed open leaves a message and returns nullptr, so callers
// must test the result.
VQDataFileBinary::Ptr VQDataFileBinary::initWithName(const std::string& path, bool forWriting) {
    if (!prepareExistingPath(path, forWriting)) {
        VQMessageCenter::addMessage("Could not open the file \"" + path + "\".");
        return nullptr;
    }
    auto file = std::make_shared<VQDataFileBinary>(path, forWriting);
    file->theFile_ = std::fopen(path.c_str(), forWriting ? "r+b" : "rb");
    // A file that cannot be opened for update is still served, but as read-only. allowWriting_ has
    // to be cleared here, before contentKnown_ is derived from it below.
    if (!file->theFile_ && forWriting) {
        file->allowWriting_ = false;
        file->theFile_ = std::fopen(path.c_str(), "rb");
    }
    if (!file->theFile_) {
        VQMessageCenter::addMessage("Could not open the file " + path);
        return nullptr;
    }
    file->contentKnown_ = !file->allowWriting_;
    file->recordFileSystemNumber();
    file->addToList();
    return file;
}

// contentKnown_ keeps its default of true here, because a new file has no earlier entries to read
// before the first append.
VQDataFileBinary::Ptr VQDataFileBinary::initNewFileWithName(const std::string& path) {
    auto file = std::make_shared<VQDataFileBinary>(path, true);
    if (!file->prepareNewFile()) return nullptr;
    file->addToList();
    return file;
}

bool VQDataFileBinary::fileEndsWithAnIndex(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int64_t L = streamLength(f);
    bool yes = L > 0 && endsWithIndex(f, L);
    std::fclose(f);
    return yes;
}

// Turns a scanned or indexed record into a table entry, narrowing the dimensions to the entry's
// 32-bit fields. A number already found in the record is cached at once, as an integer or a real
// according to numberIsInteger.
std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinary::makeEntry(const EntryRecord& r) const {
    auto e = std::make_shared<VQDataFileBinaryEntry>(uint64_t(r.dataOffset), r.kind, r.isText, uint32_t(r.m),
                                                     uint32_t(r.n), uint32_t(r.o));
    if (r.number)
        e->setNumberValue(r.numberIsInteger ? VQNumber::integer(int64_t(*r.number)) : VQNumber::real(*r.number));
    return e;
}

// Records are applied in order and a repeated name replaces the earlier entry, so the last one
// added wins.
void VQDataFileBinary::addScannedEntries(const std::vector<EntryRecord>& records) {
    for (const auto& r : records) theContent_[r.name] = makeEntry(r);
}

VQBinaryFormat::ScanResult VQDataFileBinary::readContentFromFile(std::FILE* file, VQProgress* progress,
                                                                 int64_t start) {
    ScanResult r = scanEntries(file, start, needToSwap_, fileName_, progress);
    // Only a scan from the start of a non-empty file settles the byte order. A scan that resumes
    // further on relies on the needToSwap_ found earlier, so that flag must be right before
    // resuming.
    if (start <= 0 && r.fileLength > 0) needToSwap_ = r.bigEndian;
    return r;
}

// Fills the table by the cheapest route that works: a separate index file that covers the whole
// file, then the index block at the file's end, then a scan. A partly covering index file still
// shortens the scan.
bool VQDataFileBinary::readInContentOfFile(VQProgress* progress) {
    makeSureFileIsOpen();
    if (!theFile_) {
        VQMessageCenter::seriousErrorMessage("Could not open the file");
        return false;
    }
    const int64_t L = streamLength(theFile_);
    currentLengthOfFile_ = uint64_t(std::max<int64_t>(L, 0));
    currentlyAtEnd_ = false;
    contentKnown_ = true;
    uint8_t head[24];
    bool bigEndian = false;
    // A file shorter than 24 bytes has no full header to judge and counts as not big-endian.
    // Big-endian files skip both index routes and are scanned from the start.
    if (L >= 24 && seekTo(theFile_, 0) && readExactly(theFile_, head, 24)) bigEndian = headerByteOrder(head) == 2;

    // A separate index file: all of the table when it reaches the end of the file.
    std::vector<EntryRecord> partial;
    int64_t E0 = 0;
    if (!indexFilePath_.empty() && !bigEndian) {
        std::error_code ec;
        auto size = fs::file_size(indexFilePath_, ec);
        // The size is checked before the buffer is allocated, so an index file under 20 bytes or
        // over 400,000,000 bytes is ignored and the other routes are tried.
        if (!ec && size >= 20 && size <= 400000000) {
            std::vector<uint8_t> bytes(size);
            std::FILE* in = std::fopen(indexFilePath_.c_str(), "rb");
            if (in && readExactly(in, bytes.data(), int64_t(size))) partial = parseIndexFile(bytes.data(), int64_t(size), L);
            if (in) std::fclose(in);
        }
        for (const auto& e : partial) {
            int64_t D = 0, end = 0;
            // E0 becomes the furthest end of any indexed data. For example, an entry at offset 100
            // with 10x5x1 elements of 8 bytes holds 400 bytes and ends at 500. Entries whose size
            // or end overflows do not move E0.
            if (checkedProduct(e.m, e.n, e.o, sizeOfKind(e.kind), D) && checkedSum(e.dataOffset, D, end))
                E0 = std::max(E0, end);
        }
        // Only when the indexed data ends exactly at the file's end is a scan unnecessary;
        // otherwise something may follow that the index file does not list.
        if (!partial.empty() && E0 == L) {
            addScannedEntries(partial);
            currentLengthOfContent_ = uint64_t(L);
            return true;
        }
    }
    if (partial.empty() && !bigEndian && L >= 25) {
        IndexRead index = readIndexBlock(theFile_, L);
        if (index.ok) {
            bool sorted = std::is_sorted(index.entries.begin(), index.entries.end(),
                                         [](const EntryRecord& a, const EntryRecord& b) { return a.name < b.name; });
            // The lookup can stand in for the table only while the file is read-only and the names
            // are in order. In the other cases the entries are copied into theContent_, which can
            // take additions.
            if (index.version == 2 && !allowWriting_ && sorted) {
                fastLookup_ = std::make_unique<VQDataFile_FastLookup>(index.entries);
                theContent_.clear();
            } else {
                addScannedEntries(index.entries);
            }
            // The index block counts as content, so a later update starts scanning behind it.
            currentLengthOfContent_ = uint64_t(L);
            return true;
        }
    }
    // Without a usable index file E0 is 0 and the whole file is scanned; otherwise the scan starts
    // where the indexed data ends.
    ScanResult r = readContentFromFile(theFile_, progress, E0);
    currentLengthOfFile_ = uint64_t(r.fileLength);
    currentLengthOfContent_ = uint64_t(r.contentLength);
    // The index file's entries go in first so that a later entry of the same name found by the
    // scan replaces them.
    addScannedEntries(partial);
    addScannedEntries(r.entries);
    return true;
}

// Moves the entries into theContent_ and drops the lookup. This must precede adding new entries,
// because theContent() and description() look only at the lookup while it exists.
void VQDataFileBinary::convertFastLookupToTable() {
    if (!fastLookup_) return;
    for (int64_t i = 0; i < fastLookup_->howManyEntries(); ++i)
        theContent_[std::string(fastLookup_->nameAt(i))] = fastLookup_->entryAt(i);
    fastLookup_.reset();
}

// Returns 1 when entries were added, 0 when there was nothing new, and -1 when the file cannot be
// opened or the target lies before the known length. The access lock is held throughout, including
// the scan.
int VQDataFileBinary::updateFile(VQProgress* progress, int64_t untilLocation) {
    std::lock_guard<std::mutex> guard(accessLock_);
    // Refreshing the table only reads: the fresh stream never gets write access.
    std::FILE* fresh = std::fopen(streamPath().c_str(), "rb");
    if (!fresh) return -1;
    const int64_t Z = streamLength(fresh);
    // A limit of zero or less, or one beyond the end, means the whole file. With 2000 bytes on
    // disk, a limit of 1500 gives target 1500, while -1 or 3000 gives 2000.
    const int64_t target = (untilLocation > 0 && untilLocation <= Z) ? untilLocation : Z;
    if (target <= int64_t(currentLengthOfFile_)) {
        std::fclose(fresh);
        return target < int64_t(currentLengthOfFile_) ? -1 : 0;
    }
    // Scanning resumes at the end of the known content rather than at the known file length, so
    // bytes after the last accepted entry are looked at again.
    ScanResult r = readContentFromFile(fresh, progress, int64_t(currentLengthOfContent_));
    // A scan limited to the target: entries past it are taken up by a later update.
    if (target < Z) {
        std::vector<EntryRecord> kept;
        int64_t contentEnd = int64_t(currentLengthOfContent_);
        for (auto& e : r.entries) {
            int64_t D = 0;
            checkedProduct(e.m, e.n, e.o, sizeOfKind(e.kind), D);
            // With target 1500, an entry whose data starts at 1200 and takes 400 bytes ends at
            // 1600 and stops the loop. contentEnd stays at the end of the entry before it, so the
            // next update meets this entry again.
            if (e.dataOffset + D > target) break;
            contentEnd = e.dataOffset + D;
            kept.push_back(std::move(e));
        }
        r.entries = std::move(kept);
        r.fileLength = target;
        r.contentLength = contentEnd;
    }
    currentLengthOfFile_ = uint64_t(r.fileLength);
    currentLengthOfContent_ = uint64_t(r.contentLength);
    // The old stream stays in use when no entry was gained, but the new lengths are already
    // recorded.
    if (r.entries.empty()) {
        std::fclose(fresh);
        return 0;
    }
    convertFastLookupToTable();
    addScannedEntries(r.entries);
    // The file takes ownership of the fresh stream, so it must not be closed here after this
    // point. The index file path is dropped because that index does not list the entries just
    // added.
    closeStreamLocked();
    theFile_ = fresh;
    currentlyAtEnd_ = false;
    indexFilePath_.clear();
    noteStreamOpened();
    return 1;
}

// Returns the names of the added entries, an empty list when there are none, and none when the
// file is missing, replaced or shorter than before. Unlike updateFile, it scans without holding
// the access lock, so other users of the file are not held up meanwhile.
std::optional<std::vector<std::string>> VQDataFileBinary::incrementallyUpdateContent() {
    std::string path;
    uint64_t fileNumber, knownLength;
    int64_t start;
    bool swap;
    {
        // Copies what the scan needs while the lock is held, so that the unlocked part below works
        // from one consistent state.
        std::lock_guard<std::mutex> guard(accessLock_);
        path = streamPath();
        fileNumber = fileSystemFileNumber_;
        knownLength = currentLengthOfFile_;
        start = int64_t(currentLengthOfContent_);
        swap = needToSwap_;
    }
    struct stat st {};
    // A different file number means another file now sits at this path, so the known offsets no
    // longer apply to it.
    if (::stat(path.c_str(), &st) != 0 || uint64_t(st.st_ino) != fileNumber) return std::nullopt;
    if (uint64_t(st.st_size) == knownLength) return std::vector<std::string>{};
    std::FILE* fresh = std::fopen(path.c_str(), "rb");
    if (!fresh) return std::nullopt;
    const int64_t L = streamLength(fresh);
    // The length is taken again from the opened stream, since the file may have changed after the
    // stat call.
    if (L <= int64_t(knownLength)) {
        std::fclose(fresh);
        if (L < int64_t(knownLength)) return std::nullopt;
        return std::vector<std::string>{};
    }
    // Calls scanEntries directly because readContentFromFile may set needToSwap_, which must wait
    // until the lock is held again.
    ScanResult r = scanEntries(fresh, start, swap, fileName_, nullptr);
    if (r.entries.empty()) {
        std::fclose(fresh);
        return std::vector<std::string>{};
    }
    std::vector<std::string> names;
    std::lock_guard<std::mutex> guard(accessLock_);
    if (start <= 0) needToSwap_ = r.bigEndian;
    currentLengthOfFile_ = uint64_t(r.fileLength);
    currentLengthOfContent_ = uint64_t(r.contentLength);
    convertFastLookupToTable();
    for (const auto& e : r.entries) names.push_back(e.name);
    addScannedEntries(r.entries);
    closeStreamLocked();
    theFile_ = fresh;
    currentlyAtEnd_ = false;
    indexFilePath_.clear();
    noteStreamOpened();
    return names;
}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinary::binaryEntryForKey(const std::string& name) {
    return std::static_pointer_cast<VQDataFileBinaryEntry>(entryForKey(name));
}

// Works in two steps: entries are collected under the lock, then missing texts and single numbers
// are read after it is released. The lock is a plain std::mutex and cannot be taken twice by one
// thread, and the reading calls have separate variants for callers already holding it.
std::map<std::string, std::shared_ptr<VQDataFileBinaryEntry>> VQDataFileBinary::theContent() {
    std::map<std::string, std::shared_ptr<VQDataFileBinaryEntry>> out;
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (fastLookup_) {
            int64_t count = std::min<int64_t>(500, fastLookup_->howManyEntries());
            for (int64_t i = 0; i < count; ++i) out[std::string(fastLookup_->nameAt(i))] = fastLookup_->entryAt(i);
        } else {
            for (auto& [name, e] : theContent_) out[name] = std::static_pointer_cast<VQDataFileBinaryEntry>(e);
        }
    }
    for (auto& [name, e] : out) {
        if (e->isAString()) {
            if (VQIsNone(e->cachedEntry()))
                if (auto text = readRawString(name)) e->setStringValue(*text);
        } else if (e->isANumber() && VQIsNone(e->cachedEntry())) {
            if (auto number = readNumber(name)) e->setNumberValue(*number);
        }
    }
    return out;
}

// Entries are not removed from this format, so only an empty request succeeds.
bool VQDataFileBinary::removeVariables(const std::vector<std::string>& names, VQProgress*) { return names.empty(); }

std::string VQDataFileBinary::description() {
    std::lock_guard<std::mutex> guard(accessLock_);
    std::string base = "\"" + fs::path(fileName_).filename().string() + "\"";
    int64_t count = fastLookup_ ? fastLookup_->howManyEntries() : int64_t(theContent_.size());
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(this));
    if (count == 0) return base + " with no entries";
    if (count == 1 && !fastLookup_) return base + " with 1 entry - po [" + pointer + " theContent]";
    return base + " with " + std::to_string(count) + " entries - po [" + pointer + " theContent]";
}

// ---- structure and copies ----

std::shared_ptr<VQDictionary> VQDataFileBinary::structure() {
    auto d = VQDataFile::structure();
    // The key is written only when swapping is needed; initWithStructure tests for its presence
    // and ignores its value.
    if (d && needToSwap_) d->set("Swap", std::string("YES"));
    return d;
}

// Rebuilds the file object from the dictionary without scanning. A file that cannot be opened is
// reported, yet the object is still returned with its table, and content items that do not form a
// valid entry are left out.
VQDataFileBinary::Ptr VQDataFileBinary::initWithStructure(const VQDictionary& structure) {
    const VQValue* fileValue = structure.find("File");
    const std::string* path = fileValue ? VQAsString(*fileValue) : nullptr;
    auto file = std::make_shared<VQDataFileBinary>(path ? *path : std::string(), false);
    file->theFile_ = path ? std::fopen(path->c_str(), "rb") : nullptr;
    if (!file->theFile_) VQMessageCenter::seriousErrorMessage("Could not open file");
    else file->recordFileSystemNumber();
    if (const VQValue* content = structure.find("Content"))
        if (auto table = VQAsDictionary(*content))
            for (const auto& [name, form] : table->entries)
                if (auto entry = VQDataFileBinaryEntry::createFromDictionary(form)) file->theContent_[name] = entry;
    if (const VQValue* container = structure.find("File Container")) file->fileContainer_ = VQAsContainer(*container);
    if (const VQValue* index = structure.find("Index File Container"))
        if (const std::string* indexPath = VQAsString(*index)) file->indexFilePath_ = *indexPath;
    file->indexFileUpToDate_ = false;
    if (const VQValue* length = structure.find("Length"))
        if (const VQNumber* n = VQAsNumber(*length)) file->currentLengthOfFile_ = n->uint64Value();
    file->currentlyAtEnd_ = false;
    file->needToSwap_ = structure.contains("Swap");
    file->addToList();
    return file;
}

// Builds a read-only object around an already open stream, which it takes over. Content length is
// set to the full length, so an update scans only what is appended later, and the byte order is
// passed on because such a scan does not determine it.
std::shared_ptr<VQDataFile> VQDataFileBinary::initWithFile(std::FILE* stream, const std::string& path,
                                                           uint64_t length, const Content& content) {
    auto copy = std::make_shared<VQDataFileBinary>(path, false);
    copy->theFile_ = stream;
    copy->theContent_ = content;
    copy->currentLengthOfFile_ = length;
    copy->currentLengthOfContent_ = length;
    copy->needToSwap_ = needToSwap_;
    copy->recordFileSystemNumber();
    copy->addToList();
    return copy;
}
