#include "platform/GraphicsContext/GraphicsPDFImages.h"

#include <algorithm>
#include <atomic>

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

std::atomic<bool> writesLargeImages{true};

// Rows first … end of the image as cairo writes them: each premultiplied
// pixel unpremultiplied (black where it is clear), RGB and alpha planes.
// Clears *opaque, *grey, *mono (black and white alone) or *bilevel (every
// alpha clear or opaque) at the first pixel that is not.
void planeRows(const BitmapImage& image, int first, int end, uint8_t* rgb, uint8_t* alpha, std::atomic<bool>& opaque,
               std::atomic<bool>& grey, std::atomic<bool>& mono, std::atomic<bool>& bilevel) {
    const int w = image.pixelsWide();
    std::vector<uint32_t> row(static_cast<size_t>(w));
    bool allOpaque = true, allGrey = true, allMono = true, allBilevel = true;
    for (int y = first; y < end; ++y) {
        imagepixels::premultipliedRow(image, y, row.data());
        uint8_t* c = rgb + static_cast<size_t>(y) * size_t(w) * 3;
        uint8_t* a = alpha + static_cast<size_t>(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[size_t(x)];
            const uint32_t pa = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (pa == 0) {
                r = g = b = 0;
            } else if (pa != 255) {
                r = (r * 255 + pa / 2) / pa;
                g = (g * 255 + pa / 2) / pa;
                b = (b * 255 + pa / 2) / pa;
            }
            c[3 * x] = uint8_t(r), c[3 * x + 1] = uint8_t(g), c[3 * x + 2] = uint8_t(b);
            a[x] = uint8_t(pa);
            allOpaque = allOpaque && pa == 255;
            allGrey = allGrey && r == g && g == b;
            allMono = allMono && allGrey && (r == 0 || r == 255);
            allBilevel = allBilevel && (pa == 0 || pa == 255);
        }
    }
    if (!allMono) mono = false;
    if (!allBilevel) bilevel = false;
    if (!allOpaque) opaque = false;
    if (!allGrey) grey = false;
}

// Rows first … end of a plane of 0 and 255 packed eight pixels a
// byte, the first the highest bit, each row to a whole byte (PDF's one-bit samples).
void packRows(const uint8_t* plane, int w, int first, int end, uint8_t* bits) {
    const size_t rowBytes = (size_t(w) + 7) / 8;
    for (int y = first; y < end; ++y) {
        const uint8_t* a = plane + size_t(y) * size_t(w);
        uint8_t* out = bits + size_t(y) * rowBytes;
        for (size_t k = 0; k < rowBytes; ++k) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const size_t x = 8 * k + size_t(bit);
                if (x < size_t(w) && a[x]) byte |= uint8_t(0x80 >> bit);
            }
            out[k] = byte;
        }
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
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> rgb(pixels * 3), alpha(pixels);
    std::atomic<bool> opaque{true}, grey{true}, mono{true}, bilevel{true};
    const int parts = partsFor(h, kRowsPerPart);
    const auto rows = [&](int p) { return int(int64_t(h) * p / parts); };
    runInParts(parts, [&](int p) {
        planeRows(image, rows(p), rows(p + 1), rgb.data(), alpha.data(), opaque, grey, mono, bilevel);
    });
    // One bit a sample where two values are all there is, as cairo writes them.
    const auto packed = [&](const std::vector<uint8_t>& plane) {
        std::vector<uint8_t> bits((size_t(w) + 7) / 8 * size_t(h));
        runInParts(parts, [&](int p) { packRows(plane.data(), w, rows(p), rows(p + 1), bits.data()); });
        return bits;
    };
    if (grey) {
        std::vector<uint8_t> white(pixels);
        runInParts(parts, [&](int p) {
            for (size_t k = size_t(rows(p)) * size_t(w), end = size_t(rows(p + 1)) * size_t(w); k < end; ++k)
                white[k] = rgb[3 * k];
        });
        rgb = mono ? packed(white) : std::move(white);
    }
    if (!opaque && bilevel) alpha = packed(alpha);
    Written written;
    written.width = w;
    written.height = h;
    written.grey = grey;
    written.interpolate = interpolate;
    written.colourBits = grey && mono ? 1 : 8;
    written.maskBits = bilevel ? 1 : 8;
    auto colourPlane = Compression::deflateInParts(rgb.data(), rgb.size(), kLevel);
    if (!colourPlane) return std::nullopt;
    written.colour = std::move(*colourPlane);
    if (!opaque) {
        auto alphaPlane = Compression::deflateInParts(alpha.data(), alpha.size(), kLevel);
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
