/*
 * Checks three ways to turn an index into a colour: by rotation through a list, through an array
 * of indices into a list, and by slot. Where no colour applies, the answer is nullopt rather than
 * a default colour.
 */
#include <gtest/gtest.h>

#include "app/Model/Schemes/KRColorByIndex.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {
const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1);
}

TEST(KRColorByIndex, RotationWrapsAndRefusesAnEmptyList) {
    auto rotation = KRColorRotation::createWithColors({kRed, kGreen, kBlue});
    ASSERT_TRUE(rotation);
    // Three colours wrap by remainder: 3 gives slot 0, red, and 5 gives slot 2, blue.
    EXPECT_EQ(rotation->colorForIndex(3), kRed);
    EXPECT_EQ(rotation->colorForIndex(5), kBlue);
    EXPECT_FALSE(KRColorRotation::createWithColors({}));
}

TEST(KRColorByIndex, DiscreteGivesTheLineColourOrNone) {
    auto indices = VQIntArrayContainer::createArrayOfLength(3);
    int32_t* p = indices->mutableIntPointer();
    // Two lookups in a row: position 0 holds 2, which names blue; -1 stands for no colour.
    p[0] = 2;
    p[1] = -1;
    p[2] = 0;
    auto d = KRColorByIndexDiscrete::createWithIndices(indices, {kRed, kGreen, kBlue});
    EXPECT_EQ(d->colorForIndex(0), kBlue);
    EXPECT_EQ(d->colorForIndex(1), std::nullopt);
    EXPECT_EQ(d->colorForIndex(2), kRed);
    EXPECT_EQ(d->colorForIndex(3), std::nullopt);
    EXPECT_EQ(d->colorForIndex(-1), std::nullopt);
    auto none = KRColorByIndexDiscrete::createWithIndices(nullptr, {kRed});
    EXPECT_EQ(none->colorForIndex(0), std::nullopt);
    // An index naming a line that has no colour gives none rather than reading past the list.
    p[0] = 7;
    // The change made through the pointer shows at once, so the object must read the shared array
    // and not a copy.
    EXPECT_EQ(d->colorForIndex(0), std::nullopt);
}

TEST(KRColorByIndex, FromListReadsItsSlots) {
    auto colors = VQObjectArray<VQColor>::arrayWithLength(2);
    // Slot 0 stays unset, which must read like an index past the end.
    colors->setObjectWithoutLockAtIndex(std::make_shared<VQColor>(kGreen), 1);
    auto list = KRColorFromList::createWithIndices(colors);
    EXPECT_EQ(list->colorForIndex(0), std::nullopt);
    EXPECT_EQ(list->colorForIndex(1), kGreen);
    EXPECT_EQ(list->colorForIndex(2), std::nullopt);
}
