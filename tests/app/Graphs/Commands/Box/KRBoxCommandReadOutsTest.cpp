// What the box plot reads out about its groups: the hover choice (box,
// whisker ends, outliers), percentages and the statistics tables, values by
// name, derived columns (including "Outliers" and the circular answer),
// guesses, slider ranges and snapping, copies read back through Python's
// plistlib, the gear menu and the interval hints.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

#include <set>

#include "app/Foundation/Views/KRColumnRowsView.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using box_test::BoxFixture;
using BoxReadOuts = BoxFixture;

namespace {

std::string text(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string("<none>");
}

// NAN equals nothing and is near nothing, so a missing number fails each comparison and cannot
// pass as a value.
double number(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : NAN;
}

// The column must have values: the answer to an unknown name has a null pointer there, which this
// would follow.
std::vector<double> valuesOf(const KRDerivedColumn& c) {
    return std::vector<double>(c.values->constDoublePointer(), c.values->constDoublePointer() + c.values->length());
}

// One byte per row: 1 where the row has a value, 0 where it is blank.
std::vector<int> maskOf(const KRDerivedColumn& c) {
    return std::vector<int>(c.mask->constCharPointer(), c.mask->constCharPointer() + c.mask->length());
}

}  // namespace

// Two groups at 0.8 (four 4s) and 1 (1..7 and 40), drawn onto x in [0, 2] and
// y in [0, 50]: 200 units per location, 6 per value; boxes 0.5 wide.
struct BoxHover : BoxFixture {
    std::shared_ptr<KRBoxCommand> command;
    std::shared_ptr<VQ1DAdezDrawingInfo> info = command_test::linearInfo(0, 2, 0, 50);
    // The row order matters for the hover texts, which count rows from 1: the four 4s are rows 1
    // to 4, 40 is row 5 and the values 1 to 7 are rows 6 to 12.
    BoxHover() {
        const int64_t values = doc.addNumbers({4, 4, 4, 4, 40, 1, 2, 3, 4, 5, 6, 7});
        const int64_t at = doc.addNumbers({0.8, 0.8, 0.8, 0.8, 1, 1, 1, 1, 1, 1, 1, 1});
        command = add(values, at);
        update(*command);
    }
    // Builds the serial expected for a hover record: the kind, the command's serial number, the
    // number of its statistics cache, then the given numbers. The cache number is read at the time
    // of the call, so ask only after the update() whose records are compared.
    std::string serial(const std::string& kind, std::vector<int64_t> rest) const {
        std::string s = "Box" + kind + "-" + std::to_string(command->serialNumber()) + "-" +
                        std::to_string(command->cacheNumberForStatistics());
        for (int64_t n : rest) s += "-" + std::to_string(n);
        return s;
    }
};

