#pragma once
// zlib data (RFC 1950) of a large buffer deflated in parts at once: each
// part is deflated on its own thread with the 32 KB before it as its
// dictionary and ends on a sync flush, so the parts join into one stream
// that any inflater reads; the checksums are combined. Small buffers are
// deflated in one part. The output differs from zlib's one-pass stream only
// in a few bytes per part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::Compression {

// level 1 (fastest) … 9 (best), other values zlib's default (6); nullopt
// when zlib fails (out of memory).
std::optional<std::vector<uint8_t>> deflateInParts(const uint8_t* bytes, size_t length, int level);

}  // namespace platform::Compression
