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

}  // namespace platform
