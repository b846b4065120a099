/*
 * Turns a list of byte strings into one signed frame, and takes such frames back out of a byte
 * stream that may arrive cut at any point. Both directions sign the same range through
 * signatureOfRange, the components with their length prefixes. On the receiving side feed()
 * gathers bytes and next() takes frames off the front, until a refused frame ends the decoder's
 * work for good.
 */
#include "platform/LocalConnection/LocalFrame.h"

#include <cstring>

#include "platform/Digest/HMAC.h"

namespace platform {

namespace {

void putU32(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// Read through unsigned char because a plain char may be signed: 0x80 would widen to a negative
// number and spoil the upper bits.
uint32_t getU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

// The signed part: every component with its length prefix.
std::optional<std::string> signatureOfRange(std::string_view secret, std::string_view signedPart) {
    auto mac = Digest::hmacSha256(secret.data(), secret.size(), signedPart.data(), signedPart.size());
    if (!mac) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(mac->data()), mac->size());
}

std::optional<std::string> signedComponents(const LocalMessage& message) {
    if (message.size() > LocalFrame::kMaxComponents) return std::nullopt;
    // Counts the payload, not the frame: {"ab", "c"} gives 4 + 32 + (4 + 2) + (4 + 1) = 47. Each
    // size is checked before it is added, so total cannot wrap.
    size_t total = 4 + LocalFrame::kSignatureBytes;
    for (const std::string& c : message) {
        if (c.size() > LocalFrame::kMaxFrameBytes) return std::nullopt;
        total += 4 + c.size();
        if (total > LocalFrame::kMaxFrameBytes) return std::nullopt;
    }
    std::string out;
    out.reserve(total - 4 - LocalFrame::kSignatureBytes);
    for (const std::string& c : message) {
        putU32(out, uint32_t(c.size()));
        out += c;
    }
    return out;
}

}  // namespace

std::optional<std::string> LocalFrame::signature(const LocalMessage& message, std::string_view secret) {
    auto part = signedComponents(message);
    if (!part) return std::nullopt;
    return signatureOfRange(secret, *part);
}

std::optional<std::string> LocalFrame::encode(const LocalMessage& message, std::string_view secret) {
    auto part = signedComponents(message);
    if (!part) return std::nullopt;
    auto mac = signatureOfRange(secret, *part);
    if (!mac) return std::nullopt;
    std::string frame;
    frame.reserve(8 + part->size() + mac->size());
    putU32(frame, uint32_t(4 + part->size() + mac->size()));
    putU32(frame, uint32_t(message.size()));
    frame += *part;
    frame += *mac;
    return frame;
}

void LocalFrameDecoder::feed(const void* bytes, size_t length) {
    if (failed() || length == 0) return;
    // What was taken already goes before the buffer grows again.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        // Waiting until half the buffer is spent means no more bytes move than are dropped: of 100
        // bytes with start_ at 60, 40 move.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(static_cast<const char*>(bytes), length);
}

LocalFrameDecoder::Status LocalFrameDecoder::fail(std::string why) {
    error_ = std::move(why);
    std::string().swap(buffer_);
    start_ = 0;
    return Status::Failed;
}

LocalFrameDecoder::Status LocalFrameDecoder::next(LocalMessage& message) {
    if (failed()) return Status::Failed;
    const size_t available = buffer_.size() - start_;
    if (available < 4) return Status::NeedMore;
    const char* frame = buffer_.data() + start_;
    const size_t payload = getU32(frame);
    if (payload > largestFrame_) return fail("frame too large");
    // Keeps signedEnd at 4 or more, so the subtractions from it cannot wrap.
    if (payload < 4 + LocalFrame::kSignatureBytes) return fail("frame too short");
    // start_ has not moved, so the next call reads this frame again from its length.
    if (available - 4 < payload) return Status::NeedMore;
    const char* p = frame + 4;
    const size_t count = getU32(p);
    if (count > LocalFrame::kMaxComponents) return fail("too many components");
    const size_t signedEnd = payload - LocalFrame::kSignatureBytes;  // offsets within the payload
    size_t at = 4;
    LocalMessage parts;
    parts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (signedEnd - at < 4) return fail("component lengths do not fit the frame");
        const size_t length = getU32(p + at);
        at += 4;
        if (signedEnd - at < length) return fail("component lengths do not fit the frame");
        parts.emplace_back(p + at, length);
        at += length;
    }
    // The count is outside the signature; this exact fit ties it down, since a component takes at
    // least its four length bytes. For {"ab", "c"} at runs 4, 8, 10, 14, 15, and signedEnd is 47 -
    // 32 = 15.
    if (at != signedEnd) return fail("component lengths do not fit the frame");
    auto expected = signatureOfRange(secret_, std::string_view(p + 4, signedEnd - 4));
    if (!expected || !Digest::constantTimeEquals(expected->data(), p + signedEnd, LocalFrame::kSignatureBytes))
        return fail("bad signature");
    // The frame is consumed and message replaced only after the signature matched; parts holds
    // copies, so the buffer may be cleared.
    start_ += 4 + payload;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    message = std::move(parts);
    return Status::Message;
}

}  // namespace platform
