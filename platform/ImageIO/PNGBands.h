#pragma once
// Large PNG images written in horizontal bands that are filtered and
// deflated at once on several processors, then joined into one zlib stream
// (each band but the last ends on a sync flush, which leaves the stream at
// a byte boundary, and the bands' checksums are combined). The file holds
// what libpng's writer puts in one: IHDR, sRGB, pHYs, the IDAT chunks and
// IEND. Internal to the ImageIO module.
#include <cstdint>
#include <optional>

#include "platform/ImageIO/ImageIO.h"

namespace platform::ImageIO::detail {

// The PNG of an image with 8-bit samples, every row "up"-filtered against
// the one above (the first row unfiltered), deflated at `level`; the PNG
// colour type and the resolution in pixels per metre are the caller's. None when
// the image is better written by libpng: too small to be worth bands, only
// one processor to run them on, or wider than libpng takes (its refusal
// then gives the reason).
std::optional<Bytes> encodePNGInBands(const BitmapImage& image, int colorType, int level, uint32_t pixelsPerMetreX,
                                      uint32_t pixelsPerMetreY);

}  // namespace platform::ImageIO::detail
