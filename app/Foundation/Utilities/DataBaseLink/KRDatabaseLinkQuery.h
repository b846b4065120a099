#pragma once
// One signed request to a database link script: the command and its
// arguments, percent-encoded after the script address, and an HMAC-SHA-256
// under the link's secret (the master secret, or a user's) that the script
// checks before it looks anything up. The signed bytes are every argument of
// the address ("cmd", "time" and "nonce" among them) sorted by name, each name
// and each value preceded by its length in eight bytes, high byte first: no
// argument can be added, dropped or changed, and no other split of the same
// characters into fields carries the same signature. "time" (seconds since
// 1970) and "nonce" (random) make an address good once and briefly: the
// script refuses a time far from its clock and a nonce it has already seen.
// The secret itself never travels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Name and value, as typed (not encoded).
using KRDatabaseLinkArguments = std::vector<std::pair<std::string, std::string>>;

class KRDatabaseLinkQuery {
public:
    // "cmd" is the first argument; `secret` is the key of the signature.
    KRDatabaseLinkQuery(std::string_view command, std::string_view secret);

    // Sets an argument (a name given twice keeps the last value, as the
    // script reads it).
    KRDatabaseLinkQuery& argument(std::string_view key, std::string_view value);
    KRDatabaseLinkQuery& arguments(const KRDatabaseLinkArguments& more);
    const KRDatabaseLinkArguments& arguments() const { return arguments_; }

    // "?cmd=..." and "&key=value" for every argument, values percent-encoded;
    // without time, nonce or signature.
    std::string query() const;

    // The full address: script address, query, a fresh "time" and "nonce",
    // and "&checksum=" with the signature. nullopt, with the reason in
    // *error, when the system gave no random bytes or the library no HMAC.
    std::optional<std::string> signedAddress(std::string_view scriptAddress, std::string* error = nullptr) const;
    // The same with the time and nonce given.
    std::optional<std::string> signedAddressAt(std::string_view scriptAddress, int64_t time,
                                               std::string_view nonce) const;

    // The bytes that are signed for these arguments.
    static std::string signedText(const KRDatabaseLinkArguments& arguments);
    // 64 lower-case hexadecimal digits of the HMAC-SHA-256 of signedText.
    static std::optional<std::string> signature(const KRDatabaseLinkArguments& arguments, std::string_view secret);
    // Percent-encoding of a value: UTF-8, every byte but A-Z a-z 0-9 - . _ ~
    // escaped (so also "!*'();:@&=+$,/?%#[]" and spaces).
    static std::string encode(std::string_view value);

private:
    KRDatabaseLinkArguments arguments_;
    std::string secret_;
};
