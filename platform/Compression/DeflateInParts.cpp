#include "platform/Compression/DeflateInParts.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/Threads/ParallelParts.h"

namespace platform::Compression {

namespace {

// A part below this is not worth a thread (zlib deflates a few tens of MB a
// second at its default level).
constexpr size_t kPartBytes = size_t(256) << 10;
constexpr size_t kWindow = 32768;
// zlib takes at most this many bytes at a time.
constexpr size_t kFeed = size_t(1) << 30;
// Bytes written on demand are written and deflated this many at a time.
constexpr size_t kFillBytes = size_t(64) << 10;

struct Part {
    size_t first = 0, end = 0;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    bool ok = false;
};

// The bytes of a run, from memory where they lie or written on demand into a buffer.
struct Source {
    const uint8_t* bytes = nullptr;
    const Fill* fill = nullptr;
    std::vector<uint8_t> buffer;
    const uint8_t* at(size_t from, size_t to) {
        if (bytes) return bytes + from;
        buffer.resize(to - from);
        (*fill)(from, to, buffer.data());
        return buffer.data();
    }
};

void deflatePart(Source& source, Part& part, bool last, int level, size_t feedBytes) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // The bytes before the part are the window its first matches reach back into.
    const size_t back = std::min(kWindow, part.first);
    if (back && deflateSetDictionary(&z, source.at(part.first - back, part.first), static_cast<uInt>(back)) != Z_OK) {
        deflateEnd(&z);
        return;
    }
    const size_t length = part.end - part.first;
    part.deflated.resize(std::max<size_t>(65536, length / 2));
    size_t used = 0, at = part.first;
    int status = Z_OK;
    for (;;) {
        const size_t feed = std::min(feedBytes, part.end - at);
        const bool final = at + feed == part.end;
        const uint8_t* in = source.at(at, at + feed);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(feed);
        // A sync flush ends a part that is not the last on a byte boundary
        // in a block that is not final, so the next part's blocks follow.
        const int flush = final ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
        do {
            if (part.deflated.size() - used < 4096) part.deflated.resize(2 * part.deflated.size());
            z.next_out = part.deflated.data() + used;
            z.avail_out = static_cast<uInt>(std::min<size_t>(part.deflated.size() - used, UINT_MAX / 2));
            status = deflate(&z, flush);
            used = static_cast<size_t>(z.next_out - part.deflated.data());
            if (status == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return;
            }
        } while (flush == Z_FINISH ? status != Z_STREAM_END : (z.avail_in != 0 || z.avail_out == 0));
        part.adler = adler32(part.adler, in, static_cast<uInt>(feed));
        at += feed;
        if (final) break;
    }
    deflateEnd(&z);
    part.deflated.resize(used);
    part.ok = true;
}

uint8_t headerFlags(int level) {
    // The level's two bits as zlib writes them, and the check bits that make
    // the header a multiple of 31.
    const int fl = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int flags = fl << 6;
    return static_cast<uint8_t>(flags + (31 - (0x78 * 256 + flags) % 31) % 31);
}

}  // namespace

namespace {

std::optional<std::vector<uint8_t>> deflateFrom(const uint8_t* bytes, const Fill* fill, size_t length, int level) {
    if (level < 1 || level > 9) level = 6;
    const int parts = partsFor(static_cast<int64_t>(length), static_cast<int64_t>(kPartBytes));
    std::vector<Part> pieces(static_cast<size_t>(parts));
    for (int p = 0; p < parts; ++p) {
        pieces[size_t(p)].first = length * size_t(p) / size_t(parts);
        pieces[size_t(p)].end = length * size_t(p + 1) / size_t(parts);
    }
    runInParts(parts, [&](int p) {
        Source source{bytes, fill, {}};
        // Bytes written on demand go through a buffer small enough to stay in the cache.
        deflatePart(source, pieces[size_t(p)], p == parts - 1, level, bytes ? kFeed : kFillBytes);
    });
    size_t total = 2 + 4;
    for (const Part& part : pieces) {
        if (!part.ok) return std::nullopt;
        total += part.deflated.size();
    }
    std::vector<uint8_t> out;
    out.reserve(total);
    out.push_back(0x78);
    out.push_back(headerFlags(level));
    uLong adler = 1;
    for (const Part& part : pieces) {
        out.insert(out.end(), part.deflated.begin(), part.deflated.end());
        adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.end - part.first));
    }
    const uint8_t check[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    out.insert(out.end(), check, check + 4);
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> deflateInParts(const uint8_t* bytes, size_t length, int level) {
    if (!bytes && length) return std::nullopt;
    return deflateFrom(bytes ? bytes : reinterpret_cast<const uint8_t*>(""), nullptr, length, level);
}

std::optional<std::vector<uint8_t>> deflateInParts(size_t length, int level, const Fill& fill) {
    if (!fill) return std::nullopt;
    return deflateFrom(nullptr, &fill, length, level);
}

}  // namespace platform::Compression