TEST_F(BoxHover, BoxWhiskerEndsAndOutliersByDistance) {
    ASSERT_EQ(command->cachedInformationPerBins().size(), 2u);
    // Between the quartiles of the second box (2.5 to 6.5), though the first group's whisker end (4) is only 40 away.
    auto inside = command->hoverInfoForPoint({200, 24}, 100, *info);
    // The quartiles are the medians of the two halves: 1, 2, 3, 4 gives 2.5 and 5, 6, 7, 40 gives
    // 6.5. The mean is 68 / 8 = 8.5. The point answered is the median on the box's centre line,
    // 4.5 * 6 = 27, not the point hovered.
    EXPECT_EQ(text(inside, "Info"), "count = 8\n1st Quartile = 2.5\nmedian = 4.5\nmean = 8.5\n3rd Quartile = 6.5");
    EXPECT_EQ(number(inside, "Distance"), 0);
    EXPECT_EQ(text(inside, "Point"), "{200, 27}");
    EXPECT_EQ(text(inside, "Serial"), serial("", {1}));

    struct Case {
        _Point2D p;
        double maximumDistance;
        std::string info, serialKind;
        std::vector<int64_t> serialRest;
        double distance;
    };
    // The distances are in drawing units: value 7 lies at 7 * 6 = 42, 2 from y = 40. A box is half
    // of 0.5 * 200 = 50 units wide to each side, so x = 140 misses the second box, 60 away, and
    // finds the first at 160. Rows that share the value of a whisker end are all listed.
    const Case cases[] = {
        // Exactly on the first quartile is not inside: the lower whisker end 1 (row 6) is 9 below.
        {{200, 15}, 100, "smallest non outlier = 1\nrow # 6\n", "Min", {1}, 9},
        {{200, 40}, 100, "largest non outlier = 7\nrow # 12\n", "Max", {1}, 2},
        // The extreme outlier 40 (row 5) at y = 240.
        {{205, 236}, 100, "extreme outlier = 40\nrow # 5\n", "Outlier", {0, 0}, std::hypot(5, 4)},
        // The first group alone (its centre at 160): its whisker end 4.
        {{140, 60}, 100, "largest non outlier = 4\nrow # 1, 2, 3, 4\n", "Max", {0}, std::hypot(20, 36)},
    };
    for (const Case& c : cases) {
        auto record = command->hoverInfoForPoint(c.p, c.maximumDistance, *info);
        EXPECT_EQ(text(record, "Info"), c.info) << c.p.x << "," << c.p.y;
        EXPECT_EQ(text(record, "Serial"), serial(c.serialKind, c.serialRest));
        EXPECT_NEAR(number(record, "Distance"), c.distance, 1e-9);
    }
    // Beyond the half width of every box, or nothing closer than the distance asked for.
    EXPECT_TRUE(command->hoverInfoForPoint({260, 24}, 100, *info).isNone());
    // The nearest things at x = 200 are the whisker end at 42 and the outlier at 240, 78 and 120
    // away, both far beyond 10.
    EXPECT_TRUE(command->hoverInfoForPoint({200, 120}, 10, *info).isNone());
    // Only the box and whisker display answers.
    setTag(command->boxTypeMenu(), KRBoxCommand::kPoints);
    update(*command);
    EXPECT_TRUE(command->hoverInfoForPoint({200, 24}, 100, *info).isNone());
}

TEST_F(BoxHover, SidewaysBoxesUseTheirOwnSerials) {
    setTag(command->xOrY(), 2);
    update(*command);
    const auto sideways = command_test::linearInfo(0, 50, 0, 2);  // 8 units per value, 150 per location
    // x = 32 is the value 4, inside the box from 2.5 to 6.5. The median now lies across, at 4.5 *
    // 8 = 36, and the location 1 at y = 150.
    auto inside = command->hoverInfoForPoint({4 * 8, 150}, 100, *sideways);
    EXPECT_EQ(text(inside, "Serial"), serial("X", {1}));
    EXPECT_EQ(text(inside, "Point"), "{36, 150}");
    // The outlier 40 lies at 40 * 8 = 320, so the pointer is 3 units beside it.
    auto outlier = command->hoverInfoForPoint({40 * 8 + 3, 150}, 100, *sideways);
    EXPECT_EQ(text(outlier, "Serial"), serial("OutlierX", {0, 0}));
}

// ---- percentages and tables ----

