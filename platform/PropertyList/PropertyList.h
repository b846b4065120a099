#pragma once
// A property-list value: none, boolean, integer, real, date, data, string,
// array or dictionary. Integers, reals, booleans, dates and data stay distinct
// kinds, and a dictionary keeps its keys in insertion order, so that a value
// written and read back looks the same. The codecs (XML and binary) are in
// PropertyListCodec.h.
//
// Dates are held as seconds (a double) since 2001-01-01 00:00:00 UTC, the
// reference date of the property-list formats; dateFromUnixTime() and
// asUnixTime() convert from and to seconds since 1970.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class PropertyList {
public:
    enum class Kind { None, Boolean, Integer, Real, Date, Data, String, Array, Dictionary };
    using Bytes = std::vector<uint8_t>;
    using Array = std::vector<PropertyList>;
    using Entry = std::pair<std::string, PropertyList>;
    // Insertion order, keys unique. Lookups by key are linear: dictionaries
    // are records of a few dozen keys; building one from a list of entries
    // (dictionary(Dictionary)) is linear whatever its size.
    using Dictionary = std::vector<Entry>;

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kReferenceDateOffset = 978307200.0;

    PropertyList() = default; // none

    static PropertyList boolean(bool value);
    static PropertyList integer(int64_t value);
    static PropertyList unsignedInteger(uint64_t value);
    static PropertyList real(double value);
    static PropertyList date(double secondsSince2001);
    static PropertyList dateFromUnixTime(double secondsSince1970);
    static PropertyList data(Bytes bytes);
    static PropertyList data(const void* bytes, size_t length);
    static PropertyList string(std::string text);
    static PropertyList array(Array items = {});
    static PropertyList dictionary(); // empty
    static PropertyList dictionary(Dictionary entries); // later duplicates replace earlier ones

    Kind kind() const;
    bool isNone() const { return kind() == Kind::None; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isDate() const { return kind() == Kind::Date; }
    bool isData() const { return kind() == Kind::Data; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    // Integer made with unsignedInteger() (values above INT64_MAX).
    bool isUnsignedInteger() const;

    // Each accessor answers the fallback when the value is of another kind.
    // asInteger/asReal/asBool convert between the number kinds and booleans
    // (a real is truncated toward zero, clamped to the int64 range; NaN gives 0).
    bool asBool(bool fallback = false) const;
    int64_t asInteger(int64_t fallback = 0) const;
    uint64_t asUnsigned(uint64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    double asDate(double fallback = 0.0) const; // seconds since 2001
    double asUnixTime(double fallback = 0.0) const; // seconds since 1970
    // Empty when of another kind.
    const std::string& asString() const;
    const Bytes& asData() const;
    const Array& asArray() const;
    const Dictionary& entries() const;

    // Number of array items or dictionary entries; 0 for other kinds.
    size_t size() const;

    // Arrays. push() turns a none value into an empty array first; on
    // another kind it does nothing and answers false.
    bool push(PropertyList item);
    const PropertyList* at(size_t index) const; // nullptr out of range or not an array
    PropertyList* at(size_t index);
    Array* mutableArray(); // nullptr when not an array

    // Dictionaries. set() turns a none value into an empty dictionary first,
    // replaces the value of an existing key in place (keeping its position)
    // and appends a new key; on another kind it does nothing and answers false.
    const PropertyList* get(std::string_view key) const; // nullptr when missing
    PropertyList* get(std::string_view key);
    bool contains(std::string_view key) const { return get(key) != nullptr; }
    bool set(std::string key, PropertyList value);
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;

    // Same kind and value. Reals compare by value with NaN equal to NaN;
    // integers compare by mathematical value (5 signed == 5 unsigned);
    // dictionaries compare as sets of entries (key order does not matter).
    bool operator==(const PropertyList& other) const;
    bool operator!=(const PropertyList& other) const { return !(*this == other); }

private:
    struct IntegerValue {
        int64_t bits = 0;
        bool isUnsigned = false;
    };
    struct DateValue {
        double seconds = 0.0;
    };
    using Storage = std::variant<std::monostate, bool, IntegerValue, double, DateValue, Bytes,
                                 std::string, Array, Dictionary>;
    Storage value_;
};

}  // namespace platform
