// The frame decoder of the local connection between the application and
// the connector tool: arbitrary bytes, fed in uneven pieces, under a fixed
// secret. Half of the inputs are first made into properly signed frames (the
// input's pieces as components), so that the decoder's paths past the
// signature are reached too.
//
// Checked besides crashes: a message that is decoded encodes back to exactly
// the bytes it came from; a decoder that failed stays failed and keeps
// nothing; the bytes kept never exceed one frame's bound; a frame made by
// encode is always decoded to its message.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/LocalConnection/LocalFrame.h"

namespace {

// A broken promise: said with its line, then the run ends.
void fail(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void(0) : fail(__LINE__))

const std::string& secret() {
    static const std::string s(40, '\x5a');
    return s;
}

// Decodes `wire` fed in pieces; the messages it gave, checked against the wire.
void decode(std::string_view wire, size_t piece) {
    platform::LocalFrameDecoder decoder(secret());
    std::string taken;
    for (size_t at = 0; at < wire.size(); at += piece) {
        const std::string_view part = wire.substr(at, piece);
        decoder.feed(part.data(), part.size());
        platform::LocalMessage message;
        platform::LocalFrameDecoder::Status status;
        while ((status = decoder.next(message)) == platform::LocalFrameDecoder::Status::Message) {
            const auto again = platform::LocalFrame::encode(message, secret());
            check(again.has_value());
            check(wire.substr(taken.size(), again->size()) == *again);
            taken += *again;
        }
        if (status == platform::LocalFrameDecoder::Status::Failed) {
            check(decoder.failed() && decoder.buffered() == 0);
            decoder.feed("x", 1);
            check(decoder.next(message) == platform::LocalFrameDecoder::Status::Failed && decoder.buffered() == 0);
            return;
        }
        check(decoder.buffered() <= platform::LocalFrame::kMaxFrameBytes + 4 + piece);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t piece = size_t(control & 0x3F) + 1;
    if (control & 0x80) {
        // The input's pieces, cut at every byte 0xFF, as the components of signed frames.
        platform::LocalMessage message;
        std::string wire;
        size_t start = 0;
        while (start <= bytes.size()) {
            const size_t cut = bytes.find('\xff', start);
            message.emplace_back(bytes.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
            if (cut == std::string_view::npos) break;
            start = cut + 1;
        }
        auto frame = platform::LocalFrame::encode(message, secret());
        if (!frame) return 0;
        wire = *frame + *frame;
        platform::LocalFrameDecoder decoder(secret());
        decoder.feed(wire.data(), wire.size());
        platform::LocalMessage back;
        check(decoder.next(back) == platform::LocalFrameDecoder::Status::Message && back == message);
        check(decoder.next(back) == platform::LocalFrameDecoder::Status::Message && back == message);
        // One changed byte anywhere is refused, or read as the same frame's bytes.
        if (control & 0x40) wire[size_t(control) % wire.size()] ^= 0x01;
        decode(wire, piece);
        return 0;
    }
    decode(bytes, piece);
    return 0;
}