TEST_F(BoxReadOuts, PercentagesTablesAndValuesByName) {
    auto command = add(doc.addNumbers({40, 1, 2, 3, 4, 5, 6, 7}));
    // The list holds a duplicate, a number above 1 and a plain fraction. The duplicate 5% is kept
    // once, 1.2 is dropped, 0.025 becomes 2.5%, and the names come out in ascending order.
    command->percentageValues().setStringValueRecordUndo("5%, 50%, 5%, 1.2, 0.025", false);
    update(*command);
    EXPECT_EQ(command->percentageNames(), (std::vector<std::string>{"2.5%", "5%", "50%"}));

    using T = KRBoxCommand::StatisticsTable;
    // The property table has a row for each statistic, nine fixed ones and then the percentages;
    // the full table has a row for each group, here one.
    ASSERT_EQ(command->numberOfRowsInTable(T::Property), 9 + 3);
    EXPECT_EQ(command->numberOfRowsInTable(T::Full), 1);
    EXPECT_EQ(command->objectValueForTableColumnRow(T::Property, "Key", 6).asString(), "Mean");
    // The mean comes as text, while the percentages further down are read as numbers.
    EXPECT_EQ(command->objectValueForTableColumnRow(T::Property, "Value", 6).asString(), "8.5");
    EXPECT_EQ(command->objectValueForTableColumnRow(T::Property, "Key", 11).asString(), "50%");
    // Percentiles of type 7 over 1..7, 40: the median, and 5% at 1 + 0.35.
    EXPECT_DOUBLE_EQ(command->objectValueForTableColumnRow(T::Property, "Value", 11).asReal(), 4.5);
    // With 8 sorted values the 5% point lies at 7 * 0.05 = 0.35 of the way from the first value,
    // 1, to the second, 2.
    EXPECT_DOUBLE_EQ(command->objectValueForTableColumnRow(T::Full, "5%", 0).asReal(), 1.35);
    // Rows count from 0, so 12 is the first one past the end. The two tables answer with different
    // texts.
    EXPECT_EQ(command->objectValueForTableColumnRow(T::Property, "Value", 12).asString(), "Out of bounds");
    EXPECT_EQ(command->objectValueForTableColumnRow(T::Full, "Median", 3).asString(), "Value out of bounds");

    struct Case {
        std::string name;
        double number;
        std::string whyInvalid;
    };
    // 2.5% is 1 + 7 * 0.025 = 1.175. A percentage that is not in the list is "Missing", while a
    // name that gives no number answers "Could not compute".
    const Case cases[] = {{"Mean", 8.5, ""},          {"#", 8, ""},
                          {"2.5%", 1.175, ""},        {"7%", NAN, "Missing"},
                          {"Lower", NAN, "Could not compute"}, {"Whatever", NAN, "Could not compute"}};
    for (const Case& c : cases) {
        // An answer is expected for names without a number too: the record then carries the reason
        // in place of the number.
        auto answer = command->numericalValueFor(c.name);
        ASSERT_TRUE(answer);
        if (c.whyInvalid.empty()) EXPECT_NEAR(number(*answer, "Number"), c.number, 1e-12) << c.name;
        else EXPECT_EQ(text(*answer, "Why Invalid"), c.whyInvalid) << c.name;
    }
    const std::vector<std::string> names = command->numericalValueNames();
    // Thirteen fixed names, an empty one at index 13 that sets the groups apart, then the three
    // percentages.
    ASSERT_EQ(names.size(), 13u + 1 + 3);
    EXPECT_EQ(names[13], "");
    EXPECT_EQ(names.back(), "50%");

    // A changed list of percentages is read afresh.
    command->percentageValues().setStringValueRecordUndo("90%", false);
    // No update() comes in between: the names must follow the setting by themselves.
    EXPECT_EQ(command->percentageNames(), (std::vector<std::string>{"90%"}));
}

TEST_F(BoxReadOuts, ValuesByNameNeedExactlyOneGroup) {
    // Two blank cells: the column has rows but no value, which is a different answer from having
    // several groups.
    auto empty = add(doc.addNumbers(std::vector<std::string>{"", ""}));
    update(*empty);
    EXPECT_EQ(text(*empty->numericalValueFor("Mean"), "Why Invalid"), "Empty.");
    auto two = add(doc.addNumbers({1, 2, 3, 4}), doc.addNumbers({1, 1, 2, 2}));
    update(*two);
    EXPECT_TRUE(two->numericalValueNames().empty());
    EXPECT_EQ(text(*two->numericalValueFor("Mean"), "Why Invalid"), "Only works when you have a single box and whisker.");
    // The property table shows the statistics of a single group, so with two it says so in its
    // first row.
    EXPECT_EQ(two->objectValueForTableColumnRow(KRBoxCommand::StatisticsTable::Property, "Key", 0).asString(),
              "Multiple bins");
    EXPECT_EQ(two->labelForTokenName("Mean").asString(), "");
}

// ---- derived columns ----

