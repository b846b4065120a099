#pragma once
// Keyed archives: an object writes its state as values under keys, and reads
// them back by key. The archive is a property-list dictionary (kept in this
// order), stored as a binary property list. Nested objects are archived with
// their own KeyedArchiver and stored with encodeObject(key, nested.root()).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class KeyedArchiver {
public:
    void encodeInteger(std::string key, int64_t value);
    void encodeDouble(std::string key, double value);
    void encodeBool(std::string key, bool value);
    void encodeString(std::string key, std::string value);
    void encodeBytes(std::string key, const void* bytes, size_t length);
    void encodeObject(std::string key, PropertyList value);

    const PropertyList& root() const { return root_; }
    // The binary property list of the root dictionary.
    std::vector<uint8_t> archivedData() const;

private:
    PropertyList root_ = PropertyList::dictionary();
};

class KeyedUnarchiver {
public:
    explicit KeyedUnarchiver(PropertyList root);
    // nullopt when the bytes are not a property list holding a dictionary.
    static std::optional<KeyedUnarchiver> fromData(const void* bytes, size_t length);
    static std::optional<KeyedUnarchiver> fromData(const std::vector<uint8_t>& bytes);

    bool containsValue(std::string_view key) const;
    // Missing keys (or values of another kind) give 0 / false / empty.
    int64_t decodeInteger(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    bool decodeBool(std::string_view key) const;
    std::string decodeString(std::string_view key) const;
    // nullptr when missing or not data.
    const std::vector<uint8_t>* decodeBytes(std::string_view key) const;
    const PropertyList* decodeObject(std::string_view key) const;

    const PropertyList& root() const { return root_; }

private:
    PropertyList root_;
};

}  // namespace platform
