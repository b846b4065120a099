#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"

#include <gtest/gtest.h>

TEST(PropertyListGroup, PasteRemapsReferencesWithinTheGroup) {
    KRPropertyListGroup::stopUsingGlobal();
    EXPECT_FALSE(KRPropertyListGroup::globalDefined());
    KRPropertyListGroup::startGlobal();
    auto map = KRPropertyListGroup::global();
    // Command A (old serial 5) is pasted as serial 12; B refers to 5.
    map->mapNumberToNumber(5, 12);
    EXPECT_EQ(map->mapValueIfPossible(5), 12);
    EXPECT_EQ(map->mapValueIfPossible(7), 7);  // outside the group: unchanged
    EXPECT_EQ(map->mapValueIfPossible(std::nullopt), std::nullopt);
    map->mapNumberToNumber(5, 13);  // a later entry replaces
    map->mapNumberToNumber(std::nullopt, 1);
    map->mapNumberToNumber(1, std::nullopt);
    EXPECT_EQ(map->mapValueIfPossible(5), 13);
    EXPECT_EQ(map->count(), 1u);
    // Maps do not nest: starting twice and stopping once leaves none.
    KRPropertyListGroup::startGlobal();
    EXPECT_EQ(KRPropertyListGroup::global(), map);
    KRPropertyListGroup::stopUsingGlobal();
    EXPECT_FALSE(KRPropertyListGroup::globalDefined());
    EXPECT_EQ(map->mapValueIfPossible(5), 13);  // a holder keeps its map
    // Asking with none active makes one that stays active.
    auto fresh = KRPropertyListGroup::global();
    EXPECT_TRUE(KRPropertyListGroup::globalDefined());
    EXPECT_EQ(fresh->count(), 0u);
    KRPropertyListGroup::stopUsingGlobal();
    KRPropertyListGroup::stopUsingGlobal();
}
