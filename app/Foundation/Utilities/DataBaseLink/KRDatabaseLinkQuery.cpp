#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

#include <algorithm>
#include <chrono>

#include "platform/Digest/Digest.h"
#include "platform/Digest/HMAC.h"
#include "platform/Http/Http.h"

namespace {

void appendLengthPrefixed(std::string& out, std::string_view field) {
    const uint64_t length = field.size();
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((length >> shift) & 0xFF);
    out += field;
}

}  // namespace

KRDatabaseLinkQuery::KRDatabaseLinkQuery(std::string_view command, std::string_view secret) : secret_(secret) {
    argument("cmd", command);
}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::argument(std::string_view key, std::string_view value) {
    auto same = std::find_if(arguments_.begin(), arguments_.end(), [&](const auto& a) { return a.first == key; });
    if (same != arguments_.end())
        same->second = value;
    else
        arguments_.emplace_back(key, value);
    return *this;
}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::arguments(const KRDatabaseLinkArguments& more) {
    for (const auto& [key, value] : more) argument(key, value);
    return *this;
}

std::string KRDatabaseLinkQuery::query() const {
    std::string query;
    for (const auto& [key, value] : arguments_) {
        query += query.empty() ? '?' : '&';
        query += encode(key);
        query += '=';
        query += encode(value);
    }
    return query;
}

std::string KRDatabaseLinkQuery::signedText(const KRDatabaseLinkArguments& arguments) {
    std::vector<const std::pair<std::string, std::string>*> sorted;
    for (const auto& a : arguments) sorted.push_back(&a);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string text;
    for (const auto* a : sorted) {
        appendLengthPrefixed(text, a->first);
        appendLengthPrefixed(text, a->second);
    }
    return text;
}

std::optional<std::string> KRDatabaseLinkQuery::signature(const KRDatabaseLinkArguments& arguments,
                                                          std::string_view secret) {
    const std::string text = signedText(arguments);
    auto mac = platform::Digest::hmacSha256(secret.data(), secret.size(), text.data(), text.size());
    if (!mac) return std::nullopt;
    return platform::Digest::toHex(*mac);
}

std::string KRDatabaseLinkQuery::encode(std::string_view value) {
    return platform::Http::percentEscape(value);
}

std::optional<std::string> KRDatabaseLinkQuery::signedAddressAt(std::string_view scriptAddress, int64_t time,
                                                                std::string_view nonce) const {
    KRDatabaseLinkQuery stamped = *this;
    stamped.argument("time", std::to_string(time)).argument("nonce", nonce);
    auto digest = signature(stamped.arguments_, secret_);
    if (!digest) return std::nullopt;
    std::string address(scriptAddress);
    address += stamped.query();
    address += "&checksum=";
    address += *digest;
    return address;
}

std::optional<std::string> KRDatabaseLinkQuery::signedAddress(std::string_view scriptAddress,
                                                              std::string* error) const {
    uint8_t random[16];
    std::optional<std::string> address;
    if (platform::Digest::randomBytes(random, sizeof random)) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        address = signedAddressAt(scriptAddress, std::chrono::duration_cast<std::chrono::seconds>(now).count(),
                                  platform::Digest::toHex(random, sizeof random));
    }
    if (!address && error) *error = "The request to the database link could not be signed";
    return address;
}
