// A whole buffer deflated by libdeflate must read back through zlib, the
// inflater every PDF reader's is like.
#include "platform/Compression/DeflateAtOnce.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

TEST(DeflateAtOnce, InflatesThroughZlibToTheBytes) {
    std::mt19937 rng(7);
    for (size_t n : {size_t(0), size_t(1), size_t(65'537), size_t(2'000'003)}) {
        std::string text;
        while (text.size() < n) text += std::to_string(rng() % 100000 / 1e5) + " 0.011 Td\n";
        text.resize(n);
        // Levels out of range fall back on the default.
        for (int level : {1, 6, 0, 13}) {
            const auto packed =
                platform::Compression::deflateAtOnce(reinterpret_cast<const uint8_t*>(text.data()), n, level);
            ASSERT_TRUE(packed) << n;
            std::string back(n + 1, '\0');
            uLongf length = static_cast<uLongf>(back.size());
            ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &length, packed->data(),
                                 static_cast<uLong>(packed->size())),
                      Z_OK)
                << n << " level " << level;
            back.resize(length);
            EXPECT_TRUE(back == text) << n << " level " << level;
            if (n > 1000) {
                EXPECT_LT(packed->size(), n / 2) << n << " level " << level;
            }
        }
    }
}
