/*
 * Reads, compares and converts the values held in a VQValue. Number readers switch on the stored
 * kind, since only the member belonging to that kind carries the value. Dictionaries are plain
 * vectors searched from the front, which keeps insertion order at the price of linear lookups. The
 * two property-list converters call themselves for nested lists and dictionaries, and use the
 * typed look functions and number readers on the way out.
 */
#include "shared/Support/Misc/Container/VQValue.h"

#include <cmath>
#include <charconv>
#include <limits>

#include "core/Support/QXCheckedConversion.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQContainer.h"

// Integers beyond 2^53 in magnitude may be rounded here, as a double has 53 significant bits.
double VQNumber::doubleValue() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(i_);
        case Kind::Unsigned: return static_cast<double>(u_);
        case Kind::Real: return d_;
    }
    return 0.0;
}

int64_t VQNumber::int64Value() const {
    switch (kind_) {
        case Kind::Integer: return i_;
        case Kind::Unsigned:
            return u_ > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                   : static_cast<int64_t>(u_);
        case Kind::Real:
            // NaN has to be caught first: it fails both range comparisons below, and casting it to
            // an integer is undefined.
            if (std::isnan(d_)) return 0;
            // The bound is 2^63, one above the largest int64, which a double cannot represent.
            // Equality must therefore saturate too, or the cast would overflow.
            if (d_ >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
            if (d_ <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d_);
    }
    return 0;
}

uint64_t VQNumber::uint64Value() const {
    switch (kind_) {
        case Kind::Integer: return i_ < 0 ? 0 : static_cast<uint64_t>(i_);
        case Kind::Unsigned: return u_;
        case Kind::Real:
            // Negative reals end at 0 like negative integers, because casting -1.0 or below to an
            // unsigned type is undefined.
            if (std::isnan(d_) || d_ <= 0) return 0;
            if (d_ >= 1.8446744073709552e19) return std::numeric_limits<uint64_t>::max();
            return static_cast<uint64_t>(d_);
    }
    return 0;
}

// Unlike the 64-bit readers, this one refuses instead of saturating: an integer 2147483648 gives
// none, not 2147483647.
std::optional<int32_t> VQNumber::int32Value() const {
    switch (kind_) {
        case Kind::Integer:
            if (i_ < std::numeric_limits<int32_t>::min() || i_ > std::numeric_limits<int32_t>::max()) return std::nullopt;
            return static_cast<int32_t>(i_);
        case Kind::Unsigned:
            if (u_ > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(u_);
        case Kind::Real:
            if (!QXFitsInt32(d_)) return std::nullopt;
            return static_cast<int32_t>(d_);
    }
    return std::nullopt;
}

// Two integers are compared exactly, whatever their signedness; once a real is involved both sides
// are compared as doubles. So integer 3 equals real 3.0, and a real NaN does not equal even
// itself.
bool VQNumber::operator==(const VQNumber& other) const {
    if (isInteger() && other.isInteger()) {
        if (kind_ == other.kind_) return kind_ == Kind::Integer ? i_ == other.i_ : u_ == other.u_;
        const VQNumber& s = kind_ == Kind::Integer ? *this : other;
        const VQNumber& u = kind_ == Kind::Integer ? other : *this;
        // The sign test must come before the cast; otherwise -1 would turn into
        // 18446744073709551615 and match that unsigned number.
        return s.i_ >= 0 && static_cast<uint64_t>(s.i_) == u.u_;
    }
    return doubleValue() == other.doubleValue();
}

// The returned pointer refers into the entries vector, so it must not be kept across a set that
// adds a key or across a remove.
const VQValue* VQDictionary::find(const std::string& key) const {
    for (const auto& e : entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

void VQDictionary::set(const std::string& key, VQValue value) {
    for (auto& e : entries)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries.emplace_back(key, std::move(value));
}

bool VQDictionary::remove(const std::string& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->first == key) {
            // Erasing shifts the later entries down, preserving their order, and invalidates the
            // iterator, so the loop has to end here.
            entries.erase(it);
            return true;
        }
    return false;
}

const VQNumber* VQAsNumber(const VQValue& v) { return std::get_if<VQNumber>(&v); }
const std::string* VQAsString(const VQValue& v) { return std::get_if<std::string>(&v); }
const VQData* VQAsData(const VQValue& v) { return std::get_if<VQData>(&v); }

std::shared_ptr<VQDictionary> VQAsDictionary(const VQValue& v) {
    // A null result can mean another kind or a held pointer that is itself null; callers cannot
    // tell the two apart.
    auto p = std::get_if<std::shared_ptr<VQDictionary>>(&v);
    return p ? *p : nullptr;
}
std::shared_ptr<VQContainer> VQAsContainer(const VQValue& v) {
    auto p = std::get_if<std::shared_ptr<VQContainer>>(&v);
    return p ? *p : nullptr;
}
std::shared_ptr<VQArrayContainer> VQAsArrayContainer(const VQValue& v) {
    auto p = std::get_if<std::shared_ptr<VQArrayContainer>>(&v);
    return p ? *p : nullptr;
}

namespace {

// The leading decimal number of a text, read in the C locale's rules:
// optional blanks, sign, digits, a point and an exponent; 0 when none.
double leadingNumber(const std::string& s) {
    // First finds where the number ends, then converts just that stretch. For " +12.5e3kg", start
    // is 1 and i stops at the k, giving 12500.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "-" and "." give 0.
    // Past this test the stretch is not empty, so first can be dereferenced.
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is scanned with a separate index and taken only if a digit follows, so
        // "2em" still reads as 2.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    const char* first = s.data() + start;
    // std::from_chars accepts a leading minus but not a plus.
    if (*first == '+') ++first;
    double value = 0.0;
    auto result = std::from_chars(first, s.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero, with its sign.
        bool negative = *first == '-';
        auto ePos = s.find_first_of("eE", start);
        bool tiny = ePos != std::string::npos && ePos < i && ePos + 1 < s.size() && s[ePos + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

}  // namespace

double VQDoubleValueOf(const VQValue& v) {
    if (auto n = VQAsNumber(v)) return n->doubleValue();
    if (auto s = VQAsString(v)) return leadingNumber(*s);
    return 0.0;
}

VQValue VQValueFromPropertyList(const platform::PropertyList& p) {
    switch (p.kind()) {
        case platform::PropertyList::Kind::None: return {};
        case platform::PropertyList::Kind::Boolean: return VQNumber::integer(p.asBool() ? 1 : 0);
        case platform::PropertyList::Kind::Integer:
            // Keeping the unsigned kind lets values above the int64 maximum survive;
            // VQValueToPropertyList writes them back as unsigned.
            return p.isUnsignedInteger() ? VQNumber::unsignedInteger(p.asUnsigned()) : VQNumber::integer(p.asInteger());
        case platform::PropertyList::Kind::Real: return VQNumber::real(p.asReal());
        // The date kind is lost here: converting the result back yields a real, just as a boolean
        // comes back as an integer.
        case platform::PropertyList::Kind::Date: return VQNumber::real(p.asUnixTime());
        case platform::PropertyList::Kind::Data: return VQData(p.asData());
        case platform::PropertyList::Kind::String: return p.asString();
        case platform::PropertyList::Kind::Array: {
            auto list = std::make_shared<VQList>();
            for (const auto& item : p.asArray()) list->items.push_back(VQValueFromPropertyList(item));
            return list;
        }
        case platform::PropertyList::Kind::Dictionary: {
            auto dict = VQDictionary::create();
            // Each set searches the keys added so far, so the cost grows with the square of the
            // number of keys.
            for (const auto& [key, item] : p.entries()) dict->set(key, VQValueFromPropertyList(item));
            return dict;
        }
    }
    return {};
}

platform::PropertyList VQValueToPropertyList(const VQValue& value) {
    if (auto n = VQAsNumber(value)) {
        switch (n->kind()) {
            case VQNumber::Kind::Integer: return platform::PropertyList::integer(n->int64Value());
            case VQNumber::Kind::Unsigned: return platform::PropertyList::unsignedInteger(n->uint64Value());
            case VQNumber::Kind::Real: return platform::PropertyList::real(n->doubleValue());
        }
    }
    if (auto s = VQAsString(value)) return platform::PropertyList::string(*s);
    if (auto d = VQAsData(value)) return platform::PropertyList::data(d->bytes);
    if (auto list = std::get_if<std::shared_ptr<VQList>>(&value)) {
        platform::PropertyList out = platform::PropertyList::array();
        // A null list pointer still becomes an empty array, whereas a null dictionary pointer
        // fails the test below and becomes none.
        if (*list)
            for (const auto& item : (*list)->items) out.push(VQValueToPropertyList(item));
        return out;
    }
    if (auto dict = VQAsDictionary(value)) {
        platform::PropertyList out = platform::PropertyList::dictionary();
        for (const auto& [key, item] : dict->entries) out.set(key, VQValueToPropertyList(item));
        return out;
    }
    return platform::PropertyList();
}
