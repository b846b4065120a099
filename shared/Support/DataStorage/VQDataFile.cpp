#include "shared/Support/DataStorage/VQDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Files/AtomicFile.h"
#include "platform/Files/WriteBehind.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/DataStorage/VQDataFile_FastLookup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

void message(const std::string& text) { VQMessageCenter::addMessage(text); }
void serious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }
std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

std::string standardized(const std::string& path) {
    if (path.empty()) return std::string();
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool endsWith(const std::string& s, const std::string& ending) {
    return s.size() >= ending.size() && s.compare(s.size() - ending.size(), ending.size(), ending) == 0;
}

std::vector<VQDataFile::Format>& formats() {
    static std::vector<VQDataFile::Format> list;
    return list;
}
std::mutex& formatsLock() {
    static std::mutex m;
    return m;
}

// The first 20 bytes of a MATLAB version 4 file: five 32-bit integers (type,
// rows, columns, imaginary flag, name length) in either byte order, with a
// type the MATLAB reader can read.
bool looksLikeMatlab4(const uint8_t* b) {
    auto load = [b](int i, bool big) {
        const uint8_t* p = b + 4 * i;
        uint32_t v = big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                         : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        return int32_t(v);
    };
    bool big = load(0, false) < -999 || load(0, false) > 999;
    const int32_t type = load(0, big), m = load(1, big), n = load(2, big), imag = load(3, big), name = load(4, big);
    return type >= 0 && type <= 52 && (type / 10) % 10 <= 5 && type % 10 <= 2 && m >= 0 && n >= 0 &&
           (imag == 0 || imag == 1) && name > 0;
}

// Text: every one of the 20 bytes printable, a carriage return or a line feed.
bool looksLikeText(const uint8_t* b) {
    for (int i = 0; i < 20; ++i) {
        const uint8_t c = b[i];
        if (!((c >= 0x20 && c <= 0x7E) || c >= 0xA1 || c == '\r' || c == '\n')) return false;
    }
    return true;
}

// The long text of a failed create, from what is found on the way to the path.
std::string whyCreateFailed(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    auto st = fs::status(p, ec);
    if (fs::is_directory(st))
        return "Wanted to create the file " + inQuotes(path) +
               ", but there is a directory with the same name in that place.";
    if (fs::exists(st))
        return "Wanted to empty the file " + inQuotes(path) +
               ", but could not. Make sure you own that file and can overwrite it.";
    fs::path parent = p.parent_path();
    if (parent.empty()) parent = ".";
    auto pst = fs::status(parent, ec);
    if (fs::is_directory(pst))
        return "Could not create the file " + inQuotes(path) +
               ". but could not. Make sure that you can create a file inside the directory " +
               inQuotes(parent.string()) + ".";
    if (fs::exists(pst))
        return "Could not create the file " + inQuotes(path) + ". The problem is that " + inQuotes(parent.string()) +
               " is a file and not a directory.";
    fs::path missing = parent;
    while (missing.string().size() > 1) {
        fs::path up = missing.parent_path();
        if (up.empty() || up == missing || fs::exists(up, ec)) break;
        missing = up;
    }
    return "Wanted to create the file " + inQuotes(path) +
           ", but could not. The first directory in the file path that doesn't exist is " +
           inQuotes(missing.filename().string()) + " in the " + inQuotes(missing.parent_path().string()) + " directory.";
}

}  // namespace

// ---- construction ----

VQDataFile::VQDataFile(const std::string& path, bool allowWriting) : fileName_(path), allowWriting_(allowWriting) {
    lastFileAccess_ = currentTime();
}

bool VQDataFile::prepareExistingPath(const std::string& path, bool forWriting) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (fs::is_directory(st)) return false;
    if (fs::exists(st)) return true;
    // Only a writing open creates the file; a reading open of a missing file fails.
    if (!forWriting) return false;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    return true;
}

namespace {
thread_local std::string gLastCreateFailure;
}

std::string VQDataFile::lastCreateFailure() { return gLastCreateFailure; }

void VQDataFile::noteWriteFailure(const std::string& why) {
    if (!writeFailed_ || writeFailure_.empty()) writeFailure_ = why;
    writeFailed_ = true;
}

bool VQDataFile::prepareNewFile() {
    const std::string path = fileName_;
    auto pending = std::make_unique<platform::AtomicFile>(path);
    theFile_ = pending->openStream();
    if (!theFile_) {
        const int why = errno;
        gLastCreateFailure = !pending->error().empty() ? pending->error() : std::string(std::strerror(why));
        VQMessageCenter::addMessageLongVersion("Could not create the file " + inQuotes(path), whyCreateFailed(path));
        return false;
    }
    gLastCreateFailure.clear();
    pending_ = std::move(pending);
    allowWriting_ = true;
    recordFileSystemNumber();
    return true;
}

