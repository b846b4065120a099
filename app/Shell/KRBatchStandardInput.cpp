/*
 * Copies what a descriptor delivers, up to its end, into one file in the given folder and answers
 * that file's path. Every refusal goes through one helper that fills the optional error text and
 * answers nullopt, and once the copy is open each path out of the function closes it first.
 */
#include "app/Shell/KRBatchStandardInput.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::string systemReason(int code) { return std::strerror(code); }

// Writes all `size` bytes; false with errno set when the system refused.
bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, bytes, size);
        // A signal may interrupt the call before a byte moved; the same bytes are then offered
        // again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes += wrote;
        size -= size_t(wrote);
    }
    return true;
}

}  // namespace

std::optional<std::string> KRCopyStandardInput(int fd, const std::string& folder, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (::isatty(fd)) return fail("it is a terminal; pipe the data in or name a file");
    const std::string path = (std::filesystem::path(folder) / kKRStandardInputName).string();
    const int copy = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (copy < 0) return fail("its copy could not be made: " + systemReason(errno));
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The code is kept before close(), which may overwrite errno.
            const int code = errno;
            ::close(copy);
            return fail("it could not be read: " + systemReason(code));
        }
        if (got == 0) break;
        if (!writeAll(copy, buffer.data(), size_t(got))) {
            const int code = errno;
            ::close(copy);
            return fail("its copy could not be written: " + systemReason(code));
        }
        total += size_t(got);
    }
    // close() can report a write error that was held back until now, so the path is answered only
    // after it succeeds.
    if (::close(copy) != 0) return fail("its copy could not be written: " + systemReason(errno));
    if (total == 0) return fail("it holds no data");
    return path;
}
