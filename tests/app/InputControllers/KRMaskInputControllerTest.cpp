#include "app/InputControllers/KRMaskInputController.h"

#include <gtest/gtest.h>

#include "app/InputControllers/KRColumnSelectorController.h"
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
    EXPECT_FALSE(mask->maskIsDefined());
    EXPECT_EQ(mask->serialNumber(), -1);
    EXPECT_EQ(mask->maximumRowCount(), -1);
    EXPECT_EQ(mask->computeMaskWithLength(3), nullptr);

    auto flags = numbers("keep", {"1", "0", "", "2"});
    mask->maskColumn().setSelectionRecordUndo(1, false);
    ASSERT_TRUE(mask->maskIsDefined());
    EXPECT_EQ(mask->maximumRowCount(), 4);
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
    EXPECT_TRUE(mask->maskIsDefined());
    const platform::PropertyList back = mask->propertyList(platform::PropertyList::dictionary({{"Wrapper", platform::PropertyList::string("/tmp/x")}}));
    EXPECT_EQ(back.get("Type")->asInteger(), 3);
    EXPECT_EQ(back.get("Range")->asString(), "0,1");
    EXPECT_EQ(back.get("Column")->asInteger(), 1);
}
