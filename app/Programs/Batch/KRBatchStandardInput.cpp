#include "app/Programs/Batch/KRBatchStandardInput.h"

#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

std::optional<std::string> KRCopyStandardInput(int fd, const std::string& folder, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto reason = [] { return std::string(std::strerror(errno)); };
    if (::isatty(fd)) return fail("it is a terminal; pipe the data in or name a file");
    const std::string path = (std::filesystem::path(folder) / kKRStandardInputName).string();
    std::ofstream copy(path, std::ios::binary | std::ios::trunc);
    if (!copy) return fail("its copy could not be made: " + reason());
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("it could not be read: " + reason());
        if (got == 0) break;
        if (!copy.write(buffer.data(), got)) return fail("its copy could not be written: " + reason());
        total += size_t(got);
    }
    copy.close();
    if (!copy) return fail("its copy could not be written: " + reason());
    if (total == 0) return fail("it holds no data");
    return path;
}
