/*
 * Round-trips seeded pseudo-random text through the buffer codec and the streaming inflater, and
 * checks that malformed input is reported as a failure. The buffer tests pack and unpack whole
 * arrays, while the stream test feeds one byte at a time and collects the output in pieces of up
 * to three bytes. Both cover compressed members laid end to end, which must decode to their joined
 * contents.
 */
#include "platform/Compression/Compression.h"

#include "platform/Compression/InflateStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The fixed seed restarts the same sequence on each call, so a shorter sample is a prefix of a
// longer one: sampleBytes(17) equals the first 17 bytes of sampleBytes(5000).
std::vector<uint8_t> sampleBytes(size_t n) {
    std::mt19937 rng(11);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>("abcdefgh \n"[rng() % 10]);
    return v;
}

TEST(Compression, RoundTripsInBothFormats) {
    for (auto format : {platform::Compression::Format::Gzip, platform::Compression::Format::Zlib}) {
        for (size_t n : {size_t(0), size_t(1), size_t(1000), size_t(300000)}) {
            auto data = sampleBytes(n);
            auto packed = platform::Compression::compress(data.data(), data.size(), format);
            ASSERT_TRUE(packed);
            EXPECT_EQ(platform::Compression::looksLikeGzip(packed->data(), packed->size()),
                      format == platform::Compression::Format::Gzip);
            auto back = platform::Compression::decompress(packed->data(), packed->size());
            ASSERT_TRUE(back) << n;
            EXPECT_EQ(*back, data);
        }
    }
}

TEST(Compression, ConcatenatedMembersAndBadInput) {
    auto a = sampleBytes(5000), b = sampleBytes(17);
    auto pa = *platform::Compression::compress(a.data(), a.size());
    auto pb = *platform::Compression::compress(b.data(), b.size());
    std::vector<uint8_t> both = pa;
    both.insert(both.end(), pb.begin(), pb.end());
    auto back = platform::Compression::decompress(both.data(), both.size());
    ASSERT_TRUE(back);
    std::vector<uint8_t> expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(*back, expected);

    std::string plain = "not compressed at all";
    EXPECT_FALSE(platform::Compression::decompress(plain.data(), plain.size()));
    // Without its last five bytes the stream ends before its trailer is complete, so output that
    // was already decoded must not be passed off as a result.
    EXPECT_FALSE(platform::Compression::decompress(pa.data(), pa.size() - 5));
    // No input at all is a failure, unlike packed empty data, which the round trip above decodes
    // to zero bytes.
    EXPECT_FALSE(platform::Compression::decompress(pa.data(), 0));
}

TEST(InflateStream, ByteAtATimeWithTinyOutput) {
    auto data = sampleBytes(20000);
    auto packed = *platform::Compression::compress(data.data(), data.size());
    auto second = *platform::Compression::compress(data.data(), 100);
    packed.insert(packed.end(), second.begin(), second.end());
    platform::InflateStream stream;
    std::vector<uint8_t> out;
    uint8_t buffer[3];
    // The index moves on only by what the stream consumed, so a byte not taken because the output
    // was full is offered again on the next pass.
    for (size_t i = 0; i < packed.size();) {
        auto step = stream.inflate(packed.data() + i, 1, buffer, sizeof buffer);
        out.insert(out.end(), buffer, buffer + step.produced);
        i += step.consumed;
        ASSERT_FALSE(stream.failed()) << stream.error();
        if (step.consumed == 0) {
            // Output was full: drain without new input.
            ASSERT_GT(step.produced, 0u);
        }
    }
    // Drain what is still held.
    while (true) {
        // One input byte can expand to more than the three bytes the buffer holds, so output may
        // remain after the last input is taken. A call that produces nothing ends the loop.
        auto step = stream.inflate(nullptr, 0, buffer, sizeof buffer);
        out.insert(out.end(), buffer, buffer + step.produced);
        if (step.produced == 0) break;
    }
    EXPECT_TRUE(stream.atMemberEnd());
    std::vector<uint8_t> expected = data;
    expected.insert(expected.end(), data.begin(), data.begin() + 100);
    EXPECT_EQ(out, expected);

    // The reset stream must start on a new header. The junk begins with 0x78 0x78, and 0x7878 is
    // 30840, which leaves 26 when divided by 31, so it fails zlib's header check too.
    stream.reset();
    std::string junk = "xxxxxxxx";
    stream.inflate(junk.data(), junk.size(), buffer, sizeof buffer);
    EXPECT_TRUE(stream.failed());
    EXPECT_FALSE(stream.error().empty());
}

} // namespace
