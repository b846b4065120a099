// What the histogram tells without drawing: values by name (with dates and
// circular requests), token labels, the statistics table and the axis hints.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"

namespace {

using namespace histogram_test;

// These tests ask a histogram for its names, numbers, labels and table texts and compare them with
// values known from the data. Labels and table rows show statistics only after an update, whereas
// numericalValueFor is also asked on commands that were not updated. The fixture adds nothing of
// its own and only gives the group its name.
struct HistogramReadOuts : HistogramFixture {};

// A smooth curve has no bars, so one name goes. labelsFor puts the two column labels in front of
// the remaining 13, which makes 15.
TEST_F(HistogramReadOuts, ValueNamesLeaveOutTheBinWidthWithoutBins) {
    auto command = of({1, 2, 3});
    EXPECT_EQ(command->numericalValueNames().size(), 14u);
    EXPECT_EQ(command->numericalValueNames().front(), "Average");
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    const auto names = command->numericalValueNames();
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Bin Width"), 0);
    const auto labels = command->labelsFor(*command);
    EXPECT_EQ(labels[0], "Column Name");
    EXPECT_EQ(labels[1], "Column Group");
    EXPECT_EQ(labels.size(), 15u);
}

TEST_F(HistogramReadOuts, NumericalValuesComeWithTheirKindAndFailWithTheBinning) {
    auto command = of({0, 1, 1, 2, 9});
    // Two things can be absent, the answer itself or its Number entry; both come back as nullopt,
    // so the checks below need not tell them apart.
    auto number = [&](const std::string& name) -> std::optional<double> {
        const auto answer = command->numericalValueFor(name);
        const platform::PropertyList* n = answer ? answer->get("Number") : nullptr;
        return n ? std::optional<double>(n->asReal()) : std::nullopt;
    };
    // No update comes before this, so numericalValueFor has to bring the data up to date by
    // itself.
    EXPECT_EQ(number("Median"), 1);
    EXPECT_EQ(number("Maximum"), 9);
    EXPECT_EQ(number("Bin Width"), 1) << "from the binning";
    EXPECT_FALSE(number("Loudness"));
    // The entry is left out for plain numbers and not stored as a no, so readers must test for its
    // presence.
    EXPECT_FALSE(command->numericalValueFor("Median")->contains("Is Date"));

    // A value that depends on itself reads as circular instead of waiting.
    std::optional<platform::PropertyList> inner;
    // Asking while the command's own lock is held imitates a value requested in the middle of its
    // own computation, where waiting would never end.
    command->lockForDerivedData().run([&] {
        inner = command->numericalValueFor("Median");
        return 0;
    });
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->get("Circular")->asString(), "YES");
    EXPECT_FALSE(inner->contains("Number"));

    setTag(command->spacing(), 2);
    // From 0 to 9 this asks for about nine million bins. The median needs no bins, yet it is
    // withheld along with the rest.
    command->stepSize().setNumberStringRecordUndo("1e-6", false);
    EXPECT_FALSE(number("Median")) << "no numbers from a failed binning";
}

// Column labels come from the column and are there at once, while statistics need an update. A
// known name without a value gives an empty text, and an unknown name gives none, so the two can
// be told apart.
TEST_F(HistogramReadOuts, TokenLabelsBeforeAndAfterTheValues) {
    const int64_t column = doc.addNumbers(std::vector<double>{4, 8});
    doc.columns.columns[static_cast<size_t>(column)]->setName("Mass");
    auto command = add(column);
    EXPECT_EQ(command->labelForTokenName("Median"), platform::PropertyList::string("")) << "not yet collected";
    EXPECT_EQ(command->labelForTokenName("Column Name"), platform::PropertyList::string("Mass"));
    EXPECT_EQ(command->labelForTokenName("Column Group"), platform::PropertyList::string(""));
    update(*command);
    // The median of two values is their mean, (4 + 8) / 2.
    EXPECT_EQ(command->labelForTokenName("Median").asReal(), 6);
    EXPECT_TRUE(command->labelForTokenName("Loudness").isNone());
    EXPECT_TRUE(command->propertyIsAText("Column Name"));
    EXPECT_TRUE(command->propertyIsANumber("Column Group"));
    EXPECT_FALSE(command->propertyIsADate("Median")) << "numbers are no dates";
}

