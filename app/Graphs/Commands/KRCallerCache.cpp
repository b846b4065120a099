#include "app/Graphs/Commands/KRCallerCache.h"

std::string KRCallerCache::keyForSerialNumber(int64_t serialNumber) {
    // The serial is taken as a 32-bit signed integer, wrapping like the stored keys always did.
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(serialNumber)));
}

const KRCallerCache::Entry* KRCallerCache::findEntry(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}