std::string VQDataFile::streamPath() const { return pending_ ? pending_->temporaryPath() : fileName_; }

void VQDataFile::recordFileSystemNumber() {
    struct stat st {};
    const bool known = pending_ ? ::fstat(pending_->descriptor(), &st) == 0 : ::stat(fileName_.c_str(), &st) == 0;
    if (known) fileSystemFileNumber_ = uint64_t(st.st_ino);
}

void VQDataFile::settleIndexBesideLocked(bool committed) {
    const std::string beside = nameOfIndexFor(fileName_);
    struct stat st {};
    if (::stat(beside.c_str(), &st) != 0) return;
    const bool ours = ownIndexFile_ && ownIndexFile_->device == uint64_t(st.st_dev) &&
                      ownIndexFile_->inode == uint64_t(st.st_ino);
    // Committed: an index from before describes the earlier file. Not
    // committed: ours describes contents that never arrived.
    if (committed != ours) std::remove(beside.c_str());
}

// ---- opening ----

std::vector<VQDataFile::Format> VQDataFileRegisteredFormats() {
    std::lock_guard<std::mutex> guard(formatsLock());
    return formats();
}

void VQDataFile::registerFormat(const Format& format) {
    std::lock_guard<std::mutex> guard(formatsLock());
    for (auto& f : formats())
        if (f.type == format.type) {
            f = format;
            return;
        }
    formats().push_back(format);
}

std::shared_ptr<VQDataFile> openBinaryForReading(const std::string& path);
std::shared_ptr<VQDataFile> createBinaryFile(const std::string& path);

std::shared_ptr<VQDataFile> VQDataFile::openFileName(const std::string& path, VQProgress* progress,
                                                     const std::string& indexFile) {
    const std::string std = standardized(path);
    if (std.empty()) return nullptr;
    std::vector<Format> known;
    {
        std::lock_guard<std::mutex> guard(formatsLock());
        known = formats();
    }
    std::shared_ptr<VQDataFile> file;
    bool chosen = false;
    if (endsWith(std, ".qxbin")) {
        chosen = true;
        file = openBinaryForReading(path);
    }
    for (const auto& f : known) {
        if (chosen) break;
        for (const auto& ending : f.endings)
            if (endsWith(std, ending) && f.openExisting) {
                chosen = true;
                file = f.openExisting(path);
                break;
            }
    }
    if (!chosen) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) {
            message("Could not open the file " + inQuotes(path) + ".");
            return nullptr;
        }
        uint8_t first[20];
        size_t got = std::fread(first, 1, 20, in);
        std::fclose(in);
        if (got == 0) return nullptr;
        if (got < 20) {
            message("The file " + inQuotes(path) + " has an invalid format.");
            return nullptr;
        }
        if (std::memcmp(first, "Morvaine", 8) == 0) {
            file = openBinaryForReading(path);
        } else {
            // MATLAB before text; a format may bring its own test.
            auto recognised = [&first](const Format& f) {
                if (f.recognises) return f.recognises(first);
                if (f.type == "MatBinary") return looksLikeMatlab4(first);
                if (f.type == "Ascii") return looksLikeText(first);
                return false;
            };
            bool known20 = false;
            for (const char* type : {"MatBinary", "Ascii", ""}) {
                for (const auto& f : known) {
                    if (known20 || !f.openExisting) continue;
                    bool inTurn = *type ? f.type == type : (f.type != "MatBinary" && f.type != "Ascii");
                    if (inTurn && recognised(f)) {
                        known20 = true;
                        file = f.openExisting(path);
                    }
                }
            }
            if (!known20) {
                message("The file " + inQuotes(path) + " has an invalid format.");
                return nullptr;
            }
        }
    }
    if (!file) return nullptr;
    file->indexFilePath_ = indexFile;
    file->openFileWithProgress(progress);
    return file;
}

std::shared_ptr<VQDataFile> VQDataFile::openNewFileWithName(const std::string& path) {
    const std::string std = standardized(path);
    if (std.empty()) return nullptr;
    std::vector<Format> known;
    {
        std::lock_guard<std::mutex> guard(formatsLock());
        known = formats();
    }
    for (const auto& f : known)
        for (const auto& ending : f.endings)
            if (endsWith(std, ending) && f.createNew) return f.createNew(std);
    return createBinaryFile(std);
}

void VQDataFile::openFileWithProgress(VQProgress* progress) {
    std::lock_guard<std::mutex> guard(accessLock_);
    readInContentOfFile(progress);
}

// ---- stream handling ----

void VQDataFile::makeSureFileIsOpen() {
    lastFileAccess_ = currentTime();
    if (theFile_) return;
    // Only a writing open may change the file; readers open it read-only.
    theFile_ = pending_ ? pending_->openStream() : std::fopen(fileName_.c_str(), allowWriting_ ? "r+b" : "rb");
    if (!theFile_) {
        serious("Could not open the file " + inQuotes(fileName_));
        return;
    }
    recordFileSystemNumber();
    currentlyAtEnd_ = false;
    noteStreamOpened();
}

