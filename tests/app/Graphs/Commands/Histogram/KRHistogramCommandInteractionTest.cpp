// Working with a drawn histogram: bar read-outs (range, count, calendar
// texts, the cap of row names, the anchor kept inside the bar), bins as
// locations and values, derived columns, copies read back through Python's
// plistlib, the rows behind a bar, the context and gear menus, the line hit
// test and the sliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using histogram_test::HistogramFixture;

namespace {

std::string text(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string("<none>");
}

std::string pasted() {
    // An absent string reads as empty. The general pasteboard is shared by the whole process, so a
    // test that expects nothing to be copied has to clear it first.
    return platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType).value_or("");
}

// The column data on the pasteboard as Python reads it: [(name, texts), ...].
std::string pastedColumnsByPython(const std::string& name) {
    const auto data = platform::Pasteboard::generalPasteboard()->dataForType("AmbrelData");
    if (!data) return "<no column data>";
    // The bytes go through a file in a directory named by the caller, so each test needs a name of
    // its own.
    const auto dir = ambrel_test::freshDir(name);
    views_test::save(dir / "columns.plist", *data);
    auto read = views_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                                "print([(c['Properties']['Name'], c['Properties']['Type'], c['Strings']) for c in d])\" " +
                                (dir / "columns.plist").string());
    // A failure of Python comes back as text with its output, so the comparison in the test shows
    // the reason. On success the text ends with the newline of print, which the expected strings
    // must include.
    return read.status == 0 ? read.output : "<python failed> " + read.output;
}

}  // namespace

struct HistogramInteraction : HistogramFixture {
    // Bins of width 1 centred on 0, 1 and 2, separate bars.
    std::shared_ptr<KRHistogramCommand> centred(const std::vector<double>& values) {
        auto command = of(values);
        // Spacing 2 puts the bin centres on multiples of the step, so with step 1 the value 1
        // falls in [0.5, 1.5). The data used here start at 0, which makes the bin index equal to
        // the value.
        setTag(command->spacing(), 2);
        command->stepSize().setNumberStringRecordUndo("1", false);
        setTag(command->barType(), KRHistogramCommand::kSeparate);
        // The update comes after all the settings; the bars and counts that the tests read are
        // computed here.
        update(*command);
        return command;
    }
};

TEST_F(HistogramInteraction, HoverShowsTheRangeAndTheGroupedCount) {
    std::vector<double> values(1234, 1.0);
    values.insert(values.end(), {0, 0, 2});
    auto command = centred(values);
    ASSERT_TRUE(command->binRectangles());
    const auto info = command_test::linearInfo(-0.5, 2.5, 0, 1300);
    // The pointer at (200, 100) is the data point (1, 433), inside the middle bar of height 1234.
    // The area is 400 x 300 pixels for x from -0.5 to 2.5 and y from 0 to 1300.
    auto record = command->hoverInfoForPoint({200, 100}, 0, *info);
    // The range is half open, closed on the left. The count is compared through the same formatter
    // because its grouping sign depends on the locale.
    EXPECT_EQ(text(record, "Info"), "[0.5,1.5)\ncount = " + VQNumberFormatter::convertToLocalizedCount(1234));
    EXPECT_EQ(text(record, "Stop searching"), "YES");
    // Anchored at the bar's centre: x 200, y at half of 1234.
    EXPECT_EQ(text(record, "Point"), KRSingleAxisCommand::pointText({200, 617 * 300.0 / 1300}));
    EXPECT_EQ(text(record, "Point").find(','), 4u) << "no decimal comma whatever the locale";
    // Outside every bar, or outside the axis rectangle: nothing.
    EXPECT_TRUE(command->hoverInfoForPoint({200, 290}, 0, *info).isNone());
    // The point above had the right x, but its y of 290 is a count of about 1257, over the top of
    // the bar at 1234. Here x is left of the axis rectangle.
    EXPECT_TRUE(command->hoverInfoForPoint({-5, 10}, 0, *info).isNone());

    // The loupe: every bar overlapping the rectangle, with its serial.
    auto inside = command->hoverInfoInside(VQRectMake(0, 0, 400, 10), 1, *info);
    ASSERT_TRUE(inside.isArray());
    // The outer bars hold 2 and 1 values and are less than half a pixel high at this scale, yet
    // they overlap the rectangle and have to be listed.
    ASSERT_EQ(inside.asArray().size(), 3u);
    // The serial joins the command's number, its change count and the index of the bar, here 2 for
    // the third. A change of the command thus alters the serials of its bars.
    EXPECT_EQ(text(inside.asArray()[2], "Serial"),
              std::to_string(command->serialNumber()) + " - " + std::to_string(command->changeCount()) + " - 2");
}

