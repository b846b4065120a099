#pragma once
// zlib data (RFC 1950) of a large buffer deflated in parts at once: each
// part is deflated on its own thread with the 32 KB before it as its
// dictionary and ends on a sync flush, so the parts join into one stream
// that any inflater reads; the checksums are combined. Small buffers are
// deflated in one part. The output differs from zlib's one-pass stream only
// in a few bytes per part.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::Compression {

// level 1 (fastest) … 9 (best), other values zlib's default (6); nullopt
// when zlib fails (out of memory).
std::optional<std::vector<uint8_t>> deflateInParts(const uint8_t* bytes, size_t length, int level);

// Writes bytes from … to of a run into `into`, for any range, on any thread
// and more than once (a part's window is written again for the part after it).
using Fill = std::function<void(size_t from, size_t to, uint8_t* into)>;

// The same stream for `length` bytes that `fill` writes on demand, a little
// at a time, so that they never lie in memory whole.
std::optional<std::vector<uint8_t>> deflateInParts(size_t length, int level, const Fill& fill);

}  // namespace platform::Compression
