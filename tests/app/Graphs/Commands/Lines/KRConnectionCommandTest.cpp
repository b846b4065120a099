// The connection command: the row table and the reasons an empty one gives,
// the changes it ignores, cap sizes and arrow heads, and the drawing of
// straight lines, steps and curves.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

using command_test::nodesOf;

namespace {
using PL = platform::PropertyList;

// Data drawn one to one onto a 400 × 300 region at the origin (linear axes).
std::shared_ptr<VQ1DAdezDrawingInfo> identity(bool xLinear = true) {
    // The data ranges equal the region's size in points, so a data value of 100 lies at point 100
    // and the expected positions can be read straight from the typed coordinates.
    auto info = command_test::linearInfo(0, 400, 0, 300);
    if (!xLinear) info->setXLogarithmicShiftScale(0, 1);
    return info;
}

// The command is made on the first call of connection(), and explanation() dereferences it without
// a check, so a test has to call connection() first. The graph is made from doc, so doc must stay
// declared before it.
struct ConnectionFixture : ::testing::Test {
    ConnectionFixture() { app_test::clearMessages(); }
    std::shared_ptr<KRConnectionCommand> connection() {
        if (!command) {
            command = DataDrawingCommand::createNewFor<KRConnectionCommand>(graph.get());
            command->establishDependencyConnections();
            // A fixed width of 1 keeps the expected cap sizes and bounds independent of the
            // default line style.
            command->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
        }
        return command;
    }
    // The index order is x1, y1, x2, y2, the same that coordinate() uses: coordinate(2) is the
    // column that replaces typedValue(2), the x of the second end.
    void typed(double x1, double y1, double x2, double y2) {
        const double v[4] = {x1, y1, x2, y2};
        for (int i = 0; i < 4; ++i) {
            char text[64];
            // The setting takes text, as if typed. Seventeen significant digits bring a double
            // back exactly, and the longest result, with sign and exponent, fits well within 64
            // characters.
            std::snprintf(text, sizeof text, "%.17g", v[i]);
            connection()->typedValue(i).setNumberStringRecordUndo(text, false);
        }
    }
    // No explanation becomes an empty string, so tests can check for silence and for a particular
    // message in the same way.
    std::string explanation() { return command->errorExplanation().value_or(""); }

    command_test::TableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRConnectionCommand> command;
};
}  // namespace

TEST_F(ConnectionFixture, TypedCoordinatesGiveOneConnection) {
    EXPECT_EQ(KRCommandRegistry::shared().create("Connection", graph.get())->className(), "KRConnectionCommand");
    auto p = connection();
    p->updateCacheXLinearYLinear(true, true);
    ASSERT_TRUE(p->rowTable());
    // Without columns there is no row count to follow; the four typed values make exactly one row.
    EXPECT_EQ(p->rowTable()->size(), 1u);
    EXPECT_TRUE(explanation().empty());
    // Zero is not drawable on a logarithmic x axis.
    p->updateCacheXLinearYLinear(false, true);
    // An unusable typed connection leaves no table at all, which differs from the table without
    // rows that empty columns give. Callers have to tell the two apart.
    EXPECT_FALSE(p->rowTable());
    EXPECT_EQ(explanation(), KRConnectionCommand::kNonFiniteCoordinates);
    typed(1, 2, 3, 4);
    p->updateCacheXLinearYLinear(false, true);
    ASSERT_TRUE(p->rowTable());
    // Both ends count towards the domain: x1 = 1 and x2 = 3 give the range 1 to 3.
    EXPECT_EQ(std::pair(p->domainRangeXLinearYLinear(false, true).minR, p->domainRangeXLinearYLinear(false, true).maxR),
              std::pair(1.0, 3.0));
}

