#pragma once
// The pixels of two bitmaps of one size side by side, for tests that hold
// one drawing against another.
#include <cstdint>

#include "platform/ImageIO/BitmapImage.h"

namespace bitmap_pixel_pairs {

// Calls pair(p, q) with the RGBA of each pixel of `a` and of `b` there.
template <class Pair>
void forEachPixel(const platform::BitmapImage& a, const platform::BitmapImage& b, Pair&& pair) {
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            pair(p, q);
        }
}

}  // namespace bitmap_pixel_pairs
