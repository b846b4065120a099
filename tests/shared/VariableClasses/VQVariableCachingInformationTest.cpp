#include "shared/VariableClasses/VQVariableCachingInformation.h"

#include <gtest/gtest.h>

#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {

// A value whose memory, shared part and serial number the test chooses.
class CachedValue : public VQContainer {
public:
    // Passing nullopt as the serial number makes a value that cannot be matched with any other.
    CachedValue(std::optional<int64_t> serial, int64_t used, int64_t shared, std::shared_ptr<VQContainer> portion = {})
        : used_(used), shared_(shared), portion_(std::move(portion)) {
        setSerialNumber(serial);
    }
    int64_t memoryUsed() const override { return used_; }
    int64_t sharedSize() const override { return shared_; }
    std::shared_ptr<VQContainer> sharedPortion() const override { return portion_; }
    // Returns a new object and leaves this one unchanged, so the merge test can tell the kept
    // value from the one it passed in. The argument is dereferenced and must not be null.
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override {
        // The same value, now holding the earlier storage (its serial number).
        auto c = std::make_shared<CachedValue>(shared->serialNumber(), used_, shared_, shared);
        return c;
    }

private:
    int64_t used_, shared_;
    std::shared_ptr<VQContainer> portion_;
};

// A shared portion: equal when the numbers are.
class Portion : public VQContainer {
public:
    Portion(int64_t serial, int key) : key_(key) { setSerialNumber(serial); }
    // Serial numbers are ignored on purpose: portions 20 and 21 with key 7 are equal, which is
    // what triggers the merge. An object of another class gives a null cast and compares unequal.
    bool isEqualTo(const VQContainer& other) const override {
        auto p = dynamic_cast<const Portion*>(&other);
        return p && p->key_ == key_;
    }

private:
    int key_;
};

// An entry of a cache: the value it holds, or none.
struct CacheEntry {
    std::shared_ptr<VQContainer> held;
    std::shared_ptr<VQContainer> value() const { return held; }
};

}  // namespace

TEST(VQVariableCachingInformationTest, SerialNumbersStartAtTwo) {
    const int64_t shared = VQSerialNumber::createNew();
    // Both calls draw from one sequence, giving 2 and then 3. The exact values hold only if
    // nothing else in the process has drawn from it before; the other tests here pick their serial
    // numbers by hand.
    EXPECT_EQ(VariableCachingSerialNumber(), 2);
    EXPECT_EQ(VQVariableCachingInformation::newSerialNumber(), 3);
    // A sequence of their own: the process-wide counter is not advanced.
    EXPECT_EQ(VQSerialNumber::createNew(), shared + 1);
    EXPECT_TRUE(VQVariableCachingInformation::useCachingInformationFor("Surface3DTexture"));
    EXPECT_FALSE(VQVariableCachingInformation::useCachingInformationFor("Path2D"));
}

TEST(VQVariableCachingInformationTest, SharedStorageIsCountedOnce) {
    VQVariableCachingInformation books;
    int64_t total = 1000;
    auto portion = std::make_shared<Portion>(10, 1);
    auto first = std::make_shared<CachedValue>(10, 100, 80, portion);
    auto second = std::make_shared<CachedValue>(10, 100, 80, portion);
    EXPECT_EQ(books.addEntryModifySize(first, &total), first);
    EXPECT_EQ(books.addEntryModifySize(second, &total), second);
    // The first value counts its full 100, the second only the 20 it does not share: 100 + 20 =
    // 120.
    EXPECT_EQ(books.howMuchCached(), 120);
    EXPECT_EQ(total, 920);
    books.removeEntryModifySize(first, &total);
    // Only the first value's own 20 goes; the shared 80 stays counted because the second value
    // still uses it.
    EXPECT_EQ(books.howMuchCached(), 100);
    EXPECT_EQ(total, 840);
    books.removeEntryModifySize(second, &total);
    EXPECT_EQ(books.howMuchCached(), 0);
    EXPECT_EQ(books.countOf(10), 0);
}

TEST(VQVariableCachingInformationTest, ValuesWithoutSerialNumberCountInFull) {
    VQVariableCachingInformation books;
    int64_t total = 0;
    // With no serial number the 60 shared bytes cannot be matched to anything, so all 64 count and
    // the caller's total is left as it was.
    books.addEntryModifySize(std::make_shared<CachedValue>(std::nullopt, 64, 60), &total);
    EXPECT_EQ(books.howMuchCached(), 64);
    EXPECT_EQ(total, 0);
}

TEST(VQVariableCachingInformationTest, EqualSharedPortionIsMergedWithTheLastOne) {
    VQVariableCachingInformation books;
    int64_t total = 0;
    auto earlier = std::make_shared<Portion>(20, 7);
    books.addEntryModifySize(std::make_shared<CachedValue>(20, 50, 40, earlier), &total);
    auto newer = std::make_shared<CachedValue>(21, 50, 40, std::make_shared<Portion>(21, 7));
    // The newer portion equals the one already held under 20, so the caller gets back a
    // replacement that uses the earlier storage and must keep that one. The books then hold 50 +
    // (50 - 40) = 60, with two users of serial number 20.
    auto kept = books.addEntryModifySize(newer, &total);
    ASSERT_NE(kept, newer);
    EXPECT_EQ(*kept->serialNumber(), 20);
    EXPECT_EQ(books.howMuchCached(), 60);
    EXPECT_EQ(total, -40);
    EXPECT_EQ(books.countOf(20), 2);

    // Empty slots and entries without a value are passed over.
    auto entries = VQObjectArray<CacheEntry>::arrayWithCapacity(0);
    entries->addObject(std::make_shared<CacheEntry>(CacheEntry{kept}));
    entries->addObject(nullptr);
    entries->addObject(std::make_shared<CacheEntry>(CacheEntry{nullptr}));
    // Sole access is held while the entries are walked and must be released afterwards. Only the
    // first of the three slots has a value, so just its unshared 10 is taken off, from 60 to 50.
    entries->getSoleAccess();
    books.removeTheseEntries(entries.get());
    entries->releaseSoleAccess();
    EXPECT_EQ(books.howMuchCached(), 50);
    EXPECT_EQ(books.countOf(20), 1);
    // A bare nullptr gives the compiler no entry type to deduce, hence the explicit template
    // argument. A null array changes nothing.
    books.removeTheseEntries<CacheEntry>(nullptr);
    EXPECT_EQ(books.howMuchCached(), 50);
    books.removeAllEntries();
    EXPECT_EQ(books.howMuchCached(), 0);
    EXPECT_EQ(books.countOf(20), 0);
}
