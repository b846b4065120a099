#include "platform/MovieWriter/MoviePixels.h"

#include <algorithm>
#include <cstring>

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

// A pixel's straight colours.
struct RGB {
    int r, g, b;
};

// Pixels as bytes, R at byte R, G at R + 1, B at R + 2.
template <int R>
struct BytePixel {
    static RGB at(const uint8_t* p) { return {p[R], p[R + 1], p[R + 2]}; }
};

// Pixels as native words, alpha on top and the colours premultiplied by it
// (the drawing library's own); translucent ones are taken back to straight
// colours as the bitmaps' conversion does.
struct PremultipliedWord {
    static RGB at(const uint8_t* p) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        if ((w >> 24) != 255) [[unlikely]]
            return translucent(w);
        return {int((w >> 16) & 0xff), int((w >> 8) & 0xff), int(w & 0xff)};
    }
    [[gnu::noinline]] static RGB translucent(uint32_t w) {
        const uint32_t a = w >> 24;
        uint32_t c[3] = {(w >> 16) & 0xff, (w >> 8) & 0xff, w & 0xff};
        for (uint32_t& v : c) v = a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a);
        return {int(c[0]), int(c[1]), int(c[2])};
    }
};

// Two luma samples repeated over the pixel pairs [from, to) of a row.
inline void repeatPairs(uint8_t* row, int from, int to, uint8_t left, uint8_t right) {
    if (left == right) {
        std::memset(row + 2 * from, left, size_t(2) * size_t(to - from));
        return;
    }
    for (int i = from; i < to; ++i) row[2 * i] = left, row[2 * i + 1] = right;
}

// Two rows of pixels into two rows of luma and one of each chroma; `pairs`
// pixel pairs. Most of a graph's frame is one plain colour, so the 2 × 2
// blocks that follow one with the same bytes repeat its samples (they
// depend on nothing else) and are filled at once.
template <class Pixel>
void rowPair(const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* lumaTop, uint8_t* lumaBottom,
             uint8_t* cb, uint8_t* cr) {
    for (int i = 0; i < pairs;) {
        const uint8_t* t = top + size_t(8) * size_t(i);
        const uint8_t* b = bottom + size_t(8) * size_t(i);
        const RGB p0 = Pixel::at(t), p1 = Pixel::at(t + 4), p2 = Pixel::at(b), p3 = Pixel::at(b + 4);
        const int r = p0.r + p1.r + p2.r + p3.r, g = p0.g + p1.g + p2.g + p3.g, bl = p0.b + p1.b + p2.b + p3.b;
        const uint8_t y0 = luma(p0.r, p0.g, p0.b), y1 = luma(p1.r, p1.g, p1.b);
        const uint8_t y2 = luma(p2.r, p2.g, p2.b), y3 = luma(p3.r, p3.g, p3.b);
        const uint8_t u = blueDifference(r, g, bl), v = redDifference(r, g, bl);
        uint64_t topBytes, bottomBytes;
        std::memcpy(&topBytes, t, 8);
        std::memcpy(&bottomBytes, b, 8);
        int j = i + 1;
        for (; j < pairs; ++j) {
            uint64_t nextTop, nextBottom;
            std::memcpy(&nextTop, top + size_t(8) * size_t(j), 8);
            std::memcpy(&nextBottom, bottom + size_t(8) * size_t(j), 8);
            if (nextTop != topBytes || nextBottom != bottomBytes) break;
        }
        repeatPairs(lumaTop, i, j, y0, y1);
        repeatPairs(lumaBottom, i, j, y2, y3);
        std::memset(cb + i, u, size_t(j - i));
        std::memset(cr + i, v, size_t(j - i));
        i = j;
    }
}

// Row pairs first … last − 1 of the frame.
template <class Pixel>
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
        uint8_t* const lumaTop = out.y.data() + size_t(w) * y;
        uint8_t* const lumaBottom = lumaTop + w;
        uint8_t* const cb = out.u.data() + size_t(w / 2) * (y / 2);
        uint8_t* const cr = out.v.data() + size_t(w / 2) * (y / 2);
        rowPair<Pixel>(rows[0], rows[1], w / 2, lumaTop, lumaBottom, cb, cr);
    }
}

// A large frame is converted in bands of row pairs at once: the rendering
// thread that waits for it is what the movie waits for.
template <class Pixel>
void convert(const uint8_t* pixels, int64_t stride, int width, int height, Planes& out) {
    const int pairs = out.height / 2;
    const int parts = std::min(partsFor(int64_t(out.width) * out.height, int64_t(1) << 18), std::max(1, pairs));
    runInParts(parts, [&](int part) {
        convertRows<Pixel>(pixels, stride, width, height, int(int64_t(pairs) * part / parts),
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
    switch (order) {
    case Order::ARGB: convert<BytePixel<1>>(pixels, stride, width, height, out); break;
    case Order::RGBA: convert<BytePixel<0>>(pixels, stride, width, height, out); break;
    case Order::PremultipliedWords: convert<PremultipliedWord>(pixels, stride, width, height, out); break;
    }
}

}  // namespace platform::moviepixels