TEST_F(BoxReadOuts, DerivedColumnsPerGroupAndOutliersPerRow) {
    // Row 8 has no value and belongs to no group.
    const int64_t values =
        doc.addNumbers(std::vector<std::string>{"4", "4", "4", "4", "40", "1", "2", "3", "", "5", "6"});
    // Indices count from 0 here, so the blank is at index 8 and 40 at index 4; the hover texts
    // would call the latter row # 5.
    const int64_t at = doc.addNumbers({0.8, 0.8, 0.8, 0.8, 1, 1, 1, 1, 1, 1, 1});
    auto command = add(values, at);
    update(*command);
    const std::vector<std::string> names = command->columnNamesExtractedFromCommand();
    EXPECT_EQ(names.front(), "Location");
    EXPECT_EQ(names.back(), "Outliers");

    auto location = command->derivedColumnWithName("Location");
    ASSERT_TRUE(location && location->values);
    EXPECT_EQ(valuesOf(*location), (std::vector<double>{0.8, 1}));
    // Four 4s at 0.8; at 1 the blank is not counted, which leaves 6 of the 7 rows.
    EXPECT_EQ(valuesOf(*command->derivedColumnWithName("#")), (std::vector<double>{4, 6}));

    auto outliers = command->derivedColumnWithName("Outliers");
    ASSERT_TRUE(outliers && outliers->values);
    // This column has an entry for each row of the source, 11, where the others have one for each
    // group, 2. It can thus be set beside the original values.
    const std::vector<double> v = valuesOf(*outliers);
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(maskOf(*outliers), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}));
    // The extreme outlier is marked 2 and a value within the whiskers 0. The blank row has NAN and
    // a mask of 0.
    EXPECT_EQ(v[4], 2);  // 40 among 1, 2, 3, 5, 6
    EXPECT_EQ(v[5], 0);
    EXPECT_TRUE(std::isnan(v[8]));
    // A percentage that was not asked for still gives a column object, but one without values.
    EXPECT_TRUE(command->derivedColumnWithName("9%")->values == nullptr);
}

TEST_F(BoxReadOuts, CategoryColumnAndCircularAndWaitingRequests) {
    auto command = add(doc.addNumbers({1, 2, 3, 4}), doc.addTexts({"b", "a", "b", "a"}));
    update(*command);
    // Locations given as texts put "Category" first where numbers put "Location", and the column
    // then carries strings, one for each different text.
    const std::vector<std::string> names = command->columnNamesExtractedFromCommand();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Category");
    EXPECT_TRUE(command->derivedColumnInfoForName("Category").isText());
    auto categories = command->derivedColumnWithName("Category");
    ASSERT_TRUE(categories && categories->strings);
    EXPECT_EQ(categories->strings->size(), 2u);

    // A request from inside the computation is circular ...
    auto inner = command->lockForDerivedData().run([&] { return command->derivedColumnWithName("Mean"); });
    // Two checks in one: run() gave back a result, and that result holds a column. Only then may
    // the circular flag be read.
    ASSERT_TRUE(inner && *inner);
    EXPECT_TRUE((*inner)->circular);
    // ... one from another thread waits for it and then gets its answer.
    auto single = add(doc.addNumbers({1, 2, 3}));
    update(*single);
    // Declared outside the locked call on purpose: the destructor of a future from std::async
    // waits for its thread, which itself waits for the lock, so a future ending inside would block
    // for good.
    std::future<std::optional<platform::PropertyList>> other;
    single->lockForDerivedData().run([&] {
        other = std::async(std::launch::async, [&] { return single->numericalValueFor("Mean"); });
        // Still waiting after 100 milliseconds shows that the other thread is held up by the lock.
        // The answer may be fetched only after run() has returned.
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        return 0;
    });
    auto answer = other.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(number(*answer, "Number"), 2);
}

// ---- guesses, sliders, number texts ----

