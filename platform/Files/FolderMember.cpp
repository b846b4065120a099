#include "platform/Files/FolderMember.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform::FolderMember {

std::optional<std::string> problem(const std::filesystem::path& folder, const std::filesystem::path& relative,
                                   uint64_t largestSize) {
    if (relative.empty() || relative.is_absolute()) return std::string("is not a name inside the folder");
    std::filesystem::path at = folder;
    struct stat st {};
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (*part == ".." || *part == "." || part->empty()) return std::string("is not a name inside the folder");
        at /= *part;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return std::string("does not exist");
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
        if (S_ISLNK(st.st_mode)) return std::string("is a link");
        const bool last = std::next(part) == relative.end();
        if (!last && !S_ISDIR(st.st_mode)) return std::string("is not inside a folder");
    }
    if (!S_ISREG(st.st_mode)) return std::string("is not a regular file");
    if (uint64_t(st.st_size) > largestSize)
        return "is larger than " + std::to_string(largestSize) + " bytes";
    return std::nullopt;
}

std::optional<std::string> plainComponent(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return std::nullopt;
    return name;
}

}  // namespace platform::FolderMember
