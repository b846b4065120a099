/*
 * Turns token lists into pasteboard bytes and back, and checks what comes in against a table of
 * keys. read tests the size and the leading bytes before it decodes, then puts the elements
 * through isValidElement, which finds a key's rule with ruleFor and tests the value with
 * valueFits. The first failure ends the read, and its reason goes back through fail or refuse into
 * the caller's optional string. write encodes a list without running these checks.
 */
#include "app/Settings/InputControllers/KRTokenPasteboard.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "app/Settings/InputControllers/KRTokenList.h"
#include "platform/Formatters/PlatformText.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace KRTokenPasteboard {
namespace {

enum class ValueKind { Text, Integer, Number, Flag, IntegerOrText };

// A token key without a row of this kind makes isValidElement refuse the token, and read the whole
// list with it, so a new key needs a row too.
struct KeyRule {
    const char* key;
    ValueKind kind;
};

// Every key a token may carry, with the kind of its value.
constexpr KeyRule kRules[] = {
    {KRTokenKey::kLabel, ValueKind::Text},
    {KRTokenKey::kCommandNumber, ValueKind::Integer},
    {KRTokenKey::kSerialNumber, ValueKind::Integer},
    {KRTokenKey::kInsideTheCommand, ValueKind::Text},
    {KRTokenKey::kColumn, ValueKind::IntegerOrText},  // older documents hold the column's name
    {KRTokenKey::kColumnSerial, ValueKind::Number},
    {KRTokenKey::kColumnName, ValueKind::Text},
    {KRTokenKey::kParameter, ValueKind::Text},
    {KRTokenKey::kDigits, ValueKind::Integer},
    {KRTokenKey::kScientific, ValueKind::Flag},
    {KRTokenKey::kFixed, ValueKind::Flag},
    {KRTokenKey::kSkipLeadingZero, ValueKind::Flag},
    {KRTokenKey::kCurrency, ValueKind::Flag},
    {KRTokenKey::kThousands, ValueKind::Flag},
    {KRTokenKey::kCents, ValueKind::Flag},
    {KRTokenKey::kOnlyThousands, ValueKind::Flag},
    {KRTokenKey::kOnlyMillions, ValueKind::Flag},
    {KRTokenKey::kNoFormat, ValueKind::Text},
    {KRTokenKey::kDateFormat, ValueKind::Integer},
    {KRTokenKey::kMap, ValueKind::Text},
    {KRTokenKey::kTextExpression, ValueKind::Text},
    {KRTokenKey::kMDY, ValueKind::Text},
    {KRTokenKey::kHM, ValueKind::Text},
    {KRTokenKey::kComingFromSerialNumber, ValueKind::Integer},
    {KRTokenKey::kComingFromCommandNumber, ValueKind::Integer},
    {KRTokenKey::kComingFromCommandType, ValueKind::Text},
    {KRTokenKey::kLocationInCopyList, ValueKind::Integer},
};

const KeyRule* ruleFor(std::string_view key) {
    for (const auto& r : kRules)
        if (key == r.key) return &r;
    return nullptr;
}

// Gives false so that a check can end in "return fail(...)" or "test || fail(...)". With a null
// why the text is dropped.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The counterpart of fail for functions that return an optional.
std::nullopt_t refuse(std::string* why, std::string text) {
    fail(why, std::move(text));
    return std::nullopt;
}

// Positions, identities, digits and tags are 32-bit numbers.
bool isInt32(const platform::PropertyList& v) {
    // An unsigned value above INT64_MAX, such as 2 to the power 63, is turned away before
    // asInteger, because the signed 64-bit result could not hold it.
    if (!v.isInteger() || (v.isUnsignedInteger() && v.asUnsigned() > static_cast<uint64_t>(INT64_MAX))) return false;
    int64_t i = v.asInteger();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// Texts are well-formed UTF-8 without NUL characters, so that they can be
// shown and written again.
bool isText(const platform::PropertyList& v) {
    if (!v.isString()) return false;
    const std::string& s = v.asString();
    // The size is tested first, so an over-long text is not scanned. The limit is inclusive: 65536
    // bytes pass, 65537 do not.
    return s.size() <= kMaxTextBytes && s.find('\0') == std::string::npos && platform::isValidUTF8(s);
}

bool valueFits(const platform::PropertyList& v, ValueKind kind) {
    switch (kind) {
        case ValueKind::Text: return isText(v);
        case ValueKind::Integer: return isInt32(v);
        case ValueKind::Number: return v.isNumber();
        // A flag may also be stored as an integer, and any 32-bit value passes, not just 0 and 1.
        case ValueKind::Flag: return v.isBoolean() || isInt32(v);
        case ValueKind::IntegerOrText: return isInt32(v) || isText(v);
    }
    return false;
}

}  // namespace

bool isValidElement(const platform::PropertyList& element, std::string* why) {
    if (element.isString()) return isText(element) || fail(why, "text piece too long or not UTF-8");
    if (!element.isDictionary()) return fail(why, "element neither a text nor a token");
    for (const auto& [key, value] : element.entries()) {
        const KeyRule* rule = ruleFor(key);
        // An unknown key has no bound on its length here, so only its first 64 bytes go into the
        // message. A key named in the next message has already matched the table.
        if (!rule) return fail(why, "unknown token key \"" + key.substr(0, 64) + "\"");
        if (!valueFits(value, rule->kind)) return fail(why, "value of \"" + key + "\" of the wrong kind or size");
    }
    return true;
}

std::optional<platform::PropertyList::Array> read(const uint8_t* bytes, size_t length, std::string* why) {
    if (!bytes || length == 0) return refuse(why, "no data");
    if (length > kMaxBytes) return refuse(why, "payload too large");
    static constexpr char kMagic[] = "bplist00";
    // The length test comes first and keeps memcmp inside the buffer. Comparing 8 bytes leaves out
    // the NUL that ends kMagic.
    if (length < 8 || std::memcmp(bytes, kMagic, 8) != 0) return refuse(why, "not a binary property list");
    std::optional<platform::PropertyList> value = platform::PropertyListCodec::fromBinary(bytes, length);
    if (!value) return refuse(why, "damaged property list: " + platform::PropertyListCodec::lastError());
    if (!value->isArray()) return refuse(why, "not an array");
    if (value->size() > kMaxElements) return refuse(why, "too many elements");
    for (const auto& element : value->asArray())
        if (!isValidElement(element, why)) return std::nullopt;
    // An empty array passes the checks and gives an empty list, which callers can tell from a
    // refusal.
    return value->asArray();
}

std::vector<uint8_t> write(const platform::PropertyList::Array& list) { return platform::PropertyListCodec::toBinary(platform::PropertyList::array(list)); }

}  // namespace KRTokenPasteboard
