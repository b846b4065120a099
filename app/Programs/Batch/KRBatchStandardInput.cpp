/*
 * Copies a descriptor's data into a file in 64 KB pieces, and separately tells whether data are
 * waiting there without taking them.
 */
#include "app/Programs/Batch/KRBatchStandardInput.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
    // The name is fixed, so a second copy into the same folder replaces the first.
    std::ofstream copy(path, std::ios::binary | std::ios::trunc);
    if (!copy) return fail("its copy could not be made: " + reason());
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A signal that interrupts the read is no failure; the read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("it could not be read: " + reason());
        if (got == 0) break;
        if (!copy.write(buffer.data(), got)) return fail("its copy could not be written: " + reason());
        total += size_t(got);
    }
    // The stream may hold its last bytes until the close, so a full disk can show only here.
    copy.close();
    if (!copy) return fail("its copy could not be written: " + reason());
    if (total == 0) return fail("it holds no data");
    return path;
}

bool KRStandardInputHasDataWaiting(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    // A file redirected in (< data.csv) has data waiting where it has bytes past its offset.
    if (S_ISREG(info.st_mode)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        // Bytes already consumed do not count: a 100-byte file at offset 100 has nothing waiting,
        // at offset 40 it has.
        return at >= 0 && info.st_size > at;
    }
    if (!(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) return false;
    struct pollfd ready {fd, POLLIN, 0};
    // A timeout of 0 makes the poll answer at once instead of waiting for a writer.
    if (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLIN)) return false;
    int waiting = 0;
    // A socket closed by its peer also polls as readable, so the byte count decides.
    return ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}
