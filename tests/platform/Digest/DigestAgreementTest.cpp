// The digests, HMAC and Base64 computed by the module agree with OpenSSL's
// libcrypto (linked here) on every length around the block and padding
// edges (55, 56, 63, 64 bytes and their multiples), on keys shorter and
// longer than a block, and when fed in uneven pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Digest/Base64.h"
#include "platform/Digest/Digest.h"
#include "platform/Digest/HMAC.h"

namespace {

// The seed fixes the sequence, so a failing length fails again with the same bytes on the next
// run. The cast keeps the low eight bits of each number.
std::vector<uint8_t> randomData(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = uint8_t(generator());
    return bytes;
}

// N must be the digest size of md in bytes, 32 for SHA-256 and 16 for MD5, because EVP_Digest
// writes straight into the array and is not told its size.
template <size_t N>
std::array<uint8_t, N> libcryptoDigest(const EVP_MD* md, const std::vector<uint8_t>& bytes) {
    std::array<uint8_t, N> out{};
    unsigned int written = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &written, md, nullptr);
    return out;
}

TEST(DigestAgreement, EveryLengthUpToFiveBlocksAndSplitAnywhere) {
    for (size_t n = 0; n <= 320; ++n) {
        const auto bytes = randomData(n, unsigned(n));
        SCOPED_TRACE(n);
        EXPECT_EQ(platform::Digest::sha256(bytes.data(), n), libcryptoDigest<32>(EVP_sha256(), bytes));
        EXPECT_EQ(platform::Digest::md5(bytes.data(), n), libcryptoDigest<16>(EVP_md5(), bytes));
        // Pieces of 1, 7 and 63 bytes in turn cross the pending block at every offset.
        platform::Digest::SHA256Context context;
        // One turn of the three pieces is 71 bytes, 7 more than a 64-byte block, so the next turn
        // starts 7 bytes further into the block.
        const size_t pieces[] = {1, 7, 63};
        for (size_t at = 0, k = 0; at < n; ++k) {
            // The last piece is cut to what is left: 10 bytes are fed as 1, 7 and 2.
            const size_t piece = std::min(pieces[k % 3], n - at);
            context.update(bytes.data() + at, piece);
            at += piece;
        }
        EXPECT_EQ(context.finish(), libcryptoDigest<32>(EVP_sha256(), bytes));
    }
    const auto large = randomData(3 << 20, 7);
    EXPECT_EQ(platform::Digest::sha256(large.data(), large.size()), libcryptoDigest<32>(EVP_sha256(), large));
    EXPECT_EQ(platform::Digest::md5(large.data(), large.size()), libcryptoDigest<16>(EVP_md5(), large));
}

TEST(DigestAgreement, HMACKeysAroundTheBlock) {
    const auto message = randomData(1000, 3);
    for (size_t keyLength : {size_t(0), size_t(1), size_t(32), size_t(63), size_t(64), size_t(65), size_t(200)}) {
        const auto key = randomData(keyLength, unsigned(keyLength + 11));
        for (size_t n : {size_t(0), size_t(55), size_t(64), size_t(1000)}) {
            SCOPED_TRACE(std::to_string(keyLength) + " " + std::to_string(n));
            std::array<uint8_t, 32> expected{};
            unsigned int written = 0;
            // The data() of an empty vector may be null, so libcrypto gets the address of a real
            // byte together with length 0. The module's own function is given key.data() as it is
            // and must still return a digest for an empty key.
            static const uint8_t none = 0;
            HMAC(EVP_sha256(), key.empty() ? &none : key.data(), int(key.size()), message.data(), n, expected.data(),
                 &written);
            const auto ours = platform::Digest::hmacSha256(key.data(), key.size(), message.data(), n);
            ASSERT_TRUE(ours);
            EXPECT_EQ(*ours, expected);
        }
    }
}

TEST(DigestAgreement, Base64EveryTailAndBack) {
    // The lengths cover each remainder modulo 3, so the text ends with no, two or one padding
    // characters. Where there is no padding, find returns npos and substr keeps the whole text.
    for (size_t n = 0; n <= 100; ++n) {
        const auto bytes = randomData(n, unsigned(n + 100));
        // EVP_EncodeBlock also writes a terminating zero, hence the extra byte. Four bytes need 6
        // / 3 * 4 + 1 = 9, the call returns 8, and the resize drops the zero.
        std::string expected((n + 2) / 3 * 4 + 1, '\0');
        expected.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), bytes.data(), int(n))));
        SCOPED_TRACE(n);
        const std::string ours = platform::Base64::encode(bytes);
        EXPECT_EQ(ours, expected);
        EXPECT_EQ(platform::Base64::decode(ours), bytes);
        // Without its padding the text still gives the bytes.
        EXPECT_EQ(platform::Base64::decode(ours.substr(0, ours.find('='))), bytes);
    }
}

}  // namespace
