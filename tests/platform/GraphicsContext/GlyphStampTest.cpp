// A glyph's coverage stamped into a text mask must accumulate as a glyph
// composited over another does, on processors with and without the wider
// registers alike (rows two at a time, and an odd row left over).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/GraphicsContext/GraphicsGlyphStamp.h"

using namespace platform;

namespace {

unsigned rounded(unsigned a, unsigned b) { return unsigned(std::lround(a * b / 255.0)); }

}  // namespace

// Every mask value (one per row) under every coverage value (one per
// column), opaque and translucent; rows stamped a second time in part.
TEST(GlyphStamp, EveryMaskValueUnderEveryCoverageAccumulatesAsOver) {
    const long n = 256, stride = n + 16;
    std::vector<uint8_t> cover(size_t(stride) * 256);
    for (long y = 0; y < 256; ++y)
        for (long x = 0; x < n; ++x) cover[size_t(y * stride + x)] = uint8_t((x + 37 * y) % 256);
    for (const unsigned alpha : {255u, 254u, 128u, 77u, 1u, 0u})
        for (auto stamp : {&glyphstamp::stampRows, &glyphstamp::stampRowsWithoutTheWidest, &glyphstamp::stampRowsNarrow}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha
                                            << (stamp == &glyphstamp::stampRows                   ? ""
                                                : stamp == &glyphstamp::stampRowsWithoutTheWidest ? ", without the widest"
                                                                                                  : ", narrow"));
            std::vector<uint8_t> mask(size_t(stride) * 256), expected(mask.size());
            for (long y = 0; y < 256; ++y)
                for (long x = 0; x < stride; ++x) mask[size_t(y * stride + x)] = uint8_t(y);
            expected = mask;
            const auto over = [&](long y, long x) {
                const unsigned m = expected[size_t(y * stride + x)], c = rounded(cover[size_t(y * stride + x)], alpha);
                expected[size_t(y * stride + x)] = uint8_t(m + c - rounded(m, c));
            };
            for (long y = 0; y < 256; ++y)
                for (long x = 0; x < n; ++x) over(y, x);
            // A second glyph over rows 100 … 138 from column 32 on (an odd count of rows).
            for (long y = 100; y < 139; ++y)
                for (long x = 32; x < n; ++x) {
                    const unsigned m = expected[size_t(y * stride + x)];
                    const unsigned c = rounded(cover[size_t((y - 100) * stride + (x - 32))], alpha);
                    expected[size_t(y * stride + x)] = uint8_t(m + c - rounded(m, c));
                }
            stamp(mask.data(), stride, cover.data(), stride, 256, n, alpha);
            stamp(mask.data() + 100 * stride + 32, stride, cover.data(), stride, 39, n - 32, alpha);
            long differing = 0;
            for (size_t i = 0; i < mask.size(); ++i) differing += mask[i] != expected[i];
            EXPECT_EQ(differing, 0);
        }
}
