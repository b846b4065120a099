// The straight-lines command: its value cache (rows kept or left out, ends
// from constants or columns), the ranges it asks of the axes, the older
// stored form, the drawing with its limits, labels, hits and snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_lines_command_test_file {

using command_test::linearInfo;
using command_test::nodesOf;

namespace {
// Infinity stands for an end without a bound. A line may start at -infinity and stop at +infinity,
// and the cache keeps these values as they are; they are cut to the graph region when the line is
// drawn.
constexpr double kInf = std::numeric_limits<double>::infinity();
using PL = platform::PropertyList;

// Gives a test its own table document, a graph in it and one command that is created on demand.
// Tests change the settings, call updateCacheXLinearYLinear, and then read positions, ranges or a
// drawing from the refreshed cache.
struct LinesFixture : ::testing::Test {
    LinesFixture() { app_test::clearMessages(); }
    // Creates the command on the first call and returns the same one afterwards, so a test may add
    // columns to the document before the command exists. The dependency connections are made here,
    // so tests that build a command directly go without them.
    std::shared_ptr<KRLinesCommand> lines() {
        if (!command) {
            command = DataDrawingCommand::createNewFor<KRLinesCommand>(graph.get());
            command->establishDependencyConnections();
            // A fixed width keeps the expected geometry independent of the default style. The icon
            // test's expected widths, 9 + 1 and 32 + 1, agree with a width of 1.
            command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        }
        return command;
    }
    // Packs a range into a pair so that one comparison covers both ends. A range that was not
    // found becomes a pair of -0.0, which compares equal to a found range from 0 to 0; check
    // couldBeFound where that difference matters.
    std::pair<double, double> span(const VQBoundingRange& r) {
        return r.couldBeFound ? std::pair(r.minR, r.maxR) : std::pair(-0.0, -0.0);
    }
    // The loops of the one-colour path node: (position, start, end) in drawing coordinates.
    static size_t loopsOf(const VQDrawingBasic::Ptr& drawing) {
        // Sums over every matching path node, and a drawing without such a node gives 0. That is
        // why "nothing drawn" can be tested as a count of 0 without first looking for the node.
        size_t loops = 0;
        for (const auto& node : nodesOf<VQDrawingPathFromObj>(drawing)) loops += size_t(node->path()->numberOfLoops());
        return loops;
    }

    // The order of these members matters: the graph is made from the document by its initializer,
    // so the document must be declared first. Destruction runs the other way, command, graph, then
    // document, so the command's raw graph pointer does not outlive the graph.
    command_test::TableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRLinesCommand> command;
};

const VQBoundingRange kNotFound = VQBoundingRangeCreateInvalid();

}  // namespace

