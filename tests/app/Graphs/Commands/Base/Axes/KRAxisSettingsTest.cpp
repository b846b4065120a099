/*
 * Exercises the axis settings of a graph through the route a document uses: values are put into
 * the input controllers, by name or through the per-axis record, and the settings are then asked
 * for ranges, label space, ticks and formatters. Index 0 of the per-axis record is x and index 1
 * is y. Most tests start from a fresh document with one graph, so each begins with the default
 * settings and later steps of a test build on the earlier ones. The last test covers the selector
 * that stores which x and y axis something belongs to.
 */
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateAxis.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {
using graph_test::GraphDocument;

// Members are initialised in the order they are declared, and each initialiser uses the one before
// it, so the order must stay. The axis is a reference to the graph's own command; changes made
// through it are changes to the graph.
struct MainAxisFixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    KRAxisSettings& axis = *graph->mainAxisCommand();
};

platform::PropertyList dict(std::initializer_list<std::pair<std::string, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}
platform::PropertyList S(const char* s) { return platform::PropertyList::string(s); }
platform::PropertyList Int(int64_t i) { return platform::PropertyList::integer(i); }
}  // namespace

TEST(KRAxisSettings, DefaultsAndTheStoredList) {
    MainAxisFixture f;
    EXPECT_EQ(f.axis.type(), "Main Axis");
    EXPECT_FALSE(f.axis.xIsCropped());
    EXPECT_FALSE(f.axis.yIsCropped());
    EXPECT_EQ(f.axis.axis(0).pad->whichTagSelected(), KRAxisSettings::kPadNiceValue);
    platform::PropertyList list = f.axis.propertyList(platform::PropertyList());
    // The defaults differ between the axes, so x and y are checked apart; a shared default would
    // fail one of the two lines.
    EXPECT_EQ(list.get("X Minor Ticks Values")->asString(), "0.5,1.5");
    EXPECT_EQ(list.get("Y Minor Ticks Values")->asString(), "0,1,2");
    EXPECT_EQ(list.get("X Label Height")->asInteger(), 2);
    EXPECT_EQ(list.get("Type")->asString(), "Main Axis");
    EXPECT_FALSE(list.contains("Serial Number of Command"));
    // A list read back gives the same list.
    auto other = DataDrawingCommand::createNewFor<KRAxisSettings>(f.graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    // Comparing whole lists catches a key that is written but not read back, without naming the
    // keys one by one.
    EXPECT_EQ(other->propertyList(platform::PropertyList()), list);
}

TEST(KRAxisSettings, OldKeysAreConverted) {
    platform::PropertyList old = KRAxisSettings::convertOldPropertyList(dict({{"X", S("Time")}}));
    EXPECT_EQ(old.get("X Title")->asString(), "Time");
    EXPECT_EQ(old.get("X Minor Ticks Values")->asString(), "");
    platform::PropertyList kept = KRAxisSettings::convertOldPropertyList(dict({{"X", S("Time")}, {"X Title", S("Now")}}));
    // A title already under the new key wins over the one under the old key.
    EXPECT_EQ(kept.get("X Title")->asString(), "Now");
    // The old orientation becomes a rotation only for ticks choice 5: orientation 3 gives 90
    // degrees, 2 gives -90, and 7 is carried over as -7. Orientation 1 and ticks choice 2 must
    // leave the rotation key out altogether, which the empty optional stands for.
    struct Case {
        int64_t choice, orientation;
        std::optional<int64_t> rotation;
    } cases[] = {{5, 3, 90}, {5, 7, -7}, {5, 2, -90}, {5, 1, std::nullopt}, {2, 3, std::nullopt}};
    for (const auto& c : cases) {
        platform::PropertyList l = KRAxisSettings::convertOldPropertyList(dict({{"X Automatic Category Orientation", Int(0)},
                                                                      {"X Ticks Choice", Int(c.choice)},
                                                                      {"X Orientation", Int(c.orientation)}}));
        const platform::PropertyList* r = l.get("X Label Rotation");
        // The pointer is tested first because a missing key is a valid outcome here. On failure
        // the two numbers are printed without a gap, so choice 5 with orientation 3 reads 53.
        EXPECT_EQ(r ? std::optional<int64_t>(r->asInteger()) : std::nullopt, c.rotation) << c.choice << c.orientation;
    }
    // The same choice and orientation that gave 90 above now give nothing, since the key for the
    // automatic category orientation is absent: that key is what triggers the conversion.
    EXPECT_FALSE(KRAxisSettings::convertOldPropertyList(dict({{"X Ticks Choice", Int(5)}, {"X Orientation", Int(3)}}))
                     .contains("X Label Rotation"));
}

TEST(KRAxisSettings, RatioSliderSnapsToSimpleFractions) {
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapRatio(0.333), 1.0 / 3);
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapRatio(1.93), 2);
    // A value that is not close to a simple fraction has to pass through unchanged, or the slider
    // could not reach the values between.
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapRatio(1.37), 1.37);
    MainAxisFixture f;
    auto* ratio = dynamic_cast<KRNumberInputController*>(f.axis.objectWithName("Specified Ratio"));
    ASSERT_TRUE(ratio);
    EXPECT_EQ(f.axis.formatValueForInput(1.0 / 3, *ratio), std::optional<std::string>("1/3"));
    // An empty optional means there is no special text for this value; only the fraction case
    // supplies one.
    EXPECT_EQ(f.axis.formatValueForInput(0.4, *ratio), std::nullopt);
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapAxisSlider(0.1), 0);
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapAxisSlider(0.2), 0.25);
    // Rounding to quarters explains 0.1 to 0 and 0.2 to 0.25, but would turn 2.6 into 2.5; the
    // snap is coarser for the larger value.
    EXPECT_DOUBLE_EQ(KRAxisSettings::snapAxisSlider(2.6), 3);
}

