#include "app/Windows/DocumentController/KRAutosaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/Digest/UUID.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using platform::PropertyList;

namespace {

constexpr const char* kIndexName = "Autosaves.plist";
constexpr const char* kIndexLockName = "Autosaves.lock";
constexpr const char* kSessionEnding = ".session";
constexpr const char* kPackageEnding = ".ambrl";

// A name read from the index is used only when it is one plain name of
// letters, digits and dashes (with the ending given): never a path.
bool plainName(const std::string& name, const std::string& ending) {
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(ending.size()), [](unsigned char c) {
        return std::isalnum(c) || c == '-';
    });
}

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// An exclusive lock on a file of the folder (made when missing), held while it lives.
class FolderLock {
public:
    explicit FolderLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

PropertyList entryList(const KRAutosaveFolder::Entry& entry) {
    PropertyList list = PropertyList::dictionary();
    if (entry.original) list.set("Original", PropertyList::string(*entry.original));
    list.set("Title", PropertyList::string(entry.title));
    list.set("Time", PropertyList::dateFromUnixTime(entry.time));
    list.set("Session", PropertyList::string(entry.session));
    if (entry.unopened) list.set("Unopened", PropertyList::string(*entry.unopened));
    return list;
}

std::optional<KRAutosaveFolder::Entry> entryFrom(const std::string& name, const PropertyList& list) {
    if (!list.isDictionary() || !plainName(name, kPackageEnding)) return std::nullopt;
    KRAutosaveFolder::Entry entry;
    entry.name = name;
    if (const PropertyList* original = list.get("Original"); original && original->isString())
        entry.original = original->asString();
    if (const PropertyList* title = list.get("Title")) entry.title = title->asString();
    if (const PropertyList* time = list.get("Time")) entry.time = time->asUnixTime();
    if (const PropertyList* session = list.get("Session")) entry.session = session->asString();
    if (const PropertyList* unopened = list.get("Unopened"); unopened && unopened->isString())
        entry.unopened = unopened->asString();
    if (!plainName(entry.session + kSessionEnding, kSessionEnding)) return std::nullopt;
    return entry;
}

// The index's entries; none when there is a file that is no index.
std::optional<std::vector<KRAutosaveFolder::Entry>> readIndex(const std::string& file) {
    std::vector<KRAutosaveFolder::Entry> found;
    std::error_code ec;
    if (!fs::exists(file, ec)) return found;
    std::optional<PropertyList> index = platform::PropertyListCodec::readFile(file);
    if (!index || !index->isDictionary()) return std::nullopt;
    for (const auto& [name, list] : index->entries())
        if (std::optional<KRAutosaveFolder::Entry> entry = entryFrom(name, list)) found.push_back(*entry);
    return found;
}

// Written whole or not at all; false with the system's reason (a full disk, say).
bool writeIndex(const std::string& file, const std::vector<KRAutosaveFolder::Entry>& entries, std::string* why) {
    PropertyList index = PropertyList::dictionary();
    for (const KRAutosaveFolder::Entry& entry : entries) index.set(entry.name, entryList(entry));
    const std::string text = platform::PropertyListCodec::toXML(index);
    return platform::AtomicFile::writeWhole(file, text.data(), text.size(), why);
}

// A new session file of that name, locked: its descriptor; -1 when it could
// not be made or locked (the reason in *error), or when the file of that
// name is no longer the one locked (another program took it for one that
// ended and removed it: *error untouched).
int lockedSessionFile(const std::string& file, std::string* error) {
    // Read only: the lock needs no more, and a file open for writing would
    // keep its file system from being made read-only.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error) *error = systemError("The autosave session \"" + file + "\" could not be begun", errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(file.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
        locked.st_dev == named.st_dev)
        return fd;
    ::close(fd);
    return -1;
}

// A name read from the index reduced to one plain stem for a file name.
std::string plainStem(const std::string& title) {
    std::string stem = fs::path(title).filename().stem().string();
    return stem.empty() || stem == "." || stem == ".." ? std::string("Untitled") : stem;
}

}  // namespace

std::optional<std::string> KRAutosaveFolder::userFolder() {
    std::optional<std::string> support = platform::Workspace::applicationSupportFolder();
    if (!support) return std::nullopt;
    return (fs::path(*support) / "Ambrel" / "Autosave").string();
}

