/*
 * Checks the plot command from its defaults through storage to what it derives from its columns.
 * Most tests take the fixture's document and graph, change a setting through its controller, and
 * then ask the command for the result, so the order is always settings first, question second.
 * Property lists are the common currency: one test writes a list and reads it back into a second
 * command, others feed in old flat lists that are converted on the way. The later tests depend on
 * state outside the command, namely the floating alert, the graph's style sheet and its number of
 * y axes.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Shared/KROldPlotKeys.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Graphs/Commands/Shared/KRPlotNothingDrawn.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_test_file {

using plot_test::PlotFixture;

namespace {
// Lets a nested list be written inline, so that an expectation compares a whole dictionary and
// also fails on an extra or missing key.
platform::PropertyList dict(std::initializer_list<std::pair<std::string, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}
platform::PropertyList I(int64_t i) { return platform::PropertyList::integer(i); }
}  // namespace

// These defaults matter to later tests: line style 2 and point style 1 are the state from which
// the warning test starts.
TEST_F(PlotFixture, NewPlotDrawsALineAndNothingElse) {
    auto p = plot();
    EXPECT_EQ(p->type(), "Plot");
    EXPECT_EQ(p->lineStyle().whichLineStyle(), 2);
    EXPECT_EQ(p->pointStyle().whichTagSelected(), 1);
    EXPECT_FALSE(p->fillType().fillSpecified());
    EXPECT_FALSE(p->legend().fieldEmpty());
    EXPECT_EQ(p->xColumnNumber(), -2);
    EXPECT_EQ(p->connectionType().whichTagSelected(), 1);
    EXPECT_EQ(p->sparsifyPointStride().currentString(), "2");
    const platform::PropertyList list = p->propertyList(platform::PropertyList());
    // Only the presence of the keys is checked here, so a changed default value would not fail
    // this loop.
    for (const char* key : {"X", "Y", "Line Style", "Point Style", "Point Size", "Point Fill Color", "Fill",
                            "Fill Method", "Legend", "Error Style", "Offset", "Crop", "Labels Offset", "Connections",
                            "Bridge Gaps", "Show in Hover", "Sparsify Points Stride", "Magnify Option", "Axis"})
        EXPECT_TRUE(list.contains(key)) << key;
    EXPECT_EQ(list.get("Type")->asString(), "Plot");
    EXPECT_EQ(list.get("Point Size")->asString(), "point");
}

// Equal lists alone would also pass if a setting were left out of both, so the column, the point
// style and the point size are read from the second command as well.
TEST_F(PlotFixture, StoredFormReadsBack) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{4, 5, 6});
    auto p = plotOf(x, y);
    p->pointStyle().setTagRecordUndo(7, false);
    p->lineType().setTagRecordUndo(3, false);
    p->pointSize().setNumberStringRecordUndo("12", false);
    // As a document saves it: columns by position.
    const platform::PropertyList save = platform::PropertyList::dictionary();
    const platform::PropertyList list = p->propertyList(save);
    auto other = DataDrawingCommand::createNewFor<KRPlotCommand>(graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_EQ(other->propertyList(save), list);
    EXPECT_EQ(other->xColumnNumber(), x);
    EXPECT_EQ(other->pointStyle().whichTagSelected(), 7);
    EXPECT_EQ(other->pointSizeValue(), 12);
    // What a stored mask holds beyond its column is kept.
    platform::PropertyList withMask = list;
    withMask.set("Mask", dict({{"Lines", platform::PropertyList::array()}}));
    // This fills the same command a second time. The array under "Lines" is empty, yet the key
    // itself has to survive the reading and the writing.
    other->fillFromPropertyListDataFile(withMask, nullptr);
    EXPECT_TRUE(other->propertyList(save).get("Mask")->contains("Lines"));
}

TEST_F(PlotFixture, TheRegistryMakesPlots) {
    auto made = KRCommandRegistry::shared().create("Plot", graph.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "KRPlotCommand");
}

TEST(KRPlotCommandOldKeys, AreConverted) {
    const platform::PropertyList red = VQColor::rgb(1, 0, 0).propertyList();
    platform::PropertyList line = KROldPlotKeys::convertOldPropertyList(
        dict({{"Line Style", I(3)}, {"Line Color", red}, {"Line Width", platform::PropertyList::string("2")}}));
    // Three flat entries become one. "Line Style" keeps its name but changes from an integer to a
    // dictionary, with the old 3 under "Type".
    EXPECT_EQ(*line.get("Line Style"),
              dict({{"Type", I(3)}, {"Color", red}, {"Width", platform::PropertyList::string("2")}}));

    // A type of 0 in this table stands for no converted entry: 5 gives type 2, while -2 and a text
    // that is no number give none.
    struct Case {
        platform::PropertyList negative;
        int64_t type;
    } cases[] = {{I(5), 2}, {I(-2), 0}, {platform::PropertyList::string("x"), 0}};
    for (const Case& c : cases) {
        platform::PropertyList list = KROldPlotKeys::convertOldPropertyList(dict({{"Negative X Error", c.negative}}));
        // The key is looked for before it is read, because for two of the cases there may be
        // nothing to dereference.
        EXPECT_EQ(list.contains("X Error Type") ? list.get("X Error Type")->asInteger() : 0, c.type);
    }
    // A stored type wins.
    EXPECT_EQ(KROldPlotKeys::convertOldPropertyList(dict({{"Negative Y Error", I(5)}, {"Y Error Type", I(1)}}))
                  .get("Y Error Type")
                  ->asInteger(),
              1);

    // The converter hands the graphic back through its second argument, apart from the returned
    // list. The flat fill style and color are gathered under "Fill", where the old 4 comes out as
    // type 1.
    platform::PropertyList graphic;
    platform::PropertyList fill = KROldPlotKeys::convertOldPropertyList(
        dict({{"Graphic", platform::PropertyList::string("a.png")}, {"Fill Style", I(4)}, {"Fill Color", red}}), &graphic);
    EXPECT_EQ(*fill.get("Fill"), dict({{"Type", I(1)}, {"Color", red}}));
    EXPECT_EQ(graphic.get("Graphic")->asString(), "a.png");
}

// The same conversion, now reached through the command's own reading. Only an X error is given, so
// X becomes 2 from the old 5 and Y stays at 1.
TEST_F(PlotFixture, OldListsFillTheSettings) {
    auto p = plot();
    p->fillFromPropertyListDataFile(
        dict({{"Type", platform::PropertyList::string("Plot")}, {"Line Style", I(3)}, {"Fill Style", I(2)},
              {"Fill Color", VQColor::rgb(0, 1, 0).propertyList()}, {"Negative X Error", I(5)}}),
        nullptr);
    EXPECT_EQ(p->lineStyle().whichLineStyle(), 3);
    EXPECT_TRUE(p->fillType().solidColor());
    EXPECT_EQ(p->errorXType().whichTagSelected(), 2);
    EXPECT_EQ(p->errorYType().whichTagSelected(), 1);
}

// Numbers are held between 4 and 1000: 0 and -3 give 4, 5000 gives 1000, and 7.5 passes unchanged.
// Empty text is not treated as 0, which would give 4, but falls back to 5.
TEST_F(PlotFixture, PointSizeIsKeptWithinBounds) {
    auto p = plot();
    struct Case {
        const char* text;
        double size;
    } cases[] = {{"", 5}, {"0", 4}, {"-3", 4}, {"5000", 1000}, {"7.5", 7.5}};
    for (const Case& c : cases) {
        p->pointSize().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(p->pointSizeValue(), c.size) << c.text;
    }
}

TEST_F(PlotFixture, WarnsWhenNothingWillBeDrawn) {
    auto p = plot();
    // The alert is shared by the whole program, so one left by an earlier test has to go before
    // this one looks at it.
    KRFloatingAlert::removeAlert();
    p->lineStyle().setTagRecordUndo(1, false);
    // The tag is set first and the validation called by hand afterwards, since the check judges
    // the settings as they now stand. With no line and no points nothing would be drawn.
    p->validateMenuForInputTagWasSelected(nullptr, *p->lineStyle().lineTypeController(), 2);
    EXPECT_TRUE(p->drawsNothing());
    EXPECT_EQ(KRFloatingAlert::text(), KRPlotNothingDrawn::kWarning);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    // Points alone are enough to draw something, so the next validation takes the alert away
    // again.
    p->pointStyle().setTagRecordUndo(2, false);
    p->validateMenuForInputTagWasSelected(nullptr, p->pointStyle(), 1);
    EXPECT_FALSE(p->drawsNothing());
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

// The name is not offered while there is no mask, but asking for it directly still gets an answer:
// arrays that exist and have length 0, not null.
TEST_F(PlotFixture, DerivedMaskColumnWithoutMaskIsEmpty) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    auto p = plotOf(x, x);
    EXPECT_TRUE(p->columnNamesExtractedFromCommand().empty());
    const std::optional<KRDerivedColumn> offered = p->derivedColumnWithName("Mask");
    ASSERT_TRUE(offered);
    const KRDerivedColumn& answer = *offered;
    EXPECT_FALSE(answer.circular);
    ASSERT_NE(answer.values, nullptr);
    EXPECT_EQ(answer.values->length(), 0u);
    EXPECT_EQ(answer.mask->length(), 0u);
}

// Here x has 8 rows, y and the flags 10. The result has 10 rows: row 1 is 0 because of its flag,
// and rows 8 and 9 are 0 although their flags are 1, because x has no value there.
TEST_F(PlotFixture, DerivedMaskColumnCoversTheLongerColumn) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8});
    const int64_t y = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const int64_t m = doc.addNumbers(std::vector<double>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1});
    auto p = plotOf(x, y);
    p->mask().maskColumn().setSelectionRecordUndo(m, false);
    p->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(p->columnNamesExtractedFromCommand(), std::vector<std::string>{"Mask"});
    const std::optional<KRDerivedColumn> offered = p->derivedColumnWithName("Mask");
    ASSERT_TRUE(offered);
    const KRDerivedColumn& answer = *offered;
    ASSERT_NE(answer.values, nullptr);
    ASSERT_EQ(answer.values->length(), 10u);
    const DoubleArray v = answer.values->doubleArray();
    EXPECT_EQ(v(0), 1);
    EXPECT_EQ(v(1), 0);
    EXPECT_EQ(v(7), 1);
    EXPECT_EQ(v(8), 0);
    EXPECT_EQ(v(9), 0);
    ASSERT_EQ(answer.mask->length(), 10u);
    // The last row is a real entry of the derived column whose value is 0, not a missing one.
    EXPECT_EQ(answer.mask->characterArray()(9), 1);
    // The masked row leaves a gap in the line.
    EXPECT_EQ(p->cachedPlot()->numberOfSegments(), 2);
    // The mask is part of the legend's grouping key.
    EXPECT_NE(p->legendNameWithStructure()->find(p->mask().structureString()), std::string::npos);
}

// A plot left at its default width draws with the style sheet's "Line Width"
// (the word "pen"), and follows it when the sheet changes; a 0 width would
// draw no line at all.
TEST_F(PlotFixture, DefaultLineWidthFollowsTheStyleSheet) {
    auto p = DataDrawingCommand::createNewFor<KRPlotCommand>(graph.get());
    p->establishDependencyConnections();
    // The setting keeps the word, not a number; the width is looked up when the line style is
    // asked for.
    EXPECT_EQ(p->lineStyle().lineWidthController()->currentString(), "pen");
    auto style = p->lineStyle().lineStyle();
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(style->lineWidth(), 0.5);

    KRStyleSettings* sheet = graph->styleSettingsCommand();
    ASSERT_TRUE(sheet);
    sheet->mainLineWidth()->setNumberStringRecordUndo("2", false);
    // Nothing on the plot was touched since the last question, so the 2 can only have come from
    // the sheet.
    style = p->lineStyle().lineStyle();
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(style->lineWidth(), 2);
}

// "Between Which Axis" is the plot's y-axis setting: told the graph's axis
// count, it never names an axis the graph lacks, and a shrinking count
// brings a stored index back to the last axis.
TEST_F(PlotFixture, TheFillAxisFollowsTheGraphsYAxes) {
    auto p = plot();
    const platform::PropertyList save = platform::PropertyList::dictionary();
    EXPECT_EQ(p->propertyList(save).get("Between Which Axis")->get("Selected Y")->asInteger(), 0);
    platform::PropertyList list = p->propertyList(save);
    list.set("Between Which Axis", dict({{"Same Axis", platform::PropertyList::boolean(false)}, {"Selected Y", I(2)}}));
    p->fillFromPropertyListDataFile(list, nullptr);
    // The count is also the highest index allowed: with 1, the stored 2 is read as 1. The stored
    // value itself stays 2 at this point.
    p->setAxisWithXCountYCount(0, 1);
    EXPECT_EQ(p->betweenYAxis().selectedY(), 1);
    EXPECT_EQ(p->betweenYAxis().storedY(), 2);
    // Unlike the call above, this one rewrites the stored index, from 2 to 0.
    p->newNumberOfYAxisControllers(0);
    EXPECT_EQ(p->betweenYAxis().storedY(), 0);
}

}  // namespace kr_plot_command_test_file
