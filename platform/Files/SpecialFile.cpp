/*
 * Classifies a path by its stat mode; a failed stat, as for a missing path, answers false.
 */
#include "platform/Files/SpecialFile.h"

#include <sys/stat.h>

namespace platform {

bool isSpecialFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

}  // namespace platform