TEST_F(HistogramInteraction, AnchorNearTheRightEdgeStaysInsideTheBar) {
    auto command = centred({0, 1, 2, 2});
    const auto info = command_test::linearInfo(-0.5, 2.1, 0, 3);  // the last bar spans x 307.7 to 461.5
    auto record = command->hoverInfoForPoint({390, 20}, 0, *info);
    // The centre of the last bar, at data x 2, would be pixel 384.6 and so is moved back to 400 -
    // 20 = 380, which is still inside the bar. The y is half the count of 2 on a scale of 100
    // pixels per unit.
    EXPECT_EQ(text(record, "Point"), "{380, 100}");  // the right margin of 20
}

TEST_F(HistogramInteraction, HoverNamesStopAtTheCap) {
    std::vector<double> values(150, 1.0);
    // The single 0 is the last row, 151, so the names show that a bar lists its own rows and not
    // the first ones of the column.
    values.push_back(0);
    std::vector<std::string> names;
    for (size_t i = 0; i < values.size(); ++i) names.push_back("r" + std::to_string(i + 1));
    auto command = of(values);
    command->hoverNames().setStartingSelection(doc.addTexts(names));
    setTag(command->spacing(), 2);
    command->stepSize().setNumberStringRecordUndo("1", false);
    setTag(command->barType(), KRHistogramCommand::kSeparate);
    update(*command);
    const auto info = command_test::linearInfo(-0.5, 1.5, 0, 160);
    const std::string info1 = text(command->hoverInfoForPoint({300, 50}, 0, *info), "Info");
    const size_t lines = size_t(std::count(info1.begin(), info1.end(), '\n')) + 1;
    // The read-out has the range, the count, 100 of the 150 names and the line that reports the
    // cap: 103 lines, one more than there are newlines.
    EXPECT_EQ(lines, 2u + 100 + 1) << info1;
    EXPECT_NE(info1.find("\nr1\nr2\n"), std::string::npos);
    EXPECT_NE(info1.find("r100\nReached the cap of entries in a single hover (100)"), std::string::npos);
    // The other bar's single name, without the cap line.
    const std::string info0 = text(command->hoverInfoForPoint({100, 1}, 0, *info), "Info");
    // The text behind the last newline is a row name, so a bar under the cap ends without the
    // extra line.
    EXPECT_EQ(info0.substr(info0.rfind('\n') + 1), "r151");
}

