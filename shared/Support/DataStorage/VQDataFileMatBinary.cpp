// Opening a MATLAB version 4 file, its table, taking up appended matrices,
// the separate index file, its structure and copies.
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "platform/Files/AtomicFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

// Opens an existing file without reading its table. A file that can not be opened for writing is
// still opened for reading, so success does not mean that matrices can be added.
VQDataFileMatBinary::Ptr VQDataFileMatBinary::initWithName(const std::string& path, bool forWriting) {
    if (!prepareExistingPath(path, forWriting)) {
        VQMessageCenter::addMessage("Could not open the file " + path);
        return nullptr;
    }
    auto file = std::make_shared<VQDataFileMatBinary>(path, forWriting);
    // The mode "r+b" allows writing but keeps the contents; a "w" mode would empty the file.
    file->theFile_ = forWriting ? std::fopen(path.c_str(), "r+b") : nullptr;
    if (!file->theFile_) {
        file->allowWriting_ = false;
        file->theFile_ = std::fopen(path.c_str(), "rb");
    }
    if (!file->theFile_) {
        VQMessageCenter::addMessage("Could not open the file " + path);
        return nullptr;
    }
    // Only a writable file needs a scan before its first append, and readyToAppend makes it when
    // this is false. For a read-only file the flag does not matter there, since appending is
    // refused first.
    file->contentKnown_ = !file->allowWriting_;
    file->recordFileSystemNumber();
    file->addToList();
    return file;
}

// The object joins the list only after the new file has been prepared, so a failure leaves nothing
// registered.
VQDataFileMatBinary::Ptr VQDataFileMatBinary::initNewFileWithName(const std::string& path) {
    auto file = std::make_shared<VQDataFileMatBinary>(path, true);
    if (!file->prepareNewFile()) return nullptr;
    file->addToList();
    return file;
}

// Returns a copy made under the lock, so the caller can walk through it while matrices are being
// added.
std::set<std::string> VQDataFileMatBinary::variablesThatAre3D() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return variablesThatAre3D_;
}

std::string VQDataFileMatBinary::description() {
    std::lock_guard<std::mutex> guard(accessLock_);
    const std::string base = "\"" + fs::path(fileName_).filename().string() + "\"";
    if (theContent_.empty()) return base + " with no entries";
    if (theContent_.size() == 1) return base + " with 1 entry";
    return base + " with " + std::to_string(theContent_.size()) + " entries";
}

// The cast is unchecked: theContent_ may hold nothing but VQDataFileMatBinaryEntry objects. A null
// entry stays null, which the callers take as a missing name.
std::shared_ptr<VQDataFileMatBinaryEntry> VQDataFileMatBinary::matEntry(const std::string& name) {
    return std::static_pointer_cast<VQDataFileMatBinaryEntry>(entryForKey(name));
}

// ---- the table ----

std::optional<VQMatFormat::ScanResult> VQDataFileMatBinary::readContentFromFile(std::FILE* file, VQProgress* progress,
                                                                                uint64_t startAtOffset) {
    return VQMatFormat::scan(file, startAtOffset, fs::path(fileName_).filename().string(), fileName_, progress);
}

// Merges a scan into the table without clearing it, which lets updateFile add only the new
// matrices. When a name occurs again, the later matrix replaces the earlier entry.
void VQDataFileMatBinary::addScanned(const VQMatFormat::ScanResult& r) {
    for (const auto& m : r.entries) {
        auto e = std::make_shared<VQDataFileMatBinaryEntry>(m.dataOffset, m.kind, m.isText, false, m.m, m.n);
        e->setCachedValue(m.cached);
        theContent_[m.name] = e;
    }
    variablesThatAre3D_.insert(r.threeD.begin(), r.threeD.end());
}

