/*
 * Checks holders that keep an array in memory, write it to a file when cleared and read it back
 * when asked for it. Whether a holder clears depends on its last use compared with a cut-off, so
 * the tests set the clock by hand. The count of bytes in memory is shared by all holders and is
 * compared with its value at the start of the test. The last test covers a simpler holder that
 * drops its object without a file.
 */
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Foundation/Utilities/Caches/KRCacheIfPossible.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

// The clock reads this fixture's now, so TearDown must detach it before the fixture goes.
class DiskCache : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VQTemporaryArea::initializeTemporary(); }
    void SetUp() override {
        KRCacheOnDiskIfNeeded::setClock([this] { return now; });
        KRCacheOnDiskIfNeeded::resetForTesting();
    }
    void TearDown() override { KRCacheOnDiskIfNeeded::setClock(nullptr); }
    double now = 1000;
};

std::shared_ptr<VQDoubleArrayContainer> doubles(int64_t m, int64_t n) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(m), static_cast<uint64_t>(n));
    // Each element differs from the others, so the last one, 0.5 * 1999 = 999.5, shows that the
    // file was read to its end.
    for (int64_t i = 0; i < m * n; ++i) a->mutableDoublePointer()[i] = 0.5 * static_cast<double>(i);
    return a;
}

}  // namespace

TEST_F(DiskCache, AnArrayIsWrittenOnceReadBackFlatAndItsFileGoesWithTheHolder) {
    const int64_t inCache = KRCacheOnDiskIfNeeded::totalInCache();
    std::string file;
    {
        auto holder = KRCacheOnDiskIfNeeded::createWithObject(doubles(100, 20));
        // 100 * 20 doubles of 8 bytes each make 16,000.
        EXPECT_EQ(holder->size(), 16'000);
        EXPECT_EQ(holder->description(), "16000 bytes in memory");
        EXPECT_EQ(KRCacheOnDiskIfNeeded::totalInCache(), inCache + 16'000);

        holder->clearIfBefore(now - 1);  // used after the cut-off: stays
        EXPECT_TRUE(holder->isInMemory());
        // The cut-off is inclusive: last used at 1000, the array stays for 999 and goes for 1000.
        holder->clearIfBefore(now);
        ASSERT_TRUE(holder->hasFile());
        file = *holder->fileOnDisk();
        EXPECT_EQ(std::filesystem::file_size(file), 16'000u);
        EXPECT_EQ(holder->description(), "16000 bytes on disk");
        EXPECT_EQ(KRCacheOnDiskIfNeeded::totalInCache(), inCache);

        auto back = std::dynamic_pointer_cast<VQDoubleArrayContainer>(holder->object());
        ASSERT_TRUE(back);
        // The file holds just the numbers, so the 100 by 20 shape comes back as a single column of
        // 2000.
        EXPECT_EQ(back->m(), 2000);
        EXPECT_EQ(back->n(), 1);
        EXPECT_EQ(back->constDoublePointer()[1999], 999.5);
        EXPECT_EQ(holder->description(), "16000 bytes on disk and memory");

        auto time = std::filesystem::last_write_time(file);
        now += 10;
        holder->clearIfBefore(now);  // only the memory copy goes
        EXPECT_FALSE(holder->isInMemory());
        EXPECT_EQ(std::filesystem::last_write_time(file), time);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(KRCacheOnDiskIfNeeded::totalInCache(), inCache);
}

TEST_F(DiskCache, SmallArraysAndOtherKindsStayInMemory) {
    auto small = KRCacheOnDiskIfNeeded::createWithObject(VQIntArrayContainer::createArrayOfLength(200));  // 800 bytes
    EXPECT_EQ(small->size(), 800);
    small->clearIfBefore(now + 1);
    EXPECT_TRUE(small->isInMemory());

    // Float arrays are not written out: the size is 0 although 5000 floats take 20,000 bytes, and
    // clearing leaves them in memory.
    auto floats = KRCacheOnDiskIfNeeded::createWithObject(VQFloatArrayContainer::createArrayOfLength(5000));
    EXPECT_EQ(floats->size(), 0);
    EXPECT_EQ(floats->description(), "0 bytes in memory");
    floats->clearIfBefore(now + 1);
    EXPECT_TRUE(floats->isInMemory());
}

TEST_F(DiskCache, AFileThatCannotBeReadGivesNoneAndKeepsItsName) {
    auto holder = KRCacheOnDiskIfNeeded::createWithObject(doubles(2000, 1));
    holder->clearIfBefore(now);
    ASSERT_TRUE(holder->hasFile());
    std::filesystem::remove(*holder->fileOnDisk());
    // Callers must expect null even when hasFile() is true, as that does not prove the file can
    // still be read.
    EXPECT_EQ(holder->object(), nullptr);
    EXPECT_TRUE(holder->hasFile());
}

TEST_F(DiskCache, AFlushStopsOnceLittleIsHeld) {
    auto a = KRCacheOnDiskIfNeeded::createWithObject(doubles(2000, 1));
    auto b = KRCacheOnDiskIfNeeded::createWithObject(doubles(2000, 1));
    auto caller = KRCacheOnDiskIfNeeded::createWithObject(doubles(2000, 1));
    // Moves the cut-off past the last use of all three holders, so age alone would let each of
    // them go.
    now += 5;
    caller->flushMemoryBefore(now);
    // Far below 600 MB after the first write-out: the pass stops there.
    EXPECT_EQ(int(a->hasFile()) + int(b->hasFile()), 1);
    EXPECT_FALSE(caller->hasFile());  // never the holder that asks
}

TEST(CacheIfPossible, LetsItsObjectGoOnCleanUp) {
    auto holder = KRCacheIfPossible::createWithObject(std::make_shared<int>(7));
    EXPECT_EQ(*std::static_pointer_cast<int>(holder->object()), 7);
    // The post reaches its observers before it returns, so the object is already gone on the next
    // line.
    platform::NotificationCenter::defaultCenter().post("Clean Up", nullptr);
    EXPECT_EQ(holder->object(), nullptr);
}
