#include "shared/Support/Errors/VQTemporaryArea.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Threads/Thread.h"
#include "shared/Support/Errors/VQTemporaryAreaState.h"

namespace vqtemporary {

State& state() {
    // Never destroyed: background removals and late messages may still use it at exit.
    static State* s = new State;
    return *s;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

bool removeOnce(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        ::chmod(path.c_str(), 0700);
        dir = ::opendir(path.c_str());
    }
    if (dir) {
        std::vector<std::string> names;
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        for (const auto& name : names) removeItem(path + "/" + name);
    }
    return ::rmdir(path.c_str()) == 0;
}

}  // namespace

bool removeItem(const std::string& path) {
    if (removeOnce(path)) return true;
    // The removal delegate's rule: open the item up and try once more.
    ::chmod(path.c_str(), 0700);
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) ::chmod(path.substr(0, slash).c_str(), 0700);
    return removeOnce(path) || !exists(path);
}

}  // namespace vqtemporary

using vqtemporary::state;

namespace {

// The data folder of the user: $XDG_DATA_HOME when it is an absolute path,
// else ~/.local/share; none when no home folder is known.
std::optional<std::string> dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg);
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    } else {
        return std::nullopt;
    }
    return home + "/.local/share";
}

void makeFolders(const std::string& path, mode_t mode) {
    // Like mkdir -p, each made folder with `mode`.
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        partial += "/" + part;
        ::mkdir(partial.c_str(), mode);
    }
}

std::string uniqueText() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(byte(device));
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A marker of the process folder: written whole under a temporary name and
// renamed into place, so that a process looking for orphans never reads half
// of it. Not synced: the folder and its markers only matter while this
// process runs, and after a crash a folder missing them is an orphan anyway;
// the syncs were four waits for the disk at the start of every job.
bool writeMarker(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".writing";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

// The integer value of a text: leading blanks, a sign and digits; 0 otherwise.
long integerValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000000000L; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The start time of a process (clock ticks since boot), which tells a
// process apart from a later one that got the same id.
std::optional<std::string> startTimeOf(long pid) {
    auto stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return std::nullopt;
    auto close = stat->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat->substr(close + 1));
    std::string field;
    for (int k = 3; k <= 22 && fields >> field; ++k)
        if (k == 22) return field;
    return std::nullopt;
}

bool processIsAlive(long pid) {
    if (pid <= 0 || pid > 0x7fffffffL) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;
}

std::optional<std::string> executableOf(const std::string& pid) {
    char buffer[4096];
    ssize_t n = ::readlink(("/proc/" + pid + "/exe").c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The file in a process's folder that records which process made it.
const char* const kProcessMarker = "process";

// Whether the folder belongs to a process of this application that still runs.
bool belongsToRunningProcess(const std::string& folder) {
    auto pidText = readFile(folder + "/pid");
    if (!pidText) return false;
    long pid = integerValue(*pidText);
    if (!processIsAlive(pid)) return false;
    if (auto marker = readFile(folder + "/" + kProcessMarker)) {
        // The folder names the very process that made it; the same id in a
        // later process is someone else. Without a way to tell, it stays.
        auto start = startTimeOf(pid);
        return !start || *start == *marker;
    }
    // A folder without the marker: only the same program counts as ours.
    auto ours = executableOf("self");
    if (!ours) return true;  // no way to tell: never remove a folder that may be in use
    auto theirs = executableOf(std::to_string(pid));
    return theirs && *theirs == *ours;
}

// A staging folder is being made by a process that is starting up; it only
// counts as left behind once it is old.
bool isYoung(const std::string& folder) {
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return std::time(nullptr) - st.st_mtime < 600;
}

const char kStagingPrefix = '.';

std::string makeProcessDirectory(const std::string& filesAndFolders) {
    std::string name = uniqueText();
    std::string final = filesAndFolders + "/" + name;
    std::string staging = filesAndFolders + "/" + kStagingPrefix + name;
    // Made under a hidden name and renamed into place once complete, so that
    // another process starting at the same time never sees it half made.
    std::string dir = ::mkdir(staging.c_str(), 0700) == 0 ? staging : final;
    if (dir == final) ::mkdir(final.c_str(), 0700);
    ::chmod(dir.c_str(), 0700);
    // The marker before the pid: a folder with a pid is judged by its marker at once.
    if (auto start = startTimeOf(::getpid())) writeMarker(dir + "/" + kProcessMarker, *start);
    writeMarker(dir + "/pid", std::to_string(::getpid()));
    ::mkdir((dir + "/TD").c_str(), 0700);
    ::mkdir((dir + "/TF").c_str(), 0700);
    if (dir == staging && ::rename(staging.c_str(), final.c_str()) != 0) return staging;
    return final;
}

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* VQTemporaryArea::applicationIdentifier() { return "org.ambrel.ambrel"; }

std::string VQTemporaryArea::filesAndFoldersFolder() {
    auto base = dataHome();
    std::string root = base ? *base : std::string("/var/tmp");
    return root + "/" + applicationIdentifier() + "/FilesAndFolders";
}

std::vector<std::string> VQTemporaryArea::findOrphans(const std::string& filesAndFolders, const std::string& ownName) {
    std::vector<std::string> orphans;
    DIR* dir = ::opendir(filesAndFolders.c_str());
    if (!dir) return orphans;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != ownName) names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string path = filesAndFolders + "/" + name;
        struct stat st;
        // Plain files (and links) are left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (belongsToRunningProcess(path)) continue;
        if (name[0] == kStagingPrefix && !vqtemporary::exists(path + "/pid") && isYoung(path)) continue;
        orphans.push_back(path);
    }
    return orphans;
}