KRAutosaveFolder::KRAutosaveFolder(std::string folder) : folder_(std::move(folder)) {}

KRAutosaveFolder::~KRAutosaveFolder() {
    if (sessionLock_ < 0) return;
    std::error_code ec;
    fs::remove(sessionFile(session_), ec);
    ::close(sessionLock_);
}

bool KRAutosaveFolder::makeFolder(std::string* error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        if (error) *error = "The autosave folder \"" + folder_ + "\" could not be made: " + ec.message();
        return false;
    }
    // Autosaves hold the user's work: nobody else may read them.
    if (::chmod(folder_.c_str(), 0700) != 0) {
        if (error) *error = systemError("The autosave folder \"" + folder_ + "\" could not be kept private", errno);
        return false;
    }
    return true;
}

std::string KRAutosaveFolder::sessionFile(const std::string& session) const {
    return (fs::path(folder_) / (session + kSessionEnding)).string();
}

bool KRAutosaveFolder::open(std::string* error) {
    if (sessionLock_ >= 0) return true;
    if (!makeFolder(error)) return false;
    // Another program may take a session file made a moment ago, not yet
    // locked, for one that ended and remove it: the file locked must still
    // be the one of that name, or another session is begun.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string session = platform::makeUUIDString();
        std::string why;
        const int fd = lockedSessionFile(sessionFile(session), &why);
        if (fd >= 0) {
            session_ = session;
            sessionLock_ = fd;
            // What programs that ended left half done goes now.
            changeIndex([](std::vector<Entry>&) {}, nullptr);
            return true;
        }
        if (!why.empty()) {
            if (error) *error = why;
            return false;
        }
    }
    if (error) *error = "The autosave session in \"" + folder_ + "\" could not be begun.";
    return false;
}

bool KRAutosaveFolder::keepOpen(std::string* error) {
    if (sessionLock_ < 0) return open(error);
    const std::string file = sessionFile(session_);
    struct stat locked {}, named {};
    if (::fstat(sessionLock_, &locked) == 0 && ::stat(file.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
        locked.st_dev == named.st_dev)
        return true;
    // The folder went with the session's file (removed by hand, say): both
    // made again, so that the autosaves written from now on are this
    // running session's, never taken for those of one that ended.
    if (!makeFolder(error)) return false;
    std::string why;
    const int fd = lockedSessionFile(file, &why);
    if (fd < 0) {
        if (error) *error = why.empty() ? "The autosave session in \"" + folder_ + "\" could not be begun again." : why;
        return false;
    }
    ::close(sessionLock_);
    sessionLock_ = fd;
    return true;
}

std::string KRAutosaveFolder::pathOf(const std::string& name) const { return (fs::path(folder_) / name).string(); }

std::string KRAutosaveFolder::newName() const {
    std::error_code ec;
    for (;;) {
        std::string name = platform::makeUUIDString() + kPackageEnding;
        if (!fs::exists(fs::path(folder_) / name, ec)) return name;
    }
}

std::string KRAutosaveFolder::indexFile() const { return (fs::path(folder_) / kIndexName).string(); }

template <typename Change>
bool KRAutosaveFolder::changeIndex(Change change, std::string* error) {
    FolderLock lock((fs::path(folder_) / kIndexLockName).string());
    if (!lock.held()) {
        if (error) *error = systemError("The autosave index in \"" + folder_ + "\" could not be locked", errno);
        return false;
    }
    std::optional<std::vector<Entry>> read = readIndex(indexFile());
    if (!read) {
        putDamagedIndexAside();
        read.emplace();
    }
    std::vector<Entry> entries = std::move(*read);
    change(entries);
    if (std::string why; !writeIndex(indexFile(), entries, &why)) {
        if (error) *error = why.empty() ? "The autosave index \"" + indexFile() + "\" could not be written." : why;
        return false;
    }
    removeLeftovers(entries);
    return true;
}

bool KRAutosaveFolder::record(Entry entry, std::string* error) {
    if (!keepOpen(error)) return false;
    entry.session = session_;
    return changeIndex([&entry](std::vector<Entry>& entries) {
        std::erase_if(entries, [&](const Entry& e) { return e.name == entry.name; });
        entries.push_back(entry);
    }, error);
}

void KRAutosaveFolder::remove(const std::string& name) {
    if (!plainName(name, kPackageEnding)) return;
    // The entry goes first: an index that names a missing package is harmless, a package without entry is lost.
    changeIndex([&name](std::vector<Entry>& entries) { std::erase_if(entries, [&](const Entry& e) { return e.name == name; }); },
                nullptr);
    std::error_code ec;
    fs::remove_all(pathOf(name), ec);
}

std::optional<std::string> KRAutosaveFolder::moveOut(const Entry& entry, const std::string& destination,
                                                     std::string* error) {
    const fs::path from = pathOf(entry.name);
    std::error_code ec;
    if (!plainName(entry.name, kPackageEnding) || !fs::is_directory(from, ec)) {
        if (error) *error = "The autosave \"" + from.string() + "\" is not there.";
        return std::nullopt;
    }
    fs::create_directories(destination, ec);
    if (ec) {
        if (error) *error = "The folder \"" + destination + "\" could not be made: " + ec.message();
        return std::nullopt;
    }
    const std::string to = unusedPath(destination, plainStem(entry.title));
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: copied whole, then the autosave goes; a copy
        // cut short goes instead.
        ec.clear();
        fs::copy(from, to, fs::copy_options::recursive, ec);
        std::error_code ignored;
        fs::remove_all(ec ? fs::path(to) : from, ignored);
    }
    if (ec) {
        if (error)
            *error = "The autosave \"" + from.string() + "\" could not be moved to \"" + to + "\": " + ec.message();
        return std::nullopt;
    }
    remove(entry.name);
    return to;
}

