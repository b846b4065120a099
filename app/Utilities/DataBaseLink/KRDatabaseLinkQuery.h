#pragma once
// One signed request to a database link script: the query after the script
// address and, beside it, the check text whose SHA-256 digest proves that the
// sender knows the link's shared secret. Values enter the check text as typed;
// in the address each value is percent-encoded, so that a "&", "=" or "#" in
// a name can never add or cut an argument.
#include <optional>
#include <string>
#include <string_view>

class KRDatabaseLinkQuery {
public:
    // "?cmd=" and the command word; the check text starts with the word.
    explicit KRDatabaseLinkQuery(std::string_view command);

    // "&key=" and the percent-encoded value.
    KRDatabaseLinkQuery& argument(std::string_view key, std::string_view value);
    // Text put into the address as it stands: only for texts this program
    // writes itself (operator arguments such as "%3C=").
    KRDatabaseLinkQuery& rawArgument(std::string_view key, std::string_view value);
    // "&key=value" pairs whose values were encoded by the caller (a row
    // filter built apart), appended as they stand.
    KRDatabaseLinkQuery& encodedArguments(std::string_view pairs);
    // ":" and the field, into the check text.
    KRDatabaseLinkQuery& check(std::string_view field);
    // Appended to the check text as it stands (pieces that bring their own ":").
    KRDatabaseLinkQuery& checkPiece(std::string_view piece);

    const std::string& query() const { return query_; }
    const std::string& checkText() const { return check_; }

    // The full address: script address, query, "&checksum=" and the digest.
    // nullopt, with the reason in *error, when the check text has characters
    // that Mac OS Roman cannot hold: such a request could only be sent
    // unsigned, which the script must refuse anyway.
    std::optional<std::string> signedAddress(std::string_view scriptAddress, std::string* error = nullptr) const;

    // 64 lower-case hexadecimal digits of the SHA-256 of the Mac OS Roman
    // bytes of the text, or nullopt when the text cannot be converted.
    static std::optional<std::string> checksum(std::string_view checkText);
    // Percent-encoding of a value: UTF-8, every byte but A-Z a-z 0-9 - . _ ~
    // escaped (so also "!*'();:@&=+$,/?%#[]" and spaces).
    static std::string encode(std::string_view value);

private:
    std::string query_;
    std::string check_;
};
