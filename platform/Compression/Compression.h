#pragma once
// Whole-buffer compression and decompression through zlib.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::Compression {

enum class Format { Gzip, Zlib };

// level: 0 (none) ... 9 (best); -1 is zlib's default. nullopt on failure.
std::optional<std::vector<uint8_t>> compress(const void* bytes, size_t length,
                                             Format format = Format::Gzip, int level = -1);
// gzip or zlib data (detected), concatenated gzip members included. nullopt
// for data that is not compressed, is damaged or cut short, or that would
// decompress to more than maxOutput bytes (0 = no limit).
std::optional<std::vector<uint8_t>> decompress(const void* bytes, size_t length,
                                               size_t maxOutput = 0);

// Whether the bytes start with the gzip magic number 1F 8B.
bool looksLikeGzip(const void* bytes, size_t length);

}  // namespace platform::Compression
