/*
 * Shrinks, enlarges and crops bitmaps by averaging or copying whole bytes into a new bitmap,
 * leaving the source unchanged. Each operation checks its arguments, asks sameLayout for a result
 * in the source's sample format, and fills it row by row. A result can be the source itself, not a
 * copy: averaging answers it whenever it cannot work, and replication does so in some cases.
 * Cropping answers null on every failure.
 */
#include "shared/Quartz/VQBitmapEnlargement.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::shared_ptr<platform::BitmapImage> sameLayout(const platform::BitmapImage& b, int width, int height) {
    auto out = platform::BitmapImage::create(width, height, b.bitsPerSample(), b.samplesPerPixel(), b.hasAlpha(), b.colorSpace());
    // Keeps the points per pixel: 200 pixels over 100 points, reduced to 100 pixels, cover 50
    // points.
    if (out) out->setSize(width * b.pointWidth() / b.pixelsWide(), height * b.pointHeight() / b.pixelsHigh());
    return out;
}

// Passes 24 or 32 bits per pixel but not 1, 4 or 12, where a pixel could start inside a byte.
bool wholeBytes(const platform::BitmapImage& b) { return b.bitsPerPixel() % 8 == 0; }

// Rounded mean (halves away from zero) of n bytes.
uint8_t mean(const uint32_t sum, int n) { return static_cast<uint8_t>(std::lround(static_cast<double>(sum) / n)); }

} // namespace

VQBitmapEnlargement::Bitmap VQBitmapEnlargement::averageXPixels(const std::shared_ptr<const platform::BitmapImage>& b, int n) {
    // An n above the width would leave no column at all, so the bitmap is answered as it is.
    if (!b || n <= 1 || b->pixelsWide() / n <= 0) return b;
    if (!wholeBytes(*b)) {
        VQMessageCenter::addMessage("NSBitmapImageRep - averageXPixels: only support 8 bit boundaries.");
        return b;
    }
    // Integer division drops the columns left over on the right: 10 pixels with n 3 give 3
    // columns, and the tenth is not read.
    const int w = b->pixelsWide() / n, bpp = b->bitsPerPixel() / 8;
    auto out = sameLayout(*b, w, b->pixelsHigh());
    if (!out) return b;
    for (int y = 0; y < b->pixelsHigh(); ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < bpp; ++k) {
                // Byte k of a pixel is averaged only with byte k of its neighbours in the group,
                // so different components do not mix. Values 10 and 13 give 11.5, stored as 12.
                uint32_t sum = 0;
                for (int i = 0; i < n; ++i) sum += b->row(y)[(x * n + i) * bpp + k];
                out->mutableRow(y)[x * bpp + k] = mean(sum, n);
            }
    return out;
}

VQBitmapEnlargement::Bitmap VQBitmapEnlargement::averageYPixels(const std::shared_ptr<const platform::BitmapImage>& b, int n) {
    if (!b || n <= 1 || b->pixelsHigh() / n <= 0) return b;
    if (!wholeBytes(*b)) {
        VQMessageCenter::addMessage("NSBitmapImageRep - averageXPixels: only support 8 bit boundaries.");
        return b;
    }
    // Counts the bytes that hold pixels, so any padding at the end of a row is left out.
    const int h = b->pixelsHigh() / n, rowBytes = b->pixelsWide() * b->bitsPerPixel() / 8;
    auto out = sameLayout(*b, b->pixelsWide(), h);
    if (!out) return b;
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < rowBytes; ++k) {
            uint32_t sum = 0;
            // Result row y takes source rows y·n to y·n + n - 1; leftover rows at the bottom are
            // not read.
            for (int i = 0; i < n; ++i) sum += b->row(y * n + i)[k];
            out->mutableRow(y)[k] = mean(sum, n);
        }
    return out;
}

VQBitmapEnlargement::Bitmap VQBitmapEnlargement::replicateRowColumn(const std::shared_ptr<const platform::BitmapImage>& b, int a, int c) {
    if (!b || a < 1 || c < 1) return nullptr;
    if (a == 1 && c == 1) return b;
    if (!wholeBytes(*b)) {
        VQMessageCenter::addMessage("NSBitmapImageRep - enlargeBy: only support 8 bit boundaries.");
        return b;
    }
    // The product is formed in 64 bits, as it could overflow an int, and is tested before any
    // memory is requested. A bitmap of 1000 by 1000 enlarged 2 by 2 has exactly 4000000 pixels and
    // still passes.
    if (static_cast<int64_t>(b->pixelsWide()) * b->pixelsHigh() * a * c > 4000000) {
        VQMessageCenter::addMessage("NSBitmapImageRep - enlargeBy: Over the maximum size");
        return nullptr;
    }
    const int bpp = b->bitsPerPixel() / 8;
    auto out = sameLayout(*b, b->pixelsWide() * a, b->pixelsHigh() * c);
    if (!out) return nullptr;
    for (int y = 0; y < out->pixelsHigh(); ++y) {
        const uint8_t* in = b->row(y / c);
        uint8_t* o = out->mutableRow(y);
        // Integer division repeats the source pixels: with a = 3, result columns 0 to 2 read
        // column 0 and 3 to 5 read column 1.
        for (int x = 0; x < out->pixelsWide(); ++x) std::memcpy(o + x * bpp, in + (x / a) * bpp, static_cast<size_t>(bpp));
    }
    return out;
}

VQBitmapEnlargement::Bitmap VQBitmapEnlargement::cropOutColumnsRows(const std::shared_ptr<const platform::BitmapImage>& b,
                                                        VQPixelRange columns, VQPixelRange rows) {
    if (!b) return nullptr;
    if (!wholeBytes(*b)) {
        VQMessageCenter::addMessage("NSBitmapImageRep - cropOutRows:columns: only support 8 bit boundaries.");
        return nullptr;
    }
    // A range that passes an edge is refused whole, not clipped; the copy below relies on this to
    // stay inside the source rows.
    if (columns.location < 0 || rows.location < 0 || columns.length < 1 || rows.length < 1 ||
        columns.location + columns.length > b->pixelsWide() || rows.location + rows.length > b->pixelsHigh()) {
        VQMessageCenter::addMessage("NSBitmapImageRep - cropOutRows:columns: rows out of range.");
        return nullptr;
    }
    const int bpp = b->bitsPerPixel() / 8;
    auto out = sameLayout(*b, static_cast<int>(columns.length), static_cast<int>(rows.length));
    if (!out) return nullptr;
    for (int y = 0; y < out->pixelsHigh(); ++y) {
        // Rows count from the bottom edge; the bitmap's first row is the top.
        const int fromBottom = static_cast<int>(rows.location) + (out->pixelsHigh() - 1 - y);
        // With 10 rows, location 2 and length 3, result row 0 is 4 from the bottom and reads
        // source row 5; result row 2 reads row 7. The picture therefore stays upright.
        const uint8_t* in = b->row(b->pixelsHigh() - 1 - fromBottom);
        std::memcpy(out->mutableRow(y), in + columns.location * bpp, static_cast<size_t>(columns.length * bpp));
    }
    return out;
}
