// The box command's groups read from the table's columns, the cache cycle
// by display type, and the domain and value ranges it gives the graph.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"

using box_test::BoxFixture;
using BoxCache = BoxFixture;

namespace {
// The assertion leaves only this helper when no range was found. The bounds are then not compared,
// and the calling test goes on.
void expectRange(const VQBoundingRange& r, double lo, double hi) {
    ASSERT_TRUE(r.couldBeFound);
    EXPECT_NEAR(r.minR, lo, 1e-12);
    EXPECT_NEAR(r.maxR, hi, 1e-12);
}
}  // namespace

TEST_F(BoxCache, NoValueColumnLeavesAnEmptyCache) {
    auto command = BoxFixture::add(-1);
    EXPECT_FALSE(command->updateValues());
    EXPECT_TRUE(command->cachedInformationPerBins().empty());
    // Having no value column counts as nothing to show, not as an error, so no explanation is set.
    EXPECT_FALSE(command->errorExplanation());
    // The row-number column gives no values.
    command->setValueColumn(0);
    update(*command);
    EXPECT_FALSE(command->cacheIsNotEmpty());
}

TEST_F(BoxCache, UnchangedDataIsNotRegrouped) {
    auto command = add(doc.addNumbers({3, 1, 2}));
    EXPECT_TRUE(command->updateValues());
    const int64_t made = command->cacheNumberForStatistics();
    // The return value tells whether the values were grouped anew. The unchanged cache number
    // confirms that the second call kept the first result.
    EXPECT_FALSE(command->updateValues());
    EXPECT_EQ(command->cacheNumberForStatistics(), made);
    ASSERT_EQ(command->cachedInformationPerBins().size(), 1u);
    EXPECT_TRUE(command->cachedInformationPerBins()[0].locationFromVariable);
    EXPECT_EQ(command->howManyValues(), 3);
}

TEST_F(BoxCache, TextLocationsAreCategoriesAlongTheLocationAxis) {
    const int64_t values = doc.addNumbers({1, 2, 3, 4, 5});
    const int64_t where = doc.addTexts({"x10", "x9", "X1", "x9", ""});
    auto command = add(values, where);
    update(*command);
    ASSERT_TRUE(command->categoryNames());
    // Categories are sorted without regard to case and with digits compared as numbers, so x9
    // comes before x10. The repeated x9 is merged and the row with an empty location forms no
    // category.
    EXPECT_EQ(*command->categoryNames(), (std::vector<std::string>{"X1", "x9", "x10"}));
    EXPECT_TRUE(command->xIsCategories());
    EXPECT_FALSE(command->yIsCategories());
    const auto info = command->xCategoryInfo();
    ASSERT_TRUE(info && info->isArray());
    EXPECT_EQ(info->asArray()[2].asString(), "x10");
    EXPECT_EQ(command->entriesForScheme(), (std::vector<std::string>{"X1", "x9", "x10"}));
    // The axis choice takes effect on the category queries at once, without an update in between.
    setTag(command->xOrY(), 2);
    EXPECT_TRUE(command->yIsCategories());
    EXPECT_FALSE(command->xIsCategories());

    // A label column orders and a display column names the categories.
    command->stringValues().setSelectionRecordUndo(doc.addTexts({"x9", "", "X1", "x9"}), false);
    // Names are paired with labels by row: row 0 makes x9 "nine" and row 2 makes X1 "one". The
    // empty and repeated labels add nothing, and x10 loses its group because the label column
    // doesn't list it.
    command->displayStringValues().setSelectionRecordUndo(doc.addTexts({"nine", "", "one"}), false);
    update(*command);
    EXPECT_EQ(command->theCategoryStrings(), (std::vector<std::string>{"x9", "X1"}));
    EXPECT_EQ(*command->categoryNames(), (std::vector<std::string>{"nine", "one"}));
    ASSERT_EQ(command->cachedInformationPerBins().size(), 2u);
    // Group x9 holds the values 2 and 4, from the second and fourth rows.
    EXPECT_EQ(command->cachedInformationPerBins()[0].computed.count, 2);
}

