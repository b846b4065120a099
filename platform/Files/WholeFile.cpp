/*
 * Asks for the size, checks it against the limit, then reads exactly that many bytes in one go;
 * the two public functions differ only in the container they have filled.
 */
#include "platform/Files/WholeFile.h"

#include <fstream>

namespace platform {
namespace {
template <class Bytes>
std::optional<Bytes> readAtMost(const std::filesystem::path& path, uintmax_t most, WholeFileFault& fault) {
    // Cleared first, so that a fault left by an earlier call is not taken for this one's.
    fault = WholeFileFault::kNone;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        fault = WholeFileFault::kUnreadable;
        return std::nullopt;
    }
    if (size > most) {
        fault = WholeFileFault::kTooLarge;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // A file that shrank fails the read and one that grew fails the peek; an empty file passes
    // both and gives an empty container, not none.
    Bytes bytes(static_cast<size_t>(size), 0);
    // A file whose size changed while it was read is not taken.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        fault = WholeFileFault::kUnreadable;
        return std::nullopt;
    }
    return bytes;
}
}  // namespace

std::optional<std::string> readWholeFileAtMost(const std::filesystem::path& path, uintmax_t most, WholeFileFault& fault) {
    return readAtMost<std::string>(path, most, fault);
}

std::optional<std::vector<uint8_t>> readWholeFileBytesAtMost(const std::filesystem::path& path, uintmax_t most,
                                                             WholeFileFault& fault) {
    return readAtMost<std::vector<uint8_t>>(path, most, fault);
}

}  // namespace platform
