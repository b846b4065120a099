#include "platform/MovieWriter/MoviePixels.h"

#include <algorithm>

namespace platform::moviepixels {

namespace {

// BT.601 in the video range (Y 16-235, Cb and Cr 16-240 around 128), the
// weights scaled by 2^16 and rounded to the nearest step.
inline uint8_t luma(int r, int g, int b) {
    return uint8_t((16829 * r + 33039 * g + 6416 * b + (16 << 16) + (1 << 15)) >> 16);
}
// r, g and b here are sums of four pixels, so the weights are a quarter.
inline uint8_t blueDifference(int r, int g, int b) {
    return uint8_t((-9714 * r - 19071 * g + 28785 * b + (128 << 18) + (1 << 17)) >> 18);
}
inline uint8_t redDifference(int r, int g, int b) {
    return uint8_t((28785 * r - 24103 * g - 4682 * b + (128 << 18) + (1 << 17)) >> 18);
}

}  // namespace

void toYUV420(const uint8_t* argb, int64_t stride, int width, int height, Planes& out) {
    const int w = width + width % 2, h = height + height % 2;
    out.width = w;
    out.height = h;
    out.y.resize(size_t(w) * h);
    out.u.resize(size_t(w / 2) * (h / 2));
    out.v.resize(out.u.size());
    // One row of white for the padding beyond the frame.
    std::vector<uint8_t> white(size_t(4) * w, 0xff);
    const auto row = [&](int y) -> const uint8_t* { return y < height ? argb + stride * y : white.data(); };
    for (int y = 0; y < h; y += 2) {
        const uint8_t* top = row(y);
        const uint8_t* bottom = row(y + 1);
        uint8_t* lumaTop = out.y.data() + size_t(w) * y;
        uint8_t* lumaBottom = lumaTop + w;
        uint8_t* cb = out.u.data() + size_t(w / 2) * (y / 2);
        uint8_t* cr = out.v.data() + size_t(w / 2) * (y / 2);
        for (int x = 0; x < w; x += 2) {
            // A pixel beyond the width is white.
            const auto at = [&](const uint8_t* r, int px) -> const uint8_t* { return px < width ? r + 4 * px : white.data(); };
            const uint8_t* p[4] = {at(top, x), at(top, x + 1), at(bottom, x), at(bottom, x + 1)};
            lumaTop[x] = luma(p[0][1], p[0][2], p[0][3]);
            lumaTop[x + 1] = luma(p[1][1], p[1][2], p[1][3]);
            lumaBottom[x] = luma(p[2][1], p[2][2], p[2][3]);
            lumaBottom[x + 1] = luma(p[3][1], p[3][2], p[3][3]);
            const int r = p[0][1] + p[1][1] + p[2][1] + p[3][1];
            const int g = p[0][2] + p[1][2] + p[2][2] + p[3][2];
            const int b = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            cb[x / 2] = blueDifference(r, g, b);
            cr[x / 2] = redDifference(r, g, b);
        }
    }
}

}  // namespace platform::moviepixels
