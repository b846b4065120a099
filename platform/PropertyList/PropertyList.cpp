/*
 * Implements a property-list value as a variant holding one kind at a time. The static factories
 * build values, the as... methods read them with conversion or a fallback instead of failing, and
 * the container methods work only on the matching kind. Dictionaries are lists of pairs that keep
 * insertion order, and their factory and set() keep keys unique, which lookup and comparison rely
 * on. An empty value turns into an array at its first push() or a dictionary at its first set().
 */
#include "platform/PropertyList/PropertyList.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {

// Accessors that return references need something lasting to refer to when the kind does not
// match; these shared constants serve for that.
const std::string kEmptyString;
const PropertyList::Bytes kEmptyBytes;
const PropertyList::Array kEmptyArray;
const PropertyList::Dictionary kEmptyDictionary;

// Drops the fraction toward zero, so -2.9 gives -2. The limits come first because converting a
// double outside the target range is undefined in C++.
int64_t clampToInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or above it is out of range.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace

PropertyList PropertyList::boolean(bool value) {
    PropertyList p;
    p.value_ = value;
    return p;
}

PropertyList PropertyList::integer(int64_t value) {
    PropertyList p;
    p.value_ = IntegerValue{value, false};
    return p;
}

// The bits are kept as they are: 2^63 is stored as the bits of INT64_MIN with the flag set, and
// readers must check the flag before using them as signed.
PropertyList PropertyList::unsignedInteger(uint64_t value) {
    PropertyList p;
    // Values that fit int64 are ordinary integers; only larger ones need the flag.
    p.value_ = IntegerValue{static_cast<int64_t>(value),
                            value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())};
    return p;
}

PropertyList PropertyList::real(double value) {
    PropertyList p;
    p.value_ = value;
    return p;
}

PropertyList PropertyList::date(double secondsSince2001) {
    PropertyList p;
    p.value_ = DateValue{secondsSince2001};
    return p;
}

PropertyList PropertyList::dateFromUnixTime(double secondsSince1970) {
    return date(secondsSince1970 - kReferenceDateOffset);
}

PropertyList PropertyList::data(Bytes bytes) {
    PropertyList p;
    p.value_ = std::move(bytes);
    return p;
}

PropertyList PropertyList::data(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    // With length 0 the pointer is not used, so it may be null.
    return data(length ? Bytes(b, b + length) : Bytes());
}

PropertyList PropertyList::string(std::string text) {
    PropertyList p;
    p.value_ = std::move(text);
    return p;
}

PropertyList PropertyList::array(Array items) {
    PropertyList p;
    p.value_ = std::move(items);
    return p;
}

PropertyList PropertyList::dictionary() {
    PropertyList p;
    p.value_ = Dictionary();
    return p;
}

// On repeated keys the first position and the last value win: a=1, b=2, a=3 becomes a=3, b=2. Both
// branches below must keep to this.
PropertyList PropertyList::dictionary(Dictionary entries) {
    PropertyList p;
    if (entries.size() <= 16) {
        // A record of a few keys (what a document read from a file is made
        // of, millions at a time): repeats found by comparing keys, in place,
        // without a table of positions or a second list.
        size_t kept = 0;
        // The entries before kept are the unique ones so far. In the example above, the third
        // entry matches index 0 and only hands over its value, kept stays 2, and the tail is
        // erased.
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t j = 0;
            while (j < kept && entries[j].first != entries[i].first) ++j;
            if (j < kept) {
                entries[j].second = std::move(entries[i].second);
            } else {
                // Until a repeat has been found, kept equals i, and the test avoids moving an
                // entry onto itself.
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        }
        entries.erase(entries.begin() + std::ptrdiff_t(kept), entries.end());
        p.value_ = std::move(entries);
        return p;
    }
    // Linear in the number of entries, so large dictionaries read from files stay cheap.
    std::unordered_map<std::string, size_t> position;
    position.reserve(entries.size());
    Dictionary unique;
    unique.reserve(entries.size());
    for (auto& entry : entries) {
        // The key is copied into the table, since the entry itself is moved afterwards. The
        // recorded size is the index a new entry is about to get.
        auto [it, fresh] = position.emplace(entry.first, unique.size());
        if (fresh) unique.push_back(std::move(entry));
        else unique[it->second].second = std::move(entry.second);
    }
    p.value_ = std::move(unique);
    return p;
}

