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

// Width ⌊w/n⌋; each byte the rounded mean of the same byte of n neighbours
// in the row. The bitmap itself for n ≤ 1 or nothing left.
std::shared_ptr<const platform::BitmapImage> VQAverageXPixels(const std::shared_ptr<const platform::BitmapImage>& bitmap, int n);
// The same for groups of n rows.
std::shared_ptr<const platform::BitmapImage> VQAverageYPixels(const std::shared_ptr<const platform::BitmapImage>& bitmap, int n);
// Every pixel a block a wide and b high; none for a or b below 1 or more
// than 4,000,000 result pixels ("... Over the maximum size"); the bitmap
// itself for 1 x 1.
std::shared_ptr<const platform::BitmapImage> VQReplicateRowColumn(const std::shared_ptr<const platform::BitmapImage>& bitmap, int a,
                                                        int b);
// Those columns and rows (rows counted from the bottom edge); the size in
// points in proportion; none for ranges beyond the bitmap.
std::shared_ptr<const platform::BitmapImage> VQCropOutColumnsRows(const std::shared_ptr<const platform::BitmapImage>& bitmap,
                                                        VQPixelRange columns, VQPixelRange rows);
