// The stock command: the records its cache keeps (and which rows it
// leaves out), the ranges, candlesticks and open-high-low-close bars with
// their widths and fills, line widths, a transparent line, the legend
// sample, the hover read-out, the nearest record, the tokens and the
// magnified redraw that keeps sizes in points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Commands/Stock/KRStockCommand_HighQuality.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Support/PlotRectTestSupport.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_stock_command_test_file {

namespace {

using PL = platform::PropertyList;
constexpr double kInf = INFINITY;

using command_test::nodesOf;

// Flattens the drawing's line collections into {x0, y0, x1, y1} per segment. n() counts segments,
// not numbers, so segment s starts at 4 * s. The order found in the drawing is kept, and the tests
// rely on it when they pick segments by index.
std::vector<std::array<double, 4>> segmentsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::array<double, 4>> out;
    for (const auto& lines : nodesOf<VQDrawingPathLineCollection>(node)) {
        const double* p = lines->lineSegments()->constPointer();
        for (long s = 0; s < lines->lineSegments()->n(); ++s) out.push_back({p[4 * s], p[4 * s + 1], p[4 * s + 2], p[4 * s + 3]});
    }
    return out;
}

void expectNear(const std::array<double, 4>& got, const std::array<double, 4>& want, const char* what) {
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " " << i;
}

// The box loops of the drawing with their fill colours.
struct Box {
    // yo and yc are heights on the page at the open and the close side of the box, and they are
    // not sorted: on an axis running downwards a rising day has yc smaller than yo.
    double left, right, yo, yc;
    std::optional<VQColor> fill;
};
std::vector<Box> boxesOf(const VQDrawingBasic::Ptr& node) {
    std::vector<Box> out;
    for (const auto& path : nodesOf<VQDrawingPathFromObj>(node)) {
        if (!path->curveStyle() || !path->curveStyle()->fillCurve()) continue;
        // The corners are taken in a fixed order: 0 gives the left side and the open height, 1 the
        // right side, and 2 the close height. Boxes built from another corner would fill these
        // fields wrongly.
        for (const auto& loop : markers_test::loops(path))
            out.push_back({loop[0].x, loop[1].x, loop[0].y, loop[2].y, path->curveStyle()->color()});
    }
    return out;
}

struct StockFixture : ::testing::Test {
    StockFixture() { app_test::clearMessages(); }
    // Five days of prices; row 2 has no open value and row 3 a low that is not a number.
    std::shared_ptr<KRStockCommand> stock(bool withOpenClose = true) {
        auto s = DataDrawingCommand::createNewFor<KRStockCommand>(graph.get());
        graph->appendCommand(s);
        s->establishDependencyConnections();
        s->dateColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"1", "2", "3", "4", "5"}));
        s->lowColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"1", "2", "3", "nan", "2"}));
        s->highColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"5", "6", "7", "8", "6"}));
        if (withOpenClose) {
            // One cell shorter than the other columns, so table row 4 has no open cell at all, a
            // different case from the empty cell in row 2.
            s->openColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"2", "5", "", "3"}));
            s->closeColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"4", "3", "4", "4", "5"}));
        }
        s->lineWidth().setNumberStringRecordUndo("1", false);
        // Type 3 fixes the marks in points, and with a size of 20 each mark reaches 10 to either
        // side of its day. Tests that measure other widths change these settings.
        s->markerWidthType().setTagRecordUndo(3, false);
        s->markerSize().setNumberStringRecordUndo("20", false);
        s->updateCacheXLinearYLinear(true, true);
        return s;
    }
    std::shared_ptr<VQDrawingGroup> draw(KRStockCommand& s) { return s.drawingFor(info); }

    command_test::TableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    // Day 1 is therefore at x = 80, a price of 1 at y = 60 and a price of 5 at y = 140. The
    // expected coordinates of the drawn records follow from this unless a test replaces info.
    std::shared_ptr<VQ1DAdezDrawingInfo> info = command_test::plotInfo();  // (x, y) at (50 + 30x, 40 + 20y)
};

