#pragma once
// The pixels of an image as the drawing library takes them (inside the
// module only): one native 32-bit word a pixel, alpha in the top byte, the
// colours premultiplied by it, each (c·a + 127) / 255. Rows of 8-bit samples
// are read straight from the image's bytes; other images pixel by pixel.
#include <cstdint>

namespace platform {
class BitmapImage;
}

namespace platform::imagepixels {

// Row y of the image (its first row at the top) into image.pixelsWide() words at `to`.
void premultipliedRow(const BitmapImage& image, int y, uint32_t* to);

// The same pixel by pixel through the image's RGBA reading, for any image.
void premultipliedRowBySamples(const BitmapImage& image, int y, uint32_t* to);

}  // namespace platform::imagepixels
