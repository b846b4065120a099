#include "app/Foundation/Utilities/Caches/KRCacheController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stand-in for the cached entries of columns linked to data files.
struct Entries {
    struct Entry {
        double lastUsed;
        int64_t bytes;
    };
    std::vector<Entry> entries;
    std::vector<double> cutOffs;

    void connect() {
        KRCacheController::setBroadcast([this](KRCacheCleanRequest& r) {
            cutOffs.push_back(r.date);
            for (auto it = entries.begin(); it != entries.end() && r.remove >= 0;) {
                if (it->lastUsed < r.date) {
                    KRCacheController::removeFromCache(it->bytes);
                    r.remove -= it->bytes;
                    it = entries.erase(it);
                } else {
                    ++it;
                }
            }
        });
    }
    void add(double when, int64_t bytes) {
        entries.push_back({when, bytes});
        KRCacheController::addToCache(bytes);
    }
};

class CacheController : public ::testing::Test {
protected:
    void SetUp() override {
        KRCacheController::setClock([this] { return now; });
        KRCacheController::resetForTesting();
        cache.connect();
    }
    void TearDown() override {
        KRCacheController::setBroadcast(nullptr);
        KRCacheController::setClock(nullptr);
        KRCacheController::resetForTesting();
    }
    KRCacheController& controller() { return KRCacheController::shared(); }
    double now = 10'000;
    Entries cache;
};

}  // namespace

TEST_F(CacheController, NothingHappensUpToTheBudget) {
    KRCacheController::addToCache(0);
    cache.add(now, KRCacheController::kMaxCacheSize);  // exactly the budget
    EXPECT_EQ(controller().cleanPassesRun(), 0);
    EXPECT_EQ(controller().currentCacheSize(), KRCacheController::kMaxCacheSize);
}

TEST_F(CacheController, PassesBeforeTheControllerWasMadeDoNothing) {
    const double start = now;
    now += 30;
    cache.add(now - 1, 150'000'000);
    cache.add(now - 1, 60'000'000);
    // Cut-offs 1000 s to 50 s ago lie before the controller was made: no
    // pass. The later ones run, free nothing, and each moves the oldest time.
    EXPECT_EQ(cache.cutOffs, (std::vector<double>{start + 5, start + 20, start + 25, start + 28}));
    EXPECT_EQ(controller().oldestCache(), start + 28);
    EXPECT_EQ(controller().currentCacheSize(), 210'000'000);
}

TEST_F(CacheController, CutOffsMoveTowardsThePresentUntilUnderBudget) {
    now += 2'000;
    cache.add(now - 1'500, 100'000'000);  // old enough for the first pass (1000 s)
    cache.add(now - 300, 50'000'000);
    cache.add(now - 1, 90'000'000);       // 240 MB: 40 MB over, 60 MB to free
    // The first pass frees the old entry and the total is back under budget.
    EXPECT_EQ(cache.cutOffs, std::vector<double>{now - 1'000});
    EXPECT_EQ(controller().currentCacheSize(), 140'000'000);
    EXPECT_EQ(cache.entries.size(), 2u);
}

TEST_F(CacheController, APassThatFreesNothingSkipsEarlierCutOffs) {
    now += 2'000;
    cache.add(now - 10, 150'000'000);
    cache.add(now - 10, 100'000'000);  // over budget; only the 5 s and 2 s passes can free it
    // 1000 s frees nothing and becomes the oldest time; 500, 200, 100, 50,
    // 25 and 10 s cut-offs each lie after it and free nothing in turn.
    EXPECT_EQ(cache.cutOffs.front(), now - 1000);
    EXPECT_EQ(cache.cutOffs.back(), now - 5);  // the pass that freed the first entry
    EXPECT_EQ(cache.cutOffs.size(), 8u);
    EXPECT_EQ(controller().currentCacheSize(), 100'000'000);
    size_t passes = cache.cutOffs.size();
    controller().clearSpaceBefore(now - 2'000);  // before the oldest known entry: nothing
    EXPECT_EQ(cache.cutOffs.size(), passes);
}