bool VQDataFileMatBinary::readInContentOfFile(VQProgress* progress) {
    // An index file beside the data file is never trusted: the table always
    // comes from the headers themselves.
    indexFilePath_.clear();
    indexFileUpToDate_ = false;
    makeSureFileIsOpen();
    if (!theFile_) {
        VQMessageCenter::seriousErrorMessage("Could not open the data file");
        return false;
    }
    return createContentFromFile(progress);
}

// The scan finishes before the old table is cleared, so a failed one leaves the names, sizes and
// byte order as they were.
bool VQDataFileMatBinary::createContentFromFile(VQProgress* progress) {
    auto r = readContentFromFile(theFile_, progress, 0);
    // Reset even when the scan failed, because the stream may have been moved in either case.
    currentlyAtEnd_ = false;
    if (!r) return false;
    theContent_.clear();
    variablesThatAre3D_.clear();
    addScanned(*r);
    littleEndian_ = r->littleEndian;
    currentLengthOfFile_ = r->fileLength;
    contentKnown_ = true;
    return true;
}

// Takes up matrices appended since the last scan. The result is 1 when entries were added, 0 when
// there was nothing new and -1 when the file could not be opened or scanned or is shorter than the
// known length.
int VQDataFileMatBinary::updateFile(VQProgress* progress, int64_t untilLocation) {
    std::lock_guard<std::mutex> guard(accessLock_);
    const std::string& path = streamPath();
    std::FILE* fresh = std::fopen(path.c_str(), "r+b");
    if (!fresh) fresh = std::fopen(path.c_str(), "rb");
    if (!fresh) return -1;
    fseeko(fresh, 0, SEEK_END);
    const int64_t S = int64_t(ftello(fresh));
    // A limit of zero or less, or one beyond the end, means the whole file. With 1000 bytes known
    // and 1500 in the file, a limit of 0 gives 1500 and the scan starts at 1000; a limit of 1000
    // returns 0 and one of 900 returns -1.
    const int64_t location = (untilLocation <= 0 || untilLocation > S) ? S : untilLocation;
    if (location <= int64_t(currentLengthOfFile_)) {
        std::fclose(fresh);
        return location < int64_t(currentLengthOfFile_) ? -1 : 0;
    }
    auto r = readContentFromFile(fresh, progress, currentLengthOfFile_);
    if (!r) {
        std::fclose(fresh);
        return -1;
    }
    currentLengthOfFile_ = r->fileLength;
    if (r->entries.empty()) {
        std::fclose(fresh);
        return 0;
    }
    addScanned(*r);
    // The new stream replaces the old one only now that the scan has succeeded. theFile_ owns it
    // from here on, while the earlier exits have to close it themselves.
    closeStreamLocked();
    theFile_ = fresh;
    currentlyAtEnd_ = false;
    noteStreamOpened();
    return 1;
}

// Writes the positions, kinds and sizes of the current table to a separate file. Cached values are
// not passed on.
bool VQDataFileMatBinary::createIndexFile(const std::string& path) {
    if (path.empty()) return false;
    std::lock_guard<std::mutex> guard(accessLock_);
    indexFilePath_ = path;
    std::vector<VQMatFormat::Matrix> records;
    for (const auto& [name, base] : theContent_) {
        auto e = std::static_pointer_cast<VQDataFileMatBinaryEntry>(base);
        VQMatFormat::Matrix m;
        m.name = name;
        m.dataOffset = e->offsetInFile();
        m.kind = e->Type();
        m.m = e->m();
        m.n = e->n();
        records.push_back(std::move(m));
    }
    const std::vector<uint8_t> bytes = VQMatFormat::buildIndexFile(records);
    // Saved like every other file; its identity is kept so that closing a new
    // data file keeps an index written beside it for the new contents.
    platform::AtomicFile out(path);
    struct stat made {};
    // The order of the conditions matters: the identity is taken from the descriptor before
    // anything is written or committed, and one failure stops the remaining steps.
    if (!out.isOpen() || ::fstat(out.descriptor(), &made) != 0 || !out.write(bytes.data(), bytes.size()) ||
        !out.commit()) {
        VQMessageCenter::addMessageLongVersion("Could not write the index file \"" + path + "\".", out.error());
        return false;
    }
    ownIndexFile_ = FileIdentity{uint64_t(made.st_dev), uint64_t(made.st_ino)};
    return true;
}

