// The connector tool's own frame decoder, which must read the wire exactly
// as the application's does: arbitrary bytes (or, for half of the inputs,
// properly signed frames of the input's pieces, one byte perhaps flipped) are
// fed in uneven pieces to both decoders under one secret.
//
// Checked besides crashes: both decoders give the same messages and fail at
// the same point; a failed decoder stays failed; the tool's encoder writes
// the application's bytes, and what it encodes it decodes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "connector/Tool/ConnectorFrame.h"
#include "platform/LocalConnection/LocalFrame.h"

namespace {

void fail(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void(0) : fail(__LINE__))

const std::string& secret() {
    static const std::string s(40, '\x5a');
    return s;
}

void decodeBoth(std::string_view wire, size_t piece) {
    connector::FrameDecoder tool(secret());
    platform::LocalFrameDecoder app(secret());
    for (size_t at = 0; at < wire.size(); at += piece) {
        const std::string_view part = wire.substr(at, piece);
        tool.feed(part.data(), part.size());
        app.feed(part.data(), part.size());
        for (;;) {
            connector::Message a;
            platform::LocalMessage b;
            const auto s1 = tool.next(a);
            const auto s2 = app.next(b);
            check(int(s1) == int(s2));
            if (s1 != connector::FrameDecoder::Status::Message) break;
            check(a == b);
        }
        if (tool.failed()) {
            connector::Message none;
            tool.feed("x", 1);
            check(tool.next(none) == connector::FrameDecoder::Status::Failed);
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t piece = size_t(control & 0x3F) + 1;
    if (!(control & 0x80)) {
        decodeBoth(bytes, piece);
        return 0;
    }
    connector::Message message;
    for (size_t start = 0; start <= bytes.size();) {
        const size_t cut = bytes.find('\xff', start);
        message.emplace_back(bytes.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    const auto frame = connector::encodeFrame(message, secret());
    const auto reference = platform::LocalFrame::encode(message, secret());
    check(frame.has_value() == reference.has_value());
    if (!frame) return 0;
    check(*frame == *reference);
    std::string wire = *frame + *frame;
    connector::FrameDecoder decoder(secret());
    decoder.feed(wire.data(), wire.size());
    connector::Message back;
    check(decoder.next(back) == connector::FrameDecoder::Status::Message && back == message);
    if (control & 0x40) wire[size_t(control) % wire.size()] ^= 0x01;
    decodeBoth(wire, piece);
    return 0;
}
