/*
 * Packs messages into signed, length-prefixed frames and unpacks them again from a byte stream
 * that may arrive in arbitrary pieces. The decoder collects bytes through feed(), and next()
 * yields one message per call, so callers repeat next() until it asks for more. A message is
 * released only after its lengths and signature have been checked.
 */
#include "connector/Tool/ConnectorFrame.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace connector {

namespace {

void putU32(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// Reads through unsigned char, since a plain char of 0xFF may be negative and would spread its
// sign over the higher bytes.
uint32_t getU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

std::optional<std::string> mac(std::string_view secret, std::string_view part) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(part.data()),
              part.size(), out, &length) ||
        length != kSignatureBytes)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out), length);
}

}  // namespace

// For {"ab", "c"} the components take 6 + 5 = 11 bytes, the payload length is 4 + 11 + 32 = 47,
// and the frame is 51 bytes.
std::optional<std::string> encodeFrame(const Message& message, std::string_view secret) {
    if (message.size() > kMaxComponents) return std::nullopt;
    size_t total = 4 + kSignatureBytes;
    for (const std::string& c : message) {
        // Testing the single size first keeps the running sum from wrapping.
        if (c.size() > kMaxFrameBytes || (total += 4 + c.size()) > kMaxFrameBytes) return std::nullopt;
    }
    std::string part;
    part.reserve(total);
    for (const std::string& c : message) {
        putU32(part, uint32_t(c.size()));
        part += c;
    }
    auto signature = mac(secret, part);
    if (!signature) return std::nullopt;
    std::string frame;
    frame.reserve(8 + part.size() + kSignatureBytes);
    putU32(frame, uint32_t(4 + part.size() + kSignatureBytes));
    putU32(frame, uint32_t(message.size()));
    frame += part;
    frame += *signature;
    return frame;
}

void FrameDecoder::feed(const char* bytes, size_t length) {
    if (failed() || length == 0) return;
    // Consumed bytes are dropped only once they make up half the buffer, so many small frames do
    // not each cause a move of the rest.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes, length);
}

// The reason must not be empty, because failed() is derived from it.
FrameDecoder::Status FrameDecoder::fail(std::string why) {
    error_ = std::move(why);
    std::string().swap(buffer_);
    start_ = 0;
    return Status::Failed;
}

FrameDecoder::Status FrameDecoder::next(Message& message) {
    if (failed()) return Status::Failed;
    const size_t available = buffer_.size() - start_;
    if (available < 4) return Status::NeedMore;
    const char* frame = buffer_.data() + start_;
    const size_t payload = getU32(frame);
    if (payload > kMaxFrameBytes) return fail("frame too large");
    if (payload < 4 + kSignatureBytes) return fail("frame too short");
    if (available - 4 < payload) return Status::NeedMore;
    const char* p = frame + 4;
    const size_t count = getU32(p);
    if (count > kMaxComponents) return fail("too many components");
    const size_t signedEnd = payload - kSignatureBytes;
    size_t at = 4;
    Message parts;
    for (size_t i = 0; i < count; ++i) {
        // `at` never passes signedEnd, so these subtractions cannot wrap; the minimum payload
        // check above makes that true from the start.
        if (signedEnd - at < 4) return fail("component lengths do not fit the frame");
        const size_t length = getU32(p + at);
        at += 4;
        if (signedEnd - at < length) return fail("component lengths do not fit the frame");
        parts.emplace_back(p + at, length);
        at += length;
    }
    // The count lies outside the signed bytes, but only one count makes the components end exactly
    // here.
    if (at != signedEnd) return fail("component lengths do not fit the frame");
    auto expected = mac(secret_, std::string_view(p + 4, signedEnd - 4));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (!expected || CRYPTO_memcmp(expected->data(), p + signedEnd, kSignatureBytes) != 0) return fail("bad signature");
    start_ += 4 + payload;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    message = std::move(parts);
    return Status::Message;
}

}  // namespace connector