// The columns have 10, 7 and 8 entries, so 7 rows are examined. Rows are then dropped for their
// values, and what is dropped depends on the kind of axis.
TEST_F(ConnectionFixture, TheShortestColumnCountsAndBadRowsAreLeftOut) {
    const int64_t x1 = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const int64_t x2 = doc.addNumbers(std::vector<std::string>{"1", "2", "", "4", "5", "6", "7"});
    const int64_t y1 = doc.addNumbers(std::vector<double>{1, 0, 1, 1, 1, 1, 1, 1});
    auto p = connection();
    p->coordinate(0).setStartingSelection(x1);
    p->coordinate(2).setStartingSelection(x2);
    p->updateCacheXLinearYLinear(true, true);
    ASSERT_EQ(p->rowTable()->size(), 6u);  // 7 rows examined, the empty cell left out
    p->coordinate(1).setStartingSelection(y1);
    p->updateCacheXLinearYLinear(true, false);
    std::vector<int64_t> sources;
    // The field source keeps the row's index in the columns, counted from 0. It differs from the
    // position in the table once a row is left out, so colours, widths and labels have to be
    // looked up by source.
    for (const auto& r : *p->rowTable()) sources.push_back(r.source);
    // Row 2 goes for its empty x2 and row 1 for y1 = 0, which leaves 0, 3, 4, 5 and 6.
    EXPECT_EQ(sources, (std::vector<int64_t>{0, 3, 4, 5, 6})) << "y1 = 0 on a logarithmic axis";
    // A width column leaves out rows without a positive width.
    const int64_t width = doc.addNumbers(std::vector<std::string>{"1", "1", "1", "0", "", "2", "1"});
    p->lineWidthVariable().setStartingSelection(width);
    // The y axis is linear again, so row 1 with y1 = 0 comes back. Row 2 still lacks x2, row 3 has
    // width 0 and row 4 an empty width, which leaves 0, 1, 5 and 6.
    p->updateCacheXLinearYLinear(true, true);
    sources.clear();
    for (const auto& r : *p->rowTable()) sources.push_back(r.source);
    EXPECT_EQ(sources, (std::vector<int64_t>{0, 1, 5, 6}));
    EXPECT_TRUE(p->hasWidthRow());
}