// With neither a value column nor end columns selected, the typed list supplies the positions. The
// cache holds one start and one end per position, so the three vectors have the same length.
TEST_F(LinesFixture, ANumberListGivesOneLinePerNumberAcrossTheRegion) {
    auto p = lines();
    EXPECT_EQ(KRCommandRegistry::shared().create("Lines", graph.get())->className(), "KRLinesCommand");
    p->numberList().setStringValueRecordUndo("1, 2, 3", false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(p->positions(), (std::vector<double>{1, 2, 3}));
    // The default ends are the infinite constants.
    EXPECT_EQ(p->cachedFrom(), (std::vector<double>{-kInf, -kInf, -kInf}));
    EXPECT_EQ(p->cachedTo(), (std::vector<double>{kInf, kInf, kInf}));
    // The lines are vertical by default, so their positions 1, 2, 3 ask the x axis for 1 to 3.
    EXPECT_EQ(span(p->domainRangeXLinearYLinear(true, true)), std::pair(1.0, 3.0));
    // Under extent 1 vertical lines ask nothing of y.
    EXPECT_FALSE(p->valueRangeXLinearYLinear(true, true).couldBeFound);
}

// Row numbers have no length of their own, so the number of lines has to come from an end column.
// Until one is in use there are no positions and no range to ask for.
TEST_F(LinesFixture, RowNumberValuesNeedAnEndColumn) {
    std::vector<double> from7{1, 2, 3, 4, 5, 6, 7};
    // Ten rows make the table longer than the seven-row start column. The seven lines found below
    // therefore come from the start column's length and not from the table's.
    doc.addNumbers(std::vector<double>(10, 1));
    const int64_t from = doc.addNumbers(from7);
    auto p = lines();
    p->values().setStartingSelection(0);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_TRUE(p->positions().empty());
    EXPECT_FALSE(p->domainRangeXLinearYLinear(true, true).couldBeFound);
    // The end settings take effect under extent 3, so selecting the start column without this step
    // would not be enough to test it.
    p->extent().setTagRecordUndo(3, false);
    p->from().setStartingSelection(from);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(p->positions(), from7);  // the row numbers of the first 7 rows
    EXPECT_EQ(p->cachedFrom(), from7);
    // The starts run from 1 to 7 while the other end is still the infinite constant. Infinity is
    // not counted, so the y range is that of the finite starts.
    EXPECT_EQ(span(p->valueRangeXLinearYLinear(true, true)), std::pair(1.0, 7.0));
}

// Traces the row filter with zero-based rows: 0 has ends 0 and 5 and stays; 1 starts at inf, 2
// starts at NaN, 3 ends at -inf and 5 ends at NaN, so these go; 4 runs from -inf to inf and stays.
TEST_F(LinesFixture, RowsWithoutAUsableEndAreLeftOut) {
    const int64_t values = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const int64_t from = doc.addNumbers(std::vector<std::string>{"0", "inf", "nan", "0", "-inf", "0"});
    // The three columns hold 10, 6 and 8 rows on purpose. The shortest one limits the lines, so
    // the last two cells here are not used although they are valid numbers.
    const int64_t to = doc.addNumbers(std::vector<std::string>{"5", "5", "5", "-inf", "inf", "nan", "1", "1"});
    auto p = lines();
    p->values().setStartingSelection(values);
    p->from().setStartingSelection(from);
    p->to().setStartingSelection(to);
    p->extent().setTagRecordUndo(3, false);
    p->updateCacheXLinearYLinear(true, true);
    // Only the first 6 rows count; a start of +inf or NaN, an end of -inf or NaN drop the row.
    EXPECT_EQ(p->cachedIndex(), (std::vector<int64_t>{0, 4}));
    EXPECT_EQ(p->cachedFrom()[1], -kInf);
    EXPECT_EQ(p->cachedTo()[1], kInf);
    // Row 4 adds nothing because both of its ends are infinite, which leaves 0 and 5 from row 0.
    EXPECT_EQ(span(p->valueRangeXLinearYLinear(true, true)), std::pair(0.0, 5.0));
}

// On a logarithmic axis positions of zero or less are passed over: -1, 0, 10 gives 10 to 10, and
// -1, -2 gives no range. On a linear axis the same lists give -1 to 10 and -2 to -1.
TEST_F(LinesFixture, RangesOnLogarithmicAxesCountPositivePositions) {
    auto p = lines();
    struct Case {
        const char* list;
        std::pair<double, double> linear, log;
    } cases[] = {{"-1, 0, 10", {-1, 10}, {10, 10}}, {"-1, -2", {-2, -1}, {-0.0, -0.0}}, {"2, 3", {2, 3}, {2, 3}}};
    for (const Case& c : cases) {
        p->numberList().setStringValueRecordUndo(c.list, false);
        // The cache is refreshed once for a logarithmic x axis and then asked for both kinds of
        // range. The linear answer still includes -1, so refreshing for a logarithmic axis must
        // not throw away positions that such an axis cannot show.
        p->updateCacheXLinearYLinear(false, true);
        EXPECT_EQ(span(p->domainRangeXLinearYLinear(true, true)), c.linear) << c.list;
        EXPECT_EQ(span(p->domainRangeXLinearYLinear(false, true)), c.log) << c.list;
    }
    // Once excluded, the lines still exist but ask nothing of the axes. Both directions are
    // checked, because line type 2 moves the positions from the x range to the y range.
    p->excludeFromRangeInput().setSelectionRecordUndo(true, false);
    EXPECT_FALSE(p->domainRangeXLinearYLinear(true, true).couldBeFound);
    p->lineType().setTagRecordUndo(2, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_FALSE(p->valueRangeXLinearYLinear(true, true).couldBeFound);
}

// Editing a setting that has no effect must not count as a change to the command. The same edit
// has to count as soon as extent 3 brings the end constants into use.
TEST_F(LinesFixture, AnEndConstantThatIsNotUsedChangesNothing) {
    auto p = lines();
    p->updateCacheXLinearYLinear(true, true);
    const int32_t before = p->changeCount();
    p->toValue().setNumberStringRecordUndo("4", false);
    EXPECT_EQ(p->changeCount(), before);
    p->extent().setTagRecordUndo(3, false);
    // The count is read again after the extent is set, since that step may raise it by itself. The
    // last check then measures the edit of the end constant alone.
    const int32_t between = p->changeCount();
    p->toValue().setNumberStringRecordUndo("5", false);
    EXPECT_NE(p->changeCount(), between);
}

// The older form kept the line's type, colour and width under separate keys and had no extent.
// Conversion gathers the three into one dictionary under "Line Style" and works out the extent
// from the stored ends.
TEST(KRLinesCommandOldKeys, AreConverted) {
    auto d = [](std::initializer_list<std::pair<std::string, PL>> entries) {
        PL out = PL::dictionary();
        for (const auto& [k, v] : entries) out.set(k, v);
        return out;
    };
    const PL red = VQColor::rgb(1, 0, 0).propertyList();
    const PL old = KRLinesCommand::convertOldPropertyList(
        d({{"Line Style", PL::integer(3)}, {"Line Color", red}, {"Line Width", PL::string("2")},
           {"From Value", PL::string("0")}}));
    EXPECT_EQ(*old.get("Line Style"), d({{"Type", PL::integer(3)}, {"Color", red}, {"Width", PL::string("2")}}));
    // A finite start such as 0 means the ends were in use, which is now extent 3.
    EXPECT_EQ(old.get("Extent")->asInteger(), 3);
    const PL unbounded = KRLinesCommand::convertOldPropertyList(
        d({{"From Value", PL::string("-∞")}, {"To Value", PL::string("∞")}, {"From", PL::integer(-2)},
           {"To", PL::integer(-2)}}));
    // With both constants infinite and -2 stored for both columns there is nothing to bound the
    // lines, so no extent is written.
    EXPECT_FALSE(unbounded.contains("Extent"));
    // An extent that is already stored wins over the one the ends would suggest: 2 stays 2
    // although a start column is given.
    EXPECT_EQ(KRLinesCommand::convertOldPropertyList(d({{"Extent", PL::integer(2)}, {"From", PL::integer(4)}}))
                  .get("Extent")
                  ->asInteger(),
              2);
}

// Writing, reading and writing again must give an equal property list. Values other than the
// defaults are set first, so a key lost on either side would show up in the comparison.
TEST_F(LinesFixture, StoredFormReadsBackAndDamageFallsBack) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("1, 4", false);
    p->lineType().setTagRecordUndo(2, false);
    p->extent().setTagRecordUndo(3, false);
    p->fromValue().setNumberStringRecordUndo("2", false);
    const PL list = p->propertyList(PL::dictionary());
    auto other = DataDrawingCommand::createNewFor<KRLinesCommand>(graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_EQ(other->propertyList(PL::dictionary()), list);
    // One entry gets an unknown word and another the wrong type. Both settings fall back to tag 1,
    // while the start constant beside them still reads as 2, so one damaged entry does not spoil
    // the rest.
    PL damaged = list;
    damaged.set("Line Type", PL::string("sideways"));
    damaged.set("Extent", PL::array());
    auto fresh = DataDrawingCommand::createNewFor<KRLinesCommand>(graph.get());
    fresh->fillFromPropertyListDataFile(damaged, nullptr);
    EXPECT_EQ(fresh->lineType().whichTagSelected(), 1);
    EXPECT_EQ(fresh->extent().whichTagSelected(), 1);
    EXPECT_EQ(fresh->fromValue().stringValue(), "2");
    // Not a dictionary: everything stays.
    other->fillFromPropertyListDataFile(PL::integer(3), nullptr);
    EXPECT_EQ(other->lineType().whichTagSelected(), 2);
}

// Lines slightly outside the region are still drawn, so one lying on the edge is not lost. The two
// negative positions bracket the margin: 1.6 units outside is accepted and 2.4 is not, which
// leaves three of the four lines.
TEST_F(LinesFixture, LinesInsideTheWidenedRegionAreDrawn) {
    auto p = lines();
    auto info = linearInfo(0, 10, 0, 10);  // 40 units per x
    p->numberList().setStringValueRecordUndo("0, 5, -0.04, -0.06", false);
    p->updateCacheXLinearYLinear(true, true);
    // -0.04 maps 1.6 units left of the region, -0.06 2.4 units.
    EXPECT_EQ(loopsOf(p->drawingFor(*info)), 3u);
    // Consecutive equal lines are one.
    p->numberList().setStringValueRecordUndo("5, 5, 6", false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(loopsOf(p->drawingFor(*info)), 2u);
    // A transparent colour draws no lines.
    p->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    EXPECT_EQ(loopsOf(p->drawingFor(*info)), 0u);
}

// The two ways of drawing treat equal neighbours differently. In one colour, 5, 5, 6 is a single
// path with two loops; coloured by a scheme, the rows stay apart because equal positions may still
// have different colours.
TEST_F(LinesFixture, ColouredLinesAreOneNodeEachWithoutDuplicateSuppression) {
    const int64_t values = doc.addNumbers(std::vector<double>{5, 5, 6});
    auto p = lines();
    p->values().setStartingSelection(values);
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    EXPECT_EQ(loopsOf(p->drawingFor(*info)), 2u);
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->lineColor().setStartingSelection(values);
    scheme->setContentFromColumn(doc.columns.columns[size_t(values)].get());
    p->lineColorMethod().setVariableRecordUndo(scheme.get(), false);
    // Colouring needs both a method and a colour column. These checks make sure the drawing below
    // takes the coloured way, and does not pass or fail because a selection did not take.
    ASSERT_TRUE(p->lineColorMethod().variable());
    ASSERT_TRUE(p->lineColor().selectedColumn());
    const auto drawn = p->drawingFor(*info);
    ASSERT_TRUE(drawn && !drawn->children().empty());
    auto lineGroup = std::dynamic_pointer_cast<VQDrawingGroup>(drawn->children().front());
    ASSERT_TRUE(lineGroup) << drawn->children().front()->className();
    EXPECT_EQ(lineGroup->children().size(), 3u);
    // A ramp cannot colour by a text column: the one-colour path stands in,
    // with its duplicate suppression.
    auto ramp = KRColorRampVariable::createColorRampFor(&doc);
    p->lineColor().setStartingSelection(doc.addTexts({"a", "b", "c"}));
    p->lineColorMethod().setVariableRecordUndo(ramp.get(), false);
    ASSERT_EQ(p->lineColorMethod().variable(), ramp.get());
    const auto fallback = p->drawingFor(*info);
    ASSERT_TRUE(fallback && !fallback->children().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromObj>(fallback->children().front()));
    EXPECT_EQ(loopsOf(fallback), 2u);
}

// A new scheme is filled from the selected colour column: 5, 5, 6, 7 holds three distinct values
// and so gives three lines. Without a colour column there is nothing to start from, and the lookup
// returns null.
TEST_F(LinesFixture, ASchemeMadeFromTheMenuStartsFromTheColourColumn) {
    const int64_t values = doc.addNumbers(std::vector<double>{5, 5, 6, 7});
    auto p = lines();
    p->values().setStartingSelection(values);
    EXPECT_EQ(p->columnUsedWithScheme(p->lineColorMethod()), nullptr) << "no colour column yet";
    p->lineColor().setStartingSelection(values);
    EXPECT_EQ(p->columnUsedWithScheme(p->lineColorMethod()), doc.columns.columns[size_t(values)].get());
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->variableSelectorCreated(p->lineColorMethod(), scheme.get());
    EXPECT_EQ(scheme->numberOfLines(), 3) << "one colour per distinct value";
    // A scheme made by another setting is left alone.
    auto other = KRColorScheme::createColorSchemeFor(&doc);
    const int64_t before = other->numberOfLines();
    // The command compares the controller it is handed with its own colour setting. This one does
    // not belong to it, so the new scheme must keep its number of lines.
    KRVariableSelectorController stranger;
    p->variableSelectorCreated(stranger, other.get());
    EXPECT_EQ(other->numberOfLines(), before);
}

// The infinite ends are clipped to the region before the path is built. On the reversed axis y = 0
// lands at 300 and y = 10 at 0, so the upper end has the smaller coordinate, and the box must
// still run from 0 to 300.
TEST_F(LinesFixture, EndsAreClippedAndFlippedOnReversedAxes) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("5", false);
    p->extent().setTagRecordUndo(3, false);
    auto reversed = linearInfo(0, 10, 0, 10);
    reversed->setYLinearShiftScale(-10, -30);
    p->updateCacheXLinearYLinear(true, true);
    const auto drawn = nodesOf<VQDrawingPathFromObj>(p->drawingFor(*reversed));
    ASSERT_EQ(drawn.size(), 1u);
    const auto box = drawn[0]->path()->boundingBox2D();
    EXPECT_EQ(std::pair(box.ymin, box.ymax), std::pair(0.0, 300.0));
    // Equal ends draw nothing.
    p->fromValue().setNumberStringRecordUndo("2", false);
    p->toValue().setNumberStringRecordUndo("2", false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(loopsOf(p->drawingFor(*linearInfo(0, 10, 0, 10))), 0u);
}

TEST_F(LinesFixture, TooManyLinesAreReportedNotDrawn) {
    auto p = lines();
    auto info = linearInfo(0, 1, 0, 1);
    // The last count that is drawn and the first that is refused. Beyond the limit no line at all
    // is drawn, rather than the first ones up to it.
    for (int count : {16666, 16667}) {
        std::vector<double> xs(static_cast<size_t>(count));
        // Dividing by the count keeps the positions distinct and inside 0 to 1. Neither the
        // duplicate suppression nor the region check can then reduce the number of lines under
        // test.
        for (int i = 0; i < count; ++i) xs[size_t(i)] = double(i) / count;
        const int64_t column = doc.addNumbers(xs);
        p->values().setStartingSelection(column);
        p->updateCacheXLinearYLinear(true, true);
        // Drawing comes before the checks of the error text, because it is the drawing that
        // applies the limit.
        const size_t loops = loopsOf(p->drawingFor(*info));
        if (count == 16666) {
            EXPECT_EQ(loops, 16666u);
            EXPECT_FALSE(p->errorExplanation());
        } else {
            EXPECT_EQ(loops, 0u);
            ASSERT_TRUE(p->errorExplanation());
            // The message has to name a number and have its placeholder filled in. Looking for the
            // first two digits alone keeps the check independent of how the digits are grouped.
            EXPECT_NE(p->errorExplanation()->find("16"), std::string::npos) << *p->errorExplanation();
            EXPECT_EQ(p->errorExplanation()->find("%@"), std::string::npos);
        }
    }
}

// Five lines with three label cells give three labels; the lines past the end of the label column
// are drawn without one.
TEST_F(LinesFixture, LabelsFollowTheirColumnAndStayInside) {
    const int64_t values = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5});
    const int64_t labels = doc.addTexts({"a", "b", "c"});
    auto p = lines();
    p->values().setStartingSelection(values);
    p->label().setStartingSelection(labels);
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    EXPECT_EQ(nodesOf<VQDrawingExpressionText>(p->drawingFor(*info)).size(), 3u);
    // A finite end outside the region: the line is drawn, but unlabelled.
    auto q = DataDrawingCommand::createNewFor<KRLinesCommand>(graph.get());
    q->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    q->lineType().setTagRecordUndo(2, false);
    q->extent().setTagRecordUndo(3, false);
    q->numberList().setStringValueRecordUndo("5", false);
    q->fromValue().setNumberStringRecordUndo("1", false);
    // With horizontal lines this end lies at x = 20, beyond the region's 10. The line is cut at
    // the edge, but its label belongs to the true end and is left out instead of being moved to
    // the edge.
    q->toValue().setNumberStringRecordUndo("20", false);
    q->singleLabel().setStringValue("L");
    q->updateCacheXLinearYLinear(true, true);
    const auto drawn = q->drawingFor(*info);
    EXPECT_EQ(nodesOf<VQDrawingPathFromObj>(drawn).size(), 1u);
    EXPECT_TRUE(nodesOf<VQDrawingExpressionText>(drawn).empty());
}

// Hits are counted in drawing units, at 40 per x. The point at 2.02 is 0.8 units from the line at
// 2 and 1.2 from the one at 2.05, so both count; x = 5 is more than 100 units from any line.
TEST_F(LinesFixture, HitsAndSnapping) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("2, 2.05, 8", false);
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    // hitsPoint takes no axis information, so it depends on what was stored here. The context menu
    // and the double click need the same step.
    p->setLastInfo(info);
    EXPECT_EQ(p->hitsPoint({info->transformX(2.02), 100}), 2);
    EXPECT_EQ(p->hitsPoint({info->transformX(5), 100}), 0);
    EXPECT_EQ(p->hitsPoint({-50, 100}), 0) << "outside the graph region";
    _Point2D snap{-1, -1};
    // Snapping takes graph coordinates, not drawing ones. From 2.04 the line at 2.05 is nearer
    // than the one at 2, so x moves to 2.05, while y is passed through because a vertical line
    // does not fix it. With no line near, the output is not written.
    p->pointCloseBy({2.04, 3}, *info, snap, PL());
    EXPECT_EQ(snap.x, 2.05);
    EXPECT_EQ(snap.y, 3);
    _Point2D untouched{-1, -1};
    p->pointCloseBy({5, 3}, *info, untouched, PL());
    EXPECT_EQ(untouched.x, -1);
}