TEST_F(HistogramInteraction, CalendarBinsReadAsDates) {
    // Seconds since 1970 binned by calendar periods (GMT).
    const double jan2 = 1672617600;   // 2 January 2023, 00:00
    const double mar4 = 1677888000;   // 4 March 2023, 00:00
    const double dec31 = 1703980800;  // 31 December 2023 (a Sunday), 00:00
    // The values of one case lie in one calendar period, so the first bar is the one to read. The
    // texts get coarser with the step: minute for 40, hour for 30, day for 20, week for 10, then
    // month, quarter and year for 3, 2 and 1.
    struct Case {
        int32_t dateStep;
        std::vector<double> seconds;
        std::string range;
    };
    const Case cases[] = {
        {40, {jan2 + 310, jan2 + 340}, "2023/1/2 : 0:5"},
        {30, {mar4 + 13 * 3600 + 1200, mar4 + 13 * 3600 + 2400}, "2023/3/4 : 13"},
        {20, {mar4 + 13 * 3600, mar4 + 18 * 3600}, "2023/3/4"},
        // Weeks from Sunday: the bar ends just before the next week, on its Saturday.
        {10, {mar4 + 3600, mar4 + 7200}, "2023 2/26 - 3/4"},
        {10, {dec31 + 3600, dec31 + 7200}, "2023/12/31 - 2024/1/6"},
        {3, {mar4, mar4 + 86400 * 10}, "2023/3"},
        {2, {mar4 + 86400 * 60, mar4 + 86400 * 70}, "2023 Q2"},
        {1, {mar4, mar4 + 86400}, "2023"},
    };
    for (const Case& c : cases) {
        auto command = add(doc.addNumbers(c.seconds));
        setTag(command->spacing(), 5);
        setTag(command->dateStep(), c.dateStep);
        setTag(command->barType(), KRHistogramCommand::kSeparate);
        update(*command);
        ASSERT_TRUE(command->binRectangles()) << c.range << " " << command->reasonForBinFailure();
        const auto& r = (*command->binRectangles())[0];
        // The axis is stretched over the first bar, so the pixel x 200 is its middle whatever the
        // length of the period. At y 20 the pointer is at a count of 0.27, below the top of a bar
        // with two values.
        const auto info = command_test::linearInfo(r[0], r[1], 0, 4);
        const std::string got = text(command->hoverInfoForPoint({200, 20}, 0, *info), "Info");
        // Only the first line is compared; the count follows it.
        EXPECT_EQ(got.substr(0, got.find('\n')), c.range);
        auto location = command->derivedColumnWithName("Location");
        ASSERT_TRUE(location && location->values);
        EXPECT_TRUE(location->isDate);
        // The date flag must also be set in the information that is asked for separately from the
        // column, or the two would disagree about how to show the values.
        EXPECT_TRUE(command->derivedColumnInfoForName("Location").isDate);
        // The location is the midpoint of the bin's own two ends, since calendar periods differ in
        // length and a fixed step would miss it.
        EXPECT_DOUBLE_EQ(location->values->constDoublePointer()[0],
                         (command->bins()->starts[0] + command->bins()->ends[0]) / 2);
    }
}

// ---- bins as numbers ----

TEST_F(HistogramInteraction, BinValuesByUnitsAndCumulativeChoice) {
    auto command = centred({0, 0, 1, 1, 1, 2, 2, 2, 2, 2});
    struct Case {
        int32_t units, cdf;
        std::vector<double> values;
    };
    // The counts are 2, 3 and 5 of 10. Units 1 gives them as they are, 3 gives 0.2, 0.3, 0.5 and 4
    // gives percent. Choice 2 sums from the left to 2, 5, 10; choice 3 sums from the bin to the
    // right end: 10, 8, 5, in percent 100, 80, 50.
    const Case cases[] = {
        {1, 1, {2, 3, 5}},       {4, 1, {20, 30, 50}},   {3, 1, {0.2, 0.3, 0.5}},
        {1, 2, {2, 5, 10}},      {1, 3, {10, 8, 5}},     {4, 3, {100, 80, 50}},
    };
    for (const Case& c : cases) {
        setTag(command->units(), c.units);
        setTag(command->cdf(), c.cdf);
        update(*command);
        auto values = command->binValues();
        // The values may be absent, so this is asserted before they are read, and the size before
        // the loop indexes them.
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((*values)[i], c.values[i], 1e-12) << c.units << "/" << c.cdf;
    }
    EXPECT_EQ(*command->binLocations(), (std::vector<double>{0, 1, 2}));
    auto column = command->derivedColumnWithName("Value");
    ASSERT_TRUE(column && column->values);
    EXPECT_EQ(column->values->length(), 3u);
    EXPECT_EQ(command->columnNamesExtractedFromCommand(), (std::vector<std::string>{"Location", "Value"}));
    // A smooth curve has no bins to offer, so the names vanish and a request for a column by name
    // gives nothing, where the same request gave three values above.
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    update(*command);
    EXPECT_TRUE(command->columnNamesExtractedFromCommand().empty());
    EXPECT_FALSE(command->derivedColumnWithName("Value"));
}