TEST_F(ConnectionFixture, EmptyTablesSayWhy) {
    auto p = connection();
    p->coordinate(0).setStartingSelection(0);  // the row-number column alone
    p->updateCacheXLinearYLinear(true, true);
    // The row numbers alone supply no rows. The table exists but is empty, and the explanation
    // speaks of the columns, not of a bad coordinate.
    EXPECT_TRUE(p->rowTable() && p->rowTable()->empty());
    EXPECT_EQ(explanation(), KRConnectionCommand::kEmptyColumns);
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    p->coordinate(0).setStartingSelection(x);
    // The text is accepted and only its value is not finite. A typed coordinate applies to each
    // row, so one bad value empties the table although both x entries are good, and the message
    // names the typed value as the cause.
    p->typedValue(1).setNumberStringRecordUndo("1/0", false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(explanation(), KRConnectionCommand::kNonFiniteTyped);
    p->typedValue(1).setNumberStringRecordUndo("0", false);
    p->updateCacheXLinearYLinear(true, true);
    // The explanation belongs to the latest cache update, so a successful one has to clear the
    // earlier message.
    EXPECT_TRUE(explanation().empty());
    EXPECT_EQ(p->rowTable()->size(), 2u);
}

TEST_F(ConnectionFixture, ATypedValueBehindAColumnIsIgnored) {
    const int64_t y = doc.addNumbers(std::vector<double>{1, 2});
    auto p = connection();
    p->coordinate(1).setStartingSelection(y);
    p->updateCacheXLinearYLinear(true, true);
    // The count is taken after the cache update, so the comparisons below see only what the typed
    // values do.
    const int32_t before = p->changeCount();
    p->typedValue(1).setNumberStringRecordUndo("7", false);
    EXPECT_EQ(p->changeCount(), before);
    // The control case: x1 has no column, so the same edit there does count as a change. Without
    // it, a change count that never moved would pass.
    p->typedValue(0).setNumberStringRecordUndo("7", false);
    EXPECT_NE(p->changeCount(), before);
    // Column locations are indexes into the document's columns. A coordinate with a column is
    // labelled by that column's name, one without by "None".
    EXPECT_EQ(p->labelForTokenName("Y1").asString(), doc.columns.columns[size_t(y)]->displayNameForToken());
    EXPECT_EQ(p->labelForTokenName("Y2").asString(), "None");
}

TEST(KRConnectionCommandGeometry, CapSizesAndArrowHeads) {
    struct Case {
        double width;
        int32_t tag;
        // At width 1 the tags 1, 2 and 3 give 3, 5 and 7. A wider line gets a larger cap, 7.3 in
        // place of 5 at width 3, but a thinner one no smaller cap: 0.5 still gives 7. The unknown
        // tag 9 gives 0.
        double cap;
    } cases[] = {{1, 1, 3}, {1, 2, 5}, {1, 3, 7}, {3, 2, 7.3}, {0.5, 3, 7}, {1, 9, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KRConnectionCommand::capSizeFromLineWidthTag(c.width, c.tag), c.cap) << c.width << " " << c.tag;
    // The first argument is the tip, not the centre. At angle 0 the head points towards larger x,
    // so with size 6 it runs back from 10 to 10 - 7.8 = 2.2 and reaches 4.5 to either side.
    auto arrow = KRConnectionCommand::createArrowAtAngleSize({10, 0}, 0, 6);
    ASSERT_TRUE(arrow);
    const auto box = arrow->path()->boundingBox2D();
    EXPECT_DOUBLE_EQ(box.xmax, 10);
    EXPECT_DOUBLE_EQ(box.xmin, 10 - 1.3 * 6);
    EXPECT_DOUBLE_EQ(box.ymax, 0.75 * 6);
    // One closed loop: the tip, two barbs and the notch between them.
    EXPECT_EQ(arrow->path()->numberOfPoints(), 4);
    EXPECT_TRUE(arrow->path()->closed());
}

TEST_F(ConnectionFixture, AnArrowEndsTheLineShortOfItsTip) {
    auto p = connection();
    typed(100, 100, 110, 100);
    p->endCaps().setTagRecordUndo(3, false);
    const auto drawn = p->drawingFor(*identity());
    ASSERT_TRUE(drawn);
    const auto paths = nodesOf<VQDrawingPathFromObj>(drawn);
    ASSERT_EQ(paths.size(), 2u);  // the line, then the head
    // The line stops 1 short of the end at 110, since a stroke running to the very tip would show
    // its full width where the head narrows to a point. The head itself still reaches 110.
    EXPECT_DOUBLE_EQ(paths[0]->path()->boundingBox2D().xmax, 109);
    EXPECT_DOUBLE_EQ(paths[1]->path()->boundingBox2D().xmax, 110);
    EXPECT_TRUE(paths[1]->curveStyle() && paths[1]->curveStyle()->fillCurve());
    // An end beyond the expanded region is cut, and gets no head.
    typed(100, 100, 1000, 100);
    // The region is 400 wide, so the end at 1000 is cut away. A head at the cut would mark a place
    // that is not the connection's end.
    const auto cut = nodesOf<VQDrawingPathFromObj>(p->drawingFor(*identity()));
    EXPECT_EQ(cut.size(), 1u);
}

TEST_F(ConnectionFixture, PlainStraightLinesAreOneCollection) {
    const int64_t x = doc.addNumbers(std::vector<double>{10, 20, 30, -50});
    auto p = connection();
    p->coordinate(0).setStartingSelection(x);
    // The same column serves both ends, which makes four vertical lines at x = 10, 20, 30 and -50.
    p->coordinate(2).setStartingSelection(x);
    p->typedValue(3).setNumberStringRecordUndo("50", false);
    const auto drawn = p->drawingFor(*identity());
    const auto collections = nodesOf<VQDrawingPathLineCollection>(drawn);
    ASSERT_EQ(collections.size(), 1u);
    // A segment takes four numbers, x and y of both ends, hence the division.
    EXPECT_EQ(collections[0]->lineSegments()->length() / 4, 3u) << "the one wholly left of the region is dropped";
    // Lines may reach past the region before they are dropped, so the drawing has to carry a
    // cropping path.
    EXPECT_TRUE(drawn->croppingPath());
}

TEST_F(ConnectionFixture, ZeroLengthLabelsAreCentred) {
    auto p = connection();
    // Both ends coincide, so the connection has no direction to place a label along. The label
    // must still get a finite position, centred on the point within half a unit.
    typed(100, 100, 100, 100);
    p->singleLabel().setStringValue("here");
    const auto labels = nodesOf<VQDrawingExpressionText>(p->drawingFor(*identity()));
    ASSERT_EQ(labels.size(), 1u);
    const VQRect r = labels[0]->boundingRectangle();
    EXPECT_NEAR(r.x + r.width / 2, 100, 0.5);
}

TEST_F(ConnectionFixture, StepsStaggerTheirBendsAndCombineWhenMany) {
    auto p = connection();
    p->lineType().setTagRecordUndo(2, false);
    // Tag 3 spreads the bends of neighbouring steps. With the bends at one x, their vertical parts
    // would lie on top of each other.
    p->stepLineType().setTagRecordUndo(3, false);
    const int64_t y = doc.addNumbers(std::vector<double>{10, 20, 30});
    p->coordinate(1).setStartingSelection(y);
    p->coordinate(3).setStartingSelection(y);
    p->typedValue(0).setNumberStringRecordUndo("0", false);
    p->typedValue(2).setNumberStringRecordUndo("100", false);
    p->typedValue(3).setNumberStringRecordUndo("50", false);
    // Location -1 means no column, so the second y is the typed 50 for all three rows again.
    p->coordinate(3).setStartingSelection(-1);
    const auto paths = nodesOf<VQDrawingPathFromObj>(p->drawingFor(*identity()));
    ASSERT_EQ(paths.size(), 3u);
    for (size_t j = 0; j < 3; ++j) {
        // The bend of connection j lies at (j + 1)/4 of the way.
        const auto& points = paths[j]->path()->path2D().Points();
        ASSERT_GE(points.Length(), 3) << j;
        // Three connections divide the 100 units between the ends into four parts, so the bends
        // lie at 25, 50 and 75. Points(1) is the first corner after the start.
        EXPECT_DOUBLE_EQ(points(1).x, 25.0 * double(j + 1)) << j;
    }
    std::vector<double> many(301);
    // The remainder keeps y below 200, inside the region of height 300, so no step is dropped for
    // its position and the single path is due to the number of rows.
    for (size_t i = 0; i < many.size(); ++i) many[i] = double(i % 200);
    p->coordinate(1).setStartingSelection(doc.addNumbers(many));
    const auto combined = p->drawingFor(*identity());
    EXPECT_EQ(nodesOf<VQDrawingPathFromObj>(combined).size(), 1u);
}

TEST_F(ConnectionFixture, CurvesTurnUprightWhenTheEndsAreAboveEachOther) {
    auto p = connection();
    p->lineType().setTagRecordUndo(3, false);
    p->endCapSize().setTagRecordUndo(2, false);  // c = 5 for width 1
    // The ends are 5 apart in x, no more than the cap size, and 100 apart in y. A sideways S would
    // have no room to leave and arrive horizontally there.
    typed(100, 50, 105, 150);
    const auto curves = nodesOf<VQDrawingCubicBezier>(p->drawingFor(*identity()));
    ASSERT_EQ(curves.size(), 1u);
    // A vertical S leaves its ends vertically: its first control point lies straight above the start.
    const VQRect r = curves[0]->boundingRectangle();
    EXPECT_NEAR(r.height, 100, 1e-6);
    // The bound shows that the control points don't swing out sideways: the curve stays within the
    // 5 units between its ends.
    EXPECT_LE(r.width, 5 + 1e-6);
    // With 200 units between the ends the curve has room to run sideways, and its bounds are
    // exactly as wide as that distance.
    typed(100, 50, 300, 60);
    const VQRect h = nodesOf<VQDrawingCubicBezier>(p->drawingFor(*identity()))[0]->boundingRectangle();
    EXPECT_NEAR(h.width, 200, 1e-6);
}

TEST_F(ConnectionFixture, StoredFormReadsBack) {
    auto p = connection();
    typed(1, 2, 3, 4);
    p->lineType().setTagRecordUndo(3, false);
    p->endCaps().setTagRecordUndo(5, false);
    const PL list = p->propertyList(PL::dictionary());
    auto other = DataDrawingCommand::createNewFor<KRConnectionCommand>(graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_EQ(other->propertyList(PL::dictionary()), list);
    PL damaged = list;
    // Only this one setting gets the wrong kind. It must fall back by itself while its neighbours,
    // such as the line type 3, are still read.
    damaged.set("End Caps", PL::string("pointy"));
    // Reading into a new command makes the 1 below the default; in a used command it could be a
    // value left from before.
    auto fresh = DataDrawingCommand::createNewFor<KRConnectionCommand>(graph.get());
    fresh->fillFromPropertyListDataFile(damaged, nullptr);
    EXPECT_EQ(fresh->endCaps().whichTagSelected(), 1);
    EXPECT_EQ(fresh->lineType().whichTagSelected(), 3);
}

TEST_F(ConnectionFixture, EachRowTakesTheColourItsValueHasInTheScheme) {
    const int64_t x1 = doc.addNumbers(std::vector<double>{10, 20, 30});
    // The values are neither sorted nor distinct, so colours handed out by row number or in order
    // of first appearance can be told from colours looked up by value.
    const int64_t shade = doc.addNumbers(std::vector<double>{2, 1, 2});
    auto p = connection();
    p->coordinate(0).setStartingSelection(x1);
    p->coordinate(2).setStartingSelection(x1);
    p->typedValue(1).setNumberStringRecordUndo("10", false);
    p->typedValue(3).setNumberStringRecordUndo("50", false);
    p->colorFrom().setStartingSelection(shade);
    EXPECT_EQ(p->columnUsedWithScheme(p->colorScheme()), doc.columns.columns[size_t(shade)].get());
    // Only the scheme setting is tied to the colour column; any other controller, here the line
    // style, has to get null.
    EXPECT_EQ(p->columnUsedWithScheme(p->lineStyle()), nullptr);
    // A scheme made from the setting's menu gets one colour per distinct value.
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->variableSelectorCreated(p->colorScheme(), scheme.get());
    // Three rows but two distinct values, 1 and 2, so the scheme has two lines.
    ASSERT_EQ(scheme->numberOfLines(), 2);
    p->colorScheme().setVariableRecordUndo(scheme.get(), false);
    const std::optional<VQColor> one = scheme->colorForValueLabel(1.0, std::nullopt);
    const std::optional<VQColor> two = scheme->colorForValueLabel(2.0, std::nullopt);
    ASSERT_TRUE(one && two);
    // If the two colours were equal, the order checks below would pass whatever the order was.
    ASSERT_NE(*one, *two);
    auto rgba = [](const VQColor& c) {
        double r = 0, g = 0, b = 0, a = 0;
        c.getColorComponents(r, g, b, a);
        return std::vector<double>{r, g, b, a};
    };
    // Plain lines: one collection, a colour per segment in row order.
    const auto collections = nodesOf<VQDrawingPathLineCollection>(p->drawingFor(*identity()));
    ASSERT_EQ(collections.size(), 1u);
    const auto& colours = collections[0]->colorList();
    ASSERT_TRUE(colours);
    // Four components for each of three segments.
    ASSERT_EQ(colours->length(), 12u);
    const double* k = colours->constDoublePointer();
    EXPECT_EQ(std::vector<double>(k, k + 4), rgba(*two));
    EXPECT_EQ(std::vector<double>(k + 4, k + 8), rgba(*one));
    EXPECT_EQ(std::vector<double>(k + 8, k + 12), rgba(*two));
    // With arrow heads every connection is its own path in its row's colour.
    p->endCaps().setTagRecordUndo(3, false);
    std::vector<VQColor> strokes;
    for (const auto& path : nodesOf<VQDrawingPathFromObj>(p->drawingFor(*identity())))
        if (path->curveStyle() && !path->curveStyle()->fillCurve() && path->curveStyle()->color())
            strokes.push_back(*path->curveStyle()->color());
    EXPECT_EQ(strokes, (std::vector<VQColor>{*two, *one, *two}));
}

TEST_F(ConnectionFixture, ThePanelShowsWhatTheChosenColumnsLeaveToSet) {
    auto p = connection();
    p->establishDependencyConnections();
    EXPECT_EQ(p->panelTab(), "Constant");
    EXPECT_TRUE(p->lineStyle().needColor());
    EXPECT_TRUE(p->lineStyle().needWidth());
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t words = doc.addTexts({"a", "b"});
    p->coordinate(2).setSelectionRecordUndo(x, true);
    // One column among the four coordinates is enough to change the tab, and it changes with the
    // selection, without a cache update or a drawing in between.
    EXPECT_EQ(p->panelTab(), "Column");
    p->colorFrom().setSelectionRecordUndo(x, true);
    EXPECT_FALSE(p->lineStyle().needColor()) << "the column colours the rows";
    p->lineWidthVariable().setSelectionRecordUndo(x, true);
    EXPECT_FALSE(p->lineStyle().needWidth());
    p->coordinate(2).setSelectionRecordUndo(-1, true);
    // Taking the last coordinate column away brings the first tab back, although the colour and
    // width columns are still chosen: those two don't count here.
    EXPECT_EQ(p->panelTab(), "Constant");

    // A colour ramp and a text column do not go together: both orders give a notice.
    auto ramp = KRColorRampVariable::createColorRampFor(&doc);
    p->colorFrom().setSelectionRecordUndo(words, true);
    // The alert is shared by the whole program. It is reset before each step so that a notice left
    // from the step before can't satisfy the next check.
    KRFloatingAlert::resetForTesting();
    p->colorScheme().setVariableRecordUndo(ramp.get(), false);
    // The setters don't stand for a choice by the user; the notice comes from this call, so the
    // test makes it explicitly after the variable is in place.
    p->userSelectedANewVariable(p->colorScheme());
    EXPECT_EQ(KRFloatingAlert::text(), KRConnectionCommand::kSchemeIgnored);
    KRFloatingAlert::resetForTesting();
    p->userSelectedANewColumn(p->colorFrom());
    // The conflict is the same as before, but the notice depends on which setting was chosen last:
    // a ramp is told that it will be ignored, a text column that the ramp needs numbers.
    EXPECT_EQ(KRFloatingAlert::text(), KRConnectionCommand::kRampNeedsNumbers);
    KRFloatingAlert::resetForTesting();
    // A number column with the ramp is fine; the settings are kept either way.
    p->colorFrom().setSelectionRecordUndo(x, true);
    p->userSelectedANewColumn(p->colorFrom());
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(p->colorScheme().variable(), ramp.get());
    // Leaves no alert behind for other tests in the program.
    KRFloatingAlert::resetForTesting();
}

TEST_F(ConnectionFixture, TheIconDrawsTheLineTypeInTheSchemesColours) {
    auto p = connection();
    auto strokes = [](const std::shared_ptr<VQDrawingGroup>& icon) {
        std::vector<std::shared_ptr<VQDrawingPath>> out;
        for (const auto& node : nodesOf<VQDrawingPath>(icon))
            if (node->curveStyle()) out.push_back(node);
        return out;
    };
    auto icon = p->updateIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(strokes(icon).size(), 4u) << "four straight segments";
    // The same object comes back while nothing has changed, so the icon is kept and not rebuilt on
    // every call.
    EXPECT_EQ(p->updateIcon(), icon);
    p->lineType().setTagRecordUndo(2, true);
    // A change of line type has to mark the icon; otherwise the kept one would go on showing
    // straight lines.
    EXPECT_TRUE(p->iconMarkedChanged());
    EXPECT_EQ(strokes(p->updateIcon()).size(), 3u) << "three step lines";
    p->lineType().setTagRecordUndo(3, true);
    const auto curves = nodesOf<VQDrawingCubicBezier>(p->updateIcon());
    ASSERT_EQ(curves.size(), 4u);
    // From x = 1.5 to 30.5, widened by half the line width on each side.
    EXPECT_NEAR(curves[0]->boundingRectangle().x, 1, 1e-9);
    EXPECT_NEAR(curves[0]->boundingRectangle().width, 30, 1e-9);
    // A colour column takes the scheme's colours in turn.
    const int64_t shade = doc.addNumbers(std::vector<double>{1, 2});
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    p->colorFrom().setSelectionRecordUndo(shade, true);
    // The column has to be chosen before this call, because the scheme takes its lines from that
    // column's distinct values.
    p->variableSelectorCreated(p->colorScheme(), scheme.get());
    p->colorScheme().setVariableRecordUndo(scheme.get(), true);
    const std::vector<VQColor> colours = scheme->colors();
    ASSERT_EQ(colours.size(), 2u);
    const auto coloured = strokes(p->updateIcon());
    ASSERT_EQ(coloured.size(), 4u);
    EXPECT_EQ(coloured[0]->curveStyle()->color(), colours[0]);
    EXPECT_EQ(coloured[1]->curveStyle()->color(), colours[1]);
    // The third line starts the two colours again: 2 % 2 = 0.
    EXPECT_EQ(coloured[2]->curveStyle()->color(), colours[0]);
    // A line style without colour leaves the background alone.
    p->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), true);
    EXPECT_TRUE(strokes(p->updateIcon()).empty());
}

TEST_F(ConnectionFixture, ArrowsOfOneStyleShareTheirNodes) {
    // 1,200 arrows of one style: one node of lines, heads in nodes of 500.
    std::vector<double> x1(1200), y1(1200), x2(1200);
    // x runs from 10 to 329 and, by integer division, y from 10 to 249. Every arrow lies inside
    // the 400 by 300 region, so none is cut and each one keeps its head.
    for (size_t i = 0; i < x1.size(); ++i) x1[i] = 10 + double(i % 300), y1[i] = 10 + double(i / 5), x2[i] = x1[i] + 20;
    auto p = connection();
    p->coordinate(0).setStartingSelection(doc.addNumbers(x1));
    p->coordinate(1).setStartingSelection(doc.addNumbers(y1));
    p->coordinate(2).setStartingSelection(doc.addNumbers(x2));
    p->coordinate(3).setStartingSelection(doc.addNumbers(y1));
    p->endCaps().setTagRecordUndo(3, false);
    const auto paths = nodesOf<VQDrawingPathFromObj>(p->drawingFor(*identity()));
    // One node for the lines and three for the heads, since 1200 heads at no more than 500 a node
    // need three.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_FALSE(paths[0]->curveStyle()->fillCurve());
    // Each line is a loop of its own in the shared path, so counting loops shows that no
    // connection was lost or joined to its neighbour.
    EXPECT_EQ(paths[0]->path()->numberOfLoops(), 1200);
    int64_t heads = 0;
    double lastTop = -1;
    for (size_t k = 1; k < paths.size(); ++k) {
        EXPECT_TRUE(paths[k]->curveStyle()->fillCurve());
        heads += paths[k]->path()->numberOfLoops();
        // Neighbours along y share a node: the nodes follow each other upwards.
        const auto box = paths[k]->path()->boundingBox2D();
        // A node may start at most 15 below the top of the one before. Nodes filled without regard
        // to y would each span nearly the full height and fail here.
        EXPECT_GE(box.ymin, lastTop - 15) << k;  // heads reach 0.75 of their size past the tip
        lastTop = box.ymax;
    }
    EXPECT_EQ(heads, 1200);
    // A label on every connection keeps each connection's own nodes, under its label.
    p->singleLabel().setStringValue("a");
    // 1200 connections with a line and a head each make 2400 nodes. Sharing them would draw every
    // line before any label and change what covers what.
    EXPECT_EQ(nodesOf<VQDrawingPathFromObj>(p->drawingFor(*identity())).size(), 2400u);
}

TEST_F(ConnectionFixture, RawTextLabelsAreShownAsTheyStand) {
    auto p = connection();
    const int64_t x = doc.addNumbers(std::vector<double>{100, 200});
    p->coordinate(0).setStartingSelection(x);
    p->coordinate(2).setStartingSelection(x);
    p->typedValue(1).setNumberStringRecordUndo("100", false);
    p->typedValue(3).setNumberStringRecordUndo("150", false);
    p->labels().setStartingSelection(doc.addTexts({"a_b", "c^d"}));
    auto* formatter = dynamic_cast<KRLabelFormatter*>(p->objectWithName("Label Formatter"));
    ASSERT_TRUE(formatter && formatter->textFormattingOption());
    // Draws anew on each call, so it sees the current option. Comparing the whole vector also
    // checks that there are exactly two labels.
    auto rawness = [&] {
        std::vector<bool> raw;
        for (const auto& text : nodesOf<VQDrawingExpressionText>(p->drawingFor(*identity()))) raw.push_back(text->isRaw());
        return raw;
    };
    // Nothing has set the option yet, so raw text is the default for labels taken from a text
    // column.
    EXPECT_EQ(rawness(), (std::vector<bool>{true, true}));
    formatter->textFormattingOption()->setTagRecordUndo(1, false);
    EXPECT_EQ(rawness(), (std::vector<bool>{false, false}));
}
