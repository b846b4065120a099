#pragma once
// The framing of the application's connector endpoint, written again here
// because the tool shares no code with the application. A message is a list
// of byte strings; on the wire it is one frame:
//
//   frame     = u32 payloadLength, payload            (big-endian lengths)
//   payload   = u32 count, component × count, signature
//   component = u32 length, bytes
//   signature = HMAC-SHA256, under the endpoint's secret, of the components
//               as they stand in the payload (each with its length prefix)
//
// Sizes are checked before anything is buffered; a decoder that met a bad
// frame stays failed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace connector {

using Message = std::vector<std::string>;

constexpr size_t kMaxFrameBytes = size_t(64) << 20;
constexpr size_t kMaxComponents = 64;
constexpr size_t kSignatureBytes = 32;

// The whole frame; none when the message is too large or the digest fails.
std::optional<std::string> encodeFrame(const Message& message, std::string_view secret);

class FrameDecoder {
public:
    enum class Status { NeedMore, Message, Failed };
    explicit FrameDecoder(std::string secret) : secret_(std::move(secret)) {}
    void feed(const char* bytes, size_t length);
    Status next(Message& message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    Status fail(std::string why);
    std::string secret_;
    std::string buffer_;
    size_t start_ = 0;
    std::string error_;
};

}  // namespace connector