TEST_F(HistogramInteraction, CopiedLogarithmicBinsReadBack) {
    auto command = of({1.5, 2, 20, 30, 40});
    setTag(command->spacing(), 4);
    command->stepSize().setNumberStringRecordUndo("10", false);
    update(*command);
    ASSERT_TRUE(command->bins() && command->bins()->counts) << command->reasonForBinFailure();
    // The bins start at the exponent 0, so with a factor of 10 they are [1, 10) and [10, 100).
    // Their locations are the geometric centres: the roots of 1 * 10 and 10 * 100, 3.16228 and
    // 31.6228.
    ASSERT_EQ(command->bins()->x0, 0);
    // One copy writes two forms to the pasteboard, tabbed text and named columns, and both must
    // hold the same numbers.
    command->copyHistogram();
    EXPECT_EQ(pasted(), "3.16228\t2\n31.6228\t3\n");
    EXPECT_EQ(pastedColumnsByPython("histogram-copy"),
              "[('Location', 'Ascii', ['3.16228', '31.6228']), ('Value', 'Ascii', ['2', '3'])]\n");
    // A missing argument copies nothing.
    platform::Pasteboard::generalPasteboard()->clearContents();
    // The pasteboard was cleared just before, so an empty string afterwards shows that the call
    // with null arguments returned without writing.
    KRHistogramCommand::addToClipboardColumnNameColumnName(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(pasted(), "");
}

TEST_F(HistogramInteraction, CopiedStatisticsAndHeader) {
    auto command = of({1, 2, 3, 4});
    update(*command);
    command->copyStatisticsHeader();
    EXPECT_EQ(pasted(), "#\tMinimum\tMaximum\tRange\tσ\ts\tSkewness\tKurtosis\tQ1\tMedian\tQ3\tAverage\n");
    command->copyStatistics();
    const std::string line = pasted();
    // The nested searches find the third tab, so this compares the first three fields: the number
    // of values, the minimum and the maximum.
    EXPECT_EQ(line.substr(0, line.find("\t", line.find("\t", line.find("\t", 0) + 1) + 1)), "4\t1\t4");
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), "2.5\n");
    const std::string columns = pastedColumnsByPython("histogram-statistics");
    EXPECT_EQ(columns.substr(0, 39), "[('#', 'Ascii', ['4']), ('Minimum', 'As");
    // The average stands last in the columns as in the text line, so both copies keep the order of
    // the header.
    EXPECT_NE(columns.find("('Average', 'Ascii', ['2.5'])]"), std::string::npos) << columns;
}

// ---- rows, menus, hit test, sliders ----

TEST_F(HistogramInteraction, RowsBehindABarAndTheMenus) {
    auto command = centred({2, 0, 1, 2, 1, 2});
    command->selectRowsBehindBin(2, false);
    // Bin 2 holds the value 2, found in rows 0, 3 and 5, counted from 0. With false the selection
    // is replaced.
    EXPECT_EQ(doc.columns.selection, (std::vector<int64_t>{0, 3, 5}));
    command->selectRowsBehindBin(1, true);
    // With true the rows 2 and 4 of bin 1 are added behind the earlier ones, so the list is in
    // order of selection and not of row.
    EXPECT_EQ(doc.columns.selection, (std::vector<int64_t>{0, 3, 5, 2, 4}));
    EXPECT_EQ(doc.columns.scrolledTo, (std::vector<int64_t>{0, 2})) << "the first row of each bin scrolled to";
    // There are only three bins, so index 7 has no rows behind it and must be harmless.
    command->selectRowsBehindBin(7, false);
    EXPECT_EQ(doc.columns.scrolledTo.size(), 2u) << "an empty bin selects and scrolls nothing";

    auto gear = command->gearMenuFor();
    // The entries are found by position, so a new entry in the gear menu shifts the indices below.
    // The size is asserted before each higher index is used.
    ASSERT_GE(gear->numberOfItems(), 5);
    EXPECT_EQ(gear->items()[0]->title(), "Copy histogram information as columns");
    EXPECT_TRUE(gear->items()[0]->isEnabled());
    EXPECT_EQ(gear->items()[3]->toolTip(), "Copy the names of the statistic entries (copied by the next menu entry)");
    ASSERT_GE(gear->numberOfItems(), 8);
    EXPECT_EQ(gear->items()[6]->title(), "Append statistics header to scratch");
    EXPECT_EQ(gear->items()[7]->title(), "Append current statistics to scratch");
    EXPECT_TRUE(gear->items()[7]->isEnabled());
    setTag(command->barType(), KRHistogramCommand::kNoBars);
    update(*command);
    // The menu is built from the state at the moment of the call, so a new one is needed to see
    // that copying the columns is disabled without bars.
    EXPECT_FALSE(command->gearMenuFor()->items()[0]->isEnabled());
}