std::string KRAutosaveFolder::unusedPath(const std::string& folder, const std::string& stem) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string count = n > 1 ? " " + std::to_string(n) : std::string();
        const fs::path path = fs::path(folder) / (stem + " " + stamp + count + kPackageEnding);
        if (!fs::exists(path, ec)) return path.string();
    }
}

std::vector<KRAutosaveFolder::Entry> KRAutosaveFolder::entries() const {
    return readIndex(indexFile()).value_or(std::vector<Entry>());
}

bool KRAutosaveFolder::sessionRuns(const std::string& session) const {
    if (session == session_) return true;
    const std::string file = sessionFile(session);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

std::vector<KRAutosaveFolder::Entry> KRAutosaveFolder::leftBehind() const {
    std::vector<Entry> found;
    std::error_code ec;
    for (const Entry& entry : entries())
        if (!sessionRuns(entry.session) && fs::is_directory(pathOf(entry.name), ec)) found.push_back(entry);
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return found;
}

void KRAutosaveFolder::putDamagedIndexAside() const {
    // Kept for a look, not written over, with the autosaves nobody can tell
    // apart any more; a program still running enters its own again at its next autosave.
    const fs::path aside = fs::path(folder_) / ("Damaged index " + platform::makeUUIDString());
    std::error_code ec;
    fs::create_directory(aside, ec);
    fs::rename(indexFile(), aside / kIndexName, ec);
    for (const fs::directory_entry& file : fs::directory_iterator(folder_, ec))
        if (plainName(file.path().filename().string(), kPackageEnding))
            fs::rename(file.path(), aside / file.path().filename(), ec);
    VQMessageCenter::addMessageLongVersion("The index of the autosaved documents was damaged",
                                           "It was put aside with the autosaves it named in \"" + aside.string() +
                                               "\", and a new one begun.");
}

void KRAutosaveFolder::removeLeftovers(const std::vector<Entry>& kept) const {
    std::set<std::string> sessions, packages;
    for (const Entry& entry : kept) {
        sessions.insert(entry.session);
        packages.insert(entry.name);
    }
    std::error_code ec;
    std::vector<fs::path> gone;
    for (const fs::directory_entry& file : fs::directory_iterator(folder_, ec)) {
        const std::string name = file.path().filename().string();
        // A first autosave is entered before it is written: a package no
        // entry names is one whose entry went while it was being removed.
        if (plainName(name, kPackageEnding) && !packages.count(name)) gone.push_back(file.path());
        if (!plainName(name, kSessionEnding)) continue;
        const std::string session = name.substr(0, name.size() - std::strlen(kSessionEnding));
        if (!sessions.count(session) && !sessionRuns(session)) gone.push_back(file.path());
    }
    for (const fs::path& path : gone) fs::remove_all(path, ec);
}
