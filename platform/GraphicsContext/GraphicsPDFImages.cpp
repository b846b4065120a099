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

// Row y of the colour plane into `colour` and of the alpha plane into
// `alpha`, each unless none; `pixels` holds a row of the image.
void writeRow(const BitmapImage& image, int y, const Kinds& k, uint32_t* pixels, uint8_t* colour, uint8_t* alpha) {
    const int w = image.pixelsWide();
    imagepixels::premultipliedRow(image, y, pixels);
    const bool colourBits = k.grey && k.mono, alphaBits = k.bilevel;
    if (colour && colourBits) std::memset(colour, 0, rowBytesOf(w, k, false));
    if (alpha && alphaBits) std::memset(alpha, 0, rowBytesOf(w, k, true));
    for (int x = 0; x < w; ++x) {
        const Pixel p = unpremultiplied(pixels[x]);
        if (alpha) put(alpha, x, p.a, alphaBits);
        if (!colour) continue;
        if (k.grey) put(colour, x, p.r, colourBits);
        else colour[3 * x] = uint8_t(p.r), colour[3 * x + 1] = uint8_t(p.g), colour[3 * x + 2] = uint8_t(p.b);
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
        writeRow(image, int(y), k, pixels.data(), alpha ? nullptr : row.data(), alpha ? row.data() : nullptr);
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
    // threads; smaller ones (a few parts) are written whole first, both in
    // one pass on every thread.
    const size_t colourRow = rowBytesOf(w, k, false), alphaRow = k.opaque ? 0 : rowBytesOf(w, k, true);
    const bool colourStreamed = colourRow * size_t(h) >= kStreamedFrom;
    const bool alphaStreamed = alphaRow * size_t(h) >= kStreamedFrom;
    std::vector<uint8_t> colourPlane(colourStreamed ? 0 : colourRow * size_t(h));
    std::vector<uint8_t> alphaPlane(alphaStreamed ? 0 : alphaRow * size_t(h));
    if (!colourPlane.empty() || !alphaPlane.empty())
        runInParts(parts, [&](int p) {
            std::vector<uint32_t> pixels(static_cast<size_t>(w));
            for (int y = rows(p); y < rows(p + 1); ++y)
                writeRow(image, y, k, pixels.data(),
                         colourPlane.empty() ? nullptr : &colourPlane[size_t(y) * colourRow],
                         alphaPlane.empty() ? nullptr : &alphaPlane[size_t(y) * alphaRow]);
        });
    const auto deflated = [&](bool alpha, bool streamed, const std::vector<uint8_t>& plane, size_t rowBytes) {
        if (!streamed) return Compression::deflateInParts(plane.data(), plane.size(), kLevel);
        return Compression::deflateInParts(rowBytes * size_t(h), kLevel, [&](size_t from, size_t to, uint8_t* into) {
            fillPlane(image, k, alpha, from, to, into);
        });
    };
    auto colourDeflated = deflated(false, colourStreamed, colourPlane, colourRow);
    if (!colourDeflated) return std::nullopt;
    written.colour = std::move(*colourDeflated);
    if (!k.opaque) {
        auto alphaDeflated = deflated(true, alphaStreamed, alphaPlane, alphaRow);
        if (!alphaDeflated) return std::nullopt;
        written.alpha = std::move(*alphaDeflated);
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
