/*
 * Encrypts one message in a single pass: the PEM text is parsed into a key, the key makes a
 * context, and the context encrypts. Each OpenSSL object sits in a unique_ptr with its own free
 * function, so an early return releases what was made so far.
 */
#include "platform/Digest/RSA.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace platform::RSA {

std::optional<std::vector<uint8_t>> encryptPKCS1(std::string_view publicKeyPEM, std::string_view bytes) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPEM.data(), static_cast<int>(publicKeyPEM.size())),
                                                  BIO_free);
    if (!bio) return std::nullopt;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t length = 0;
    // Without an output buffer this only asks for the space needed, 256 bytes for a 2048-bit key.
    // The padding takes at least 11 of them, so input over 245 bytes is refused by the second
    // call.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &length, in, bytes.size()) <= 0) return std::nullopt;
    std::vector<uint8_t> out(length);
    if (EVP_PKEY_encrypt(context.get(), out.data(), &length, in, bytes.size()) <= 0) return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace platform::RSA