TEST_F(BoxCache, NumberLocationsAreNotCategories) {
    auto command = add(doc.addNumbers({5, 3, 4}), doc.addNumbers({1, 1, 2}));
    update(*command);
    EXPECT_FALSE(command->xIsCategories());
    EXPECT_FALSE(command->yIsCategories());
    ASSERT_EQ(command->cachedInformationPerBins().size(), 2u);
    // A numeric location is still kept as text in its group, although it doesn't make the axis a
    // category axis.
    EXPECT_EQ(command->cachedInformationPerBins()[1].category, "2");
}

TEST_F(BoxCache, TooManyGroupsExplainWhy) {
    std::vector<double> values, where;
    for (int i = 0; i < 10'002; ++i) {
        values.push_back(i % 5);
        where.push_back(i);
    }
    auto command = add(doc.addNumbers(values), doc.addNumbers(where));
    update(*command);
    EXPECT_TRUE(command->cachedInformationPerBins().empty());
    ASSERT_TRUE(command->errorExplanation());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message free. The number given is 10001 although there are 10,002
    // distinct locations.
    EXPECT_EQ(command->errorExplanation()->rfind("Too many bins (10001).", 0), 0u);
    // A wider bin stride makes the groups fit, and the explanation goes.
    setTag(command->binType(), 2);
    setText(command->binForLocations(), "10");
    update(*command);
    // With a stride of 10 the locations 0 to 10001 fall into the tens 0 to 1000, which makes 1001
    // groups.
    EXPECT_EQ(command->cachedInformationPerBins().size(), 1001u);
    EXPECT_FALSE(command->errorExplanation());
}

// Location extents of the display types (vertical glyphs at locations 1 to 3, width 0.5).
TEST_F(BoxCache, DomainRangesByDisplayType) {
    auto command = add(doc.addNumbers({1, 4, 2, 8, 3, 6}), doc.addNumbers({1, 1, 2, 2, 3, 3}));
    // Type 1 is centred and reaches 0.25 beyond the outer locations, giving 0.75 to 3.25. Types 2
    // and 7 use the whole width of 0.5 above the location, and type 10 uses it below. For type 11
    // the cap decides: 1 adds no extent, 2 extends below and 4 to both sides.
    struct Case {
        int32_t type, cap;
        bool xLinear;
        double lo, hi;
    } cases[] = {{1, 1, true, 0.75, 3.25}, {2, 1, true, 1, 3.5},   {9, 1, false, 0.75, 3},
                 {7, 1, true, 1, 3.5},     {10, 1, true, 0.5, 3}, {11, 1, true, 1, 3},
                 {11, 2, true, 0.5, 3},    {11, 4, true, 0.75, 3.25}, {11, 3, false, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << "/" << c.cap << (c.xLinear ? " lin" : " log"));
        setTag(command->boxTypeMenu(), c.type);
        setTag(command->intervalEndCap(), c.cap);
        // The settings stay on the command from case to case, so both are set each time before
        // updating. The update gets the same scale flags as the range query after it.
        update(*command, c.xLinear, true);
        expectRange(command->domainRangeXLinearYLinear(c.xLinear, true), c.lo, c.hi);
    }
    // The value range is the extent of all grouped values.
    setTag(command->boxTypeMenu(), 1);
    update(*command);
    expectRange(command->valueRangeXLinearYLinear(true, true), 1, 8);
}

TEST_F(BoxCache, LogarithmicLocationsLookSymmetric) {
    auto command = add(doc.addNumbers({1, 2}), doc.addNumbers({1, 10}));
    setText(command->width(), "1");
    update(*command, false, true);
    // The upper edge is the location plus half the width, 1 + 0.5 = 1.5. The lower edge is 1 / 1.5
    // and not 0.5, so that both edges are equally far from the location on a logarithmic axis. At
    // location 10 the upper edge is 10.5.
    expectRange(command->domainRangeXLinearYLinear(false, true), 1 / 1.5, 10.5);
}

TEST_F(BoxCache, OneGroupAtTheLocationSettingWithItsOffset) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    setText(command->location(), "2");
    setText(command->offsetForBins(), "0.5");
    setText(command->width(), "1");
    update(*command);
    // The offset moves the centre to 2 + 0.5 = 2.5, and a width of 1 then gives 2 to 3.
    expectRange(command->domainRangeXLinearYLinear(true, true), 2, 3);
    setTag(command->boxTypeMenu(), KRBoxCommand::kInterval);
    update(*command);
    // The interval takes no width here, so the range shrinks to a single point but still counts as
    // found.
    expectRange(command->domainRangeXLinearYLinear(true, true), 2.5, 2.5);
    // A width that is zero, negative, empty or a division by zero gives no range, even for the
    // interval, whose extent above didn't depend on it. No update is needed for the new width to
    // count.
    for (const char* bad : {"0", "-1", "", "1/0"}) {
        setText(command->width(), bad);
        EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound) << bad;
    }
    EXPECT_TRUE(command->entriesForScheme().empty());
}

