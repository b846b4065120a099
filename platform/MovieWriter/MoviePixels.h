#pragma once
// The conversion of movie frames into the planes the H.264 encoder takes:
// 8-bit 4:2:0 in the video range of BT.601 (the conversion the format
// library applies by default), each chroma sample the mean of its 2 × 2
// pixels. Pixels beyond the frame's width and height, up to the coded
// size, are white.
#include <cstdint>
#include <vector>

namespace platform::moviepixels {

struct Planes {
    int width = 0, height = 0;  // the coded size, even
    std::vector<uint8_t> y, u, v;  // rows of width, width/2 and width/2 bytes
};

// The bytes of one pixel in memory: ARGB and RGBA as bytes in that order
// (straight colours); PremultipliedWords as one native 32-bit word, alpha
// in the top byte and the colours premultiplied by it (the drawing
// library's bitmaps), translucent pixels taken back to straight colours
// first.
enum class Order { ARGB, RGBA, PremultipliedWords };

// width × height opaque pixels, rows `stride` bytes apart.
void toYUV420(const uint8_t* pixels, int64_t stride, int width, int height, Order order, Planes& out);
inline void toYUV420(const uint8_t* argb, int64_t stride, int width, int height, Planes& out) {
    toYUV420(argb, stride, width, height, Order::ARGB, out);
}

}  // namespace platform::moviepixels