TEST(KRAxisSettings, SpaceForTheTickLabels) {
    MainAxisFixture f;
    auto* height = dynamic_cast<KRMenuInputController*>(f.axis.objectWithName("X Label Height"));
    // The flag adds 12 to the space for the same second argument, 13 becoming 25.
    EXPECT_DOUBLE_EQ(f.axis.spaceForXNumbers(false, 10), 13);
    EXPECT_DOUBLE_EQ(f.axis.spaceForXNumbers(true, 10), 25);
    auto* width = dynamic_cast<KRMenuInputController*>(f.axis.objectWithName("Y Label Width"));
    auto* exactly = dynamic_cast<KRNumberInputController*>(f.axis.objectWithName("Y Label Width Exactly"));
    auto* drawY = f.axis.objectWithName("Draw Y Labels");
    auto* drawX = f.axis.objectWithName("Draw X Labels");
    drawY->setFromPropertyList(platform::PropertyList::boolean(false));
    drawX->setFromPropertyList(platform::PropertyList::boolean(false));
    EXPECT_DOUBLE_EQ(f.axis.spaceForXNumbers(false, 10), 0);
    width->setTagNoNotification(3);
    // With the labels switched off, an automatic or preset width reserves nothing.
    EXPECT_DOUBLE_EQ(f.axis.spaceForYNumbers(10), 0);
    width->setTagNoNotification(10);
    exactly->setFromPropertyList(S("40"));
    // Tag 10 means the width typed in the exact field. It holds even though the labels are still
    // switched off, so a fixed width keeps its space.
    EXPECT_DOUBLE_EQ(f.axis.spaceForYNumbers(10), 40);
    height->setTagNoNotification(10);
    // The height follows the same rule: tag 10 reserves 30 with the x labels off, where the
    // earlier setting gave 0.
    EXPECT_DOUBLE_EQ(f.axis.spaceForXNumbers(false, 10), 30);
}

TEST(KRAxisSettings, CroppingIsWrittenAsTextAndRemovedWithUndo) {
    MainAxisFixture f;
    // Each inStream call here ends up as an undo step of its own. That is why the single undo
    // further down brings back 0.1 to 2.5 and not the state before any crop.
    f.doc.inStream([&] { f.axis.setXCroppingRangeRecordUndo(VQBoundingRangeCreate(0.1, 2.5), true); });
    EXPECT_EQ(f.axis.axis(0).crop->currentString(), "0.1,2.5");
    EXPECT_TRUE(f.axis.xIsCropped());
    f.doc.inStream([&] { f.axis.doNotCropX(); });
    // No crop is stored as text too, as a range open at both ends, so the field is never left
    // without a value.
    EXPECT_EQ(f.axis.axis(0).crop->currentString(), "-\u221E,\u221E");
    EXPECT_FALSE(f.axis.xIsCropped());
    f.doc.undo.undo();
    EXPECT_EQ(f.axis.axis(0).crop->currentString(), "0.1,2.5");
    // One finite end is enough to count as cropped.
    f.axis.axis(1).crop->setFromPropertyList(S("0,\u221E"));
    EXPECT_TRUE(f.axis.yIsCropped());
    // The offered numbers are the ends of the crop.
    auto max = f.axis.numericalValueFor("Y Max");
    ASSERT_TRUE(max);
    EXPECT_TRUE(std::isinf(max->get("Number")->asReal()));
    // An unknown name yields an empty list and not a null result, so the caller may look into it
    // without a test.
    EXPECT_EQ(f.axis.numericalValueFor("Nothing")->size(), 0u);
    // A read-only document keeps the crop.
    f.doc.readOnly = true;
    f.axis.doNotCropY();
    EXPECT_TRUE(f.axis.yIsCropped());
}

