#pragma once
// The object values that data containers, data storages and dictionary forms
// hand to each other: numbers (integer or real, kept apart), texts, byte
// blocks, colours, data containers, array containers, lists and dictionaries
// that keep their keys in the order they were added.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class PropertyList;
}  // namespace platform
class VQContainer;
class VQArrayContainer;
struct VQDictionary;
struct VQList;

// A number object. It remembers whether it holds an integer (signed or
// unsigned) or a real, as property lists and data files tell them apart.
class VQNumber {
public:
    enum class Kind { Integer, Unsigned, Real };

    VQNumber() = default;
    static VQNumber integer(int64_t v) { return VQNumber(Kind::Integer, v, 0, 0.0); }
    static VQNumber unsignedInteger(uint64_t v) { return VQNumber(Kind::Unsigned, 0, v, 0.0); }
    static VQNumber real(double v) { return VQNumber(Kind::Real, 0, 0, v); }

    Kind kind() const { return kind_; }
    bool isInteger() const { return kind_ != Kind::Real; }
    double doubleValue() const;
    int64_t int64Value() const;  // reals truncated toward zero, saturated at the int64 limits
    uint64_t uint64Value() const;
    // The value as a 32-bit integer; none when it does not fit (or is NaN).
    std::optional<int32_t> int32Value() const;

    bool operator==(const VQNumber& other) const;

private:
    VQNumber(Kind k, int64_t i, uint64_t u, double d) : kind_(k), i_(i), u_(u), d_(d) {}
    Kind kind_ = Kind::Integer;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0.0;
};

// A block of bytes.
struct VQData {
    std::vector<uint8_t> bytes;
    VQData() = default;
    explicit VQData(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    VQData(const void* p, size_t n)
        : bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n) {}
    size_t size() const { return bytes.size(); }
    const uint8_t* data() const { return bytes.data(); }
    bool operator==(const VQData&) const = default;
};

// Any object value; std::monostate stands for "none".
using VQValue = std::variant<std::monostate, VQNumber, std::string, VQData, VQColor, std::shared_ptr<VQContainer>,
                             std::shared_ptr<VQArrayContainer>, std::shared_ptr<VQDictionary>,
                             std::shared_ptr<VQList>>;

inline bool VQIsNone(const VQValue& v) { return std::holds_alternative<std::monostate>(v); }

// A list of values.
struct VQList {
    std::vector<VQValue> items;
};

// A dictionary of values under text keys. Keys keep the order in which they
// were first added; setting an existing key replaces its value in place.
struct VQDictionary {
    std::vector<std::pair<std::string, VQValue>> entries;

    static std::shared_ptr<VQDictionary> create() { return std::make_shared<VQDictionary>(); }
    size_t count() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const VQValue* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    void set(const std::string& key, VQValue value);
    bool remove(const std::string& key);
};

// Typed looks into a value; null / none when the value is of another kind.
const VQNumber* VQAsNumber(const VQValue& v);
const std::string* VQAsString(const VQValue& v);
const VQData* VQAsData(const VQValue& v);
std::shared_ptr<VQDictionary> VQAsDictionary(const VQValue& v);
std::shared_ptr<VQContainer> VQAsContainer(const VQValue& v);
std::shared_ptr<VQArrayContainer> VQAsArrayContainer(const VQValue& v);

// The double value of a number, or of a text read as a leading decimal number
// (0 when it does not start with one), as the platform's text class answers
// doubleValue; 0 for everything else. Independent of the locale.
double VQDoubleValueOf(const VQValue& v);

// Between values and property lists. Property-list booleans become integer
// numbers and dates real numbers (seconds since 1970); containers, array
// containers and colours have no property-list form here and become none
// (array containers: use their dictionary form).
VQValue VQValueFromPropertyList(const platform::PropertyList& plist);
platform::PropertyList VQValueToPropertyList(const VQValue& value);
