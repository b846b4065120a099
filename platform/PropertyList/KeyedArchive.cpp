/*
 * Stores values under string keys in one root dictionary and reads them back. The encode methods
 * all go through PropertyList::set, so a repeated key replaces the earlier value, and
 * archivedData() serializes the dictionary as it stands at that moment. On the reading side,
 * fromData() parses the bytes and the decode methods look keys up in the dictionary kept by the
 * unarchiver.
 */
#include "platform/PropertyList/KeyedArchive.h"

#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {

void KeyedArchiver::encodeInteger(std::string key, int64_t value) {
    root_.set(std::move(key), PropertyList::integer(value));
}

void KeyedArchiver::encodeDouble(std::string key, double value) {
    root_.set(std::move(key), PropertyList::real(value));
}

void KeyedArchiver::encodeBool(std::string key, bool value) {
    root_.set(std::move(key), PropertyList::boolean(value));
}

void KeyedArchiver::encodeString(std::string key, std::string value) {
    root_.set(std::move(key), PropertyList::string(std::move(value)));
}

void KeyedArchiver::encodeBytes(std::string key, const void* bytes, size_t length) {
    root_.set(std::move(key), PropertyList::data(bytes, length));
}

void KeyedArchiver::encodeObject(std::string key, PropertyList value) {
    root_.set(std::move(key), std::move(value));
}

std::vector<uint8_t> KeyedArchiver::archivedData() const {
    return PropertyListCodec::toBinary(root_);
}

KeyedUnarchiver::KeyedUnarchiver(PropertyList root) : root_(std::move(root)) {}

std::optional<KeyedUnarchiver> KeyedUnarchiver::fromData(const void* bytes, size_t length) {
    auto root = PropertyListCodec::fromData(bytes, length);
    // A dictionary is required here, because lookups on another kind of root would find nothing
    // and look like missing keys.
    if (!root || !root->isDictionary()) return std::nullopt;
    return KeyedUnarchiver(std::move(*root));
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::fromData(const std::vector<uint8_t>& bytes) {
    return fromData(bytes.data(), bytes.size());
}

bool KeyedUnarchiver::containsValue(std::string_view key) const { return root_.contains(key); }

int64_t KeyedUnarchiver::decodeInteger(std::string_view key) const {
    const PropertyList* v = root_.get(key);
    // The value's own conversions apply: a stored real 2.9 reads as 2 and true as 1, while a text
    // gives the fallback 0.
    return v ? v->asInteger(0) : 0;
}

double KeyedUnarchiver::decodeDouble(std::string_view key) const {
    const PropertyList* v = root_.get(key);
    return v ? v->asReal(0.0) : 0.0;
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
    const PropertyList* v = root_.get(key);
    return v ? v->asBool(false) : false;
}

std::string KeyedUnarchiver::decodeString(std::string_view key) const {
    const PropertyList* v = root_.get(key);
    return v ? v->asString() : std::string();
}

const std::vector<uint8_t>* KeyedUnarchiver::decodeBytes(std::string_view key) const {
    const PropertyList* v = root_.get(key);
    // Points into root_, so it must not outlive this unarchiver. Empty data gives a pointer to an
    // empty vector, which tells it from a missing key.
    return v && v->isData() ? &v->asData() : nullptr;
}

const PropertyList* KeyedUnarchiver::decodeObject(std::string_view key) const {
    return root_.get(key);
}

}  // namespace platform