TEST(KRAxisSettings, IncludedValuesSkipWhatTheAxisCannotShow) {
    MainAxisFixture f;
    // The NaN must be passed over without spoiling the minimum, as comparisons with NaN are false
    // and could leave a wrong end behind.
    f.axis.axis(0).include->setFromPropertyList(S("1, NaN, -3"));
    VQBoundingRange linear = f.axis.includeXRange();
    EXPECT_EQ(linear.minR, -3);
    f.axis.axis(0).linOrLog->setTagNoNotification(2);
    VQBoundingRange log = f.axis.includeXRange();
    // On a logarithmic axis -3 cannot be shown, which leaves 1 as both ends of the range.
    EXPECT_EQ(log.minR, 1);
    EXPECT_EQ(log.maxR, 1);
    f.axis.axis(0).include->setFromPropertyList(S(""));
    // With no value to include the range is marked as not found, so it cannot be mistaken for a
    // range at 0.
    EXPECT_FALSE(f.axis.includeXRange().couldBeFound);
}

TEST(KRAxisSettings, CalendarLabelsUseTheCalendarYear) {
    MainAxisFixture f;
    // The fixed tags name the calendar year; typed patterns are kept as typed.
    EXPECT_EQ(f.axis.calendarDatePattern(), "yyyy");
    f.axis.objectWithName("X Date Year Format")->setFromPropertyList(Int(2));
    EXPECT_EQ(f.axis.calendarDatePattern(), "yy");
    f.axis.objectWithName("X Date Year Format")->setFromPropertyList(Int(3));
    // Unicode date patterns tell the two cases apart: yyyy is the calendar year and YYYY the year
    // the week belongs to, so the letters must be compared exactly.
    EXPECT_EQ(f.axis.calendarDatePattern(), "YYYY");
    f.axis.objectWithName("X Date Main")->setFromPropertyList(Int(2));
    // The year format is still 3 from the step above; this main format brings its own year and
    // does not consult it.
    EXPECT_EQ(f.axis.calendarDatePattern(), "M/yyyy");
    f.axis.objectWithName("X Date Main")->setFromPropertyList(Int(7));
    // The quotes make the word literal text in a date pattern, so an unknown main format shows up
    // as a word and not as date fields.
    EXPECT_EQ(f.axis.calendarDatePattern(), "'Invalid'");
    EXPECT_EQ(f.axis.calendarType(), std::nullopt);
}

TEST(KRAxisSettings, AspectRatioWidensTheRangeOrNarrowsTheArea) {
    MainAxisFixture f;
    f.axis.objectWithName("Aspect Ratio 1")->setFromPropertyList(platform::PropertyList::boolean(true));
    std::vector<KRAxisSettings::Span> x{{0, 10, false}}, y{{0, 10, false}};
    double width = 400, height = 200;
    EXPECT_TRUE(f.axis.tweakWidthAndHeightBasedOnRanges(x, width, y, height));
    // With ratio 1 a unit must be equally long on both axes. The height gives 200 / 10 = 20 per
    // unit, so 10 units of x need a width of 200.
    EXPECT_DOUBLE_EQ(width, 200);
    // The other way to reach the ratio keeps the area and extends the range: 400 at 20 per unit
    // holds 20 units of x. Only the upper end moves.
    EXPECT_TRUE(f.axis.tweakRangesForXRanges(x, 400, y, 200));
    EXPECT_DOUBLE_EQ(x[0].min, 0);
    EXPECT_DOUBLE_EQ(x[0].max, 20);
    f.axis.objectWithName("Specified Ratio")->setFromPropertyList(S("2"));
    std::vector<KRAxisSettings::Span> x2{{0, 10, false}}, y2{{0, 10, false}};
    // A false result does not mean the range was left alone. At ratio 2 a unit of x is half as
    // long as one of y, 10 against 20, so a width of 400 takes x up to 40.
    EXPECT_FALSE(f.axis.tweakRangesForXRanges(x2, 400, y2, 200));
    EXPECT_DOUBLE_EQ(x2[0].max, 40);
}