void VQDataFile::closeFile() {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (!pending_) {
        closeStreamLocked();
        return;
    }
    if (theFile_ && std::ferror(theFile_)) noteWriteFailure("the file could not be written");
    if (theFile_ && std::fflush(theFile_) != 0) noteWriteFailure(std::strerror(errno));
    if (!closeStreamLocked()) noteWriteFailure(std::strerror(errno));
    auto pending = std::move(pending_);
    if (writeFailed_)
        pending->markFailed("Not everything could be written to " + inQuotes(fileName_) + " (" + writeFailure_ + ")");
    if (pending->commit()) {
        settleIndexBesideLocked(true);
        recordFileSystemNumber();
        allowWriting_ = false;  // saved: from now on the file is only read
        return;
    }
    settleIndexBesideLocked(false);
    VQMessageCenter::addMessageLongVersion(
        "Could not save the file " + inQuotes(fileName_) + "; an earlier version of it was left as it was.",
        pending->error());
    noteWriteFailure(pending->error());
    // What the table describes is gone: never read the earlier file through it.
    theContent_.clear();
    fastLookup_.reset();
    currentLengthOfFile_ = currentLengthOfContent_ = 0;
    allowWriting_ = false;
}

bool VQDataFile::fileIsOpen() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return theFile_ != nullptr;
}

bool VQDataFile::flush() {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (!theFile_) return true;
    if (std::fflush(theFile_) != 0) {
        noteWriteFailure(std::strerror(errno));
        return false;
    }
    return true;
}

bool VQDataFile::fileIsValid() {
    std::lock_guard<std::mutex> guard(accessLock_);
    makeSureFileIsOpen();
    return theFile_ && !std::ferror(theFile_);
}

std::FILE* VQDataFile::underlyingFile() {
    std::lock_guard<std::mutex> guard(accessLock_);
    makeSureFileIsOpen();
    return theFile_;
}

namespace {

// A long run of bytes written for a save goes through the file cache in
// small pieces, each piece's write-out started once it is in the file, and
// a piece dropped from the cache once it is on the disk, when the pieces
// after it fill the cache's share of the run (see WriteBehind). The disk is
// kept busy with many requests while the rest is copied, the run borrows
// the cache's memory for 30 MB of it and hands those pages on still warm,
// and the sync at the close has little left to wait for. A read of the run
// later comes from the disk. (Written past the cache, 800 MB took this
// machine as long or longer; kept in the cache, its fresh pages alone took
// up to 2 s. Pieces of 32 MB, one at a time on its way, kept the disk idle
// between them: 320-410 ms warm for 800 MB, where 2 MB pieces take 220-280
// and dd's write and sync 215-310.)
// Two writers take the pieces in turn, each with its own pieces on their
// way: while one copies a piece into the cache or waits for its oldest,
// the other's copy goes on (800 MB: 155-210 ms against 190-340 for one
// writer of 2 MB pieces, taking turns on two and on three processors).
constexpr int64_t kWriteOutPiece = int64_t(1) << 20;
constexpr int kWriters = 2;
constexpr int kPiecesOnTheirWay = 15;  // a writer's
// A value shorter than this goes into the file in one piece.
constexpr int64_t kLongRun = int64_t(64) << 20;

bool pwriteFully(int fd, const char* bytes, int64_t n, off_t at) {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, bytes, size_t(n), at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        bytes += put;
        n -= put;
        at += off_t(put);
    }
    return true;
}

// Writes the run at `at` of the stream's file, past the stream (flushed
// before), and leaves the stream's position after it; false with errno
// when a piece could not be written or brought to the disk.
bool writeInPieces(std::FILE* file, const char* bytes, int64_t n, off_t at) {
    const int fd = ::fileno(file);
    std::atomic<int64_t> next{0};
    std::atomic<bool> ok{true};
    std::atomic<int> failure{0};
    auto fail = [&] {
        const int why = errno;
        if (ok.exchange(false)) failure = why;
    };
    auto work = [&] {
        platform::WriteBehind behind(fd, kPiecesOnTheirWay);
        for (int64_t from; ok && (from = next.fetch_add(kWriteOutPiece)) < n;) {
            const int64_t piece = std::min(kWriteOutPiece, n - from);
            if (!pwriteFully(fd, bytes + from, piece, at + off_t(from)) || !behind.wrote(at + from, piece)) fail();
        }
        if (!behind.finish()) fail();
    };
    std::vector<std::thread> writers;
    for (int w = 1; w < kWriters; ++w) {
        try {
            writers.push_back(platform::Thread::start(work));
        } catch (const std::system_error&) {
            break;  // no thread to be had: this one writes every piece
        }
    }
    work();
    for (auto& w : writers) w.join();
    if (!ok) {
        errno = failure;
        return false;
    }
    return ::fseeko(file, at + off_t(n), SEEK_SET) == 0;
}