TEST_F(LinesFixture, TheContextMenuAndTheTableRowsOfTheClickedLines) {
    const int64_t values = doc.addNumbers(std::vector<double>{2, 8, 2.05});
    doc.columns.columns[size_t(values)]->setName("Limits");
    auto p = lines();
    p->values().setStartingSelection(values);
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    p->setLastInfo(info);
    const _Point2D onTwo{info->transformX(2.02), 100};
    // The line at 8 sits in row 1 between the two hits, so the answer 0 and 2 shows that table
    // rows are returned and not a continuous run.
    EXPECT_EQ(p->rowsOfLinesAround(onTwo), (std::vector<int64_t>{0, 2})) << "the rows the lines came from";
    platform::Menu menu;
    ASSERT_TRUE(p->addToContextMenuIfPointMatches(menu, onTwo));
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) titles.push_back(item->title());
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Limits") << "no legend text: the column's name";
    EXPECT_EQ(titles[1], "Select Values in Table");
    EXPECT_EQ(titles[2], "Line Style");
    platform::Menu one;
    ASSERT_TRUE(p->addToContextMenuIfPointMatches(one, {info->transformX(8), 100}));
    // The title is singular here because one row is hit, and plural above where two are.
    EXPECT_EQ(one.items()[1]->title(), "Select Value in Table");
    platform::Menu missed;
    EXPECT_FALSE(p->addToContextMenuIfPointMatches(missed, {info->transformX(5), 100}));
    EXPECT_EQ(missed.numberOfItems(), 0);
}