TEST(KRAxisSettings, TicksByTheTickChoice) {
    MainAxisFixture f;
    // Nothing found: an axis without ticks and without information.
    auto empty = f.axis.computeXAxisTicksForRange(VQBoundingRangeCreateInvalid(), false, 300);
    ASSERT_TRUE(empty);
    // The result is an axis object with nothing in it, so callers need no null test for a range
    // that was not found.
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->information());
    auto automatic = f.axis.computeXAxisTicksForRange(VQBoundingRangeCreate(0, 10), false, 300);
    ASSERT_TRUE(automatic && automatic->majorTickMarks());
    // Only a lower bound is checked, as the exact number of automatic ticks depends on the length
    // given, 300 here.
    EXPECT_GE(automatic->howManyMajorTickMarks(), 3);
    ASSERT_TRUE(automatic->information());
    EXPECT_TRUE(automatic->information()->contains("Range"));
    EXPECT_TRUE(automatic->information()->contains("Gap"));
    // Specified ticks: the finite values inside the range, in list order.
    f.axis.axis(0).ticksChoice->setTagNoNotification(KRAxisSettings::kTicksSpecified);
    f.axis.axis(0).tickValues->setFromPropertyList(S("5, -1, 2, 20"));
    auto specified = f.axis.computeXAxisTicksForRange(VQBoundingRangeCreate(0, 10), false, 300);
    // -1 and 20 fall outside 0 to 10 and are dropped. The rest is not sorted, so 5 stays before 2.
    EXPECT_EQ(*specified->majorTickMarks(), (std::vector<double>{5, 2}));
    // Angles in degrees.
    f.axis.axis(1).ticksChoice->setTagNoNotification(KRAxisSettings::kTicksAngles);
    // The angle choice alone leaves the unit open; tag 2 of this second setting selects degrees,
    // and the last tick lands on the range's end.
    f.axis.axis(1).degreeOrRad->setTagNoNotification(2);
    auto degrees = f.axis.computeYAxisTicksForRange(VQBoundingRangeCreate(0, 360), false, 300);
    ASSERT_TRUE(degrees->majorTickMarks());
    EXPECT_DOUBLE_EQ(degrees->majorTickMarks()->back(), 360);
}

// A date axis is the axis record itself: its year starts stay very-major
// ticks (drawn longer), its label lines are its labels, and a graph that
// allows one line of labels loses the second.
TEST(KRAxisSettings, DateAxesKeepTheirVeryMajorTicksAndLabelLines) {
    MainAxisFixture f;
    const double y2004 = 1072915200, y2014 = 1388534400;  // 1 January, UTC
    auto ticks = f.axis.computeXAxisTicks(VQBoundingRangeCreate(y2004, y2014), VQBoundingRangeCreate(y2004, y2014), true,
                                          true, platform::PropertyList(), 600, true, false, 0);
    // The cast shows that the date axis itself is returned. The base pointer and this one refer to
    // the same object, which lets the labels be compared from both sides.
    auto date = std::dynamic_pointer_cast<KRDateAxis>(ticks);
    ASSERT_TRUE(date);
    ASSERT_TRUE(ticks->veryMajorTickMarks());
    EXPECT_FALSE(ticks->veryMajorTickMarks()->empty());
    // Labels and positions are parallel lists, matched by index, so their lengths have to agree.
    EXPECT_EQ(ticks->labelValues()->size(), ticks->labelPositions()->size());
    EXPECT_EQ(ticks->labelValues()->front(), date->firstLineOfLabels().front().value);
    ASSERT_TRUE(ticks->information());
    EXPECT_TRUE(ticks->information()->contains("Is Date"));
    // Two days: times of day with the day on a second line, unless one line is allowed.
    const double day = 1609459200;
    // This call and the next differ only in the third argument, which allows or forbids a second
    // line of labels.
    auto two = f.axis.computeXAxisTicks(VQBoundingRangeCreate(day, day + 2 * 86400),
                                        VQBoundingRangeCreate(day, day + 2 * 86400), true, true,
                                        platform::PropertyList(), 600, true, false, 0);
    auto one = f.axis.computeXAxisTicks(VQBoundingRangeCreate(day, day + 2 * 86400),
                                        VQBoundingRangeCreate(day, day + 2 * 86400), false, true,
                                        platform::PropertyList(), 600, true, false, 0);
    auto secondLine = [](const VQAxis& a) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix; the comparison adds 1 or 0.
        for (const std::string& label : *a.labelValues()) n += label.rfind(KRDateAxis::kSecondLinePrefix, 0) == 0;
        return n;
    };
    EXPECT_GT(secondLine(*two), 0);
    EXPECT_EQ(secondLine(*one), 0);
}