PropertyList::Kind PropertyList::kind() const {
    // The numbers are positions in the variant's list of types, so a change to the order there
    // must be made here as well.
    switch (value_.index()) {
    case 1: return Kind::Boolean;
    case 2: return Kind::Integer;
    case 3: return Kind::Real;
    case 4: return Kind::Date;
    case 5: return Kind::Data;
    case 6: return Kind::String;
    case 7: return Kind::Array;
    case 8: return Kind::Dictionary;
    default: return Kind::None;
    }
}

bool PropertyList::isUnsignedInteger() const {
    const auto* i = std::get_if<IntegerValue>(&value_);
    return i && i->isUnsigned;
}

// Numbers are true when not zero, except NaN, which is false. Other kinds, texts included, give
// the fallback.
bool PropertyList::asBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* i = std::get_if<IntegerValue>(&value_)) return i->bits != 0;
    if (const auto* d = std::get_if<double>(&value_)) return *d != 0.0 && !std::isnan(*d);
    return fallback;
}

int64_t PropertyList::asInteger(int64_t fallback) const {
    if (const auto* i = std::get_if<IntegerValue>(&value_)) {
        // A flagged value is above the signed range and is held at the maximum; its raw bits would
        // read as negative.
        if (i->isUnsigned) return std::numeric_limits<int64_t>::max();
        return i->bits;
    }
    if (const auto* d = std::get_if<double>(&value_)) return clampToInt64(*d);
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    return fallback;
}

uint64_t PropertyList::asUnsigned(uint64_t fallback) const {
    if (const auto* i = std::get_if<IntegerValue>(&value_)) {
        // Negative integers become 0 instead of wrapping to huge values.
        if (!i->isUnsigned && i->bits < 0) return 0;
        // For a flagged value the cast restores the original number: bits of -1 give 2^64 - 1.
        return static_cast<uint64_t>(i->bits);
    }
    if (const auto* d = std::get_if<double>(&value_)) {
        if (std::isnan(*d) || *d <= 0) return 0;
        // The constant is 2^64, the first double beyond the range, so the cast below it stays
        // defined.
        if (*d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
        return static_cast<uint64_t>(*d);
    }
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    return fallback;
}

double PropertyList::asReal(double fallback) const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<IntegerValue>(&value_)) {
        // Without the cast to unsigned, a flagged value would come out negative. Integers beyond
        // 2^53 may be rounded.
        return i->isUnsigned ? static_cast<double>(static_cast<uint64_t>(i->bits))
                             : static_cast<double>(i->bits);
    }
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1.0 : 0.0;
    return fallback;
}

double PropertyList::asDate(double fallback) const {
    // Dates convert only to and from dates: a plain real gives the fallback here, and asReal()
    // does not read a date.
    if (const auto* d = std::get_if<DateValue>(&value_)) return d->seconds;
    return fallback;
}

double PropertyList::asUnixTime(double fallback) const {
    if (const auto* d = std::get_if<DateValue>(&value_)) return d->seconds + kReferenceDateOffset;
    return fallback;
}

const std::string& PropertyList::asString() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    return kEmptyString;
}

const PropertyList::Bytes& PropertyList::asData() const {
    if (const auto* b = std::get_if<Bytes>(&value_)) return *b;
    return kEmptyBytes;
}

const PropertyList::Array& PropertyList::asArray() const {
    if (const auto* a = std::get_if<Array>(&value_)) return *a;
    return kEmptyArray;
}

const PropertyList::Dictionary& PropertyList::entries() const {
    if (const auto* d = std::get_if<Dictionary>(&value_)) return *d;
    return kEmptyDictionary;
}

size_t PropertyList::size() const {
    if (const auto* a = std::get_if<Array>(&value_)) return a->size();
    if (const auto* d = std::get_if<Dictionary>(&value_)) return d->size();
    return 0;
}