// A double click is handled when it lands on a line, and refused otherwise so that the caller
// learns nothing was done. The open panel follows the settings: choosing a value column hides the
// list field.
TEST_F(LinesFixture, ADoubleClickOnALineOpensTheMiniPanel) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("2, 8", false);
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    p->setLastInfo(info);
    EXPECT_FALSE(p->handleDoubleClickAtScale({info->transformX(5), 100}, 1));
    ASSERT_TRUE(p->handleDoubleClickAtScale({info->transformX(8), 100}, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->miniWindow()->title(), "Lines");
    ASSERT_TRUE(p->miniViews());
    EXPECT_FALSE(p->miniViews()->list->isHidden()) << "the typed list is what places the lines";
    // With a column the list field is hidden.
    p->values().setSelectionRecordUndo(doc.addNumbers(std::vector<double>{1}), true);
    ASSERT_TRUE(p->miniViews());
    EXPECT_TRUE(p->miniViews()->list->isHidden());
    // The panel is shared by the whole program, so it is closed before the test's command goes
    // away. Closing also makes the command give up its views.
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(p->miniViews());
}

// Under extent 2 a vertical line (type 1) runs on through the graphs stacked in rows, and a
// horizontal one (type 2) through those in columns. Extents 1 and 3 keep the lines within their
// own graph.
TEST_F(LinesFixture, TheAxisSelectorCoversStackedGraphsOnlyUnderTheWholeAxisExtent) {
    auto p = lines();
    p->establishDependencyConnections();
    ASSERT_TRUE(p->axisSelector());
    struct Case {
        int32_t type, extent;
        bool rows, columns;
    };
    for (const Case& c : {Case{1, 1, false, false}, Case{1, 2, true, false}, Case{2, 2, false, true},
                          Case{2, 3, false, false}}) {
        p->lineType().setTagRecordUndo(c.type, true);
        p->extent().setTagRecordUndo(c.extent, true);
        EXPECT_EQ(p->axisSelector()->affectsAllRows(), c.rows) << c.type << " " << c.extent;
        EXPECT_EQ(p->axisSelector()->affectsAllColumns(), c.columns) << c.type << " " << c.extent;
    }
}