TEST_F(HistogramInteraction, ContextMenuOfTheBarUnderThePointer) {
    auto command = centred({2, 0, 1, 2, 1, 2});
    const auto info = command_test::linearInfo(-0.5, 2.5, 0, 4);
    KRDrawingScratch scratch;
    command->computeDrawingObjectForScale(info, scratch);
    // The menu call takes only a point, so the transform from pixels to bars must have been stored
    // before it.
    command->setLastInfo(info);
    platform::Menu menu;
    // At y 290 the pointer is at a count of 3.87, over the last bar's top at 3. At (350, 100) it
    // is at about (2.1, 1.3), inside that bar.
    EXPECT_FALSE(command->addToContextMenuIfPointMatches(menu, {300, 290}));
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(menu, {350, 100}));
    bool rows = false;
    for (const auto& item : menu.items())
        if (item->title() == "Select Rows in bin") rows = item->tag() == 2;
    EXPECT_TRUE(rows);
}

// The bar under the pointer offers every statistic the histogram has to the
// scratch pad ("name - value"), with the legend sample as the icon beside the
// command's item; the gear menu's two entries append the header and the
// values as lines.
TEST_F(HistogramInteraction, StatisticsGoToTheScratchPad) {
    // The scratch pad is one shared object, so it is reset at the start and at the end to keep
    // texts and offers of one test out of the next.
    KRAmbrelScratch::resetForTesting();
    auto command = centred({2, 0, 1, 2, 1, 2});
    const auto info = command_test::linearInfo(-0.5, 2.5, 0, 4);
    KRDrawingScratch scratch;
    command->computeDrawingObjectForScale(info, scratch);
    command->setLastInfo(info);
    platform::Menu menu;
    // Matching a bar also registers its statistics with the scratch pad. The submenu built below
    // is made from them, so this call has to come first.
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(menu, {350, 100}));
    ASSERT_GT(menu.numberOfItems(), 0);
    EXPECT_TRUE(menu.itemAtIndex(0)->representedObject().has_value()) << "the legend sample beside the title";
    platform::Menu withScratch;
    KRAmbrelScratch::addSubMenuIfNeeded(withScratch);
    ASSERT_EQ(withScratch.numberOfItems(), 1);
    ASSERT_TRUE(withScratch.itemAtIndex(0)->submenu());
    const std::vector<std::string> offered = app_test::menuTitles(*withScratch.itemAtIndex(0)->submenu());
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "Minimum - 0");
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Maximum - 2"), offered.end());

    // The second reset empties the pad, so the text read below comes from the two actions alone,
    // header first.
    KRAmbrelScratch::resetForTesting();
    platform::ActionSender sender;
    command->performAction("appendStatisticsHeader:", sender);
    command->performAction("appendStatistics:", sender);
    const std::string pad = KRAmbrelScratch::shared().text();
    EXPECT_EQ(pad.substr(0, pad.find('\n')), "#\tMinimum\tMaximum\tRange\tσ\ts\tSkewness\tKurtosis\tQ1\tMedian\tQ3\tAverage");
    // Six values from 0 to 2: the line starts with the number, the minimum and the maximum.
    EXPECT_EQ(pad.substr(pad.find('\n') + 1, 6), "6\t0\t2\t") << pad;
    // One newline separates the two lines and none ends the text, unlike the copies on the
    // pasteboard, which end with one.
    EXPECT_EQ(std::count(pad.begin(), pad.end(), '\n'), 1) << "two lines";
    KRAmbrelScratch::resetForTesting();
}

