// HMAC-SHA256: the RFC 4231 vectors, pieces fed to the context give the
// one-call digest, and Python's hmac module agrees on a key of 40 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/Digest/HMAC.h"
#include "tests/support/TestSupport.h"

namespace {

// A missing digest becomes the word "none", which no hex digest can equal, so a vector test then
// fails with a readable difference instead of reading an empty optional.
std::string hexOf(const std::optional<platform::Digest::SHA256Value>& v) {
    return v ? platform::Digest::toHex(*v) : std::string("none");
}

TEST(HMAC, Rfc4231Vectors) {
    const std::string key1(20, '\x0b');
    EXPECT_EQ(hexOf(platform::Digest::hmacSha256(key1.data(), key1.size(), "Hi There", 8)),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    const std::string key2 = "Jefe", data2 = "what do ya want for nothing?";
    EXPECT_EQ(hexOf(platform::Digest::hmacSha256(key2.data(), key2.size(), data2.data(), data2.size())),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than the block is hashed first.
    const std::string key6(131, '\xaa'), data6 = "Test Using Larger Than Block-Size Key - Hash Key First";
    // At 131 bytes the key exceeds SHA-256's 64-byte block, unlike the 20-byte and 4-byte keys
    // before it.
    EXPECT_EQ(hexOf(platform::Digest::hmacSha256(key6.data(), key6.size(), data6.data(), data6.size())),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(HMAC, ContextInPiecesAndAgainAfterFinish) {
    const std::string key = "k", data = "abcdefghij";
    platform::Digest::HMACSHA256Context context(key.data(), key.size());
    context.update("abc");
    context.update("defghij");
    const auto whole = platform::Digest::hmacSha256(key.data(), key.size(), data.data(), data.size());
    EXPECT_EQ(hexOf(context.finish()), hexOf(whole));
    // No key is given again: finish must bring the context back to its keyed starting state, so
    // that the same message yields the same digest.
    context.update(data);
    EXPECT_EQ(hexOf(context.finish()), hexOf(whole));
}

TEST(HMAC, AgreesWithPython) {
    std::string key;
    // The cast keeps the low eight bits, as the script's % 256 does: for i = 7, 264 becomes 8.
    // Both sides must use the same formula.
    for (int i = 0; i < 40; ++i) key.push_back(char(i * 37 + 5));
    // The length 4 keeps the leading zero bytes. "echo" stands in a literal of its own because a
    // C++ \x escape takes in following hex digits, so the e and c would join \x04. Python reads
    // exactly two digits and can write it in one piece.
    const std::string data = std::string("\x00\x00\x00\x04", 4) + "echo" + "\xff\x01";
    const auto ours = hexOf(platform::Digest::hmacSha256(key.data(), key.size(), data.data(), data.size()));
    const auto python = ambrel_test::run(
        "/usr/bin/python3 -c \"import hmac,hashlib;k=bytes((i*37+5)%256 for i in range(40));"
        "print(hmac.new(k,b'\\x00\\x00\\x00\\x04echo\\xff\\x01',hashlib.sha256).hexdigest())\"");
    ASSERT_EQ(python.status, 0) << python.output;
    // Python's print ends the line, hence the added newline.
    EXPECT_EQ(python.output, ours + "\n");
}

TEST(HMAC, ConstantTimeEqualsAndRandomBytes) {
    EXPECT_TRUE(platform::Digest::constantTimeEquals("abcd", "abcd", 4));
    EXPECT_FALSE(platform::Digest::constantTimeEquals("abcd", "abce", 4));
    std::string a(40, '\0'), b(40, '\0');
    ASSERT_TRUE(platform::Digest::randomBytes(a.data(), a.size()));
    ASSERT_TRUE(platform::Digest::randomBytes(b.data(), b.size()));
    // Both buffers start as zeros, so this also fails if neither was filled.
    EXPECT_NE(a, b);
}

}  // namespace
