#include "platform/Digest/RSA.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

#include "platform/Loading/LazyLibrary.h"

namespace platform::RSA {

namespace {

// libcrypto, opened by the first encryption: the only use of it left (the
// digests are computed in DigestRounds), so no other run loads it.
platform::LazyLibrary cryptoLibrary(AMBREL_SONAME_CRYPTO);

#define CRYPTO(fn) AMBREL_LAZY_CALL(cryptoLibrary, fn)

}  // namespace

std::optional<std::vector<uint8_t>> encryptPKCS1(std::string_view publicKeyPEM, std::string_view bytes) {
    if (!cryptoLibrary.available()) return std::nullopt;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        CRYPTO(BIO_new_mem_buf)(publicKeyPEM.data(), static_cast<int>(publicKeyPEM.size())), CRYPTO(BIO_free));
    if (!bio) return std::nullopt;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        CRYPTO(PEM_read_bio_PUBKEY)(bio.get(), nullptr, nullptr, nullptr), CRYPTO(EVP_PKEY_free));
    if (!key || CRYPTO(EVP_PKEY_get_base_id)(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(CRYPTO(EVP_PKEY_CTX_new)(key.get(), nullptr),
                                                                        CRYPTO(EVP_PKEY_CTX_free));
    if (!context || CRYPTO(EVP_PKEY_encrypt_init)(context.get()) <= 0 ||
        CRYPTO(EVP_PKEY_CTX_set_rsa_padding)(context.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t length = 0;
    if (CRYPTO(EVP_PKEY_encrypt)(context.get(), nullptr, &length, in, bytes.size()) <= 0) return std::nullopt;
    std::vector<uint8_t> out(length);
    if (CRYPTO(EVP_PKEY_encrypt)(context.get(), out.data(), &length, in, bytes.size()) <= 0) return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace platform::RSA
