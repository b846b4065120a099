#pragma once
// The framing of messages between the application and the connector tool
// over a local connection. A message is a list of byte strings (its
// components). On the wire each message is one frame:
//
//   frame     = u32 payloadLength, payload            (big-endian lengths)
//   payload   = u32 count, component × count, signature
//   component = u32 length, bytes
//   signature = HMAC-SHA256 under the shared secret of the components as
//               they stand in the payload (each with its length prefix)
//
// so that no component can be moved into its neighbour without the
// signature changing. Sizes are bounded before anything is buffered: a
// frame above kMaxFrameBytes or with more than kMaxComponents components,
// lengths that do not add up, or a wrong signature is an error, and a
// decoder that met one stays failed (the connection is then dropped).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using LocalMessage = std::vector<std::string>;

class LocalFrame {
public:
    static constexpr size_t kMaxFrameBytes = size_t(64) << 20;
    static constexpr size_t kMaxComponents = 64;
    static constexpr size_t kSignatureBytes = 32;

    // The whole frame; none when the message is too large for one.
    static std::optional<std::string> encode(const LocalMessage& message, std::string_view secret);
    // The signature of the components (what a frame carries last); none
    // only when the digest library fails.
    static std::optional<std::string> signature(const LocalMessage& message, std::string_view secret);
};

class LocalFrameDecoder {
public:
    enum class Status { NeedMore, Message, Failed };

    explicit LocalFrameDecoder(std::string secret) : secret_(std::move(secret)) {}

    // The largest frame taken (at most kMaxFrameBytes): a side that expects
    // only small messages refuses a larger one at its length, before its bytes arrive.
    void setLargestFrame(size_t bytes) { largestFrame_ = std::min(bytes, LocalFrame::kMaxFrameBytes); }

    // Appends received bytes. Nothing is kept once the decoder has failed.
    void feed(const void* bytes, size_t length);
    // The next whole message, or NeedMore, or Failed (error() says why).
    Status next(LocalMessage& message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Bytes received and not yet taken as a message.
    size_t buffered() const { return buffer_.size() - start_; }

private:
    Status fail(std::string why);

    std::string secret_;
    size_t largestFrame_ = LocalFrame::kMaxFrameBytes;
    std::string buffer_;
    size_t start_ = 0;
    std::string error_;
};

}  // namespace platform
