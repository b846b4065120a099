/*
 * Tests a bounded cache of parsed expressions, first alone and then through the copies that the
 * number and range input controllers expose statically, followed by the text and number helpers.
 * The controllers' caches outlive a test, so the limits changed here are set back at the end.
 */
#include "app/Settings/InputControllers/KRInputSupport.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"

using namespace KRInputSupport;

TEST(ParseCache, KeepsAtMostItsLimitsDroppingTheLeastRecentlyUsed) {
    KRExpressionParseCache cache(3, 1000);
    auto first = cache.parse("1+1");
    cache.parse("2+2");
    cache.parse("3+3");
    EXPECT_EQ(cache.parse("1+1"), first);  // shared, and now the most recent
    // Parsing 1+1 again made 2+2 the oldest of the three entries, so the fourth text pushes out
    // 2+2.
    cache.parse("4+4");
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(cache.contains("1+1"));
    EXPECT_FALSE(cache.contains("2+2"));
    // A parse that was dropped from the cache still works for whoever holds it.
    cache.clear();
    EXPECT_EQ(first->evaluateNumber().doubleValue(), 2);
    // The text bytes bound too; texts that do not parse are not kept.
    KRExpressionParseCache small(100, 10);
    // Each text has 6 bytes; both together would make 12, above the bound of 10, so one goes
    // although 100 entries are allowed.
    small.parse("123456");
    small.parse("654321");
    EXPECT_EQ(small.size(), 1u);
    EXPECT_LE(small.textBytes(), 10u);
    EXPECT_FALSE(small.parse("1+"));
    EXPECT_FALSE(small.contains("1+"));
}

TEST(ParseCache, AStreamOfDistinctTextsDoesNotGrowTheInputsCache) {
    auto& cache = KRNumberInputController::parseCache();
    cache.setLimits(64, KRExpressionParseCache::kDefaultTextBytes);
    KRNumberInputController input;
    for (int i = 0; i < 1000; ++i) input.setNumberStringRecordUndo(std::to_string(i) + "*2", false);
    EXPECT_LE(cache.size(), 64u);
    EXPECT_EQ(input.number(), 999.0 * 2);
    auto& ranges = KRRangeInputController::parseCache();
    ranges.setLimits(8, KRExpressionParseCache::kDefaultTextBytes);
    KRRangeInputController range;
    for (int i = 0; i < 100; ++i) range.setRangeStringRecordUndo("0," + std::to_string(i + 1), false);
    EXPECT_LE(ranges.size(), 8u);
    EXPECT_EQ(range.range().maxR, 100);
    cache.setLimits(KRExpressionParseCache::kDefaultEntries, KRExpressionParseCache::kDefaultTextBytes);
    ranges.setLimits(KRExpressionParseCache::kDefaultEntries, KRExpressionParseCache::kDefaultTextBytes);
}

TEST(InputSupport, TextHelpers) {
    std::vector<std::string> names{"beta", "Alpha", "alpha", "Gamma"};
    sortCaseInsensitive(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
    // The emoji lies outside the 16-bit range and counts as two, as in UTF-16, hence 1 + 1 + 2 =
    // 4.
    EXPECT_EQ(characterCount("a\u00e9\U0001F600"), 4u);
    std::string t = "ab\u00e9";
    // The text has three characters in four bytes, so a limit of 3 leaves nothing to cut and the
    // answer is false.
    EXPECT_FALSE(cutToCharacters(t, 3));
    EXPECT_TRUE(cutToCharacters(t, 2));
    EXPECT_EQ(t, "ab");
    EXPECT_EQ(standardNumberText(0.1), "0.1");
    EXPECT_EQ(standardNumberText(3), "3");
    EXPECT_EQ(gFormat(0.1234567), "0.123457");
}
