#include "platform/ImageIO/PNGBands.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Threads/ParallelParts.h"

namespace platform::ImageIO::detail {

namespace {

// A band below this many bytes of pixels is not worth a thread of its own.
constexpr int64_t kBandBytes = int64_t(256) << 10;
// libpng's own limit on the width (its user limit), which its refusal names.
constexpr int kWidestRow = 1'000'000;
// Rows are filtered into a buffer of about this size and deflated from it.
constexpr int64_t kFeedBytes = int64_t(64) << 10;
constexpr size_t kWindow = 32768;

void putWord(Bytes& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// A chunk of `length` data bytes at `data` (which may lie in `out` itself
// only when it is not moved, so data is copied first).
void putChunk(Bytes& out, const char type[4], const uint8_t* data, size_t length) {
    putWord(out, static_cast<uint32_t>(length));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), data, data + length);
    putWord(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(length + 4))));
}

// Row y of the image filtered as the stream holds it: its filter byte,
// then the differences to the row above.
void filterRow(const BitmapImage& image, int y, size_t rowBytes, uint8_t* to) {
    const uint8_t* row = image.row(y);
    if (y == 0) {
        to[0] = 0;
        std::memcpy(to + 1, row, rowBytes);
        return;
    }
    const uint8_t* above = image.row(y - 1);
    to[0] = 2;
    for (size_t i = 0; i < rowBytes; ++i) to[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
}

struct Band {
    int first = 0, end = 0;  // rows
    Bytes chunks;            // its IDAT chunks, whole
    uLong adler = 1;
    uLong length = 0;  // filtered bytes it holds
};

class Deflater {
public:
    explicit Deflater(int level) {
        std::memset(&z_, 0, sizeof z_);
        if (deflateInit2(&z_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void setDictionary(const uint8_t* bytes, size_t length) {
        if (length && deflateSetDictionary(&z_, bytes, static_cast<uInt>(length)) != Z_OK) throw std::bad_alloc();
    }
    // Deflates the bytes into `out`, growing it as needed.
    void feed(const uint8_t* bytes, size_t length, int flush, Bytes& out) {
        z_.next_in = const_cast<Bytef*>(bytes);
        z_.avail_in = static_cast<uInt>(length);
        for (;;) {
            if (out.size() - used_ < 4096) out.resize(std::max<size_t>(2 * out.size(), used_ + 65536));
            z_.next_out = out.data() + used_;
            z_.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - used_, size_t(1) << 30));
            const int status = deflate(&z_, flush);
            used_ = static_cast<size_t>(z_.next_out - out.data());
            if (status == Z_STREAM_ERROR) throw std::bad_alloc();
            if (flush == Z_FINISH ? status == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) break;
        }
    }
    size_t used() const { return used_; }

private:
    z_stream z_;
    size_t used_ = 0;
};

void encodeBand(const BitmapImage& image, Band& band, bool last, int level) {
    const size_t rowBytes = static_cast<size_t>(image.pixelsWide()) * static_cast<size_t>(image.samplesPerPixel());
    const size_t filtered = rowBytes + 1;
    Deflater deflater(level);
    std::vector<uint8_t> feed;
    // The bands before end where this one begins: the last 32 KB of their
    // filtered rows are the window its first matches may reach back into.
    if (band.first > 0) {
        const int back = static_cast<int>(std::min<size_t>(static_cast<size_t>(band.first), (kWindow + filtered - 1) / filtered));
        feed.resize(static_cast<size_t>(back) * filtered);
        for (int k = 0; k < back; ++k) filterRow(image, band.first - back + k, rowBytes, feed.data() + size_t(k) * filtered);
        const size_t keep = std::min(kWindow, feed.size());
        deflater.setDictionary(feed.data() + feed.size() - keep, keep);
    }
    const int rowsPerFeed = static_cast<int>(std::max<int64_t>(1, kFeedBytes / static_cast<int64_t>(filtered)));
    feed.resize(static_cast<size_t>(rowsPerFeed) * filtered);
    Bytes stream;
    stream.resize(std::max<size_t>(65536, static_cast<size_t>(band.end - band.first) * filtered / 4));
    for (int y = band.first; y < band.end; y += rowsPerFeed) {
        const int rows = std::min(rowsPerFeed, band.end - y);
        for (int k = 0; k < rows; ++k) filterRow(image, y + k, rowBytes, feed.data() + size_t(k) * filtered);
        const size_t length = static_cast<size_t>(rows) * filtered;
        band.adler = adler32(band.adler, feed.data(), static_cast<uInt>(length));
        band.length += length;
        const bool end = y + rows >= band.end;
        // A sync flush ends the band on a byte boundary in a block that is
        // not the last, so the next band's blocks follow it in one stream.
        deflater.feed(feed.data(), length, end ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH, stream);
    }
    // IDAT chunks of at most 1 GiB each (the format allows 2 GiB − 1).
    constexpr size_t kChunk = size_t(1) << 30;
    band.chunks.reserve(deflater.used() + 16);
    for (size_t at = 0; at < deflater.used(); at += kChunk)
        putChunk(band.chunks, "IDAT", stream.data() + at, std::min(kChunk, deflater.used() - at));
}

uint8_t zlibHeaderFlags(int level) {
    // The compression level's two bits, as zlib writes them, and the check
    // bits that make the header a multiple of 31.
    const int fl = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int flags = fl << 6;
    return static_cast<uint8_t>(flags + (31 - (0x78 * 256 + flags) % 31) % 31);
}

}  // namespace

std::optional<Bytes> encodePNGInBands(const BitmapImage& image, int colorType, int level, uint32_t pixelsPerMetreX,
                                      uint32_t pixelsPerMetreY) {
    if (image.bitsPerSample() != 8 || image.pixelsWide() > kWidestRow || image.pixelsHigh() < 2) return std::nullopt;
    const int64_t rowBytes = int64_t(image.pixelsWide()) * image.samplesPerPixel() + 1;
    const int64_t minimumRows = std::max<int64_t>(8, (kBandBytes + rowBytes - 1) / rowBytes);
    const int parts = partsFor(image.pixelsHigh(), minimumRows);
    if (parts < 2) return std::nullopt;

    std::vector<Band> bands(static_cast<size_t>(parts));
    const int h = image.pixelsHigh();
    for (int b = 0; b < parts; ++b) {
        bands[size_t(b)].first = static_cast<int>(int64_t(h) * b / parts);
        bands[size_t(b)].end = static_cast<int>(int64_t(h) * (b + 1) / parts);
    }
    runInParts(parts, [&](int b) { encodeBand(image, bands[size_t(b)], b == parts - 1, level); });

    size_t total = 8 + 25 + 13 + 21 + 2 + 16 + 12 + 12;
    for (const Band& band : bands) total += band.chunks.size();
    Bytes out;
    out.reserve(total);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), signature, signature + 8);
    const uint32_t w = static_cast<uint32_t>(image.pixelsWide()), hh = static_cast<uint32_t>(h);
    const uint8_t header[13] = {uint8_t(w >> 24),  uint8_t(w >> 16),  uint8_t(w >> 8),  uint8_t(w),
                                uint8_t(hh >> 24), uint8_t(hh >> 16), uint8_t(hh >> 8), uint8_t(hh),
                                8, static_cast<uint8_t>(colorType), 0, 0, 0};
    putChunk(out, "IHDR", header, sizeof header);
    const uint8_t perceptual = 0;
    putChunk(out, "sRGB", &perceptual, 1);
    const uint8_t resolution[9] = {uint8_t(pixelsPerMetreX >> 24), uint8_t(pixelsPerMetreX >> 16),
                                   uint8_t(pixelsPerMetreX >> 8),  uint8_t(pixelsPerMetreX),
                                   uint8_t(pixelsPerMetreY >> 24), uint8_t(pixelsPerMetreY >> 16),
                                   uint8_t(pixelsPerMetreY >> 8),  uint8_t(pixelsPerMetreY), 1};
    putChunk(out, "pHYs", resolution, sizeof resolution);
    // The zlib header and, after the bands, the checksum of all filtered
    // rows: chunks of their own, as the bands' chunks were made apart.
    const uint8_t zlibHeader[2] = {0x78, zlibHeaderFlags(level)};
    putChunk(out, "IDAT", zlibHeader, 2);
    uLong adler = 1;
    for (const Band& band : bands) {
        out.insert(out.end(), band.chunks.begin(), band.chunks.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    const uint8_t check[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    putChunk(out, "IDAT", check, 4);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace platform::ImageIO::detail
