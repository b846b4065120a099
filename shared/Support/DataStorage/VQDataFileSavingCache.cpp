#include "shared/Support/DataStorage/VQDataFileSavingCache.h"

#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

VQDataFileSavingCache::VQDataFileSavingCache() { nameForChecksum_.reserve(100); }

bool VQDataFileSavingCache::writeArrayIntoFileWithName(const VQArrayContainer& array, VQDataStorage& storage,
                                                       const std::string& name) {
    // Equal bytes are not enough: a float and an int array, or a 2 x 3 and a
    // 3 x 2 array, can share a checksum and still be different values.
    const std::string key = array.checksum() + "/" + std::to_string(int(array.elementType())) + "/" +
                            std::to_string(array.m()) + "x" + std::to_string(array.n()) + "x" +
                            std::to_string(array.o());
    std::string first;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        auto it = nameForChecksum_.find(key);
        if (it != nameForChecksum_.end()) first = it->second;
        else nameForChecksum_.emplace(key, name);
    }
    if (!first.empty()) return storage.writeString(first, name);
    return storage.writeArray(array, name);
}