TEST_F(HistogramReadOuts, DatesInTheTableAndInTheValues) {
    auto command = add(doc.addDates({"1/1/2024", "1/3/2024", "1/5/2024"}));
    update(*command);
    EXPECT_TRUE(command->propertyIsADate("Average"));
    EXPECT_TRUE(command->propertyIsADate("Median"));
    // A spread is a length of time and not a point in time, so it stays a number even for dates.
    EXPECT_FALSE(command->propertyIsADate("σ"));
    EXPECT_EQ(command->numericalValueFor("Median")->get("Is Date")->asString(), "YES");
    EXPECT_FALSE(command->numericalValueFor("Average")->contains("Is Date"));
    ASSERT_EQ(command->numberOfRowsInTableView(), 13);
    const auto& rows = command->parameterList();
    // Looking the row up by name keeps the test independent of the table's order. A missing name
    // would give an index one past the last row.
    const int64_t average = std::find(rows.begin(), rows.end(), "Average") - rows.begin();
    const double mean = *command->parameterByName("Average");
    EXPECT_EQ(command->objectValueForTableColumnRow("Key", average), "Average");
    // parameterByName gives the raw number, and the table shows it as a date text.
    EXPECT_EQ(command->objectValueForTableColumnRow("Value", average), VQNumberFormatter::convertFromDate(mean));
}

TEST_F(HistogramReadOuts, TheStatisticsTableFormatsItsNumbers) {
    std::vector<double> values;
    // The largest value, 1233 / 7 = 176.142857..., has more digits than the six the table keeps.
    for (int i = 0; i < 1234; ++i) values.push_back(i / 7.0);
    auto command = of(values);
    EXPECT_EQ(command->objectValueForTableColumnRow("Value", 0), "") << "nothing before the values";
    update(*command);
    const auto& rows = command->parameterList();
    auto row = [&](const char* name) { return std::find(rows.begin(), rows.end(), name) - rows.begin(); };
    // The expected text comes from the formatter itself, so the test does not spell out a form
    // that may vary with the locale.
    EXPECT_EQ(command->objectValueForTableColumnRow("Value", row("#")), VQNumberFormatter::convertToLocalizedCount(1234));
    EXPECT_EQ(command->objectValueForTableColumnRow("Value", row("Maximum")),
              VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(1233 / 7.0));
    // A row past the end gives an empty text and no failure.
    EXPECT_EQ(command->objectValueForTableColumnRow("Value", 99), "");
}

TEST_F(HistogramReadOuts, AxisHintsForWholeCounts) {
    auto command = of({1, 2, 3});
    EXPECT_FALSE(command->requiresXFloatAxis()) << "nothing collected yet";
    update(*command);
    // The axis along the bins asks for a float axis and the axis of whole counts for an integer
    // one; transposing exchanges them. Smooth curves and probabilities are not whole, so both axes
    // are float, and without bars neither hint is given.
    struct Case {
        int32_t barType, orientation, units;
        bool xFloat, xInteger, yFloat, yInteger;
    } cases[] = {
        {KRHistogramCommand::kSteps, 1, 1, true, false, false, true},
        {KRHistogramCommand::kSteps, 2, 1, false, true, true, false},
        {KRHistogramCommand::kSmooth, 2, 1, true, false, true, false},
        {KRHistogramCommand::kSteps, 1, 3, true, false, true, false},
        {KRHistogramCommand::kNoBars, 1, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barType * 100 + c.orientation * 10 + c.units);
        // One command serves the cases in turn, so all three settings are set every time and
        // nothing carries over from the case before.
        setTag(command->barType(), c.barType);
        setTag(command->orientation(), c.orientation);
        setTag(command->units(), c.units);
        update(*command);
        EXPECT_EQ(command->requiresXFloatAxis(), c.xFloat);
        EXPECT_EQ(command->xWantsIntegerAxis(), c.xInteger);
        EXPECT_EQ(command->requiresYFloatAxis(), c.yFloat);
        EXPECT_EQ(command->yWantsIntegerAxis(), c.yInteger);
    }
}

}  // namespace
