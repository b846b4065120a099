#pragma once
// Pixel operations on bitmaps that let the scalar field images and the
// magnifier redraw only the visible part of a large image at the
// resolution it is shown in: averaging neighbouring pixels, replicating
// pixels into blocks and cutting out a block of columns and rows. Each
// answers a new bitmap of the same sample layout (or as stated).
#include <cstdint>
#include <memory>

#include "platform/ImageIO/BitmapImage.h"

struct VQPixelRange {
    int64_t location = 0;
    int64_t length = 0;
};

// The platform bitmap's enlargement operations; each takes the bitmap it
// works on first.
class VQBitmapEnlargement {
public:
    using Bitmap = std::shared_ptr<const platform::BitmapImage>;

    // Width ⌊w/n⌋; each byte the rounded mean of the same byte of n
    // neighbours in the row. The bitmap itself for n ≤ 1 or nothing left.
    static Bitmap averageXPixels(const Bitmap& bitmap, int n);
    // The same for groups of n rows.
    static Bitmap averageYPixels(const Bitmap& bitmap, int n);
    // Every pixel a block a wide and b high; none for a or b below 1 or
    // more than 4,000,000 result pixels ("... Over the maximum size"); the
    // bitmap itself for 1 x 1.
    static Bitmap replicateRowColumn(const Bitmap& bitmap, int a, int b);
    // Those columns and rows (rows counted from the bottom edge); the size
    // in points in proportion; none for ranges beyond the bitmap.
    static Bitmap cropOutColumnsRows(const Bitmap& bitmap, VQPixelRange columns, VQPixelRange rows);
};
