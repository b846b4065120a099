/*
 * Checks the signed frames that carry messages between the two sides. The encoder's signature is
 * compared with the one Python's hmac module computes, so an error shared by encoder and decoder
 * would still show. The decoder is then fed good frames byte by byte, and after that altered or
 * malformed ones, each of which has to fail with its own reason.
 */
#include "connector/Tool/ConnectorFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// The bytes are taken as unsigned, so that values from 0x80 up give valid indexes: 0xa7 becomes
// "a7".
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string run(const std::string& command) {
    // The deleter closes the pipe and waits for the command. If the pipe cannot be opened, the
    // result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[256];
    size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

const std::string kSecret(40, '\x21');

TEST(ConnectorFrame, SignatureIsHmacSha256OfTheLengthPrefixedComponents) {
    const connector::Message message{"sendDataOver", std::string("a\0b", 3), ""};
    auto frame = connector::encodeFrame(message, kSecret);
    ASSERT_TRUE(frame);
    // payload length, count, then the signed part, then 32 bytes of signature
    const std::string signedPart = frame->substr(8, frame->size() - 8 - 32);
    // Key and data are passed as hex, because a zero byte cannot be part of a command argument.
    const std::string python =
        "/usr/bin/python3 -c 'import hmac,hashlib,sys; "
        "print(hmac.new(bytes.fromhex(sys.argv[1]), bytes.fromhex(sys.argv[2]), hashlib.sha256).hexdigest())' " +
        hex(kSecret) + " " + hex(signedPart);
    EXPECT_EQ(run(python), hex(frame->substr(frame->size() - 32)) + "\n");
}

TEST(ConnectorFrame, DecodesInPiecesAndRefusesWhatWasTamperedWith) {
    const connector::Message message{"reply", "yes"};
    const std::string wire = *connector::encodeFrame(message, kSecret) + *connector::encodeFrame({"x"}, kSecret);
    connector::FrameDecoder decoder(kSecret);
    std::vector<connector::Message> got;
    for (char c : wire) {
        decoder.feed(&c, 1);
        connector::Message m;
        while (decoder.next(m) == connector::FrameDecoder::Status::Message) got.push_back(m);
    }
    EXPECT_EQ(got, (std::vector<connector::Message>{message, {"x"}}));

    struct Case {
        std::string wire;
        std::string error;
    };
    std::string flipped = wire;
    // Byte 12 follows three numbers of 4 bytes: payload length, count and first component length.
    // It is the "r" of "reply", so the lengths still fit and only the signature can reveal the
    // change.
    flipped[12] ^= 1;
    // The payload length counts everything after itself. 0x24 is 36, a count of 4 bytes and a
    // signature of 32, with 0x41 = 65 components claimed. 0x28 is 40, which leaves nothing for a
    // component of 9 bytes.
    const Case cases[] = {
        {*connector::encodeFrame(message, std::string(40, 'x')), "bad signature"},
        {flipped, "bad signature"},
        {std::string("\x7f\xff\xff\xff", 4), "frame too large"},
        {std::string("\0\0\0\x05zzzzz", 9), "frame too short"},
        {std::string("\0\0\0\x24\0\0\0\x41", 8) + std::string(32, 's'), "too many components"},
        {std::string("\0\0\0\x28\0\0\0\x01\0\0\0\x09", 12) + std::string(32, 's'), "component lengths do not fit the frame"},
    };
    for (const Case& c : cases) {
        connector::FrameDecoder d(kSecret);
        d.feed(c.wire.data(), c.wire.size());
        connector::Message m;
        EXPECT_EQ(d.next(m), connector::FrameDecoder::Status::Failed) << c.error;
        EXPECT_EQ(d.error(), c.error);
        d.feed(wire.data(), wire.size());  // a failed decoder stays failed
        EXPECT_EQ(d.next(m), connector::FrameDecoder::Status::Failed);
    }
    // The encoder refuses the same count of 65 that the decoder rejects above.
    EXPECT_FALSE(connector::encodeFrame(connector::Message(65, "c"), kSecret));
}

}  // namespace
