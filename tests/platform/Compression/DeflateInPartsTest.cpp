// Large buffers are deflated in parts at once and joined into one zlib
// stream; whatever the parts, an inflater must give back the bytes.
#include "platform/Compression/DeflateInParts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/Compression/Compression.h"

namespace {

// Text that repeats at short and long distances, as drawing operators do.
std::vector<uint8_t> operatorText(size_t n) {
    std::mt19937 rng(5);
    std::string text;
    while (text.size() < n) text += std::to_string(rng() % 64000 / 100.0) + " " + std::to_string(rng() % 480) + " l ";
    text.resize(n);
    return {text.begin(), text.end()};
}

TEST(DeflateInParts, InflatesToTheBytesWhateverTheNumberOfParts) {
    // From empty to several megabytes: one part, then as many as there are processors.
    for (size_t n : {size_t(0), size_t(1), size_t(70'000), size_t(300'001), size_t(3'000'017)}) {
        const auto data = operatorText(n);
        // The bytes lying in memory, and written on demand a piece at a time
        // (each range asked for checked to lie within them).
        const platform::Compression::Fill fill = [&data](size_t from, size_t to, uint8_t* into) {
            ASSERT_LE(from, to);
            ASSERT_LE(to, data.size());
            std::copy(data.begin() + long(from), data.begin() + long(to), into);
        };
        for (const auto& [level, filled] : {std::pair{1, false}, {6, false}, {1, true}, {6, true}}) {
            const auto packed = filled ? platform::Compression::deflateInParts(data.size(), level, fill)
                                       : platform::Compression::deflateInParts(data.data(), data.size(), level);
            ASSERT_TRUE(packed) << n << (filled ? " filled" : "");
            // A zlib header with a valid check, and the data whole through zlib's own inflater.
            ASSERT_GE(packed->size(), 6u);
            EXPECT_EQ((*packed)[0], 0x78);
            EXPECT_EQ(((*packed)[0] * 256 + (*packed)[1]) % 31, 0);
            std::vector<uint8_t> back(n + 1);
            uLongf length = static_cast<uLongf>(back.size());
            ASSERT_EQ(uncompress(back.data(), &length, packed->data(), static_cast<uLong>(packed->size())), Z_OK)
                << n << " level " << level;
            back.resize(length);
            EXPECT_EQ(back, data) << n << " level " << level << (filled ? " filled" : "");
        }
    }
}

TEST(DeflateInParts, OnePartIsZlibsOwnStream) {
    const auto data = operatorText(100'000);
    const auto ours = platform::Compression::deflateInParts(data.data(), data.size(), 4);
    const auto zlibs =
        platform::Compression::compress(data.data(), data.size(), platform::Compression::Format::Zlib, 4);
    ASSERT_TRUE(ours && zlibs);
    EXPECT_EQ(*ours, *zlibs);
}

TEST(DeflateInParts, PartsCostLittleInSize) {
    const auto data = operatorText(4'000'000);
    const auto parts = platform::Compression::deflateInParts(data.data(), data.size(), 6);
    const auto whole =
        platform::Compression::compress(data.data(), data.size(), platform::Compression::Format::Zlib, 6);
    ASSERT_TRUE(parts && whole);
    EXPECT_LT(parts->size(), whole->size() + whole->size() / 100);
}

}  // namespace
