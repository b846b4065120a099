#include "platform/Digest/UUID.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace platform {

std::string makeUUIDString() {
    std::array<uint8_t, 16> b{};
    // The kernel's generator, read directly: a batch job that makes one
    // identifier does not start OpenSSL's (its configuration and providers).
    // Sixteen bytes never come short once the generator is seeded.
    if (::getrandom(b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) {
        std::random_device device;
        for (auto& byte : b) byte = static_cast<uint8_t>(device());
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[b[i] >> 4];
        text += hex[b[i] & 0x0F];
    }
    return text;
}

}  // namespace platform
