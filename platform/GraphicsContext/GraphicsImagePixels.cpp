#include "platform/GraphicsContext/GraphicsImagePixels.h"

#include "platform/ImageIO/BitmapImage.h"

namespace platform::imagepixels {

namespace {

inline uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The two ends, which most pixels of a drawing have, come out of the rounding as they are.
    if (a == 0) return 0;
    if (a == 255) return 0xff000000u | (r << 16) | (g << 8) | b;
    auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
}

// 8-bit samples, `step` bytes a pixel: grey (one sample) or colour (three),
// alpha in the sample after them or none (opaque).
template <bool Colour, bool Alpha>
void eightBitRow(const uint8_t* from, int step, int n, uint32_t* to) {
    for (int x = 0; x < n; ++x, from += step) {
        if constexpr (Colour) {
            to[x] = premultiplied(from[0], from[1], from[2], Alpha ? from[3] : 255);
        } else {
            const uint32_t v = from[0];
            to[x] = premultiplied(v, v, v, Alpha ? from[1] : 255);
        }
    }
}

}  // namespace

void premultipliedRowBySamples(const BitmapImage& image, int y, uint32_t* to) {
    const int w = image.pixelsWide();
    for (int x = 0; x < w; ++x) {
        uint8_t p[4];
        image.rgbaAt(x, y, p);
        to[x] = premultiplied(p[0], p[1], p[2], p[3]);
    }
}

void premultipliedRow(const BitmapImage& image, int y, uint32_t* to) {
    const int spp = image.samplesPerPixel();
    const bool colour = image.isColor(), alpha = image.hasAlpha();
    // The samples the RGBA reading takes must all be there: anything else goes pixel by pixel.
    const int needed = (colour ? 3 : 1) + (alpha ? 1 : 0);
    if (image.bitsPerSample() != 8 || spp < needed || spp > 4) return premultipliedRowBySamples(image, y, to);
    const uint8_t* from = image.row(y);
    const int w = image.pixelsWide();
    if (colour) {
        if (alpha) eightBitRow<true, true>(from, spp, w, to);
        else eightBitRow<true, false>(from, spp, w, to);
    } else {
        if (alpha) eightBitRow<false, true>(from, spp, w, to);
        else eightBitRow<false, false>(from, spp, w, to);
    }
}

}  // namespace platform::imagepixels
