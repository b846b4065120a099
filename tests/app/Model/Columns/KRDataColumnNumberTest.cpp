/*
 * Checks the column that numbers the table's rows. Its values follow from the row index, so it
 * adds no rows to the table and ignores edits and sorting. Other code asks it for an array of a
 * given length, which grows ahead of need up to a cap.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnNumber.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;

namespace {
struct RowNumbers : Fixture {
    // Initialised after the Fixture base, so `doc` already exists here.
    std::shared_ptr<KRDataColumnNumber> column = KRDataColumnNumber::createEmptyFor(&doc);
};
}  // namespace

TEST_F(RowNumbers, ANewColumnHandsOutFiveNumbersAndHasNoRowsOfItsOwn) {
    EXPECT_EQ(column->name(), "#");
    EXPECT_EQ(column->type(), "Row Number");
    EXPECT_EQ(column->objectWithName("Show"), nullptr);
    ASSERT_EQ(column->numberVersion()->length(), 5u);
    for (uint64_t i = 0; i < 5; ++i) {
        EXPECT_EQ(column->numberVersion()->valueAtIndex(i), double(i + 1));
        EXPECT_EQ(column->whichAreIncluded()->valueAtIndex(i), 1);
    }
    // Five numbers are ready, yet the column counts as having no rows, so it cannot lengthen the
    // table.
    EXPECT_EQ(column->howManyEntries(), 0);
    // Computed from the index, so a row beyond the five prepared ones still has its value.
    EXPECT_EQ(column->valueAtRow(41), 42.0);
    EXPECT_FALSE(column->canBeModified());
    EXPECT_TRUE(column->isRowNumberColumn());
}

TEST_F(RowNumbers, RequestsGrowInLargeStepsNeverShrinkAndAreCapped) {
    column->numberVersion();
    column->prepareForLength(1000);
    // The array is longer than the request, so that small later requests need no new one.
    EXPECT_EQ(column->numberVersion()->length(), 1009u);
    EXPECT_EQ(column->numberVersion()->valueAtIndex(1008), 1009.0);
    // A smaller request is ignored.
    column->prepareForLength(10);
    EXPECT_EQ(column->shouldBePreparedFor(), 1000);
    EXPECT_EQ(column->numberVersion()->length(), 1009u);
    EXPECT_TRUE(app_test::messages().empty());

    column->prepareForLength(250000000);
    EXPECT_TRUE(app_test::received("Cap at 200 million rows for now"));
    // Reads just the recorded length; no array of that size is asked for here.
    EXPECT_EQ(column->shouldBePreparedFor(), KRDataColumnNumber::kMaximumRows);
}

TEST_F(RowNumbers, TextsOfRows) {
    EXPECT_EQ(column->stringVersionForRow(0), "1");
    EXPECT_EQ(column->stringVersionForRow(99), "100");
    EXPECT_EQ(column->stringVersionForRow(998), "999");
    // From 1000 on the number is grouped as the locale has it, so the test compares with the
    // formatter and not with a fixed text.
    EXPECT_EQ(column->stringVersionForRow(999), VQNumberFormatter::convertToLocalizedCount(1000));
    EXPECT_EQ(column->stringVersionForRow(123456789), VQNumberFormatter::convertToLocalizedCount(123456790));
    EXPECT_TRUE(app_test::messages().empty());
    EXPECT_EQ(column->stringVersionForRow(-1), "");
    EXPECT_TRUE(app_test::received("Out of bounds"));
}

TEST_F(RowNumbers, EditingSortingAndSavingLeaveItAlone) {
    column->reorderRows({2, 1, 0});
    EXPECT_EQ(column->valueAtRow(0), 1.0);
    KRSaveInfo info;
    platform::PropertyList content = platform::PropertyList::dictionary();
    // Answers true although it writes nothing: its numbers can be made again at any time.
    EXPECT_TRUE(column->addIntoBinaryContent(info, content));
    EXPECT_EQ(content.size(), 0u);
}
