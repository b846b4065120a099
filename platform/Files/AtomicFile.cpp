#include "platform/Files/AtomicFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/Files/FolderSync.h"
#include "platform/Files/StaleSaves.h"

namespace platform {

namespace {

// Why a folder that is there takes no new file: the kernel's own file
// systems answer "no such file" for any name made in them. Empty otherwise.
std::string virtualFolderReason(const std::string& folder, int errorNumber) {
    struct stat folderState {};
    if (errorNumber != ENOENT || ::stat(folder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode)) return {};
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return {};
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC: return ": it is in the kernel's process information (/proc), which holds no files of ours";
        case SYSFS_MAGIC: return ": it is in the kernel's device and driver information (/sys), which holds no files of ours";
        default: return ": the folder is there, but its file system makes no new files";
    }
}

// The process's file-creation mask, read without changing it (umask() would
// set it, and another thread may be creating a file at that moment).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

// A symbolic link's target is what a save replaces; the link itself stays.
std::string followLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced by the file
    std::string out(real);
    std::free(real);
    return out;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

AtomicFile::AtomicFile(const std::string& destination) {
    destination_ = followLink(destination);
    const auto slash = destination_.rfind('/');
    std::string name = slash == std::string::npos ? destination_ : destination_.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        fail("There is no file name in " + inQuotes(destination), EINVAL);
        return;
    }
    struct stat earlier {};
    const bool existing = ::stat(destination_.c_str(), &earlier) == 0;
    if (existing && S_ISDIR(earlier.st_mode)) {
        fail("There is a folder at " + inQuotes(destination_), EISDIR);
        return;
    }
    // A device, a pipe or a socket (also behind a link) is never replaced by
    // a regular file: `ln -s /dev/null out.png` must not cost /dev/null.
    if (existing && !S_ISREG(earlier.st_mode)) {
        fail("The path " + inQuotes(destination_) + " is a device, a pipe or a socket, not a regular file", 0);
        return;
    }
    // A file the user may not write is not replaced behind their back.
    if (existing && ::faccessat(AT_FDCWD, destination_.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("The file " + inQuotes(destination_) + " may not be written", errno);
        return;
    }
    StaleSaves::removeLeftovers(folderOf(destination_), name);
    const std::string pattern = destination_.substr(0, slash == std::string::npos ? 0 : slash + 1) +
                                StaleSaves::temporaryPrefix(name) + "XXXXXX";
    // Another save may take a temporary made a moment ago for a leftover
    // before its lock is held; then it is gone, and another one is made.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temporary_ = pattern;
        fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            const int e = errno;
            temporary_.clear();
            // The system's "no such file" misleads for a folder that is there: our reason instead.
            const std::string reason = virtualFolderReason(folderOf(destination_), e);
            fail("Could not create a file in the folder " + inQuotes(folderOf(destination_)) + reason,
                 reason.empty() ? e : 0);
            return;
        }
        if (StaleSaves::markInProgress(fd_, temporary_)) break;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        temporary_.clear();
        fail("Could not keep a file in the folder " + inQuotes(folderOf(destination_)), EAGAIN);
        return;
    }
    if (existing) {
        // Owner and group first: changing them may clear the set-id bits.
        if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid())
            (void)::fchown(fd_, earlier.st_uid, earlier.st_gid);
        (void)::fchmod(fd_, earlier.st_mode & 07777);
    } else {
        (void)::fchmod(fd_, 0666 & ~currentUmask());
    }
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      temporary_(std::move(other.temporary_)),
      error_(std::move(other.error_)),
      fd_(other.fd_),
      failed_(other.failed_) {
    other.fd_ = -1;
    other.temporary_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this == &other) return *this;
    discard();
    destination_ = std::move(other.destination_);
    temporary_ = std::move(other.temporary_);
    error_ = std::move(other.error_);
    fd_ = other.fd_;
    failed_ = other.failed_;
    other.fd_ = -1;
    other.temporary_.clear();
    return *this;
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::fail(const std::string& what, int errorNumber) {
    failed_ = true;
    error_ = what + (errorNumber ? std::string(" (") + std::strerror(errorNumber) + ")" : std::string()) + ".";
}

void AtomicFile::markFailed(const std::string& why) {
    if (!failed_) fail(why, 0);
}

bool AtomicFile::write(const void* bytes, size_t n) {
    if (fd_ < 0) {
        if (error_.empty()) fail("The file " + inQuotes(destination_) + " is not being written", 0);
        return false;
    }
    const char* p = static_cast<const char*>(bytes);
    while (n > 0) {
        const ssize_t w = ::write(fd_, p, std::min<size_t>(n, size_t(1) << 30));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            fail("Could not write the file " + inQuotes(destination_), w < 0 ? errno : ENOSPC);
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

std::FILE* AtomicFile::openStream() {
    if (fd_ < 0) return nullptr;
    const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        fail("Could not open the file " + inQuotes(temporary_), errno);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(copy, "r+b");
    if (!stream) {
        fail("Could not open the file " + inQuotes(temporary_), errno);
        ::close(copy);
    }
    return stream;
}

void AtomicFile::release() {
    // Removed before it is closed, while its lock still marks it as ours.
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void AtomicFile::discard() { release(); }

bool AtomicFile::commit() {
    if (fd_ < 0) {
        if (error_.empty()) fail("The file " + inQuotes(destination_) + " is not being written", 0);
        return false;
    }
    if (failed_) {
        release();
        return false;
    }
    int rc;
    while ((rc = ::fsync(fd_)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        fail("Could not write the file " + inQuotes(destination_) + " to the disk", errno);
        release();
        return false;
    }
    // The lock that marks the save in progress stays held through the rename
    // by a second descriptor of the same open file.
    const int holder = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int fd = fd_;
    fd_ = -1;
    bool placed = false;
    if (::close(fd) != 0 && errno != EINTR) {
        fail("Could not write the file " + inQuotes(destination_), errno);
    } else if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        fail("Could not put the new version of " + inQuotes(destination_) + " in place", errno);
    } else {
        placed = true;
        temporary_.clear();
    }
    if (!placed) release();
    if (holder >= 0) ::close(holder);
    if (!placed) return false;
    syncFolder(folderOf(destination_));
    return true;
}

bool AtomicFile::writeWhole(const std::string& destination, const void* bytes, size_t n, std::string* error) {
    AtomicFile file(destination);
    const bool ok = file.isOpen() && file.write(bytes, n) && file.commit();
    if (!ok && error) *error = file.error();
    return ok;
}

}  // namespace platform
