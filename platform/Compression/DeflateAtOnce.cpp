/*
 * Deflates a whole buffer in one libdeflate call, into a vector sized beforehand to the library's
 * worst case and then trimmed to the bytes written.
 */
#include "platform/Compression/DeflateAtOnce.h"

#include <libdeflate.h>

#include <memory>

namespace platform::Compression {

std::optional<std::vector<uint8_t>> deflateAtOnce(const uint8_t* bytes, size_t length, int level) {
    if (level < 1 || level > 12) level = 6;
    // A null pointer is accepted only with length 0.
    if (!bytes && length) return std::nullopt;
    // The unique_ptr frees the compressor on every return path.
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
    if (!compressor) return std::nullopt;
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(compressor.get(), length));
    const size_t used = libdeflate_zlib_compress(compressor.get(), bytes, length, out.data(), out.size());
    // The bound is room enough for any data: nothing written means a fault.
    if (used == 0) return std::nullopt;
    out.resize(used);
    return out;
}

}  // namespace platform::Compression
