#pragma once
// RSA public-key encryption with PKCS #1 v1.5 padding (OpenSSL libcrypto).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::RSA {

// The bytes encrypted with the public key of a PEM text ("-----BEGIN PUBLIC
// KEY-----", or an RSA certificate's key); none when the key cannot be read,
// is no RSA key, or the bytes are too long for it.
std::optional<std::vector<uint8_t>> encryptPKCS1(std::string_view publicKeyPEM, std::string_view bytes);

}  // namespace platform::RSA
