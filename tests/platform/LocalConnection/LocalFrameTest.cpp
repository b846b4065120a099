// The signed frames: a round trip in any cut of the bytes, the signature as
// Python's hmac computes it over the length-prefixed components, and every
// kind of damaged frame refused for good.
#include <gtest/gtest.h>

#include <string>

#include "platform/LocalConnection/LocalFrame.h"
#include "tests/support/TestSupport.h"

namespace {

// This goes unescaped into a Python literal inside a shell command below, so it must hold no
// quotes, backslashes or dollar signs.
const std::string kSecret = "0123456789012345678901234567890123456789";

// High byte first, as the frames store their numbers: u32(36) gives 0, 0, 0, 36.
std::string u32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

TEST(LocalFrame, RoundTripByteByByte) {
    // The explicit length keeps the zero byte inside the component; the empty one must survive
    // too.
    const platform::LocalMessage message = {"sendDataOver", std::string("a\0b\n", 4), ""};
    const auto frame = platform::LocalFrame::encode(message, kSecret);
    ASSERT_TRUE(frame);
    platform::LocalFrameDecoder decoder(kSecret);
    platform::LocalMessage got;
    for (char c : *frame + *frame) {
        decoder.feed(&c, 1);
        while (decoder.next(got) == platform::LocalFrameDecoder::Status::Message) {
            EXPECT_EQ(got, message);
            got.clear();
        }
    }
    // No failure and nothing left over mean that both frames, fed back to back, were taken whole.
    EXPECT_FALSE(decoder.failed());
    EXPECT_EQ(decoder.buffered(), 0u);
}

TEST(LocalFrame, SignatureIsPythonsHmacOverLengthPrefixedComponents) {
    const auto signature = platform::LocalFrame::signature({"waitUntilDone", "xy"}, kSecret);
    ASSERT_TRUE(signature);
    const auto python = ambrel_test::run(
        "/usr/bin/python3 -c \"import hmac,hashlib,struct;"
        "m=b''.join(struct.pack('>I',len(c))+c for c in [b'waitUntilDone',b'xy']);"
        "print(hmac.new(b'" + kSecret + "',m,hashlib.sha256).hexdigest())\"");
    ASSERT_EQ(python.status, 0) << python.output;
    std::string hex;
    // As plain char, a byte above 127 could be negative and print as more than two digits.
    for (unsigned char c : *signature) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    EXPECT_EQ(python.output, hex + "\n");
}

TEST(LocalFrame, DamagedFramesAreRefused) {
    const std::string good = *platform::LocalFrame::encode({"setCallback"}, kSecret);
    std::string flipped = good;
    // The lengths stay intact, so only the signature can reveal the change.
    flipped[14] ^= 1;  // inside "setCallback"
    std::string lengthTooLong = good;
    // Bytes 8 to 11 hold the component's length; its low byte goes from 11 to 127, though only 43
    // bytes follow.
    lengthTooLong[11] = char(0x7f);  // the component's length runs past the frame
    const std::string sig(32, 's');
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // A frame is its length, which does not count itself, then the component count, each component
    // behind its own length, and a 32-byte signature. The smallest length is therefore 4 + 32 =
    // 36. The filler signature is never the reported error, because these shapes are refused
    // first.
    const Case cases[] = {
        {"bit flipped in a component", flipped, "bad signature"},
        {"other secret", *platform::LocalFrame::encode({"setCallback"}, "other"), "bad signature"},
        {"component length past the frame", lengthTooLong, "component lengths do not fit the frame"},
        {"frame above the limit", u32(uint32_t(platform::LocalFrame::kMaxFrameBytes + 1)), "frame too large"},
        {"frame shorter than a signature", u32(8) + u32(0) + "1234", "frame too short"},
        {"too many components", u32(36) + u32(65) + sig, "too many components"},
        {"bytes left between components and signature", u32(4 + 5 + 32) + u32(0) + "extra" + sig,
         "component lengths do not fit the frame"},
    };
    for (const Case& c : cases) {
        platform::LocalFrameDecoder decoder(kSecret);
        decoder.feed(c.bytes.data(), c.bytes.size());
        platform::LocalMessage got;
        EXPECT_EQ(decoder.next(got), platform::LocalFrameDecoder::Status::Failed) << c.name;
        EXPECT_EQ(decoder.error(), c.error) << c.name;
        // A failed decoder keeps nothing and takes nothing more.
        decoder.feed(good.data(), good.size());
        // The good frame fed after the failure must not revive the decoder.
        EXPECT_EQ(decoder.next(got), platform::LocalFrameDecoder::Status::Failed) << c.name;
        EXPECT_EQ(decoder.buffered(), 0u) << c.name;
    }
}

TEST(LocalFrame, MessagesTooLargeForAFrameAreNotEncoded) {
    // One component more than the 64 a frame may hold, the same limit the decoder applies to a
    // count of 65.
    EXPECT_FALSE(platform::LocalFrame::encode(platform::LocalMessage(65, "x"), kSecret));
    // This component alone fills the limit, leaving no room for the count, its length or the
    // signature.
    EXPECT_FALSE(platform::LocalFrame::encode({std::string(platform::LocalFrame::kMaxFrameBytes, 'x')}, kSecret));
}

}  // namespace
