/*
 * Builds two texts side by side, the query for the address and the check text for the signature,
 * through chained calls that each extend one of them. Nothing ties the two together: a value added
 * to the query is covered by the checksum only if the caller also adds it to the check text.
 * Signing comes last, since later additions are not in an address already returned.
 */
#include "app/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

#include "platform/Digest/Digest.h"
#include "platform/Http/Http.h"

KRDatabaseLinkQuery::KRDatabaseLinkQuery(std::string_view command)
    : query_("?cmd=" + encode(command)), check_(command) {}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::argument(std::string_view key, std::string_view value) {
    return rawArgument(key, encode(value));
}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::rawArgument(std::string_view key, std::string_view value) {
    query_ += '&';
    query_ += key;
    query_ += '=';
    query_ += value;
    return *this;
}

// No separator is added here, so the pairs must bring their own leading "&".
KRDatabaseLinkQuery& KRDatabaseLinkQuery::encodedArguments(std::string_view pairs) {
    query_ += pairs;
    return *this;
}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::check(std::string_view field) {
    check_ += ':';
    check_ += field;
    return *this;
}

KRDatabaseLinkQuery& KRDatabaseLinkQuery::checkPiece(std::string_view piece) {
    check_ += piece;
    return *this;
}

std::optional<std::string> KRDatabaseLinkQuery::checksum(std::string_view checkText) {
    // The digest depends on the bytes, not the characters: "é" is the single byte 8E in Mac OS
    // Roman but two bytes in UTF-8.
    auto roman = platform::Http::convertCharset(checkText, "MACINTOSH");
    if (!roman) return std::nullopt;
    return platform::Digest::sha256Hex(roman->data(), roman->size());
}

std::string KRDatabaseLinkQuery::encode(std::string_view value) {
    return platform::Http::percentEscape(value);
}

std::optional<std::string> KRDatabaseLinkQuery::signedAddress(std::string_view scriptAddress,
                                                              std::string* error) const {
    auto digest = checksum(check_);
    if (!digest) {
        if (error)
            *error = "The request cannot be signed: a name or value holds characters that Mac OS Roman "
                     "cannot represent";
        return std::nullopt;
    }
    std::string address(scriptAddress);
    address += query_;
    address += "&checksum=";
    address += *digest;
    return address;
}