TEST_F(HistogramInteraction, LineHitTestAndSliders) {
    auto command = of({0, 1, 1, 2, 2, 2});
    setTag(command->spacing(), 2);
    command->stepSize().setNumberStringRecordUndo("1", false);
    setTag(command->barType(), KRHistogramCommand::kLine);
    update(*command);
    // The hit test works on the plot kept by the update, so no drawing is needed before it.
    ASSERT_TRUE(command->cachedPlot());
    const auto info = command_test::linearInfo(-0.5, 2.5, 0, 3);
    // The line through the bin tops (0, 1), (1, 2), (2, 3): on a point, between two, away from it.
    EXPECT_TRUE(command->lineIsHitNear({info->transformX(1), info->transformY(2) + 3}, *info));
    EXPECT_TRUE(command->lineIsHitNear({info->transformX(1.5), info->transformY(2.5) + 2}, *info));
    // The offset is in pixels. The line rises 100 pixels over 133, so 30 pixels straight up are 24
    // from the line, while the 2 above are only 1.6.
    EXPECT_FALSE(command->lineIsHitNear({info->transformX(1.5), info->transformY(2.5) + 30}, *info));

    // The slider's raw position is not passed on: 0.33 becomes 0.35, a multiple of 0.05.
    EXPECT_DOUBLE_EQ(command->valueForSliderForRangeProposedValue(command->spacedBarWidth(), {0, 1, false, true}, 0.33),
                     0.35);
    const VQBoundingRange width = command->rangeOfSliderFor(command->spacedBarWidth());
    EXPECT_EQ(width.minR, 0);
    EXPECT_EQ(width.maxR, 1);
    // Six values over 0 to 2: m = 4, e = 10^round(log10(0.5)) = 1, the step 1.
    const VQBoundingRange step = command->rangeOfSliderFor(command->stepSize());
    EXPECT_DOUBLE_EQ(step.minR, 0.2);
    EXPECT_DOUBLE_EQ(step.maxR, 4);
    // The step snaps too, from 1.234 to 1.2, which keeps the numbers typed into the setting short.
    EXPECT_DOUBLE_EQ(command->valueForSliderForRangeProposedValue(command->stepSize(), step, 1.234), 1.2);
}

TEST_F(HistogramInteraction, BarTypeMenuShowsPictures) {
    platform::Menu menu;
    for (int32_t tag : {KRHistogramCommand::kLine, KRHistogramCommand::kSteps, KRHistogramCommand::kSmooth})
        menu.addItem(platform::MenuItem::create("type " + std::to_string(tag), tag));
    menu.addItem(platform::MenuItem::create("no tag", 0));
    // Items whose tag is a bar type lose their title and get a picture; an item with tag 0 is left
    // as it was.
    KRHistogramCommand::substituteItemsInTypeMenu(menu);
    EXPECT_EQ(menu.items()[1]->title(), "");
    EXPECT_EQ(menu.items()[1]->imageName(), KRHistogramCommand::barTypeImageName(KRHistogramCommand::kSteps));
    EXPECT_EQ(menu.items()[3]->title(), "no tag");
    EXPECT_EQ(platform::MenuPictures::size(KRHistogramCommand::barTypeImageName(KRHistogramCommand::kSteps)),
              (platform::GraphicsSize{20, 14}))
        << "the display draws it by its name";
    // One picture per tag, shared, inside the 20 x 14 rectangle.
    auto steps = KRHistogramCommand::barTypePicture(KRHistogramCommand::kSteps);
    ASSERT_TRUE(steps);
    // These compare pointers: asking twice for a type gives the same shared picture, and another
    // type another one.
    EXPECT_EQ(steps, KRHistogramCommand::barTypePicture(KRHistogramCommand::kSteps));
    EXPECT_NE(steps, KRHistogramCommand::barTypePicture(KRHistogramCommand::kLine));
    const VQRect r = steps->boundingRectangle();
    // The bounds allow one unit beyond the 20 x 14 rectangle.
    EXPECT_GE(r.x, -1);
    EXPECT_LE(r.x + r.width, 21);
    EXPECT_LE(r.y + r.height, 15);
}