bool writeLongRun(std::FILE* file, const char* bytes, int64_t n) {
    const off_t at = ::ftello(file);
    if (at < 0 || std::fflush(file) != 0) return std::fwrite(bytes, 1, size_t(n), file) == size_t(n);
    return writeInPieces(file, bytes, n, at);
}

}  // namespace

bool VQDataFile::writeBytes(const void* bytes, int64_t n) {
    if (n <= 0) return true;
    const bool written =
        theFile_ && (pending_ && n >= kLongRun
                         ? writeLongRun(theFile_, static_cast<const char*>(bytes), n)
                         : std::fwrite(bytes, 1, size_t(n), theFile_) == size_t(n));
    if (!written) {
        const std::string why = theFile_ ? std::strerror(errno) : "the file is not open";
        if (!writeFailed_) message("Could not write to the file " + inQuotes(fileName_) + " (" + why + ").");
        noteWriteFailure(why);
        return false;
    }
    return true;
}

// ---- entries and queries ----

std::shared_ptr<VQDataFileEntry> VQDataFile::entryForKey(const std::string& name) {
    if (name.empty()) {
        serious("Calling with name = nil");
        return nullptr;
    }
    if (fastLookup_) return fastLookup_->entryForName(name);
    auto it = theContent_.find(name);
    return it == theContent_.end() ? nullptr : it->second;
}

bool VQDataFile::containsInsideLock(const std::string& name) {
    if (name.empty()) {
        message("VQDataFile contains:name : name==nil.");
        return false;
    }
    return entryForKey(name) != nullptr;
}

#define VQ_ENTRY_QUERY(op)                                     \
    bool VQDataFile::op(const std::string& name) {             \
        std::lock_guard<std::mutex> guard(accessLock_);        \
        auto e = name.empty() ? nullptr : entryForKey(name);   \
        return e && e->op();                                   \
    }
VQ_ENTRY_QUERY(isAString)
VQ_ENTRY_QUERY(isAFloatArray)
VQ_ENTRY_QUERY(isADoubleArray)
VQ_ENTRY_QUERY(isAnIntArray)
VQ_ENTRY_QUERY(isANumber)
#undef VQ_ENTRY_QUERY

std::optional<std::vector<std::string>> VQDataFile::variablesWithPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> guard(accessLock_);
    std::vector<std::string> out;
    if (fastLookup_) return prefix.empty() ? fastLookup_->allNames() : fastLookup_->variablesWithPrefix(prefix);
    for (auto it = theContent_.lower_bound(prefix); it != theContent_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::vector<std::string> VQDataFile::variablesNames() { return variablesWithPrefix(std::string()).value_or(std::vector<std::string>{}); }

// ---- index files ----

std::string VQDataFile::nameOfIndexFor(const std::string& path) {
    fs::path p(path);
    p.replace_extension("index");
    return p.string();
}

void VQDataFile::removeIndexFile() {
    if (!indexFileUpToDate_) return;
    std::remove(nameOfIndexFile().c_str());
    indexFileUpToDate_ = false;
}

bool VQDataFile::indexFileUpToDate() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return indexFileUpToDate_;
}

void VQDataFile::deleteFileFromDisk() {
    std::lock_guard<std::mutex> guard(accessLock_);
    closeStreamLocked();
    if (pending_) pending_->discard();
    else if (!fileName_.empty()) std::remove(fileName_.c_str());
    pending_.reset();
    removeIndexFile();
    fileName_.clear();
    theContent_.clear();
    fastLookup_.reset();
}

// ---- what a format provides ----

std::string VQDataFile::dataFileType() const {
    message("Internal error: Need to overwrite dataFileType");
    return std::string();
}
bool VQDataFile::readInContentOfFile(VQProgress*) {
    message("Need to overwrite readInContentOfFile");
    return false;
}
bool VQDataFile::createIndexFile(const std::string&) {
    message("generateIndexFile called for VQDataFile");
    return false;
}
std::optional<VQNumber> VQDataFile::readNumberInsideLock(const std::string&) {
    message("Need to implement readNumberInsideLock.");
    return std::nullopt;
}
bool VQDataFile::removeVariables(const std::vector<std::string>&, VQProgress*) {
    message("Need to overwrite removeVariables");
    return false;
}
int VQDataFile::updateFile(VQProgress*, int64_t) { return -1; }
std::optional<std::vector<std::string>> VQDataFile::incrementallyUpdateContent() { return std::nullopt; }
void VQDataFile::addIndexBlock() {}