bool VQDataFileMatBinary::savedAsFloat(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : matEntry(name);
    return e && e->Type() == VQMatFormat::Float;
}

// Zero means that there is no such entry. It can not be mistaken for a position, since a header
// and a name stand before the data of a matrix.
uint64_t VQDataFileMatBinary::locationOfDataFor(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : matEntry(name);
    return e ? e->offsetInFile() : 0;
}

// ---- structure and copies ----

std::shared_ptr<VQDictionary> VQDataFileMatBinary::structure() {
    // The base class part is built before the lock is taken. accessLock_ is not recursive, so a
    // base call that locks it too would hang under the guard.
    auto d = VQDataFile::structure();
    if (!d) return d;
    std::lock_guard<std::mutex> guard(accessLock_);
    // The key is present only for little-endian files, and initWithStructure tests for its
    // presence, not its value. Writing it with "NO" would therefore be read back as little-endian.
    if (littleEndian_) d->set("LittleEndian", std::string("YES"));
    auto list = std::make_shared<VQList>();
    for (const auto& name : variablesThatAre3D_) list->items.push_back(name);
    d->set("3D", list);
    return d;
}

// Rebuilds the table from a dictionary such as structure() returns, without scanning the headers.
// The object is read-only, and missing or unusable parts are skipped.
VQDataFileMatBinary::Ptr VQDataFileMatBinary::initWithStructure(const VQDictionary& structure) {
    const VQValue* fileValue = structure.find("File");
    const std::string* path = fileValue ? VQAsString(*fileValue) : nullptr;
    auto file = std::make_shared<VQDataFileMatBinary>(path ? *path : std::string(), false);
    file->theFile_ = path ? std::fopen(path->c_str(), "rb") : nullptr;
    // An object is returned even when the file can not be opened; it then has its table but no
    // stream.
    if (!file->theFile_) VQMessageCenter::seriousErrorMessage("Could not open file");
    else file->recordFileSystemNumber();
    if (const VQValue* content = structure.find("Content"))
        if (auto table = VQAsDictionary(*content))
            for (const auto& [name, form] : table->entries)
                if (auto entry = VQDataFileMatBinaryEntry::createFromDictionary(form)) file->theContent_[name] = entry;
    if (const VQValue* length = structure.find("Length"))
        if (const VQNumber* n = VQAsNumber(*length)) file->currentLengthOfFile_ = n->uint64Value();
    file->littleEndian_ = structure.contains("LittleEndian");
    if (const VQValue* threeD = structure.find("3D"))
        if (auto list = std::get_if<std::shared_ptr<VQList>>(threeD); list && *list)
            for (const auto& item : (*list)->items)
                if (const std::string* s = VQAsString(item)) file->variablesThatAre3D_.insert(*s);
    file->currentlyAtEnd_ = false;
    file->addToList();
    return file;
}

// Builds a read-only object around a stream that is already open, with a given table and length.
// The table is copied, but its entries are shared pointers, so the entry objects themselves are
// not duplicated.
std::shared_ptr<VQDataFile> VQDataFileMatBinary::initWithFile(std::FILE* stream, const std::string& path,
                                                              uint64_t length, const Content& content) {
    auto copy = std::make_shared<VQDataFileMatBinary>(path, false);
    copy->theFile_ = stream;
    copy->theContent_ = content;
    copy->currentLengthOfFile_ = length;
    {
        // The lock protects the fields of this object while they are copied. The copy needs none,
        // as nobody else can reach it before addToList().
        std::lock_guard<std::mutex> guard(accessLock_);
        copy->littleEndian_ = littleEndian_;
        copy->variablesThatAre3D_ = variablesThatAre3D_;
    }
    copy->recordFileSystemNumber();
    copy->addToList();
    return copy;
}