TEST_F(StockFixture, TheCacheKeepsRowsWithADateALowAndAHigh) {
    auto s = stock();
    const auto& records = s->cachedRecords();
    ASSERT_TRUE(records);
    EXPECT_EQ(records->rows, (std::vector<int64_t>{0, 1, 2, 4}));
    // open and close are indexed by record, not by table row. Record 3 is table row 4 because row
    // 3 was dropped, so open(3) looks past the four open cells while close(3) reads the fifth
    // close, 5.
    EXPECT_EQ(records->open(2), kInf) << "an empty open cell";
    EXPECT_EQ(records->open(3), kInf) << "the open column ends before row 4";
    EXPECT_EQ(records->close(3), 5);
    EXPECT_EQ(s->domainRangeXLinearYLinear(true, true).minR, 1);
    EXPECT_EQ(s->domainRangeXLinearYLinear(true, true).maxR, 5);
    EXPECT_EQ(s->valueRangeXLinearYLinear(true, false).minR, 1) << "the same records on a log axis";
    EXPECT_EQ(s->valueRangeXLinearYLinear(true, true).maxR, 7) << "row 3's high of 8 is left out with its row";
    // Nothing changed: the very same records.
    const auto* before = records.get();
    s->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(s->cachedRecords().get(), before);
    // Without a high column there is no cache and no range.
    s->highColumn().setStartingSelection(-1);
    s->updateCacheXLinearYLinear(true, true);
    EXPECT_FALSE(s->cachedRecords());
    EXPECT_FALSE(s->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(draw(*s));
}

TEST_F(StockFixture, CandlesticksFillRisingAndFallingBoxesAroundTheLowHighLine) {
    auto s = stock();
    s->fillPositive().setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    s->fillNegative().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    auto group = draw(*s);
    ASSERT_TRUE(group);
    const auto segments = segmentsOf(group);
    ASSERT_EQ(segments.size(), 4u);
    expectNear(segments[0], {80, 60, 80, 140}, "day 1 from its low 1 to its high 5");
    const auto boxes = boxesOf(group);
    ASSERT_EQ(boxes.size(), 2u) << "rows without an open value have no box";
    // Marks fixed in points: half the marker size, 10, on either side.
    EXPECT_NEAR(boxes[0].left, 70, 1e-9);
    EXPECT_NEAR(boxes[0].right, 90, 1e-9);
    // The open of 2 is at 40 + 2 × 20 = 80 and the close of 4 at 120. Records 2 and 3 do have a
    // close, but a box needs both values.
    EXPECT_NEAR(boxes[0].yo, 80, 1e-9);
    EXPECT_NEAR(boxes[0].yc, 120, 1e-9);
    EXPECT_EQ(boxes[0].fill->components()[1], 1) << "day 1 rose";
    EXPECT_EQ(boxes[1].fill->components()[0], 1) << "day 2 fell";
    ASSERT_TRUE(std::dynamic_pointer_cast<KRStockCommand_HighQuality>(
        nodesOf<VQDrawingGroup>(group)[1]->higherQualityCallback()));
    // Close equal to open falls.
    s->closeColumn().setStartingSelection(doc.addNumbers(std::vector<std::string>{"2", "5", "4", "4", "5"}));
    s->updateCacheXLinearYLinear(true, true);
    for (const Box& b : boxesOf(draw(*s))) EXPECT_EQ(b.fill->components()[0], 1);
}

TEST_F(StockFixture, OnAYAxisRunningDownwardsTheLowHighLinesStillShow) {
    auto s = stock();
    // The scale is now 40 + 20 × (10 - y), so the high of 5 lands at 140 and the low of 1 at 220.
    // The segment still runs from the smaller page height to the larger, so here it starts at the
    // high.
    info = command_test::plotInfo(0, 10, 10, 0);  // y = 10 at the bottom, 0 at the top
    const auto segments = segmentsOf(draw(*s));
    ASSERT_EQ(segments.size(), 4u);
    expectNear(segments[0], {80, 140, 80, 220}, "day 1 from its high 5 (140) to its low 1 (220)");
    const auto boxes = boxesOf(draw(*s));
    ASSERT_EQ(boxes.size(), 2u);
    // Rising is judged by the prices, open 2 and close 4, not by the page heights, which are 200
    // and 160 here.
    EXPECT_EQ(boxes[0].fill, s->fillPositive().color()) << "a rising day keeps the rising fill";
}

TEST_F(StockFixture, BarsDrawTicksOnlyWhereTheValueExists) {
    auto s = stock();
    s->drawingType().setTagRecordUndo(2, false);
    const auto segments = segmentsOf(draw(*s));
    // Four lines, opens of rows 0 and 1, closes of all four records.
    ASSERT_EQ(segments.size(), 10u);
    // Within a record the order is line, open tick, close tick, so segments 1 and 2 belong to day
    // 1. A tick is half the marker size long, 10, and lies at 80 for the open of 2 and at 120 for
    // the close of 4.
    expectNear(segments[1], {80, 80, 70, 80}, "the open tick to the left");
    expectNear(segments[2], {80, 120, 90, 120}, "the close tick to the right");
    auto plain = stock(false);
    plain->drawingType().setTagRecordUndo(2, false);
    EXPECT_EQ(segmentsOf(draw(*plain)).size(), 4u) << "no open or close: lines only";
    plain->drawingType().setTagRecordUndo(1, false);
    EXPECT_TRUE(boxesOf(draw(*plain)).empty());
}

TEST_F(StockFixture, WidthsInDataUnitsKeepAGapAndLineWidthsAreBounded) {
    auto s = stock();
    s->markerWidthType().setTagRecordUndo(2, false);
    s->markerWidth().setNumberStringRecordUndo("0.5", false);
    auto boxes = boxesOf(draw(*s));
    ASSERT_FALSE(boxes.empty());
    // A width of 0.5 is 15 on the page at 30 per unit, so 7.5 to either side of 80. The box is
    // then drawn in by 1.5 on each side, which gives 74 to 86.
    EXPECT_NEAR(boxes[0].left, 80 - 7.5 + 0.5 + 1, 1e-9);
    EXPECT_NEAR(boxes[0].right, 80 + 7.5 - 0.5 - 1, 1e-9);
    EXPECT_EQ(s->markerWidth().number(), 0.5);
    s->markerWidth().setNumberStringRecordUndo("2*days", false);
    // The text is worked out as an expression: a day counts as 86400 seconds, and twice that is
    // 172800.
    EXPECT_EQ(s->markerWidth().number(), 172800);
    // The marker size of 20 takes over again, so the box starts at 80 - 10 = 70 although the width
    // type is still 2.
    s->markerWidth().setNumberStringRecordUndo("-1", false);
    EXPECT_NEAR(boxesOf(draw(*s))[0].left, 70, 1e-9) << "a width that is not positive: fixed in points";
    struct Case {
        const char* text;
        double width;
    };
    // The width is held between 0.5 and 700: 0 is raised and 1000 is lowered. A text that cannot
    // be read also gives 0.5, while 1/0, which is not finite, gives 1.
    for (const Case& c : {Case{"0", 0.5}, Case{"1000", 700}, Case{"1/0", 1}, Case{"nonsense", 0.5}, Case{"3", 3}}) {
        s->lineWidth().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(s->lineWidthValue(), c.width) << c.text;
    }
    s->markerSize().setNumberStringRecordUndo("0", false);
    auto lines = nodesOf<VQDrawingPathLineCollection>(draw(*s));
    ASSERT_FALSE(lines.empty());
    // The line width setting is still 3 from the last case of the loop, so the 1 seen here comes
    // from the marker size of 0.
    EXPECT_EQ(lines[0]->curveStyle()->lineWidth(), 1) << "a marker size of 0 strokes 1 wide";
    s->lineColor().setColorRecordUndo(VQColor::grey(0, 0), false);
    EXPECT_FALSE(draw(*s)) << "a transparent line draws nothing, not even the fills";
}

TEST_F(StockFixture, TheLegendSampleIsACandlestickOrABar) {
    auto s = stock();
    const VQRect rect{0, 0, 30, 20};
    auto sample = s->drawLegendInto(rect, nullptr, 2, PL());
    ASSERT_TRUE(sample);
    auto paths = nodesOf<VQDrawingPathFromObj>(sample);
    ASSERT_EQ(paths.size(), 1u);
    const auto loops = markers_test::loops(paths[0]);
    // The one path holds three loops: a line from y = 2 to 6, the box from 6 to 14, closed by a
    // fifth point, and a line from 14 to 18.
    ASSERT_EQ(loops.size(), 3u);
    ASSERT_EQ(loops[1].size(), 5u);
    // At a scale of 2 a device pixel is 0.5 wide. The middle of the rectangle, 15, is a pixel's
    // edge, so half a pixel, 0.25, is added to reach its centre.
    EXPECT_EQ(loops[0][0].x, 15.25) << "the middle of a device pixel";
    EXPECT_EQ(loops[0][0].y, 2);
    EXPECT_EQ(loops[0][1].y, 6);
    EXPECT_EQ(loops[1][0].x, 15.25 - 3) << "half width 3 for a line of 1";
    EXPECT_EQ(loops[1][2].y, 14);
    EXPECT_EQ(loops[2][1].y, 18);
    s->lineWidth().setNumberStringRecordUndo("3", false);
    auto wide = nodesOf<VQDrawingPathFromObj>(s->drawLegendInto(rect, nullptr, 2, PL()));
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(markers_test::loops(wide[0])[1][0].x, 15.25 - 6);
    // Only an open column: the bar with its open tick.
    s->closeColumn().setStartingSelection(-1);
    const auto bar = segmentsOf(s->drawLegendInto(rect, nullptr, 2, PL()));
    ASSERT_EQ(bar.size(), 2u);
    expectNear(bar[1], {15.25 - 6, 6, 15.25, 6}, "the open tick");
    s->lineColor().setColorRecordUndo(VQColor::grey(0, 0), false);
    EXPECT_TRUE(segmentsOf(s->drawLegendInto(rect, nullptr, 2, PL())).empty());
    s->legend().setStringValueRecordUndo("", false);
    EXPECT_FALSE(s->partOfLegend());
}

TEST_F(StockFixture, HoverReadsTheNearestRecordWithBothOpenAndClose) {
    auto s = stock();
    // Day 3 has no open value: nothing even right on its line.
    EXPECT_TRUE(s->hoverInfoForPoint({140, 110}, 5, *info).isNone());
    const PL reply = s->hoverInfoForPoint({81, 100}, 20, *info);
    ASSERT_TRUE(reply.isDictionary());
    EXPECT_EQ(reply.get("Info")->asString().substr(0, 11), "Location = ");
    EXPECT_NE(reply.get("Info")->asString().find("\nOpen = "), std::string::npos);
    EXPECT_NE(reply.get("Info")->asString().find("\nLow = "), std::string::npos);
    EXPECT_NEAR(reply.get("Distance")->asReal(), 1, 1e-9);
    // Midway between days 1 and 2 (both at y = 3.5 and 4): the earlier one.
    const PL tie = s->hoverInfoForPoint({95, 100}, 40, *info);
    ASSERT_TRUE(tie.isDictionary());
    EXPECT_EQ(tie.get("Serial")->asString().substr(tie.get("Serial")->asString().size() - 1), "0");
}

TEST_F(StockFixture, TheNearestRecordIsAPositionAmongTheRecords) {
    auto fresh = DataDrawingCommand::createNewFor<KRStockCommand>(graph.get());
    EXPECT_EQ(fresh->rowClosestTo(3), KRStockCommand::kNotFound) << "before any range request";
    auto s = stock();
    // The record dates are 1, 2, 3 and 5. 4.9 is nearest to 5, at position 3, while its table row
    // is 4; 1.5 is as far from 1 as from 2 and gives position 0.
    EXPECT_EQ(s->rowClosestTo(4.9), 3) << "the fourth record";
    EXPECT_EQ(s->tableRowClosestTo(4.9), 4) << "read from table row 4 (row 3 was left out)";
    EXPECT_EQ(s->rowClosestTo(1.5), 0) << "the first on ties";
}

TEST_F(StockFixture, TokensSettingsAndTheStoredForm) {
    auto s = stock();
    EXPECT_EQ(s->labelsFor(*s), (std::vector<std::string>{"Date", "Date Group"}));
    dynamic_cast<AmbrelColumn*>(s->dateColumn().selectedColumn())->setName("Day");
    EXPECT_EQ(s->labelForTokenName("Date").asString(), "Day");
    EXPECT_EQ(s->labelForTokenName("Date Group").asString(), "");
    EXPECT_EQ(s->labelForTokenName("Other").asString(), "");
    EXPECT_EQ(s->valueForSliderForRangeProposedValue(s->lineWidth(), VQBoundingRangeCreate(0, 10), 0.3), 0.25);
    EXPECT_EQ(s->valueForSliderForRangeProposedValue(s->lineWidth(), VQBoundingRangeCreate(0, 10), 0.6), 0.5);
    EXPECT_EQ(s->valueForSliderForRangeProposedValue(s->lineWidth(), VQBoundingRangeCreate(0, 10), 2.5), 3);
    EXPECT_EQ(s->rangeOfSliderFor(s->lineWidth()).maxR, 10);
    EXPECT_EQ(s->rangeOfSliderFor(s->markerSize()).minR, 4);
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Stock"));
    auto fresh = DataDrawingCommand::createNewFor<KRStockCommand>(graph.get());
    // A fresh command is read rather than the one from stock(), whose widths were changed. The
    // script's lines begin at the margin because Python would take leading spaces as indentation.
    EXPECT_EQ(command_test::readByPython(*fresh, R"(
print(d['Type'], d['Legend'], d['Line Width'], d['Marker Size'], d['Marker Width'], d['Marker Width Type'], d['Drawing Type'])
print(d['Fill Positive']['Which'], d['Fill Negative']['Which'], d['Line Color']['Which'])
)"),
              "Stock ['Stock'] pen point day 1 1\n24 17 1\n");
}

TEST_F(StockFixture, ADayWideMarkOnAPlainNumberColumnRaisesTheAlert) {
    KRFloatingAlert::resetForTesting();
    auto s = stock();
    // Type 1 makes the marks a day wide, which makes sense only over dates; the fixture's date
    // column holds the plain numbers 1 to 5.
    s->markerWidthType().setTagRecordUndo(1, false);
    s->userSelectedANewColumn(s->lowColumn());
    EXPECT_EQ(KRFloatingAlert::shownCount(), 0) << "only the date selector warns";
    s->userSelectedANewColumn(s->dateColumn());
    ASSERT_EQ(KRFloatingAlert::shownCount(), 1);
    EXPECT_EQ(KRFloatingAlert::text(), KRStockCommand::kNotADateColumn);
    s->markerWidthType().setTagRecordUndo(3, false);
    s->userSelectedANewColumn(s->dateColumn());
    EXPECT_EQ(KRFloatingAlert::shownCount(), 1) << "marks in points need no date";
    KRFloatingAlert::resetForTesting();
}

TEST_F(StockFixture, TheMagnifiedRedrawKeepsSizesInPoints) {
    auto s = stock();
    s->drawingType().setTagRecordUndo(2, false);
    s->markerSize().setNumberStringRecordUndo("8", false);  // tick length 4
    auto group = draw(*s);
    auto redraw = std::dynamic_pointer_cast<KRStockCommand_HighQuality>(
        nodesOf<VQDrawingGroup>(group)[1]->higherQualityCallback());
    ASSERT_TRUE(redraw);
    // Ten times around day 1's mark at (80, 80), moved to (200, 150).
    auto magnified = redraw->scaleBy(10, {80, 80}, {200, 150}, VQRect{0, 0, 400, 300});
    const auto segments = segmentsOf(magnified);
    ASSERT_FALSE(segments.empty());
    expectNear(segments[1], {200, 150, 196, 150}, "the open tick stays 4 long");
    auto lines = nodesOf<VQDrawingPathLineCollection>(magnified);
    EXPECT_EQ(lines[0]->curveStyle()->lineWidth(), 1);
    // A crop rectangle that holds no record: an empty group.
    auto none = redraw->scaleBy(10, {80, 80}, {200, 150}, VQRect{5000, 5000, 10, 10});
    ASSERT_TRUE(none);
    EXPECT_TRUE(segmentsOf(none).empty());
    app_test::clearMessages();
    // Having no records to build from is a refusal, with a null result and a message, unlike a
    // crop that holds none, which gives an empty group.
    EXPECT_FALSE(KRStockCommand_HighQuality::createWith({}));
    EXPECT_TRUE(app_test::received("No stocks to magnify"));
}

}  // namespace

}  // namespace kr_stock_command_test_file
