/*
 * Drives a mask setting through columns of flags and checks the bytes it computes, 1 for an
 * admitted row and 0 for one left out. The fixture connects the mask to an owner, and a test then
 * picks the flag column by a position that counts from 1. The change number and the kept result
 * both depend on serials, so the tests edit a cell, call updateSerialNumber and then ask the mask
 * again. A parent mask takes part in the same way, and the kept result has to follow it too.
 */
#include "app/InputControllers/KRMaskInputController.h"

#include <gtest/gtest.h>

#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "tests/app/DataTable/TableTestSupport.h"

namespace {
struct Masks : table_test::Fixture {
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRMaskInputController> mask = std::make_shared<KRMaskInputController>();
    Masks() {
        owner->setDocument(&doc);
        owner->connectWithName(mask, "Mask");
    }
};
}  // namespace

TEST_F(Masks, AColumnOfFlagsAdmitsRows) {
    // With no column chosen the two counts read -1 and the computation returns null, which differs
    // from a mask that admits no rows.
    EXPECT_FALSE(mask->maskIsDefined());
    EXPECT_EQ(mask->serialNumber(), -1);
    EXPECT_EQ(mask->maximumRowCount(), -1);
    EXPECT_EQ(mask->computeMaskWithLength(3), nullptr);

    auto flags = numbers("keep", {"1", "0", "", "2"});
    mask->maskColumn().setSelectionRecordUndo(1, false);
    ASSERT_TRUE(mask->maskIsDefined());
    EXPECT_EQ(mask->maximumRowCount(), 4);
    // The mask is asked for more rows than the column has. The cells 1, 0, empty and 2 give 1, 0,
    // 0, 1, so any non-zero number admits its row here, and rows 4 and 5 past the end are left
    // out.
    auto bytes = mask->computeMaskWithLength(6);
    ASSERT_TRUE(bytes);
    std::vector<int> got;
    for (int64_t i = 0; i < bytes->length(); ++i) got.push_back(bytes->constCharPointer()[i]);
    EXPECT_EQ(got, (std::vector<int>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(mask->structureString(), "(1) : keep");

    // The change number holds while nothing changes and moves with the column's data.
    const int64_t serial = mask->serialNumber();
    EXPECT_EQ(mask->serialNumber(), serial);
    flags->setStringAtIndex("1", 1);
    flags->updateSerialNumber();
    EXPECT_NE(mask->serialNumber(), serial);
}

TEST_F(Masks, KeysItDoesNotUseAreKept) {
    numbers("keep", {"1"});
    platform::PropertyList stored = platform::PropertyList::dictionary();
    stored.set("Column", platform::PropertyList::integer(1));
    stored.set("Type", platform::PropertyList::integer(3));
    stored.set("Range", platform::PropertyList::string("0,1"));
    mask->setFromPropertyList(stored);
    // No connection step comes between the read and this check, so the stored column position has
    // to resolve at once.
    EXPECT_TRUE(mask->maskIsDefined());
    const platform::PropertyList back = mask->propertyList(platform::PropertyList::dictionary({{"Wrapper", platform::PropertyList::string("/tmp/x")}}));
    EXPECT_EQ(back.get("Type")->asInteger(), 3);
    EXPECT_EQ(back.get("Range")->asString(), "0,1");
    EXPECT_EQ(back.get("Column")->asInteger(), 1);
}

TEST_F(Masks, TheLastMaskIsKeptUntilItsColumnChangesAndSurvivesASpillToDisk) {
    VQTemporaryArea::initializeTemporary();
    double now = 5000;
    // The cache takes its time from the local variable, so the test can age entries by raising it
    // instead of waiting.
    KRCacheOnDiskIfNeeded::setClock([&] { return now; });
    KRCacheOnDiskIfNeeded::resetForTesting();
    std::vector<std::string> cells;
    // Rows 0, 3, 6 and so on are admitted. Row 1 starts at 0, which is what makes the edit near
    // the end visible.
    for (int i = 0; i < 3000; ++i) cells.push_back(i % 3 == 0 ? "1" : "0");
    auto flags = numbers("keep", cells);
    mask->maskColumn().setSelectionRecordUndo(1, false);
    auto first = mask->computeMaskWithLength(3000);
    ASSERT_TRUE(first);
    EXPECT_EQ(mask->computeMaskWithLength(3000), first);  // kept
    EXPECT_NE(mask->computeMaskWithLength(10), first);    // another length is computed

    // The request for 10 rows came in between, so the long mask is fetched afresh and this pointer
    // serves for the comparison below.
    auto again = mask->computeMaskWithLength(3000);
    now += 100;
    // Arrays not used since a cut-off go to disk; the mask is read back from there.
    auto other = KRCacheOnDiskIfNeeded::createWithObject(VQCharacterArrayContainer::createArrayOfLength(10));
    // The cut-off is 5100 and the mask was last used at 5000. The call is made on an unrelated
    // entry, yet it reaches the mask's array as well.
    other->flushMemoryBefore(now);
    auto back = mask->computeMaskWithLength(3000);
    ASSERT_TRUE(back);
    // The earlier array is still held, so a new one cannot sit at its address. A different pointer
    // with equal bytes shows a reload.
    EXPECT_NE(back, again);
    EXPECT_EQ(std::vector<char>(back->constCharPointer(), back->constCharPointer() + 3000),
              std::vector<char>(again->constCharPointer(), again->constCharPointer() + 3000));

    flags->setStringAtIndex("1", 1);
    flags->updateSerialNumber();
    auto changed = mask->computeMaskWithLength(3000);
    EXPECT_EQ(changed->constCharPointer()[1], 1);
    // The clock refers to a local variable of this test, so it has to be taken out before the test
    // returns.
    KRCacheOnDiskIfNeeded::setClock(nullptr);
}

TEST_F(Masks, AKeptMaskFollowsItsParent) {
    auto flags = numbers("keep", {"1", "1", "0", "1"});
    auto groupFlags = numbers("group", {"1", "0", "1", "1"});
    auto groupOwner = std::make_shared<app_test::TestOwner>();
    auto group = std::make_shared<KRMaskInputController>();
    groupOwner->setDocument(&doc);
    groupOwner->connectWithName(group, "Mask");
    group->maskColumn().setSelectionRecordUndo(2, false);
    mask->maskColumn().setSelectionRecordUndo(1, false);
    auto rows = [&] {
        auto bytes = mask->computeMaskWithLength(4);
        // A null mask becomes an empty list, so it fails the comparison instead of being
        // dereferenced.
        return bytes ? std::vector<char>(bytes->constCharPointer(), bytes->constCharPointer() + 4) : std::vector<char>{};
    };
    EXPECT_EQ(rows(), (std::vector<char>{1, 1, 0, 1}));
    mask->setParentMask(group.get());
    // Both masks must admit a row: 1, 1, 0, 1 with 1, 0, 1, 1 gives 1, 0, 0, 1.
    EXPECT_EQ(rows(), (std::vector<char>{1, 0, 0, 1}));  // the kept result is not handed out again
    EXPECT_EQ(mask->computeMaskWithLength(4), mask->computeMaskWithLength(4));
    // A change of the parent's column reaches the child's kept result.
    groupFlags->setStringAtIndex("0", 3);
    groupFlags->updateSerialNumber();
    EXPECT_EQ(rows(), (std::vector<char>{1, 0, 0, 0}));
    // The mask belongs to the fixture and outlives the local parent it was given as a raw pointer,
    // so the link is cut here.
    mask->setParentMask(nullptr);
    EXPECT_EQ(rows(), (std::vector<char>{1, 1, 0, 1}));
    groupOwner->setDocument(nullptr);
}