TEST_F(BoxReadOuts, GuessesSliderRangesAndSnapping) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    auto command = add(doc.addNumbers(hundred));
    update(*command);
    auto guesses = command->computeGuesses();
    ASSERT_TRUE(guesses);
    // A tenth of the value range: (100 - 1) / 10 = 9.9.
    EXPECT_DOUBLE_EQ(number(*guesses, "Step"), 9.9);
    EXPECT_EQ(text(*guesses, "Step String"), "9.9");
    EXPECT_DOUBLE_EQ(number(*guesses, "Prob Max"), 0.02);
    EXPECT_DOUBLE_EQ(command->valueForProperty("Guess Max")->asReal(), 0.02);

    // Belongs to no command, so it shows the range given to an input the box does not know.
    KRNumberInputController unrelated("3");
    struct Range {
        KRNumberInputController* input;
        double low, high;
    };
    // The upper ends depend on the data through the guessed step of 9.9: the bin size goes up to
    // twice that, 19.8. The line width, point size and percentage have fixed ranges.
    const Range ranges[] = {{&command->lineWidth(), 0.25, 10},
                            {&command->pointSize(), 2, 40},
                            {&command->kernelWidth(), 0.5, 9.9},  // k = 1, a tenth of the value range 9.9
                            {&command->binSize(), 0.1, 19.8},     // setting 1, guess 9.9
                            {&command->intervalPercent(), 0.01, 0.99},
                            {&unrelated, -20, 20}};
    for (const Range& r : ranges) {
        const VQBoundingRange got = command->rangeOfSliderFor(*r.input);
        EXPECT_DOUBLE_EQ(got.minR, r.low);
        EXPECT_DOUBLE_EQ(got.maxR, r.high);
    }

    struct Snap {
        KRNumberInputController* input;
        double proposed, snapped;
    };
    const VQBoundingRange any = VQBoundingRangeCreate(0, 10);
    // The step depends on the input: thin line widths go to quarters, wider ones and the point
    // size to whole numbers, the offset to two decimals, and the location to one for this range.
    const Snap snaps[] = {{&command->lineWidth(), 0.3, 0.25},   {&command->lineWidth(), 0.6, 0.5},
                          {&command->lineWidth(), 3.4, 3},      {&command->pointSize(), 7.6, 8},
                          {&command->offsetForBins(), 0.1234, 0.12}, {&command->location(), 5.678, 5.7}};
    for (const Snap& s : snaps) EXPECT_DOUBLE_EQ(command->valueForSliderForRangeProposedValue(*s.input, any, s.proposed), s.snapped);

    EXPECT_EQ(command->formatValueForInput(0.904, command->intervalPercent()), "90%");
    // No text means that the command has no format of its own for this input.
    EXPECT_EQ(command->formatValueForInput(3, command->lineWidth()), std::nullopt);
    command->setLineWidthTo(2.5);
    EXPECT_EQ(command->lineWidth().currentString(), "2.5");
}

TEST_F(BoxReadOuts, ViolinMaximumTextsFollowThePeakDensity) {
    auto command = add(doc.addNumbers({1, 2, 2, 3, 3, 3, 4, 4, 5}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kViolin);
    // The peak density is computed by the update and must be there before it is read.
    update(*command);
    const double P = command->overallCache().pdfMax;
    ASSERT_GT(P, 0);
    // The peak is written by name, not as a number, so that the setting goes on following the
    // data. A value 1% off has no such name.
    EXPECT_EQ(command->formatValueForInput(P, command->violinPDFMax()), "pdfMax");
    EXPECT_EQ(command->formatValueForInput(P * 1.01, command->violinPDFMax()), std::nullopt);
    // The text is an expression over the name, worked out with the current peak.
    setText(command->violinPDFMax(), "2*pdfMax");
    EXPECT_DOUBLE_EQ(command->valueForNumberInput(command->violinPDFMax()), 2 * P);
    const VQBoundingRange range = command->rangeOfSliderFor(command->violinPDFMax());
    // The range spans a factor of two to each side of the peak. Snapping is wider than the naming
    // above: 1.02 P goes to P, which then has the name "pdfMax", while 1.01 P as it stands has
    // none.
    EXPECT_DOUBLE_EQ(range.minR, P / 2);
    EXPECT_DOUBLE_EQ(range.maxR, 2 * P);
    // Close to the peak density the slider snaps onto it.
    EXPECT_DOUBLE_EQ(command->valueForSliderForRangeProposedValue(command->violinPDFMax(), range, P * 1.02), P);
}

// ---- copies and menus ----

TEST_F(BoxReadOuts, CopiedStatisticsReadBackAsTextAndColumnData) {
    auto command = add(doc.addNumbers({1, 2, 3, 10, 20, 30}), doc.addNumbers({1, 1, 1, 2, 2, 2}));
    update(*command);
    // The general pasteboard is shared, so what an earlier test left there must not pass for this
    // copy.
    platform::Pasteboard::generalPasteboard()->clearContents();
    // Each pair is the name of a column and the heading it gets. An unknown name is copied as a
    // column of NaN and does not stop the copy; no row list means all rows.
    command->copyColumnsRows({{"Location", "Where"}, {"Median", "Median"}, {"Nothing", "Missing"}}, std::nullopt);
    auto board = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "Where\tMedian\tMissing\n1\t2\tNaN\n2\t20\tNaN\n");
    // The same copy is also there as a property list. Another program's parser reads it back, so a
    // mistake made alike in writing and reading here cannot hide.
    const auto data = board->dataForType("AmbrelData");
    ASSERT_TRUE(data);
    const auto dir = ambrel_test::freshDir("box-copies");
    views_test::save(dir / "copy.plist", *data);
    auto read = views_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                    "print([(c['Properties']['Name'], c['Strings']) for c in d])\" " + (dir / "copy.plist").string());
    EXPECT_EQ(read.status, 0) << read.output;
    // The cells are strings, numbers and NaN included.
    EXPECT_EQ(read.output, "[('Where', ['1', '2']), ('Median', ['2', '20']), ('Missing', ['NaN', 'NaN'])]\n");

    // Only the selected rows; nothing without columns.
    command->copyColumnsRows({{"#", "#"}}, std::vector<int64_t>{1});
    // Row indices count from 0, so 1 is the second group, with three values.
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "#\n3\n");
    // A copy without columns leaves the pasteboard as it was, so the text of the copy before is
    // still found.
    command->copyColumnsRows({}, std::nullopt);
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "#\n3\n");
}

