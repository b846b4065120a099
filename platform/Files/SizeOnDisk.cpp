/*
 * Gives a regular file's size directly, sums a folder by walking it, and answers none for anything
 * else.
 */
#include "platform/Files/SizeOnDisk.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::optional<int64_t> sizeOnDisk(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        const auto size = fs::file_size(path, error);
        if (!error) return static_cast<int64_t>(size);
        return std::nullopt;
    }
    if (!fs::is_directory(path, error)) return std::nullopt;
    // Linked folders are not entered, the iterator's default, but a link to a regular file counts
    // with its target's size.
    int64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error)) total += static_cast<int64_t>(it->file_size(error));
    if (error) return std::nullopt;
    return total;
}

}  // namespace platform
