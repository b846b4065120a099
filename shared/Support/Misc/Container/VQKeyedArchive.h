#pragma once
// A keyed archive: integers, doubles, booleans and byte blocks under text
// keys, as the containers archive themselves. Decoding is typed: a key that
// holds a value of another kind reads as missing.
#include <cstdint>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQValue.h"

class VQKeyedArchive {
public:
    VQKeyedArchive() : values_(VQDictionary::create()) {}
    explicit VQKeyedArchive(std::shared_ptr<VQDictionary> values)
        : values_(values ? std::move(values) : VQDictionary::create()) {}

    void encodeInt64(const std::string& key, int64_t value) { values_->set(key, VQNumber::integer(value)); }
    void encodeDouble(const std::string& key, double value) { values_->set(key, VQNumber::real(value)); }
    void encodeBool(const std::string& key, bool value) { values_->set(key, VQNumber::integer(value ? 1 : 0)); }
    void encodeBytes(const std::string& key, const void* bytes, size_t length) {
        values_->set(key, VQData(bytes, length));
    }

    bool containsValueForKey(const std::string& key) const { return values_->contains(key); }
    // 0 (false, no bytes) for a missing key or one of another kind, as keyed
    // archives answer.
    int64_t decodeInt64(const std::string& key) const;
    double decodeDouble(const std::string& key) const;
    bool decodeBool(const std::string& key) const { return decodeInt64(key) != 0; }
    const VQData* decodeBytes(const std::string& key) const;

    // The archived values, a dictionary in the order they were encoded.
    const std::shared_ptr<VQDictionary>& values() const { return values_; }

private:
    std::shared_ptr<VQDictionary> values_;
};