TEST_F(BoxReadOuts, GearMenuAndIntervalHints) {
    auto grouped = add(doc.addNumbers({1, 2, 3, 4}), doc.addNumbers({1, 1, 2, 2}));
    update(*grouped);
    auto menu = grouped->gearMenuFor();
    // More than one item is needed here: the copy item comes first, ahead of the others.
    ASSERT_GT(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->items()[0]->title(), "Copy result to clipboard");
    EXPECT_TRUE(menu->items()[0]->isEnabled());
    auto single = add(doc.addNumbers({1, 2, 3}));
    update(*single);
    auto plain = single->gearMenuFor();
    // With a single group the item is left out of the menu, not just disabled.
    for (const auto& item : plain->items()) EXPECT_NE(item->title(), "Copy result to clipboard");

    // The alert is shared state; removing it makes sure that the text read below comes from this
    // test.
    KRFloatingAlert::removeAlert();
    setTag(single->intervalMethod(), 1);
    setTag(single->intervalPointOption(), 2);
    // The hint depends on the interval method and the point option together, so both are set
    // before the check runs. The first call comes from a change of the point option, the second
    // from a change of the method.
    single->validateMenuForInputTagWasSelected(nullptr, single->intervalPointOption(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), "The selected interval is around the median point, not the mean");
    setTag(single->intervalMethod(), 3);
    setTag(single->intervalPointOption(), 1);
    single->validateMenuForInputTagWasSelected(nullptr, single->intervalMethod(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), "The selected interval is around the mean point, not the median");
}

// ---- the settings panel ----

// The lines the panel builder lays out for the command now, by name.
std::set<std::string> shownLines(KRBoxCommand& command) {
    // The names of all groups are put together in a set, so a count of 1 means shown and 0 hidden.
    // The groups are worked out on each call, so the result follows the settings.
    std::set<std::string> shown;
    for (const KRSettingGroup& group : command.settingGroups(command.settingLineNames()))
        shown.insert(group.names.begin(), group.names.end());
    return shown;
}