TEST_F(HistogramInteraction, DoubleClickOnTheLineOpensTheMiniPanel) {
    // The panel is shared by the process, so it is reset here and at the end; otherwise the count
    // of times it came to the front could include another test.
    KRMiniPanel::resetForTesting();
    auto command = of({0, 1, 1, 2, 2, 2});
    setTag(command->spacing(), 2);
    command->stepSize().setNumberStringRecordUndo("1", false);
    setTag(command->barType(), KRHistogramCommand::kLine);
    update(*command);
    const auto info = command_test::linearInfo(-0.5, 2.5, 0, 3);
    // Without a drawing on the screen nothing is hit.
    EXPECT_FALSE(command->handleDoubleClickAtScale({info->transformX(1), info->transformY(2)}, 1));
    // A double click brings only a point and a scale, so the stored info supplies the transform.
    // With it, 40 pixels from the line still misses and 2 pixels hits.
    command->setLastInfo(info);
    EXPECT_FALSE(command->handleDoubleClickAtScale({info->transformX(1), info->transformY(2) + 40}, 1));
    ASSERT_TRUE(command->handleDoubleClickAtScale({info->transformX(1), info->transformY(2) + 2}, 1));
    ASSERT_TRUE(command->miniViews());
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Histogram");
    EXPECT_EQ(panel->miniWindow()->orderedFrontCount(), 1) << "the panel is made the key window";
    // The bar-type menu of the mini panel shows pictures.
    const auto& items = command->miniViews()->barType->menu()->items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]->imageName(), KRHistogramCommand::barTypeImageName(items[0]->tag()));
    // The step size, the kernel width's slider and its field share a line: the tab shows one.
    const KRHistogramCommand::MiniViews& mini = *command->miniViews();
    auto shown = [&] {
        // The tuple is the visibility of the step field, the width slider and the width field, in
        // this order. It is read anew at each call, so it follows the settings.
        return std::tuple{!mini.stepSize->isHidden(), !mini.widthSlider->isHidden(), !mini.widthField->isHidden()};
    };
    EXPECT_EQ(shown(), std::tuple(true, false, false));
    for (const platform::View* control : std::initializer_list<const platform::View*>{
             mini.lineStyle.get(), mini.barType.get(), mini.stepSize.get(), mini.widthSlider.get()})
        EXPECT_TRUE(control->isDescendantOf(mini.view.get()));
    // The step field is the setting's: it shows the step and takes an entry.
    EXPECT_EQ(mini.stepSize->stringValue(), "1");
    // Typing in the panel reaches the command's setting directly, without an update in between.
    mini.stepSize->enter("0.5");
    EXPECT_EQ(command->stepSize().currentString(), "0.5");
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    EXPECT_EQ(shown(), std::tuple(false, true, false));
    // For a smooth curve the width option chooses between slider and field. The controls change as
    // soon as the tag is set.
    setTag(command->widthOption(), 2);
    EXPECT_EQ(shown(), std::tuple(false, false, true));
    // Disconnecting drops the views that mini, items and shown refer to, so none of them may be
    // used after this line.
    command->disconnectFromMiniView();
    EXPECT_FALSE(command->miniViews());
    KRMiniPanel::resetForTesting();
}