bool PropertyList::push(PropertyList item) {
    // Only an empty value changes its kind; pushing onto a text, for instance, returns false and
    // leaves it as it was.
    if (isNone()) value_ = Array();
    auto* a = std::get_if<Array>(&value_);
    if (!a) return false;
    a->push_back(std::move(item));
    return true;
}

const PropertyList* PropertyList::at(size_t index) const {
    const auto* a = std::get_if<Array>(&value_);
    if (!a || index >= a->size()) return nullptr;
    return &(*a)[index];
}

PropertyList* PropertyList::at(size_t index) {
    auto* a = std::get_if<Array>(&value_);
    if (!a || index >= a->size()) return nullptr;
    // The pointer leads into the array's storage, so a later push() may invalidate it.
    return &(*a)[index];
}

PropertyList::Array* PropertyList::mutableArray() { return std::get_if<Array>(&value_); }

// Searches from the front, so the cost grows with the number of entries. The pointer holds until
// the dictionary is next changed; null also stands for a value that is no dictionary.
const PropertyList* PropertyList::get(std::string_view key) const {
    const auto* d = std::get_if<Dictionary>(&value_);
    if (!d) return nullptr;
    for (const auto& entry : *d) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

PropertyList* PropertyList::get(std::string_view key) {
    // Casting const away is allowed here because this object is itself not const; both forms thus
    // share one search.
    return const_cast<PropertyList*>(static_cast<const PropertyList*>(this)->get(key));
}

bool PropertyList::set(std::string key, PropertyList value) {
    if (isNone()) value_ = Dictionary();
    auto* d = std::get_if<Dictionary>(&value_);
    if (!d) return false;
    for (auto& entry : *d) {
        if (entry.first == key) {
            // The entry keeps its place in the order; only new keys go to the end.
            entry.second = std::move(value);
            return true;
        }
    }
    d->emplace_back(std::move(key), std::move(value));
    return true;
}

bool PropertyList::remove(std::string_view key) {
    auto* d = std::get_if<Dictionary>(&value_);
    if (!d) return false;
    for (auto it = d->begin(); it != d->end(); ++it) {
        if (it->first == key) {
            // Erasing shifts the later entries down, which keeps their order but invalidates
            // pointers from get().
            d->erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> PropertyList::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : entries()) out.push_back(entry.first);
    return out;
}

bool PropertyList::operator==(const PropertyList& other) const {
    // Kinds must match without conversion, so the integer 1 does not equal the real 1.0.
    if (value_.index() != other.value_.index()) return false;
    switch (kind()) {
    case Kind::None: return true;
    case Kind::Boolean: return std::get<bool>(value_) == std::get<bool>(other.value_);
    case Kind::Integer: {
        const auto& a = std::get<IntegerValue>(value_);
        const auto& b = std::get<IntegerValue>(other.value_);
        // A flagged value is above INT64_MAX, so it can only equal another flagged one.
        return a.bits == b.bits && a.isUnsigned == b.isUnsigned;
    }
    case Kind::Real: {
        double a = std::get<double>(value_), b = std::get<double>(other.value_);
        // NaN is taken as equal to NaN, so that a value holding one still equals its own copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::Date: {
        double a = std::get<DateValue>(value_).seconds;
        double b = std::get<DateValue>(other.value_).seconds;
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::Data: return std::get<Bytes>(value_) == std::get<Bytes>(other.value_);
    case Kind::String: return std::get<std::string>(value_) == std::get<std::string>(other.value_);
    case Kind::Array: return std::get<Array>(value_) == std::get<Array>(other.value_);
    // Order does not matter: {a, b} equals {b, a}. With unique keys and equal sizes, finding each
    // of our keys on the other side is enough. Each lookup is a linear search, so large
    // dictionaries are costly to compare.
    case Kind::Dictionary: {
        const auto& a = std::get<Dictionary>(value_);
        if (a.size() != other.size()) return false;
        for (const auto& [key, value] : a) {
            const PropertyList* theirs = other.get(key);
            if (!theirs || !(*theirs == value)) return false;
        }
        return true;
    }
    }
    return false;
}

}  // namespace platform