TEST(KRAxisSettings, LabelFormats) {
    MainAxisFixture f;
    auto axis = VQAxis::createWithMajorMinor(VQAxis::List{1000, 2000, 3000}, std::nullopt);
    auto before = axis->formatter();
    // Format 1 leaves the factory's formatter.
    f.axis.setAutomaticFormatForXAxis(*axis);
    EXPECT_EQ(axis->formatter(), before);
    // Format 4 groups thousands and the fourth argument picks the style of grouping; style 5
    // writes 2000 without a comma.
    f.axis.changeFormatFor(*axis, 4, 1, 5, "");
    auto thousands = std::dynamic_pointer_cast<VQNumberFormatterThousands>(axis->formatter());
    ASSERT_TRUE(thousands);
    EXPECT_EQ(thousands->convertNumber(2000).find(','), std::string::npos);
    // Format 5 uses the pattern in the last argument, replacing the grouping formatter set just
    // before.
    f.axis.changeFormatFor(*axis, 5, 1, 1, "#.00");
    EXPECT_EQ(axis->formatter()->convertNumber(2000), "2000.00");
    auto currency3 = f.axis.currencyFormatter(3, false, false);
    EXPECT_FALSE(currency3->drawCents());
    auto currency12 = f.axis.currencyFormatter(12, true, false);
    EXPECT_TRUE(currency12->drawCents());
    EXPECT_TRUE(currency12->negativeInParenthesis());
    // This currency groups with a point, writes a decimal comma and fills the cents to two digits.
    EXPECT_EQ(currency12->convertNumber(1234.5), "1.234,50");
}

// The currency and thousands menus title each item by what the axis writes
// with it: a thousand in the currency format, 1234.5 in the grouped format.
TEST(KRAxisSettings, TheFormatMenusShowWhatTheAxisWrites) {
    MainAxisFixture f;
    int currencies = 0, groupings = 0;
    for (const KRMenuEntry& entry : *KRAxisMenus::currency()) {
        // Separators stand for no format, so they are passed over before the tag and title are
        // used.
        if (entry.isSeparator()) continue;
        SCOPED_TRACE(entry.tag);
        EXPECT_EQ(f.axis.currencyFormatter(entry.tag, false, false)->convertNumber(1000), *entry.title);
        ++currencies;
    }
    for (const KRMenuEntry& entry : *KRAxisMenus::thousands()) {
        if (entry.isSeparator()) continue;
        SCOPED_TRACE(entry.tag);
        auto axis = VQAxis::createWithMajorMinor(VQAxis::List{1234.5}, std::nullopt);
        f.axis.changeFormatFor(*axis, 4, 1, entry.tag, "");
        EXPECT_EQ(axis->formatter()->convertNumber(1234.5), *entry.title);
        ++groupings;
    }
    // The counts keep the loops honest: an empty menu would otherwise pass without comparing
    // anything.
    EXPECT_EQ(currencies, 5);
    EXPECT_EQ(groupings, 6);
}

TEST(KRAxisSelectorController, NumbersAreKeptInsideTheAxes) {
    KRAxisSelectorController selector;
    platform::PropertyList stored = dict({{"Which X", Int(-4)}, {"Which Y", Int(3)}});
    selector.setFromPropertyList(stored);
    // A negative stored number would index before the first axis.
    EXPECT_EQ(selector.storedX(), 0);
    // The stored 3 is not lost; before the axis counts are known, 0 is the only number offered.
    // Once the counts are set to 2 and 4, the 3 comes back.
    EXPECT_EQ(selector.selectedY(), 0);
    selector.setAxisWithXCountYCount(2, 4);
    EXPECT_EQ(selector.selectedY(), 3);
    selector.setAxisWithXCountYCount(1, 1);
    selector.establishDependencyConnections();
    // A count of 1 allows the numbers 0 and 1, so the stored 3 is cut to 1. This time the stored
    // number itself changes, and the list written next carries it.
    EXPECT_EQ(selector.storedY(), 1);
    EXPECT_EQ(selector.propertyList(platform::PropertyList()), dict({{"Which X", Int(0)}, {"Which Y", Int(1)}}));
    selector.setSelectedXSelectedY(9, -2);
    // Numbers set directly are held to the same limits: 9 becomes 1 and -2 becomes 0.
    EXPECT_EQ(selector.selectedX(), 1);
    EXPECT_EQ(selector.selectedY(), 0);
}
