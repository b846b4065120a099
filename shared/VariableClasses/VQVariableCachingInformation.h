#pragma once
// Serial numbers for cached data, and the books of a cache of container
// values: the bytes the cached values use, counting the storage that values
// with the same serial number share only once, and merging a newly cached
// value's shared storage with the shared storage seen last when they are equal.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "shared/Support/Misc/VQObjectArray.h"

class VQContainer;

class VQVariableCachingInformation {
public:
    // Whether caching information is used for the container type name.
    static bool useCachingInformationFor(const std::string& typeName);
    // The next caching serial number (a sequence of its own; the first is 2).
    static int64_t newSerialNumber();
    static int64_t newSerialNumberAsInteger() { return newSerialNumber(); }

    VQVariableCachingInformation() = default;
    VQVariableCachingInformation(const VQVariableCachingInformation&) = delete;
    VQVariableCachingInformation& operator=(const VQVariableCachingInformation&) = delete;

    int64_t howMuchCached() const;
    // Counts a value that was just cached; answers the container the cache is
    // to keep: the argument, or a replacement sharing earlier storage. The
    // caller's size total (may be null) is lowered by the shared bytes not counted.
    std::shared_ptr<VQContainer> addEntryModifySize(std::shared_ptr<VQContainer> container, int64_t* sizeTotal);
    void removeEntryModifySize(const std::shared_ptr<VQContainer>& container, int64_t* sizeTotal);
    void removeAllEntries();
    // Uncounts the cached value of every entry of a list of cache entries
    // (each answers value(): its container, or none); empty slots and entries
    // without a value are skipped. The list is read without its own lock: the
    // caller holds it (getSoleAccess) or is the list's only user.
    template <class Entry>
    void removeTheseEntries(const VQObjectArray<Entry>* entries) {
        if (!entries) return;
        std::lock_guard<std::mutex> guard(accessLock_);
        const auto& slots = entries->listOfObjects();
        for (std::uint64_t k = 0; k < entries->lengthInsideLock(); ++k) {
            if (!slots[k]) continue;
            std::shared_ptr<VQContainer> value = slots[k]->value();
            if (value) uncountInsideLock(*value);
        }
        forgetUncountedSharedObjectInsideLock();
    }

    // How many cached entries hold a value of the serial number.
    int countOf(int64_t serial) const;

private:
    void uncountInsideLock(const VQContainer& value);
    void forgetUncountedSharedObjectInsideLock();

    mutable std::mutex accessLock_;
    std::map<int64_t, int> howMuchForEachSerialNumber_;
    int64_t howMuchCached_ = 0;
    std::shared_ptr<VQContainer> lastSharedObject_;
};

// The next caching serial number, for numeric code.
int64_t VariableCachingSerialNumber();