TEST_F(BoxCache, KernelAndHistogramValueRanges) {
    auto command = add(doc.addNumbers({1, 2, 4}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kSmoothUp);
    setText(command->kernelWidth(), "0.5");
    update(*command);
    EXPECT_EQ(command->overallCache().window, 0.5);
    EXPECT_GT(command->overallCache().pdfMax, 0);
    // The curve reaches three kernel widths past the data: 1 - 3 × 0.5 = -0.5 and 4 + 3 × 0.5 =
    // 5.5.
    expectRange(command->valueRangeXLinearYLinear(true, true), -0.5, 5.5);
    // Along y on a logarithmic value axis the one-sided shapes give no extent.
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, false).couldBeFound);

    setTag(command->boxTypeMenu(), KRBoxCommand::kHistogram);
    update(*command);
    ASSERT_TRUE(command->cachedInformationPerBins()[0].histogram);
    // The histogram's range ends half a unit outside the smallest and largest values, 1 and 4.
    expectRange(command->valueRangeXLinearYLinear(true, true), 0.5, 4.5);
}

TEST_F(BoxCache, HorizontalGlyphsSwapTheAxes) {
    auto command = add(doc.addNumbers({2, 5, 9}), doc.addNumbers({1, 10, 10}));
    setTag(command->xOrY(), 2);
    setText(command->width(), "1");
    update(*command, true, false);
    // With horizontal glyphs the x range comes from the values, 2 to 9, and the y range from the
    // locations. As y is logarithmic here, the lower location edge is again a quotient, 1 / 1.5.
    expectRange(command->domainRangeXLinearYLinear(true, false), 2, 9);
    expectRange(command->valueRangeXLinearYLinear(true, false), 1 / 1.5, 10.5);
}

TEST_F(BoxCache, IntervalValueRanges) {
    auto command = add(doc.addNumbers({1, 2, 3, 4, 10}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kInterval);
    update(*command);
    expectRange(command->valueRangeXLinearYLinear(true, true), 1, 10);
    // Method 1 at 90 %: numpy.quantile(x, [0.05, 0.95]) = 1.2, 8.8.
    setTag(command->intervalMethod(), 1);
    update(*command);
    // The quantiles interpolate between sorted values: position 0.05 × 4 = 0.2 gives 1 + 0.2 × 1 =
    // 1.2, and position 0.95 × 4 = 3.8 gives 4 + 0.8 × 6 = 8.8.
    expectRange(command->valueRangeXLinearYLinear(true, true), 1.2, 8.8);
}

TEST_F(BoxCache, TheMaskLeavesRowsOutAndRegroups) {
    auto command = add(doc.addNumbers(std::vector<std::string>{"1", "2", "", "4", "5", "6"}),
                       doc.addTexts({"a", "b", "a", "b", "a", "b"}));
    update(*command);
    ASSERT_EQ(command->cachedInformationPerBins().size(), 2u);
    // The third row has no value and isn't counted, which leaves five of the six rows.
    EXPECT_EQ(command->howManyValues(), 5);
    command->maskController().maskColumn().setSelectionRecordUndo(doc.addNumbers(std::vector<double>{1, 0, 1, 0, 1, 1}),
                                                                  false);
    command->maskController().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    // Changing the mask already makes the cache invalid, before any update runs.
    EXPECT_FALSE(command->cacheValid());
    update(*command);
    const auto& entries = command->cachedInformationPerBins();
    ASSERT_EQ(entries.size(), 2u);
    // The mask keeps rows 0, 2, 4 and 5, and row 2 still drops out for its empty value. The listed
    // rows are zero-based table rows, not positions among the rows that are left.
    EXPECT_EQ(entries[0].computed.rows, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(entries[1].computed.rows, (std::vector<int32_t>{5}));
    EXPECT_EQ(command->howManyValues(), 3);
}