TEST_F(BoxReadOuts, PanelModelComesWithTheRowAndIsWhatThePanelShows) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    ASSERT_TRUE(command->panelLayout()) << "the box's layout is registered";
    EXPECT_FALSE(command->panelExists());
    // The row built as the command list builds it, through the base.
    DataDrawingCommand& listed = *command;
    // Building the row through the base class must reach the box's own panel and icon; no direct
    // call for the panel is made.
    listed.containingView();
    ASSERT_TRUE(command->panelExists());
    EXPECT_TRUE(command->iconView()) << "the row's icon comes with the panel";
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    using Shown = KRBoxCommand::ShownInputs;
    struct Case {
        int32_t type, marker, intervalOption;
        bool byScheme;
        Shown shown;  // point size, pen width, point fill colour, line colour
    };
    // The marker's fill colour is offered only where a filled marker is drawn and no scheme fills
    // it. The line colour goes as well when a scheme colours a marker that has only lines.
    const Case cases[] = {
        {KRBoxCommand::kBoxAndWhisker, 2, 1, false, {true, true, false, true}},
        {KRBoxCommand::kHistogram, 2, 1, false, {false, true, false, true}},
        {KRBoxCommand::kPoints, 10, 1, false, {true, true, false, true}},  // a marker without fill
        {KRBoxCommand::kPoints, 2, 1, false, {true, true, true, true}},    // a filled marker
        {KRBoxCommand::kPoints, 2, 1, true, {true, true, false, true}},    // filled by scheme, fill and line
        {KRBoxCommand::kPoints, 10, 1, true, {true, true, false, false}},  // filled by scheme, line only
        {KRBoxCommand::kInterval, 2, 3, false, {false, false, false, false}},  // no middle marker
        {KRBoxCommand::kInterval, 2, 1, false, {true, true, true, true}},
        {KRBoxCommand::kProbabilityHistogram, 2, 1, false, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.marker) + (c.byScheme ? " by scheme" : ""));
        setTag(command->boxTypeMenu(), c.type);
        setTag(command->pointType(), c.marker);
        // Both marker settings get the same tag, since the display type decides which of them
        // counts.
        setTag(command->intervalPoint(), c.marker);
        setTag(command->intervalPointOption(), c.intervalOption);
        // The cases share one command, so the scheme and its column are also reset to none, or a
        // case would inherit them from the one before.
        command->fillVariable().setSelectionRecordUndo(c.byScheme ? 1 : 0, false);
        command->fillScheme().setVariableRecordUndo(c.byScheme ? ramp.get() : nullptr, false);
        // As the document asks its listeners after a change.
        command->updateViewIfNeeded();
        const KRBoxCommand::Panel& panel = *command->panel();
        EXPECT_EQ(panel.shown, c.shown);
        const bool probability = c.type == KRBoxCommand::kProbabilityHistogram;
        EXPECT_EQ(panel.typePage, probability ? KRBoxCommand::kProbabilityPage : KRBoxCommand::kOtherPage);
        // The panel shows the model's lines, and only those.
        const std::set<std::string> lines = shownLines(*command);
        // From here the panel's own record is held against the lines laid out: both come from the
        // same settings and must not drift apart.
        EXPECT_EQ(lines.count("Point Size") == 1, panel.shown.pointSize);
        EXPECT_EQ(lines.count("Line Width") == 1, panel.shown.penWidth);
        EXPECT_EQ(lines.count("Point Fill Color") == 1, panel.shown.pointFillColor);
        EXPECT_EQ(lines.count("Line Color") == 1, panel.shown.lineColor);
        EXPECT_EQ(lines.count("Probability Maximum") == 1, panel.typePage == KRBoxCommand::kProbabilityPage);
        EXPECT_TRUE(lines.count("Box Type") && lines.count("Values"));
    }

    // Let go with the row, and made again with the next one.
    command->clearView();
    // The panel lives and ends with its row.
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->row());
    listed.containingListView();
    ASSERT_TRUE(command->panelExists());
    // The last case above chose the probability histogram. The new panel must start from the
    // current settings, so the order of the cases matters here.
    EXPECT_EQ(command->panel()->typePage, KRBoxCommand::kProbabilityPage);
}

