#include "platform/GraphicsContext/GraphicsPDFImages.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/Compression/DeflateInParts.h"
#include "platform/GraphicsContext/GraphicsImagePixels.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Threads/ParallelParts.h"

namespace platform {

namespace {

// The stand-ins' red, with a green and blue that count the images (a grey
// skipped: cairo would write it as another kind of image).
constexpr uint32_t kRed = 0xA5;
// The last of zlib's fast levels: about the size of cairo's default for a
// picture of dots, in a third of its time on one thread (levels 1 and 4
// gave twice the size).
constexpr int kLevel = 3;
constexpr int64_t kRowsPerPart = 64;
constexpr size_t kStreamedFrom = size_t(4) << 20;

std::atomic<bool> writesLargeImages{true};

// A premultiplied pixel unpremultiplied as cairo writes it (black where it is clear).
struct Pixel {
    uint32_t r, g, b, a;
};
inline Pixel unpremultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a == 0) {
        r = g = b = 0;
    } else if (a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return {r, g, b, a};
}

// What the pixels need: each flag cleared by the first pixel that is not so.
struct Kinds {
    bool opaque = true, grey = true, mono = true /* black and white alone */, bilevel = true /* clear or opaque */;
};

Kinds kindsOfRows(const BitmapImage& image, int first, int end) {
    const int w = image.pixelsWide();
    std::vector<uint32_t> row(static_cast<size_t>(w));
    Kinds k;
    for (int y = first; y < end; ++y) {
        imagepixels::premultipliedRow(image, y, row.data());
        for (int x = 0; x < w; ++x) {
            const Pixel p = unpremultiplied(row[size_t(x)]);
            k.opaque = k.opaque && p.a == 255;
            k.grey = k.grey && p.r == p.g && p.g == p.b;
            k.mono = k.mono && k.grey && (p.r == 0 || p.r == 255);
            k.bilevel = k.bilevel && (p.a == 0 || p.a == 255);
        }
    }
    return k;
}

// One sample of a plane: a byte, or a bit of one (the first pixel the highest, each row to a whole byte).
inline void put(uint8_t* row, int x, uint32_t value, bool bits) {
    if (!bits) row[x] = uint8_t(value);
    else if (value) row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
}

// The bytes of a row of the colour plane (RGB, grey or black and white) or
// of the alpha plane (bytes or bits) the kinds need.
size_t rowBytesOf(int w, const Kinds& k, bool alpha) {
    const size_t bits = (size_t(w) + 7) / 8;
    if (alpha) return k.bilevel ? bits : size_t(w);
    return k.grey ? (k.mono ? bits : size_t(w)) : 3 * size_t(w);
}

void writeRow(const BitmapImage& image, int y, const Kinds& k, bool alpha, uint32_t* pixels, uint8_t* out) {
    const int w = image.pixelsWide();
    imagepixels::premultipliedRow(image, y, pixels);
    const bool bits = alpha ? k.bilevel : k.grey && k.mono;
    if (bits) std::memset(out, 0, rowBytesOf(w, k, alpha));
    for (int x = 0; x < w; ++x) {
        const Pixel p = unpremultiplied(pixels[x]);
        if (alpha) put(out, x, p.a, bits);
        else if (k.grey) put(out, x, p.r, bits);
        else out[3 * x] = uint8_t(p.r), out[3 * x + 1] = uint8_t(p.g), out[3 * x + 2] = uint8_t(p.b);
    }
}

// Bytes from … to of a plane, its rows written as they are asked for: the
// plane never lies in memory whole.
void fillPlane(const BitmapImage& image, const Kinds& k, bool alpha, size_t from, size_t to, uint8_t* into) {
    const size_t rowBytes = rowBytesOf(image.pixelsWide(), k, alpha);
    thread_local std::vector<uint32_t> pixels;
    thread_local std::vector<uint8_t> row;
    pixels.resize(size_t(image.pixelsWide()));
    row.resize(rowBytes);
    for (size_t y = from / rowBytes; y * rowBytes < to; ++y) {
        writeRow(image, int(y), k, alpha, pixels.data(), row.data());
        const size_t first = std::max(from, y * rowBytes), end = std::min(to, (y + 1) * rowBytes);
        std::memcpy(into + (first - from), row.data() + (first - y * rowBytes), end - first);
    }
}

}  // namespace

std::optional<uint32_t> GraphicsPDFImages::add(const BitmapImage& image, bool interpolate) {
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    if (!writesLargeImages || w <= 0 || h <= 0 || int64_t(w) * h < kFromPixels) return std::nullopt;
    uint32_t colour = 0;
    do {
        if (++next_ > 0xFFFF) return std::nullopt;
        colour = kRed << 16 | next_;
    } while ((colour & 0xFFFF) == (kRed << 8 | kRed));
    // The kinds of pixel first, so that only the planes they need are made.
    const int parts = partsFor(h, kRowsPerPart);
    const auto rows = [&](int p) { return int(int64_t(h) * p / parts); };
    std::vector<Kinds> found(static_cast<size_t>(parts));
    runInParts(parts, [&](int p) { found[size_t(p)] = kindsOfRows(image, rows(p), rows(p + 1)); });
    Kinds k;
    for (const Kinds& f : found) {
        k.opaque = k.opaque && f.opaque;
        k.grey = k.grey && f.grey;
        k.mono = k.mono && f.mono;
        k.bilevel = k.bilevel && f.bilevel;
    }
    Written written;
    written.width = w;
    written.height = h;
    written.grey = k.grey;
    written.interpolate = interpolate;
    written.colourBits = k.grey && k.mono ? 1 : 8;
    written.maskBits = k.bilevel ? 1 : 8;
    // A plane of megabytes is written as it is deflated, in the parts'
    // threads; a smaller one (a few parts) is written whole on every thread first.
    const auto deflated = [&](bool alpha) {
        const size_t rowBytes = rowBytesOf(w, k, alpha), bytes = rowBytes * size_t(h);
        if (bytes >= kStreamedFrom)
            return Compression::deflateInParts(bytes, kLevel, [&](size_t from, size_t to, uint8_t* into) {
                fillPlane(image, k, alpha, from, to, into);
            });
        std::vector<uint8_t> plane(bytes);
        runInParts(parts, [&](int p) {
            std::vector<uint32_t> pixels(static_cast<size_t>(w));
            for (int y = rows(p); y < rows(p + 1); ++y)
                writeRow(image, y, k, alpha, pixels.data(), plane.data() + size_t(y) * rowBytes);
        });
        return Compression::deflateInParts(plane.data(), plane.size(), kLevel);
    };
    auto colourPlane = deflated(false);
    if (!colourPlane) return std::nullopt;
    written.colour = std::move(*colourPlane);
    if (!k.opaque) {
        auto alphaPlane = deflated(true);
        if (!alphaPlane) return std::nullopt;
        written.alpha = std::move(*alphaPlane);
    }
    images_.emplace(colour, std::move(written));
    return colour;
}

void GraphicsPDFImages::setWritesLargeImages(bool on) { writesLargeImages = on; }

const GraphicsPDFImages::Written* GraphicsPDFImages::find(uint32_t colour) const {
    const auto it = images_.find(colour);
    return it == images_.end() ? nullptr : &it->second;
}

}  // namespace platform
