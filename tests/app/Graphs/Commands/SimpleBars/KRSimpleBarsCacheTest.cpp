// The simple bars value cache: rows read per bar row, the row span, plain
// and percentage values, stacked sums, error extents and the ranges the
// axes get; rebuilds only when something read changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/PropertyList/PropertyListJSON.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

namespace {

using namespace simplebars_test;

using SimpleBarsCache = SimpleBarsFixture;

// Rows 0 to 3 and 10 to 11 of the first bar row are blank. minIndex is the first usable row and
// maxIndex is one past the last, so 4 and 10, and rawNumbers ends there. The unusable cell in the
// middle keeps its slot, so an index into rawNumbers stays a row number.
TEST_F(SimpleBarsCache, UnusableRowsAreSkippedAndTrailingOnesCut) {
    bars({{"", "", "", "", "4", "5", "x", "7", "8", "9", "", ""}, {"1", "2", "3"}});
    update();
    const KRSimpleBarsValues& v = values(0);
    EXPECT_EQ(v.minIndex, 4);
    EXPECT_EQ(v.maxIndex, 10);
    ASSERT_EQ(v.rawNumbers.size(), 10u);
    EXPECT_TRUE(std::isinf(v.rawNumbers[6])) << "a cell that is no number";
    EXPECT_EQ(*v.rawMinValue, 4);
    EXPECT_EQ(*v.rawMaxValue, 9);
    expectRange(command->domainRange(), 0, 10);
    expectRange(command->domainRangeXLinearYLinear(true, true), 0.55, 10.45, "row 0 at 1, row 9 at 10");
    // On a logarithmic axis row r sits at 10 to the power r, and the half width 0.45 applies to
    // the exponent: rows 0 to 9 span exponents -0.45 to 9.45.
    expectRange(command->domainRangeXLinearYLinear(false, true), std::pow(10, -0.45), std::pow(10, 9.45), "log");
    expectRange(command->valueRangeXLinearYLinear(true, true), 0, 9);
}

// The two rows sit at positions 1 and 2, so the range is 1 - half to 2 + half. A width of 80 is
// cut to 50, giving 25 per side; -0.5 counts by its size, giving 0.25; text that yields no finite
// number falls back to 0.9, giving 0.45.
TEST_F(SimpleBarsCache, CombinedWidthIsCappedAndZeroLosesThePositionRange) {
    bars({{"1", "2"}});
    struct Case {
        const char* width;
        double half;
    };
    const Case cases[] = {{"0.9", 0.45}, {"80", 25}, {"-0.5", 0.25}, {"1/0", 0.45}, {"0/0", 0.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        command->combinedWidth().setNumberStringRecordUndo(c.width, false);
        update();
        expectRange(command->domainRangeXLinearYLinear(true, true), 1 - c.half, 2 + c.half);
    }
    // A width of exactly 0 gets no fallback: the position range is reported as not found, so
    // couldBeFound must be tested before its bounds are read.
    command->combinedWidth().setNumberStringRecordUndo("0", false);
    update();
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
    type(3);
    command->combinedWidth().setNumberStringRecordUndo("0.9", false);
    update();
    expectRange(command->domainRangeXLinearYLinear(true, true), 1, 2, "areas take no width");
    // From here the axes trade roles: the value range holds the row positions, 1 - 0.45 to 2 +
    // 0.45, and the domain range holds the values, extended down to 0.
    type(11);
    update();
    expectRange(command->valueRangeXLinearYLinear(true, true), 0.55, 2.45, "bars along y: rows on y");
    expectRange(command->domainRangeXLinearYLinear(true, true), 0, 2);
}

// Positive and negative values share one running total, taken through the bar rows in order. Row 0
// goes 3, then 3 - 5 = -2; row 1 goes 2, then 2 + 1 = 3. Stacking the signs apart would give a
// minimum of -5 instead of -2.
TEST_F(SimpleBarsCache, StackedSumsAndTheirLogarithmicRange) {
    bars({{"3", "2"}, {"-5", "1"}});
    type(2);
    update();
    expectRange(command->stackedRange(), -2, 3);
    expectRange(command->stackedRangeForLog(), 2, 3, "row 0 never stays positive: its running minimum is -2");
    expectRange(command->valueRangeXLinearYLinear(true, false), 1, 3, "log axis extended down to 1");
}

TEST_F(SimpleBarsCache, LogarithmicValueRangeReachesDownToOneOnlyFromAbove) {
    bars({{"2", "5"}});
    update();
    expectRange(command->valueRangeXLinearYLinear(true, false), 1, 5);
    bars({{"0.5", "3"}});
    update();
    // The value 0.5 is already below 1, so it is the lower bound itself; a bound of 1 would cut
    // that bar off. The top stays at 5, the largest value of the first call, although this list
    // ends at 3.
    expectRange(command->valueRangeXLinearYLinear(true, false), 0.5, 5);
}

// Each value is divided by the sum of the absolute values in its row, so its sign survives. Row 1
// has the total 1 + 3 = 4, which gives -25 and 75; a signed total of 2 would give -50 and 150.
TEST_F(SimpleBarsCache, PercentagesUseTheSizesOfTheRowTotals) {
    bars({{"1", "-1", "0", "2"}, {"3", "3", "0", ""}});
    row(0).positiveError().setSelectionRecordUndo(numbers("e", {"1", "1", "1", "1"}), false);
    type(4);
    update();
    const std::vector<double>& a = *values(0).numbers;
    const std::vector<double>& b = *values(1).numbers;
    EXPECT_DOUBLE_EQ(a[0], 25);
    EXPECT_DOUBLE_EQ(b[0], 75);
    EXPECT_DOUBLE_EQ(a[1], -25);
    EXPECT_DOUBLE_EQ(b[1], 75);
    EXPECT_EQ(a[2], 0) << "a row whose total is 0 keeps its raw values";
    EXPECT_DOUBLE_EQ(a[3], 100);
    // Errors are scaled by the same row total as the values: 1 of 4 is 25 in row 0, and 1 of 2 is
    // 50 in row 3.
    EXPECT_DOUBLE_EQ(values(0).posError->sizes[0], 25);
    EXPECT_FALSE(std::isfinite(values(0).posError->sizes[2])) << "an error over a total of 0";
    EXPECT_EQ(*values(1).maxValue, 75);
    // Row 1: -25 - 25 at the bottom; row 3: 100 + 50 at the top.
    expectRange(command->stackedRange(), -50, 150);
}

// The percentages against a computation of their own in Python.
TEST_F(SimpleBarsCache, ARowABarMissesStaysOutOfItsPercentageExtremes) {
    // Row 1 is blank in the first bar, so the second bar takes all 100 percent there. The blank
    // stays infinite in numbers and has to be skipped when the maximum is taken, or infinity would
    // win over 50.
    bars({{"1", "", "1"}, {"1", "1", "1"}});
    type(5);
    update();
    EXPECT_TRUE(std::isinf((*values(0).numbers)[1]));
    EXPECT_EQ(*values(0).maxValue, 50) << "the unusable row is not the largest value";
    expectRange(command->stackedRange(), 50, 100);
    expectRange(command->valueRangeXLinearYLinear(true, true), 0, 100);
}

TEST_F(SimpleBarsCache, PercentagesAgreeWithAnIndependentComputation) {
    const std::vector<std::vector<std::string>> series = {{"1.5", "-2", "7", "0.25"}, {"4", "6", "-3", "0"}, {"2", "", "1", "9"}};
    bars(series);
    type(14);
    update();
    std::string script = "import json,sys\ns=json.loads(sys.argv[1])\nrows=max(len(c) for c in s)\nout=[]\n"
                         "for c in s:\n  out.append([])\n  for j,x in enumerate(c):\n"
                         "    t=sum(abs(float(d[j])) for d in s if j<len(d) and d[j]!='')\n"
                         "    out[-1].append(float(x)/t*100 if x!='' and t>0 else None)\nprint(json.dumps(out))\n";
    // Cells are passed as JSON strings, so that the script can tell a blank from 0. The text
    // becomes one shell argument in single quotes, so no cell may contain a quote.
    std::string json = "[";
    for (size_t i = 0; i < series.size(); ++i) {
        json += i ? ",[" : "[";
        for (size_t j = 0; j < series[i].size(); ++j) json += (j ? ",\"" : "\"") + series[i][j] + "\"";
        json += "]";
    }
    json += "]";
    const std::string path = testing::TempDir() + "/percent.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(path) << script;
    const std::string command_line = "/usr/bin/python3 " + path + " '" + json + "' > " + path + ".out";
    ASSERT_EQ(std::system(command_line.c_str()), 0);
    std::ifstream in(path + ".out");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<platform::PropertyList> parsed = platform::PropertyListJSON::fromJSON(text);
    ASSERT_TRUE(parsed && parsed->isArray()) << text;
    const platform::PropertyList& expected = *parsed;
    for (size_t i = 0; i < series.size(); ++i)
        for (size_t j = 0; j < series[i].size(); ++j) {
            const platform::PropertyList& e = expected.asArray()[i].asArray()[j];
            if (!e.isNumber()) continue;
            EXPECT_NEAR((*values(i).numbers)[j], e.asReal(), 1e-12) << i << "," << j;
        }
}

TEST_F(SimpleBarsCache, ErrorBarsWidenTheRangeOnlyForRowsThatDrawThem) {
    bars({{"2", "4"}, {"1", "1"}});
    const int64_t e = numbers("e", {"3", "1"});
    row(1).negativeError().setSelectionRecordUndo(e, false);
    update();
    expectRange(command->sideBySideRange(), 1, 4, "type 1 reads only the positive column");
    row(0).positiveError().setSelectionRecordUndo(e, false);
    update();
    expectRange(command->sideBySideRange(), -1, 5, "symmetric: 2 + 3 and 4 + 1 up, 2 - 3 down");
    EXPECT_EQ(values(0).posError->extreme, 5);
    EXPECT_EQ(values(0).negError->extreme, -1);
}

TEST_F(SimpleBarsCache, CategoriesAndDatesFollowTheOrientation) {
    bars({{"1", "2"}});
    EXPECT_FALSE(command->xIsCategories());
    command->categories().setSelectionRecordUndo(texts("names", {"a", "b"}), false);
    EXPECT_TRUE(command->xIsCategories());
    EXPECT_FALSE(command->yIsCategories());
    ASSERT_TRUE(command->xCategoryInfo());
    EXPECT_FALSE(command->yUsesDateAxis());
    const int64_t when = add(KRDataColumnDate::createFromListForDocument({"2024-01-02", "2024-02-03"}, &doc), "when");
    EXPECT_TRUE(command->addDroppedColumns({column(when)}));
    EXPECT_TRUE(command->yUsesDateAxis()) << "any bar row's date column, not only the first row's";
    EXPECT_FALSE(command->xUsesDateAxis());
    type(12);
    EXPECT_TRUE(command->yIsCategories());
    EXPECT_TRUE(command->xUsesDateAxis());
}

// The mask does not shift row numbers: the flags 0, 1, 1, 0 leave rows 1 and 2. The second bar row
// has just rows 0 and 1, so its row 1 remains, and that value 6 is the top of the range.
TEST_F(SimpleBarsCache, AMaskCutsRowsOfEveryBarRow) {
    bars({{"1", "2", "3", "4"}, {"5", "6"}});
    const int64_t keep = numbers("keep", {"0", "1", "1", "0"});
    command->mask().maskColumn().setSelectionRecordUndo(keep, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    update();
    EXPECT_EQ(values(0).minIndex, 1);
    EXPECT_EQ(values(0).maxIndex, 3) << "the last row is cut, and trailing unusable rows with it";
    EXPECT_EQ(values(1).minIndex, 1);
    EXPECT_EQ(values(1).maxIndex, 2);
    EXPECT_EQ(values(0).maskNumber, command->mask().serialNumber());
    expectRange(command->valueRangeXLinearYLinear(true, true), 0, 6);
}

TEST_F(SimpleBarsCache, RebuildsOnlyWhenSomethingReadChanged) {
    bars({{"1", "2"}, {"3", "4"}});
    update();
    const int64_t rebuilds = command->rebuilds();
    update();
    type(2);
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds) << "stacking keeps the values";
    type(4);
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds + 1) << "percentages are other values";
    update(true, false);
    EXPECT_EQ(command->rebuilds(), rebuilds + 2) << "an axis kind";
    row(1).positiveError().setSelectionRecordUndo(numbers("e", {"1", "1"}), false);
    // The axis arguments repeat those of the previous update, so that the error column is the one
    // change; a plain update() would also switch the axis kind back.
    update(true, false);
    EXPECT_EQ(command->rebuilds(), rebuilds + 3) << "an error column";
}

}  // namespace
