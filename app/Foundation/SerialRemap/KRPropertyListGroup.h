#pragma once
// While a group of objects is copied through their property lists (pasting
// columns or commands, dropping dragged entries, cloning a graph), the new
// objects get new serial numbers; this map from the serial numbers found in
// the lists to those of the new objects lets references within the group
// follow. One map at a time is active for the whole process; maps do not
// nest. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class KRPropertyListGroup {
public:
    // Makes the global map when none is active; an active one stays in use.
    static void startGlobal();
    // Releases the global map; without one nothing happens.
    static void stopUsingGlobal();
    static bool globalDefined();
    // The active map; made (and left active) when there is none.
    static std::shared_ptr<KRPropertyListGroup> global();

    // old -> new; a later entry for the same old number replaces the earlier
    // one; none on either side enters nothing.
    void mapNumberToNumber(std::optional<int64_t> oldNumber, std::optional<int64_t> newNumber);
    // The new number entered for it, else the number itself; none gives none.
    std::optional<int64_t> mapValueIfPossible(std::optional<int64_t> number) const;
    size_t count() const { return mapNumbers_.size(); }

private:
    std::map<int64_t, int64_t> mapNumbers_;
};
