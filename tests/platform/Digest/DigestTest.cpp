/*
 * Checks the digests three ways: against published values, against the same data fed in pieces,
 * and against the sha256sum tool for a file. The one-call functions give the reference that the
 * incremental context must match, also after finish, reset and a move. Hex conversion is tested on
 * its own, because the other checks compare digests as hex text.
 */
#include "platform/Digest/Digest.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

struct Vector {
    std::string input;
    const char* md5;
    const char* sha256;
};

TEST(Digest, KnownVectors) {
    const std::vector<Vector> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // A mismatch prints the input's length, not the input, as one of them is a million characters
    // long.
    for (const auto& v : vectors) {
        EXPECT_EQ(platform::Digest::md5Hex(v.input.data(), v.input.size()), v.md5) << v.input.size();
        EXPECT_EQ(platform::Digest::sha256Hex(v.input.data(), v.input.size()), v.sha256) << v.input.size();
        EXPECT_EQ(platform::Digest::toHex(platform::Digest::sha256(v.input.data(), v.input.size())), v.sha256);
    }
}

TEST(Digest, HexText) {
    const uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(platform::Digest::toHex(bytes, 4), "000fa5ff");
    // Parsing takes both letter cases, while toHex writes lower case only.
    auto back = platform::Digest::fromHex("000FA5ff");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<uint8_t>(bytes, bytes + 4));
    // Three digits leave half a byte over, so the text is refused; "zz" has an even length but no
    // hex digits. Empty text is valid and gives no bytes.
    EXPECT_FALSE(platform::Digest::fromHex("abc"));
    EXPECT_FALSE(platform::Digest::fromHex("zz"));
    EXPECT_TRUE(platform::Digest::fromHex("")->empty());
}

TEST(Digest, IncrementalEqualsWholeForAnySplit) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(200000);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    auto whole = platform::Digest::sha256(data.data(), data.size());
    platform::Digest::SHA256Context ctx;
    for (int round = 0; round < 3; ++round) {
        size_t pos = 0;
        while (pos < data.size()) {
            // The random size can be 0, so empty updates are exercised too; the loop then just
            // draws again.
            size_t n = std::min<size_t>(data.size() - pos, rng() % 5000);
            ctx.update(data.data() + pos, n);
            pos += n;
        }
        // finish() starts the context afresh, so each round gives the same digest.
        EXPECT_EQ(ctx.finish(), whole) << round;
    }
    // The reset must drop the four pending bytes, which leaves the digest of empty input.
    ctx.update("junk", 4);
    ctx.reset();
    EXPECT_EQ(ctx.finishHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    // The move happens after finishHex, so the new context must start clean and be usable on its
    // own.
    platform::Digest::SHA256Context moved = std::move(ctx);
    moved.update("abc", 3);
    EXPECT_EQ(moved.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Digest, FileDigestMatchesSha256sum) {
    auto dir = ambrel_test::freshDir("digest");
    auto path = dir / "data.bin";
    {
        // The inner scope closes the stream, so the bytes are flushed to the file before it is
        // read.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 300000; ++i) out.put(static_cast<char>(i * 31 % 251));
    }
    auto digest = platform::Digest::sha256OfFile(path);
    ASSERT_TRUE(digest);
    EXPECT_FALSE(platform::Digest::sha256OfFile(dir / "missing"));
    std::FILE* p = ::popen(("sha256sum " + path.string() + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    // sha256sum prints 64 hex digits and then the file name. Only the digits are read, and the
    // 65th byte stays zero. A missing tool gives fewer than 64 bytes and stops the test at the
    // length check.
    char line[65] = {0};
    size_t n = std::fread(line, 1, 64, p);
    ::pclose(p);
    ASSERT_EQ(n, 64u) << "sha256sum (coreutils) gave no digest";
    EXPECT_EQ(platform::Digest::toHex(*digest), std::string(line, 64));
}

} // namespace
