#pragma once
// zlib data (RFC 1950) of a whole buffer deflated in one call by libdeflate,
// which at its fastest level deflates large text some two and a half times
// as fast as zlib's fastest and a little smaller. It takes the whole buffer
// at once and cannot end a stream where another joins it, so a large buffer
// to deflate at once is cut into independent streams by its caller (a PDF
// page's contents may be several streams, read as one).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::Compression {

// level 1 (fastest) … 12 (best), other values libdeflate's default (6);
// nullopt when it fails (out of memory).
std::optional<std::vector<uint8_t>> deflateAtOnce(const uint8_t* bytes, size_t length, int level);

}  // namespace platform::Compression
