#include "platform/MovieWriter/MoviePixels.h"

#include <algorithm>

#include "platform/Threads/ParallelParts.h"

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

// Two rows of pixels (R at byte R, G at R + 1, B at R + 2) into two rows of
// luma and one of each chroma; `pairs` pixel pairs.
template <int R>
void rowPair(const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* lumaTop, uint8_t* lumaBottom,
             uint8_t* cb, uint8_t* cr) {
    for (int i = 0; i < pairs; ++i, top += 8, bottom += 8) {
        const int r0 = top[R], g0 = top[R + 1], b0 = top[R + 2];
        const int r1 = top[R + 4], g1 = top[R + 5], b1 = top[R + 6];
        const int r2 = bottom[R], g2 = bottom[R + 1], b2 = bottom[R + 2];
        const int r3 = bottom[R + 4], g3 = bottom[R + 5], b3 = bottom[R + 6];
        lumaTop[2 * i] = luma(r0, g0, b0);
        lumaTop[2 * i + 1] = luma(r1, g1, b1);
        lumaBottom[2 * i] = luma(r2, g2, b2);
        lumaBottom[2 * i + 1] = luma(r3, g3, b3);
        const int r = r0 + r1 + r2 + r3, g = g0 + g1 + g2 + g3, b = b0 + b1 + b2 + b3;
        cb[i] = blueDifference(r, g, b);
        cr[i] = redDifference(r, g, b);
    }
}

// Row pairs first … last − 1 of the frame.
template <int R>
void convertRows(const uint8_t* pixels, int64_t stride, int width, int height, int first, int last, Planes& out) {
    const int w = out.width;
    // Rows and the last column beyond the frame are white; a copy of a row
    // with its white end is used where the width is odd.
    std::vector<uint8_t> white(size_t(4) * w, 0xff), padded[2];
    for (int pair = first; pair < last; ++pair) {
        const int y = 2 * pair;
        const uint8_t* rows[2];
        for (int k = 0; k < 2; ++k) {
            const int at = y + k;
            if (at >= height) {
                rows[k] = white.data();
            } else if (width % 2) {
                padded[k].assign(white.begin(), white.end());
                std::copy_n(pixels + stride * at, size_t(4) * width, padded[k].data());
                rows[k] = padded[k].data();
            } else {
                rows[k] = pixels + stride * at;
            }
        }
        rowPair<R>(rows[0], rows[1], w / 2, out.y.data() + size_t(w) * y, out.y.data() + size_t(w) * (y + 1),
                   out.u.data() + size_t(w / 2) * (y / 2), out.v.data() + size_t(w / 2) * (y / 2));
    }
}

// A large frame is converted in bands of row pairs at once: the rendering
// thread that waits for it is what the movie waits for.
template <int R>
void convert(const uint8_t* pixels, int64_t stride, int width, int height, Planes& out) {
    const int pairs = out.height / 2;
    const int parts = std::min(partsFor(int64_t(out.width) * out.height, int64_t(1) << 18), std::max(1, pairs));
    runInParts(parts, [&](int part) {
        convertRows<R>(pixels, stride, width, height, int(int64_t(pairs) * part / parts),
                       int(int64_t(pairs) * (part + 1) / parts), out);
    });
}

}  // namespace

void toYUV420(const uint8_t* pixels, int64_t stride, int width, int height, Order order, Planes& out) {
    out.width = width + width % 2;
    out.height = height + height % 2;
    out.y.resize(size_t(out.width) * out.height);
    out.u.resize(size_t(out.width / 2) * (out.height / 2));
    out.v.resize(out.u.size());
    if (order == Order::ARGB)
        convert<1>(pixels, stride, width, height, out);
    else
        convert<0>(pixels, stride, width, height, out);
}

}  // namespace platform::moviepixels
