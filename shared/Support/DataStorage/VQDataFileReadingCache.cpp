/*
 * Answers array reads from memory when the same entry was read before as the same kind, and
 * otherwise reads it from the file and keeps it. The typed readers differ only in the kind word
 * and the file method they hand to cached, which resolves the name, looks up the record and on a
 * miss calls the file and then addToCacheLocked. That method also does the byte accounting and the
 * eviction. Array questions and data blocks are passed on under the resolved name, while numbers
 * and texts are passed on under the name as given.
 */
#include "shared/Support/DataStorage/VQDataFileReadingCache.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "shared/Support/Misc/Container/VQContainerIncludes.h"

VQDataFileReadingCache::VQDataFileReadingCache(std::shared_ptr<VQDataFile> file, int64_t cacheSize)
    : cacheSize_(cacheSize), storageFile_(std::move(file)) {}

// Takes no lock itself: cached calls it while holding accessToCache_, which a std::mutex would not
// let the same thread lock again.
uint64_t VQDataFileReadingCache::accessTime() {
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count();
    // Strictly increasing, so that two uses within one microsecond keep their order.
    lastAccess_ = std::max<uint64_t>(uint64_t(now), lastAccess_ + 1);
    return lastAccess_;
}

int64_t VQDataFileReadingCache::currentlyInCache() {
    std::lock_guard<std::mutex> guard(accessToCache_);
    return currentlyInCache_;
}

// Finds a record of any kind by a scan over the whole map, since the map is ordered by kind first.
// Records made by cached bear the resolved name, and the name given here is compared as it is,
// without following a redirection.
bool VQDataFileReadingCache::isCached(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessToCache_);
    for (auto& [key, record] : cachedSoFar_)
        if (record.name == name) return true;
    return false;
}

void VQDataFileReadingCache::addToCache(const std::shared_ptr<VQArrayContainer>& value, const std::string& key,
                                        uint64_t access) {
    std::lock_guard<std::mutex> guard(accessToCache_);
    addToCacheLocked(value, key, access);
}

// Must be called with accessToCache_ held. Stores or replaces one record, then evicts if the
// budget has been reached.
void VQDataFileReadingCache::addToCacheLocked(const std::shared_ptr<VQArrayContainer>& value, const std::string& key,
                                              uint64_t access) {
    // A failed read leaves no record, so the next request for it goes to the file again.
    if (!value) return;
    // The name is what follows the first line break: "float\nX" gives "X". A key without one gives
    // npos + 1, which is 0, and so the whole key.
    auto name = key.substr(key.find('\n') + 1);
    auto& slot = cachedSoFar_[key];
    // A replaced array is taken off the count before the new one is added, or its bytes would be
    // counted for good. A slot just created by the lookup has no array and takes nothing off.
    if (slot.read) currentlyInCache_ -= slot.read->memoryUsed();
    slot = Record{value, name, access};
    currentlyInCache_ += value->memoryUsed();
    if (currentlyInCache_ < cacheSize_) return;
    // The least recently used records go first, until the cache is below 90 % of its budget.
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [k, record] : cachedSoFar_) byAge.emplace_back(record.access, k);
    std::sort(byAge.begin(), byAge.end());
    // Stopping at 90 % rather than just below the budget leaves room, so that not every further
    // read evicts. With a budget of 1000 and arrays of 400, 350 and 300 bytes, oldest first, the
    // sum of 1050 starts the eviction; dropping the 400 leaves 650, below 900, and the loop ends.
    const int64_t target = cacheSize_ - cacheSize_ / 10;
    for (auto& [when, k] : byAge) {
        if (currentlyInCache_ < target) break;
        // The size is subtracted before the erase, which may free the array. An array larger than
        // the budget is itself evicted after the older ones; the caller of cached still holds it
        // through its own pointer.
        currentlyInCache_ -= cachedSoFar_[k].read->memoryUsed();
        cachedSoFar_.erase(k);
    }
}

