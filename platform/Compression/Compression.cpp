/*
 * Whole buffers go through zlib in one call, the result growing in a vector as output arrives.
 * compress drives deflate directly, while decompress pushes its input through an InflateStream,
 * which detects the header and crosses member ends. Both loops keep running totals of consumed and
 * produced, since one step may use only part of the input or output it is offered.
 */
#include "platform/Compression/Compression.h"

#include "platform/Compression/InflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace platform::Compression {

std::optional<std::vector<uint8_t>> compress(const void* bytes, size_t length, Format format,
                                             int level) {
    z_stream z{};
    int bits = format == Format::Gzip ? 15 + 16 : 15;
    if (level < -1 || level > 9) level = -1;
    if (deflateInit2(&z, level, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    out.resize(std::max<size_t>(64, length / 2 + 64));
    const auto* in = static_cast<const Bytef*>(bytes);
    size_t consumed = 0, produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == out.size()) out.resize(out.size() * 2);
        // zlib counts in uInt, so larger buffers go in pieces. Z_FINISH comes with the piece that
        // reaches the end and is repeated until Z_STREAM_END.
        size_t inChunk = std::min<size_t>(length - consumed, UINT_MAX / 2);
        size_t outChunk = std::min<size_t>(out.size() - produced, UINT_MAX / 2);
        z.next_in = const_cast<Bytef*>(in + consumed);
        z.avail_in = static_cast<uInt>(inChunk);
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(outChunk);
        bool last = consumed + inChunk == length;
        rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        // Z_BUF_ERROR only means that this call made no progress; the loop goes on with more room.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&z);
            return std::nullopt;
        }
    }
    deflateEnd(&z);
    out.resize(produced);
    return out;
}

std::optional<std::vector<uint8_t>> decompress(const void* bytes, size_t length, size_t maxOutput) {
    if (length == 0) return std::nullopt;
    InflateStream stream;
    // One byte beyond maxOutput shows an overrun: with length 100 and maxOutput 500 the buffer has
    // 501 bytes, and filling the last one means failure.
    std::vector<uint8_t> out(std::min<size_t>(std::max<size_t>(length * 4, 1024),
                                              maxOutput ? maxOutput + 1 : SIZE_MAX));
    const auto* in = static_cast<const uint8_t*>(bytes);
    size_t consumed = 0, produced = 0;
    while (true) {
        if (produced == out.size()) {
            if (maxOutput && produced > maxOutput) return std::nullopt;
            size_t grow = out.size() * 2;
            if (maxOutput) grow = std::min(grow, maxOutput + 1);
            out.resize(grow);
        }
        auto step = stream.inflate(in + consumed, length - consumed, out.data() + produced,
                                   out.size() - produced);
        consumed += step.consumed;
        produced += step.produced;
        if (stream.failed()) return std::nullopt;
        if (maxOutput && produced > maxOutput) return std::nullopt;
        // Spare room after the last input byte means nothing is held back. A full buffer may hide
        // more output, so it grows and the loop runs again.
        if (consumed == length && produced < out.size()) break;
        if (step.consumed == 0 && step.produced == 0) break;
    }
    // Data cut short leave the stream inside a member.
    if (consumed != length || stream.inMember() || !stream.atMemberEnd()) return std::nullopt;
    out.resize(produced);
    return out;
}

bool looksLikeGzip(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    return length >= 2 && p[0] == 0x1f && p[1] == 0x8b;
}

}  // namespace platform::Compression