// The line's own colour is hidden when a column and a scheme are both set. Taking away either one,
// here the column with -1, brings it back.
TEST_F(LinesFixture, TheColourWellHidesWhileASchemeColoursTheLines) {
    const int64_t values = doc.addNumbers(std::vector<double>{1, 2});
    auto p = lines();
    p->establishDependencyConnections();
    EXPECT_TRUE(p->lineStyle().needColor());
    p->lineColor().setSelectionRecordUndo(values, true);
    EXPECT_TRUE(p->lineStyle().needColor()) << "a column alone colours nothing";
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->lineColorMethod().setVariableRecordUndo(scheme.get(), true);
    EXPECT_FALSE(p->lineStyle().needColor());
    p->lineColor().setSelectionRecordUndo(-1, true);
    EXPECT_TRUE(p->lineStyle().needColor());
}

TEST_F(LinesFixture, TheIconShowsTheLinesTheSettingsMake) {
    auto p = lines();
    auto paths = [](const std::shared_ptr<VQDrawingGroup>& icon) { return nodesOf<VQDrawingPath>(icon); };
    // Without a column one line in the middle.
    auto icon = p->updateIcon();
    ASSERT_EQ(paths(icon).size(), 1u);
    EXPECT_NEAR(paths(icon)[0]->boundingRectangle().x + paths(icon)[0]->boundingRectangle().width / 2, 16, 1e-9);
    // The same pointer is expected, so an unchanged command returns its stored icon instead of
    // building an equal one.
    EXPECT_EQ(p->updateIcon(), icon) << "kept until something changes";
    const int64_t values = doc.addNumbers(std::vector<double>{1, 2});
    p->values().setSelectionRecordUndo(values, true);
    EXPECT_TRUE(p->iconMarkedChanged());
    // The icon shows a fixed pattern of five sample lines once a column is chosen; the column
    // itself has two values.
    ASSERT_EQ(paths(p->updateIcon()).size(), 5u);
    // Ends from columns under extent 3; horizontal lines lie along x.
    p->extent().setTagRecordUndo(3, true);
    p->to().setSelectionRecordUndo(values, true);
    p->lineType().setTagRecordUndo(2, true);
    const auto ends = paths(p->updateIcon());
    ASSERT_EQ(ends.size(), 5u);
    // Ends 0 to 9 and 0 to 32, widened by half the line width on each side.
    EXPECT_NEAR(ends[0]->boundingRectangle().width, 10, 1e-9);
    EXPECT_NEAR(ends[3]->boundingRectangle().width, 33, 1e-9);
    // Scheme colours in turn.
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->lineColor().setSelectionRecordUndo(values, true);
    // Fills the scheme from the colour column before it is selected. The values 1 and 2 give two
    // colours, which the five sample lines then use in turn: 0, 1, 0 for the first three.
    p->variableSelectorCreated(p->lineColorMethod(), scheme.get());
    p->lineColorMethod().setVariableRecordUndo(scheme.get(), true);
    const std::vector<VQColor> colours = scheme->colors();
    ASSERT_EQ(colours.size(), 2u);
    const auto coloured = paths(p->updateIcon());
    ASSERT_EQ(coloured.size(), 5u);
    EXPECT_EQ(coloured[0]->curveStyle()->color(), colours[0]);
    EXPECT_EQ(coloured[1]->curveStyle()->color(), colours[1]);
    EXPECT_EQ(coloured[2]->curveStyle()->color(), colours[0]);
}