std::string VQTemporaryArea::nameOfGlobalTemporaryDirectory() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.directoryLock);
    if (s.directory) return *s.directory;

    std::string filesAndFolders = filesAndFoldersFolder();
    std::string identifierFolder = filesAndFolders.substr(0, filesAndFolders.rfind('/'));
    std::string base = identifierFolder.substr(0, identifierFolder.rfind('/'));
    makeFolders(base, 0700);
    ::mkdir(identifierFolder.c_str(), 0700);
    ::mkdir(filesAndFolders.c_str(), 0700);

    std::string own = makeProcessDirectory(filesAndFolders);
    s.directory = own;

    auto orphans = findOrphans(filesAndFolders, lastComponent(own));
    std::function<void()> done = s.orphanCheckDone;
    if (orphans.empty() && !done) return own;
    VQContainerFileRemoveFolders removal(std::move(orphans));
    auto check = [removal, done] {
        removal.removeTheFolder();
        if (done) done();
    };
    // Removing many leftovers takes time the main thread does not wait for.
    if (platform::Thread::isMainThread())
        platform::Thread::detach(check);
    else
        check();
    return own;
}

void VQTemporaryArea::setOrphanCheckCallback(std::function<void()> callback) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.directoryLock);
    s.orphanCheckDone = std::move(callback);
}

void VQContainerFileRemoveFolders::removeTheFolder() const {
    for (const auto& folder : deleteDirectories_) VQTemporaryArea::deleteDirectory(folder);
}

void VQTemporaryArea::initializeTemporary() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> guard(s.conversionLock);
        if (s.poolsReady) return;
        s.poolsReady = true;
    }
    std::string dir = nameOfGlobalTemporaryDirectory();
    if (!vqtemporary::exists(dir)) {
        ::mkdir(dir.c_str(), 0700);
        for (const char* sub : {"/TF", "/TD"}) {
            vqtemporary::removeItem(dir + sub);
            ::mkdir((dir + sub).c_str(), 0700);
        }
    }
}

bool VQTemporaryArea::hasBeenInitialized() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.directoryLock);
    return s.directory.has_value();
}

void VQTemporaryArea::removeTemporaryDirectory() {
    auto& s = state();
    std::optional<std::string> dir;
    {
        std::lock_guard<std::mutex> guard(s.directoryLock);
        dir = s.directory;
    }
    deleteDirectory(dir);
}

void VQTemporaryArea::deleteDirectory(const std::optional<std::string>& path) {
    if (!path || path->empty()) return;
    vqtemporary::removeItem(*path);
}

std::mutex& VQTemporaryArea::inputLockForPath(const std::string&) {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::uint64_t VQTemporaryArea::sizeOfDirectory(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return 0;
    std::uint64_t total = 0;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string item = path + "/" + name;
        struct stat st;
        if (::lstat(item.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            total += sizeOfDirectory(item);
        else if (S_ISREG(st.st_mode))
            total += static_cast<std::uint64_t>(st.st_size);
    }
    return total;
}

void VQTemporaryArea::resetForTesting() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> guard(s.directoryLock);
        s.directory.reset();
        s.orphanCheckDone = nullptr;
    }
    std::lock_guard<std::mutex> guard(s.conversionLock);
    s.poolsReady = false;
    s.outstandingConversionNames.clear();
    s.possibleConversionNames.clear();
    s.outstandingFolderNames.clear();
    s.possibleFolderNames.clear();
    s.nextFileNumber = 0;
    s.nextFolderNumber = 0;
}
