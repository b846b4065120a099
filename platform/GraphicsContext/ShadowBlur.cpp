/*
 * Approximates a Gaussian blur on 8-bit samples by running three box averages along the rows and
 * the columns. boxWidths turns the deviation into three odd widths, and blurChannel applies each
 * through boxLine, rows into a second float buffer and columns back into the first, rounding once
 * at the end.
 */
#include "platform/GraphicsContext/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform::ShadowBlur {

std::array<int, 3> boxWidths(double sigma) {
    std::array<int, 3> widths{1, 1, 1};
    if (!(sigma > 0) || !std::isfinite(sigma)) return widths;
    // Three boxes of widths wl (the first m) and wl + 2 (the rest): the sum
    // of their variances (w² − 1) / 12 is closest to σ².
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int wl = int(std::floor(ideal));
    // An even width has no centre sample and would shift the picture by half a pixel.
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    // For sigma 2, ideal is 4.12, wl drops from 4 to 3, m is 1.5 rounded to 2, and the widths are
    // 3, 3 and 5.
    const double m = std::round((12 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4));
    for (int i = 0; i < 3; ++i) widths[size_t(i)] = i < m ? wl : wu;
    return widths;
}

namespace {

// One box pass of radius r along a line of n samples `step` apart.
void boxLine(const float* in, float* out, int n, int step, int r) {
    const float scale = 1.0f / float(2 * r + 1);
    double sum = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[i * step];
    for (int i = 0; i < n; ++i) {
        out[i * step] = float(sum) * scale;
        const int enter = i + r + 1, leave = i - r;
        if (enter < n) sum += in[enter * step];
        // Reads a sample whose place in out is already written, so in and out must be different
        // buffers.
        if (leave >= 0) sum -= in[leave * step];
    }
}

}  // namespace

void blurChannel(uint8_t* samples, int w, int h, int stride, double sigma) {
    if (w <= 0 || h <= 0) return;
    const std::array<int, 3> widths = boxWidths(sigma);
    if (widths[0] == 1 && widths[1] == 1 && widths[2] == 1) return;
    std::vector<float> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[size_t(y) * size_t(w) + size_t(x)] = samples[std::ptrdiff_t(y) * stride + x];
    for (int width : widths) {
        const int r = (width - 1) / 2;
        if (r == 0) continue;
        for (int y = 0; y < h; ++y) boxLine(&a[size_t(y) * size_t(w)], &b[size_t(y) * size_t(w)], w, 1, r);
        // The column pass ends in a, where the next round and the final copy read.
        for (int x = 0; x < w; ++x) boxLine(&b[size_t(x)], &a[size_t(x)], h, w, r);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            samples[std::ptrdiff_t(y) * stride + x] =
                uint8_t(std::clamp(std::lround(a[size_t(y) * size_t(w) + size_t(x)]), 0L, 255L));
}

}  // namespace platform::ShadowBlur