// Returns the kept container itself, not a copy, so a change made by one caller is seen by later
// readers of the same entry and kind.
template <class C>
std::shared_ptr<C> VQDataFileReadingCache::cached(const std::string& name, const char* kind,
                                                  std::shared_ptr<C> (VQDataFile::*reader)(const std::string&)) {
    // Redirected names share the record of the entry they lead to. A name the file does not hold
    // ends here, before the cache is locked.
    const std::string resolved = storageFile_->resolveNameAllowingRedirection(name);
    if (resolved.empty() || !storageFile_->contains(resolved)) return nullptr;
    // The key holds the kind: the same entry read as floats and as doubles are two values.
    const std::string key = std::string(kind) + "\n" + resolved;
    // The lock is held through the file read as well, so two threads asking for the same array do
    // not both read it; in exchange, other cached reads wait meanwhile.
    std::lock_guard<std::mutex> guard(accessToCache_);
    const uint64_t now = accessTime();
    auto it = cachedSoFar_.find(key);
    if (it != cachedSoFar_.end()) {
        it->second.access = now;
        // The cast is unchecked and relies on the kind word in the key: each word must be used
        // with one container type only.
        return std::static_pointer_cast<C>(it->second.read);
    }
    // The call through the member pointer is still virtual, so the reader of the actual file
    // format runs.
    std::shared_ptr<C> value = ((*storageFile_).*reader)(resolved);
    addToCacheLocked(value, key, now);
    return value;
}

std::shared_ptr<VQFloatArrayContainer> VQDataFileReadingCache::readFloatArray(const std::string& name) {
    return cached<VQFloatArrayContainer>(name, "float", &VQDataFile::readFloatArray);
}
std::shared_ptr<VQDoubleArrayContainer> VQDataFileReadingCache::readDoubleArray(const std::string& name) {
    return cached<VQDoubleArrayContainer>(name, "double", &VQDataFile::readDoubleArray);
}
std::shared_ptr<VQIntArrayContainer> VQDataFileReadingCache::readIntArray(const std::string& name) {
    return cached<VQIntArrayContainer>(name, "int", &VQDataFile::readIntArray);
}
std::shared_ptr<VQShortArrayContainer> VQDataFileReadingCache::readShortArray(const std::string& name) {
    return cached<VQShortArrayContainer>(name, "short", &VQDataFile::readShortArray);
}
std::shared_ptr<VQUShortArrayContainer> VQDataFileReadingCache::readUShortArray(const std::string& name) {
    return cached<VQUShortArrayContainer>(name, "ushort", &VQDataFile::readUShortArray);
}
std::shared_ptr<VQCharacterArrayContainer> VQDataFileReadingCache::readCharacterArray(const std::string& name) {
    return cached<VQCharacterArrayContainer>(name, "char", &VQDataFile::readCharacterArray);
}
std::shared_ptr<VQUCharArrayContainer> VQDataFileReadingCache::readUCharArray(const std::string& name) {
    return cached<VQUCharArrayContainer>(name, "uchar", &VQDataFile::readUCharArray);
}
// Kept apart under its own kind word: an entry read both natively and as floats takes up two
// records, and both count towards the budget.
std::shared_ptr<VQArrayContainer> VQDataFileReadingCache::readNativeArray(const std::string& name) {
    return cached<VQArrayContainer>(name, "native", &VQDataFile::readNativeArray);
}

bool VQDataFileReadingCache::isAFloatArray(const std::string& name) {
    return storageFile_->isAFloatArray(storageFile_->resolveNameAllowingRedirection(name));
}
bool VQDataFileReadingCache::isADoubleArray(const std::string& name) {
    return storageFile_->isADoubleArray(storageFile_->resolveNameAllowingRedirection(name));
}
bool VQDataFileReadingCache::isAnIntArray(const std::string& name) {
    return storageFile_->isAnIntArray(storageFile_->resolveNameAllowingRedirection(name));
}
bool VQDataFileReadingCache::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    return storageFile_->getSizeOfVariable(storageFile_->resolveNameAllowingRedirection(name), m, n, o);
}
std::optional<VQData> VQDataFileReadingCache::readDataBlock(const std::string& name) {
    return storageFile_->readDataBlock(storageFile_->resolveNameAllowingRedirection(name));
}
std::string VQDataFileReadingCache::resolveNameAllowingRedirection(const std::string& name) {
    return storageFile_->resolveNameAllowingRedirection(name);
}
bool VQDataFileReadingCache::containsInsideLock(const std::string& name) { return storageFile_->contains(name); }
bool VQDataFileReadingCache::isAString(const std::string& name) { return storageFile_->isAString(name); }
bool VQDataFileReadingCache::isANumber(const std::string& name) { return storageFile_->isANumber(name); }
// The name goes to the file unresolved and the result is not kept, unlike the array reads above.
std::optional<VQNumber> VQDataFileReadingCache::readNumber(const std::string& name) {
    return storageFile_->readNumber(name);
}
std::optional<std::string> VQDataFileReadingCache::readRawString(const std::string& name) {
    return storageFile_->readRawString(name);
}
