/*
 * Both functions open the path read-only, repeat fsync while a signal interrupts it and close the
 * descriptor; only syncFile reports the outcome.
 */
#include "platform/Files/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    const int error = rc == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = error;
    return error == 0;
}

}  // namespace platform
