/*
 * Encodes fixed texts and random bytes and decodes them back. The decoder returns an optional, so
 * refused text stays distinct from text that decodes to no bytes.
 */
#include "platform/Digest/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Base64, StandardVectors) {
    // The bytes ff fe fd split into the six-bit values 63, 63, 59 and 61, which gives "//79". The
    // two zero bytes need an explicit length, since a string built from the bare literal would
    // stop at the first zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"}, {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(platform::Base64::encode(plain), encoded);
        auto back = platform::Base64::decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
}

TEST(Base64, DecodeIgnoresOtherCharactersAndRefusesBrokenText) {
    auto wrapped = platform::Base64::decode("Zm9v\r\nYmFy\n");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(std::string(wrapped->begin(), wrapped->end()), "foobar");
    auto unpadded = platform::Base64::decode("Zm9vYg");
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(std::string(unpadded->begin(), unpadded->end()), "foob");
    EXPECT_FALSE(platform::Base64::decode("Zm9vY"));      // one character of a group
    EXPECT_FALSE(platform::Base64::decode("Zg==Zg=="));   // data after padding
    EXPECT_FALSE(platform::Base64::decode("Z==="));
    // Text made only of skipped characters is valid and empty, not an error.
    EXPECT_TRUE(platform::Base64::decode(" \n")->empty());
}

TEST(Base64, LongRandomRoundTrip) {
    std::mt19937 rng(3);
    for (size_t n : {1u, 2u, 3u, 57u, 76u, 100000u}) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        std::string text = platform::Base64::encode(data);
        // Each started group of three bytes gives four characters: 57 bytes give 59 / 3 * 4 = 76.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(platform::Base64::decode(text), data);
    }
}

} // namespace
