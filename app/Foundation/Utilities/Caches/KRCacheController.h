#pragma once
// One memory budget for the data that columns linked to data files keep in
// their caches. The columns count every entry they keep and drop; when the
// total exceeds the budget, the listeners of every open document are asked
// to drop entries last used before a cut-off, which moves towards the
// present until the total is back under the budget.
#include <cstdint>
#include <functional>

struct KRCacheCleanRequest {
    double date = 0;     // entries last used before it may be dropped (seconds)
    int64_t remove = 0;  // bytes still to free; each listener lowers it by what it freed
};

class KRCacheController {
public:
    static constexpr int64_t kMaxCacheSize = 200'000'000;
    // Hands a clean request to the listeners of every open document (the
    // documents connect this; without it nothing can be freed).
    using Broadcast = std::function<void(KRCacheCleanRequest&)>;

    static void addToCache(int64_t bytes);
    static void removeFromCache(int64_t bytes);
    static KRCacheController& shared();
    static void setBroadcast(Broadcast broadcast);
    static void setClock(std::function<double()> clock);
    // The controller's clock (seconds): when cached entries were last used.
    static double now();

    void clearSpaceBefore(double cutOff);
    int64_t currentCacheSize() const { return currentCacheSize_; }
    double oldestCache() const { return oldestCache_; }
    int cleanPassesRun() const { return passes_; }

    // A fresh controller whose oldest entry is "now" (tests).
    static void resetForTesting();

private:
    KRCacheController();
    void internalAdd(int64_t bytes);

    int64_t currentCacheSize_ = 0;
    double oldestCache_ = 0;
    int passes_ = 0;
};