TEST_F(BoxReadOuts, FullTableColumnsFollowThePercentages) {
    auto command = add(doc.addNumbers({1, 2, 3, 4}), doc.addNumbers({1, 1, 2, 2}));
    update(*command);
    // Without a row there is neither a model nor a table to take columns from.
    EXPECT_TRUE(command->groupTableColumns().empty());
    DataDrawingCommand& listed = *command;
    listed.containingListView();
    command->setOpen(true);
    ASSERT_TRUE(command->panelExists());
    // The reference is good only as long as the row is there; the updates below change this same
    // panel in place.
    const KRBoxCommand::Panel& panel = *command->panel();
    // The table on the panel, as laid out, shows the model's columns.
    KRColumnRowsView* table = command->groupStatisticsView();
    ASSERT_TRUE(table) << "the open row lays out the group table";
    // Title and identifier are joined so that one comparison covers both, and the order of the
    // columns as well.
    auto shownColumns = [&] {
        std::vector<std::string> t;
        for (const KRColumnRowsView::Column& column : table->columns()) t.push_back(column.title + "=" + column.identifier);
        return t;
    };
    auto modelColumns = [&] {
        std::vector<std::string> t;
        for (const KRBoxCommand::TableColumn& column : panel.fullTableColumns)
            t.push_back(column.title + "=" + column.identifier);
        return t;
    };
    auto added = [&] {
        std::vector<std::string> t = modelColumns();
        // The fixed columns are cut off so that the percentages remain. The minimum keeps the end
        // within the list if it has fewer columns than that.
        t.erase(t.begin(), t.begin() + std::ptrdiff_t(std::min(t.size(), KRBoxCommand::kFixedFullTableColumns)));
        return t;
    };
    EXPECT_EQ(panel.fullTableColumns.size(), 9u);
    EXPECT_EQ(shownColumns(), modelColumns());
    using T = KRBoxCommand::StatisticsTable;
    EXPECT_EQ(command->numberOfRowsInTable(T::Property), 9);

    command->percentageValues().setStringValueRecordUndo("10%, 90%", false);
    // The columns change with the update, not with the setting, so each new list of percentages
    // needs this call before the table is compared.
    command->updateViewIfNeeded();
    EXPECT_EQ(added(), (std::vector<std::string>{"10%=10%", "90%=90%"}));
    EXPECT_EQ(shownColumns(), modelColumns());
    EXPECT_EQ(command->numberOfRowsInTable(T::Property), 11);
    // The count of reloads tells a real reload from an update that found nothing to do, which the
    // columns alone would not show.
    const int64_t reloads = panel.fullTableReloads;
    command->updateViewIfNeeded();  // up to date: nothing happens
    EXPECT_EQ(panel.fullTableReloads, reloads);

    command->percentageValues().setStringValueRecordUndo("95%", false);
    command->updateViewIfNeeded();
    // The old percentages must be gone: a new list replaces the added columns and is not appended
    // to them.
    EXPECT_EQ(added(), (std::vector<std::string>{"95%=95%"}));
    EXPECT_EQ(shownColumns(), modelColumns());
    EXPECT_EQ(command->numberOfRowsInTable(T::Property), 10);
    EXPECT_GT(panel.fullTableReloads, reloads);
    // An empty list takes the table back to the nine fixed columns, and the flag for added columns
    // must be cleared with them.
    command->percentageValues().setStringValueRecordUndo("", false);
    command->updateViewIfNeeded();
    EXPECT_EQ(panel.fullTableColumns.size(), 9u);
    EXPECT_EQ(shownColumns(), modelColumns());
    EXPECT_FALSE(panel.percentageColumnsAddedToFullTable);
}

TEST_F(BoxReadOuts, NewFillSchemeTakesTheFillColumnsEntries) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    // Four rows with 1.5 twice: the scheme gets a line for each different entry, hence 3.
    command->fillVariable().setSelectionRecordUndo(doc.addNumbers({1.5, 2.25, 3, 1.5}), false);
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    // The new scheme is handed over before it is selected, so its lines must come from the fill
    // column and not from the selector's current variable.
    command->variableSelectorCreated(command->fillScheme(), scheme.get());
    EXPECT_EQ(scheme->numberOfLines(), 3);
    command->fillScheme().setVariableRecordUndo(scheme.get(), false);
    // The column is answered only for the scheme that is selected, which is why the ramp further
    // down gets null.
    EXPECT_EQ(command->columnUsedWithScheme(scheme.get()), command->fillVariable().selectedColumn());
    // A ramp is no scheme of lines; another selector is not expected.
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    command->variableSelectorCreated(command->fillScheme(), ramp.get());
    // Must stop the test here if nothing was reported, as back() on an empty list is undefined.
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Not implemented (box command)");
    EXPECT_EQ(command->columnUsedWithScheme(ramp.get()), nullptr);
}
