/*
 * Derives a variable's four sizes and length from its dimension list, and keeps a cache of value
 * ranges that is filled on demand. The cache comes into being when a range is first asked for;
 * from then on a reader checks whether the slot is empty, computes the range and stores it. Time
 * dependence and the number of time values must be set before that first request, because they fix
 * the number of slots. One mutex guards the cache only, not the other fields.
 */
#include "shared/Support/DataStorage/NetCDF/VQDataFile_netCDFEntry.h"

#include <strings.h>

#include "shared/Variables/1D/Range/VQContainerRange.h"

void VQDataFile_netCDFEntry::setDimensions(std::vector<int64_t> sizes) {
    dimensions_ = std::move(sizes);
    uint64_t s[4] = {1, 1, 1, 1};
    // Missing dimensions count as 1 and negative ones as 0: {10, 20} gives m = 10, n = 20, o = p =
    // 1 and length 200, and no dimensions at all give length 1.
    for (size_t i = 0; i < 4 && i < dimensions_.size(); ++i) s[i] = uint64_t(std::max<int64_t>(dimensions_[i], 0));
    m_ = s[0];
    n_ = s[1];
    o_ = s[2];
    p_ = s[3];
    // Sizes come from the file: a product past 64 bits is held at the largest value.
    unsigned __int128 total = 1;
    for (uint64_t v : s) {
        total *= v;
        // Limiting after each factor keeps the next product within 128 bits.
        if (total > UINT64_MAX) total = UINT64_MAX;
    }
    length_ = uint64_t(total);
}

std::shared_ptr<VQDictionary> VQDataFile_netCDFEntry::attributeForName(const std::string& name) const {
    auto it = attributesByName_.find(name);
    return it == attributesByName_.end() ? nullptr : it->second;
}

int VQDataFile_netCDFEntry::compareNames(const VQDataFile_netCDFEntry& other) const {
    return ::strcasecmp(shortName_.c_str(), other.shortName_.c_str());
}

std::string VQDataFile_netCDFEntry::description() const {
    // Shows "(null)" when no long name is stored, where longVariableName() would fall back to the
    // short name.
    return shortName_ + " - " + longVariableName_.value_or("(null)") + " - " + variableDescription_;
}

// Call with cacheAccess_ held. It must not lock by itself, since the mutex is not recursive.
int64_t VQDataFile_netCDFEntry::slotFor(int32_t timeNumber) const {
    const int64_t slot = dependsOnTime_ ? timeNumber : 0;
    if (!valueRanges_ || slot < 0 || slot >= int64_t(valueRanges_->size())) return -1;
    return slot;
}

std::shared_ptr<VQContainerRange> VQDataFile_netCDFEntry::valueRangeFor(int32_t timeNumber) {
    std::lock_guard<std::mutex> guard(cacheAccess_);
    if (!valueRanges_) valueRanges_.emplace(size_t(dependsOnTime_ ? std::max(numberOfTimeValues_, 0) : 1));
    const int64_t slot = slotFor(timeNumber);
    return slot < 0 ? nullptr : (*valueRanges_)[size_t(slot)];
}

bool VQDataFile_netCDFEntry::computeValueRangeFor(int32_t timeNumber) {
    std::lock_guard<std::mutex> guard(cacheAccess_);
    const int64_t slot = slotFor(timeNumber);
    // False before the first valueRangeFor, so reads do not spend time on ranges nobody asked for.
    return slot >= 0 && !(*valueRanges_)[size_t(slot)];
}

void VQDataFile_netCDFEntry::setValueRangeForEntry(std::shared_ptr<VQContainerRange> range, int32_t timeNumber) {
    std::lock_guard<std::mutex> guard(cacheAccess_);
    const int64_t slot = slotFor(timeNumber);
    if (slot >= 0) (*valueRanges_)[size_t(slot)] = std::move(range);
}
