/*
 * Keeps one process-wide map behind a shared pointer, null while no map is active, and translates
 * serial numbers through it.
 */
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"

namespace {
std::shared_ptr<KRPropertyListGroup>& globalMap() {
    static std::shared_ptr<KRPropertyListGroup> map;
    return map;
}
}  // namespace

void KRPropertyListGroup::startGlobal() {
    if (!globalMap()) globalMap() = std::make_shared<KRPropertyListGroup>();
}

// Whoever still holds the pointer from global() keeps the old map alive, but the next global()
// starts an empty one.
void KRPropertyListGroup::stopUsingGlobal() { globalMap().reset(); }

bool KRPropertyListGroup::globalDefined() { return globalMap() != nullptr; }

std::shared_ptr<KRPropertyListGroup> KRPropertyListGroup::global() {
    startGlobal();
    return globalMap();
}

void KRPropertyListGroup::mapNumberToNumber(std::optional<int64_t> oldNumber, std::optional<int64_t> newNumber) {
    if (!oldNumber || !newNumber) return;
    mapNumbers_[*oldNumber] = *newNumber;
}

std::optional<int64_t> KRPropertyListGroup::mapValueIfPossible(std::optional<int64_t> number) const {
    if (!number) return std::nullopt;
    auto it = mapNumbers_.find(*number);
    // One step only: with 5 -> 9 and 9 -> 12 entered, 5 gives 9, not 12.
    return it == mapNumbers_.end() ? number : std::optional<int64_t>(it->second);
}
