#include "platform/Files/StaleSaves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace platform::StaleSaves {

namespace {

constexpr size_t kLongestTemporaryBase = 200;  // leaves room in a 255-byte name
constexpr size_t kUniqueLength = 6;            // mkstemp's XXXXXX

// Whether nobody holds the temporary at `path`: the lock is taken (and given
// back when the descriptor closes) only to find that out.
bool removeIfUnheld(const std::string& path, bool folder) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Removed while locked, so that a save that made it a moment ago and
        // waits for its lock finds it gone and makes another.
        std::error_code ec;
        removed = folder ? std::filesystem::remove_all(path, ec) > 0 : ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

std::string temporaryPrefix(const std::string& name) {
    return "." + name.substr(0, std::min(name.size(), kLongestTemporaryBase)) + ".saving-";
}

bool markInProgress(int descriptor, const std::string& path) {
    int rc;
    while ((rc = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) return true;  // a file system without locks: nothing to guard
    struct stat own {}, named {};
    if (::fstat(descriptor, &own) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return own.st_dev == named.st_dev && own.st_ino == named.st_ino;
}

void removeLeftovers(const std::string& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::pair<std::string, bool>> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string n = entry->d_name;
        if (n.size() != prefix.size() + kUniqueLength || n.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + n;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) found.emplace_back(path, S_ISDIR(st.st_mode));
    }
    ::closedir(dir);
    for (const auto& [path, isFolder] : found) removeIfUnheld(path, isFolder);
}

}  // namespace platform::StaleSaves