TEST_F(LinesFixture, LabelsAreRedrawnAtTheirLineEndsWhenMagnified) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("2, 5", false);
    p->singleLabel().setStringValue("edge");
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    std::shared_ptr<KRPlotCommand_HighQuality_Labels> redraw;
    // The redraw object hangs on one of the groups inside the drawing, at a depth that is not
    // fixed here, so every group is searched for it.
    for (const auto& group : nodesOf<VQDrawingGroup>(p->drawingFor(*info)))
        if (auto q = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback()))
            redraw = q;
    ASSERT_TRUE(redraw);
    const auto& s = redraw->settings();
    ASSERT_TRUE(s.pts);
    ASSERT_EQ(s.pts->numberOfPoints(), 2);
    // The anchors are the lines' top ends; the labels sit 5 points right of and above them.
    EXPECT_DOUBLE_EQ(s.pts->pointCollection().Points()(1).x, info->transformX(5));
    EXPECT_EQ(s.offset.x, 5);
    EXPECT_EQ(s.offset.y, 5);
    ASSERT_TRUE(s.strings);
    EXPECT_EQ(*s.strings, (std::vector<std::string>{"edge", "edge"}));
    // Magnified four times around the second line's end, its label is drawn again.
    const _Point2D end = s.pts->pointCollection().Points()(1);
    // A square of 200 units centred on the second anchor. That label stays in view after
    // magnifying about the same point, so an empty result would mean that it was not redrawn.
    const VQRect frame{end.x - 100, end.y - 100, 200, 200};
    auto magnified = redraw->scaleBy(4, end, end, frame);
    ASSERT_TRUE(magnified);
    EXPECT_FALSE(nodesOf<VQDrawingExpressionText>(magnified).empty());
}

TEST_F(LinesFixture, RawTextLabelsAreShownAsTheyStand) {
    auto p = lines();
    p->numberList().setStringValueRecordUndo("2, 5", false);
    p->label().setStartingSelection(doc.addTexts({"a_b", "c^d"}));
    p->updateCacheXLinearYLinear(true, true);
    auto info = linearInfo(0, 10, 0, 10);
    auto* formatter = dynamic_cast<KRLabelFormatter*>(p->objectWithName("Label Formatter"));
    ASSERT_TRUE(formatter && formatter->textFormattingOption());
    // Draws afresh on each call and collects one flag per label. The formatting option is changed
    // below without refreshing the cache, so it must be read at drawing time.
    auto rawness = [&] {
        std::vector<bool> raw;
        for (const auto& text : nodesOf<VQDrawingExpressionText>(p->drawingFor(*info))) raw.push_back(text->isRaw());
        return raw;
    };
    EXPECT_EQ(rawness(), (std::vector<bool>{true, true})) << "cells are drawn as typed by default";
    formatter->textFormattingOption()->setTagRecordUndo(1, false);
    EXPECT_EQ(rawness(), (std::vector<bool>{false, false}));
}

}  // namespace kr_lines_command_test_file
