// What the multidimensional fit shows once it has fitted: its ranges, the
// drawing against the drawn input, the hover read-out, "Select Row(s)", the
// parameter table, the token labels, the icon, the panel, dropped columns
// and the document notices it follows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "platform/UI/Menu.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "tests/app/Graphs/Commands/Fit/KRMultidimensionalFitTestSupport.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_multidimensional_fit_drawing_test_file {

namespace {

using PL = platform::PropertyList;
using Command = KRMultidimensionalFitCommand;
using fit_test::windowInfo;
using plot_test::nodesOf;

// The tests here share this fixture. The fields a and y hold the column numbers of the last data
// set made, -1 until then, and tests hand them to column selectors or to the data table's
// columnNumber.
struct NDFitDrawing : ndfit_test::NDFitFixture {
    // y against a = 1 … 5: the line fitted is 3.7 + 0.3 a, so the fitted
    // values are 4.0, 4.3, 4.6, 4.9 and 5.2.
    std::shared_ptr<Command> fiveRows() {
        // A second call makes new columns and overwrites a and y, so a command from an earlier
        // call keeps its own columns while the fields name the newer ones.
        a = numbers("A", {1, 2, 3, 4, 5});
        y = numbers("Y", {1, 9, 2, 8, 3});
        return fitOf(y, {{"a", a}});
    }
    // Takes pairs in data coordinates and maps them through the same info the command draws with,
    // so expectations stay independent of the window's size in view units.
    static std::vector<_Point2D> viewPoints(const VQ1DAdezDrawingInfo& info, const std::vector<std::pair<double, double>>& xy) {
        std::vector<_Point2D> out;
        for (const auto& [x, v] : xy) out.push_back({info.transformX(x), info.transformY(v)});
        return out;
    }
    // Returns void because ASSERT_EQ needs it. A size mismatch leaves only this helper, before
    // want could be indexed past its end, and the calling test carries on.
    static void expectPoints(const std::vector<_Point2D>& got, const std::vector<_Point2D>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
        }
    }
    // The update comes first so that the drawing uses current data and a current fit. Both axes
    // are linear and the click regions are thrown away. The result is null when the command has
    // nothing to draw, as for one without a fit.
    std::shared_ptr<VQDrawingGroup> draw(Command& c, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        c.updateDataXLinearYLinear(true, true);
        KRClickRegions regions;
        return c.drawingObjectForScale(info, 1, regions);
    }
    int64_t a = -1, y = -1;
};

}  // namespace

TEST_F(NDFitDrawing, RangesFollowTheFitAndTheDrawnInput) {
    // The values include a negative and a zero on purpose: the linear range is -2 to 6, while a
    // logarithmic axis can use only 3, 1 and 6 and so starts at 1.
    const int64_t b = numbers("B", {-2, 0, 3, 1, 6});
    auto command = fiveRows();
    command->addLineAfter(command->rows()[0].get());
    command->rows()[1]->text().setStringValueRecordUndo("b", false);
    command->rows()[1]->columnSelector().setSelectionRecordUndo(b, false);
    command->updateDataXLinearYLinear(true, true);
    ASSERT_TRUE(command->fitResult());
    const VQBoundingRange value = command->valueRangeXLinearYLinear(true, true);
    ASSERT_TRUE(value.couldBeFound);
    // The value range covers the data and the fitted values together. With inputs a and b, least
    // squares gives about 4.29, 4.16, 2.59, 8.20 and 3.77, so the data supply both ends here, 1
    // and 9. The minimum is still taken over both sets, so the check does not depend on that.
    const double fMin = *std::min_element(command->fitResult()->functionValues.begin(), command->fitResult()->functionValues.end());
    EXPECT_DOUBLE_EQ(value.minR, std::min(1.0, fMin));
    EXPECT_DOUBLE_EQ(value.maxR, 9);

    VQBoundingRange domain = command->domainRangeXLinearYLinear(true, true);
    ASSERT_TRUE(domain.couldBeFound);
    EXPECT_EQ(domain.minR, 1);
    EXPECT_EQ(domain.maxR, 5);
    // Another drawn input moves the x placement only: the fit stays.
    const std::vector<double> before = command->fitResult()->functionValues;
    // The second row becomes the drawn input. The vector saved above is a copy, so it still holds
    // the old fitted values whatever the command does to its result, and the exact comparison is
    // meaningful.
    command->rows()[1]->radioButtonPressed();
    command->updateDataXLinearYLinear(false, true);
    EXPECT_EQ(command->fitResult()->functionValues, before);
    // The axis kinds are arguments of the range call itself. The linear range is right here even
    // though the last data update was made for a logarithmic x axis.
    domain = command->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(domain.minR, -2);
    EXPECT_EQ(domain.maxR, 6);
    domain = command->domainRangeXLinearYLinear(false, true);
    ASSERT_TRUE(domain.couldBeFound);
    EXPECT_EQ(domain.minR, 1) << "the smallest positive value on a logarithmic axis";

    // An input with nothing above 0 has no range on a logarithmic axis; no fit has none at all.
    const int64_t c = numbers("C", {-1, 0, -3, -2, -5});
    // The second row is still the drawn one, so its new column decides the domain: -5 to 0 can be
    // shown on a linear axis, but no value is left for a logarithmic one.
    command->rows()[1]->columnSelector().setSelectionRecordUndo(c, false);
    command->updateDataXLinearYLinear(false, true);
    EXPECT_TRUE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(command->domainRangeXLinearYLinear(false, true).couldBeFound);
    auto empty = add();
    empty->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(empty->valueRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(empty->domainRangeXLinearYLinear(true, true).couldBeFound);
}

// Rows outside the visible band go; a point outside the graph loses its
// marker but keeps its segment, which the axis rectangle cuts.
TEST_F(NDFitDrawing, EachUsedRowDrawsItsPointsAndTheSegmentBetween) {
    auto command = fiveRows();
    // This is a reference into the command's own result, not a copy. It holds only while that
    // result is not replaced, and the steps below change the window and the marker style but no
    // input of the fit.
    const std::vector<double>& f = command->fitResult()->functionValues;
    ASSERT_NEAR(f[0], 4.0, 1e-6);
    ASSERT_NEAR(f[4], 5.2, 1e-6);
    // x 0 … 4.5 and y 0 … 4.45: row 1's y and row 2's fit lie above, row 3
    // is wholly above, row 4 to the right.
    const auto info = windowInfo(0, 4.5, 0, 4.45);
    command->updateDataXLinearYLinear(true, true);
    Command::DrawnRows drawn = command->drawnRows(*info);
    ASSERT_TRUE(drawn.found);
    // The two lists are filtered separately. Used row 0 keeps both markers, row 1 (y 9, fit 4.3)
    // only the fitted one, and row 2 (y 2, fit 4.6) only the data one. Rows 3 and 4 give neither.
    expectPoints(drawn.dataPoints, viewPoints(*info, {{1, 1}, {3, 2}}));
    expectPoints(drawn.fittedPoints, viewPoints(*info, {{1, f[0]}, {2, f[1]}}));
    // A segment takes four doubles: x and y of the data point, then x and y of the fitted point.
    // Three rows remain, hence 12. Row 2 starts at index 8, so index 9 is its data y and index 11
    // its fitted y, which is kept uncut although it lies above the window.
    ASSERT_EQ(drawn.segments.size(), 12u);
    EXPECT_NEAR(drawn.segments[4 * 2 + 1], info->transformY(2), 1e-9);
    EXPECT_NEAR(drawn.segments[4 * 2 + 3], info->transformY(f[2]), 1e-9);

    const auto group = draw(*command, info);
    ASSERT_TRUE(group);
    // The cropping path is needed because the stored segments run past the axis rectangle. Without
    // it, the lines of rows 1 and 2 would be painted outside the graph.
    EXPECT_TRUE(group->croppingPath());
    const auto lines = nodesOf<VQDrawingPathLineCollection>(group);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->lineSegments()->length(), 12);
    EXPECT_FALSE(command->hasErrorExplanation());

    // No data markers: the segments stay.
    command->dataPointStyle().setTagRecordUndo(1, false);
    drawn = command->drawnRows(*info);
    EXPECT_TRUE(drawn.dataPoints.empty());
    EXPECT_EQ(drawn.fittedPoints.size(), 2u);
    EXPECT_EQ(drawn.segments.size(), 12u);

    // Nothing is drawn without a fit.
    auto none = add();
    EXPECT_FALSE(draw(*none, info));
}

TEST_F(NDFitDrawing, AtMostAHundredThousandSegmentsAreDrawn) {
    // Three rows more than the limit are enough to trigger the cut and the explanation.
    const int64_t n = Command::kMostSegments + 3;
    std::vector<double> xs(n), ys(n);
    // The term (i % 7) - 3 scatters y by -3 to 3 around 2x, so the fit is not exact. With x from 0
    // to 999, y stays between -3 and 2001, inside the window used below, so the limit alone
    // removes segments.
    for (int64_t i = 0; i < n; ++i) xs[i] = double(i % 1000), ys[i] = 2 * xs[i] + (i % 7) - 3;
    auto command = fitOf(numbers("Y", ys), {{"x", numbers("X", xs)}});
    const auto group = draw(*command, windowInfo(-10, 1010, -100, 2100));
    const auto lines = nodesOf<VQDrawingPathLineCollection>(group);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->lineSegments()->length(), 4 * Command::kMostSegments);
    ASSERT_TRUE(command->errorExplanation());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // It leaves open how the rest of the number and the message are written.
    EXPECT_EQ(command->errorExplanation()->rfind("Too many line segments - 100", 0), 0u) << *command->errorExplanation();
    // Fewer rows clear the explanation again.
    command->mask().maskColumn().setSelectionRecordUndo(numbers("m", std::vector<double>(10, 1)), false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);
    draw(*command, windowInfo(-10, 1010, -100, 2100));
    EXPECT_FALSE(command->hasErrorExplanation());
}

// The read-out names the table row counted from 1, y, the fit and r = fit − y.
TEST_F(NDFitDrawing, HoverReadsOutTheNearestFittedPoint) {
    a = numbers("A", {1, 2, 3, 4, 5});
    y = numbers("Y", {1, 9, 2, 8, 3});
    const int64_t m = numbers("m", {0, 1, 1, 1, 1});
    // The command is built by hand instead of with fiveRows, because the mask has to be in place
    // when the fit is made.
    auto command = add();
    command->mask().maskColumn().setSelectionRecordUndo(m, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);
    command->yColumn().setSelectionRecordUndo(y, false);
    command->rows()[0]->columnSelector().setSelectionRecordUndo(a, false);
    command->updateDataXLinearYLinear(true, true);
    ASSERT_TRUE(command->fitResult());
    const auto& fit = *command->fitResult();
    // The locations are table rows counted from 0, one for each used row. The mask value 0 drops
    // table row 0, so used row 1 is table row 2, which the read-out shows as row 3. Mixing up the
    // two indexes would read the wrong fitted value.
    ASSERT_EQ(fit.locations, (std::vector<int64_t>{1, 2, 3, 4}));
    const auto info = windowInfo(0, 6, 0, 10);
    // Near the fitted point of table row 3 (used row 1).
    const _Point2D near{info->transformX(3) + 1, info->transformY(fit.functionValues[1]) - 1};
    const PL hover = command->hoverInfoForPoint(near, 10, *info);
    ASSERT_TRUE(hover.isDictionary());
    KRStyleSettings* style = graph->styleSettingsCommand();
    ASSERT_TRUE(style);
    const double f = fit.functionValues[1];
    // The used rows are (2, 9), (3, 2), (4, 8) and (5, 3), whose line has slope -1.2. At a = 3 the
    // fit is 6.1 and r is 6.1 - 2 = 4.1, positive when the fit lies above the data. Numbers go
    // through the graph's style settings, so the expected text is built with the same formatter.
    EXPECT_EQ(hover.get("Info")->asString(), "row = 3\ny = " + style->formatNumber(2) + "\nfit = " + style->formatNumber(f) +
                                                 "\nr = " + style->formatNumber(f - 2));
    EXPECT_NEAR(hover.get("Distance")->asReal(), std::sqrt(2.0), 1e-9);
    // The last part is the index among the used rows, 1, not the table row. The change count is
    // included, so the text differs once that count has moved on.
    EXPECT_EQ(hover.get("Serial")->asString(),
              std::to_string(command->serialNumber()) + " - " + std::to_string(command->changeCount()) + " - 1");
    EXPECT_TRUE(hover.get("Point")->isString());
    // The data point is not what the hover looks for, nor a point too far away.
    EXPECT_TRUE(command->hoverInfoForPoint({info->transformX(3), info->transformY(2)}, 10, *info).isNone());
    EXPECT_TRUE(add()->hoverInfoForPoint(near, 10, *info).isNone());
}

TEST_F(NDFitDrawing, SegmentsUnderThePointerSelectTheirRows) {
    auto command = fiveRows();
    const auto info = windowInfo(0, 6, 0, 10);
    platform::Menu menu("");
    // Before a drawing there is nothing to match.
    EXPECT_FALSE(command->addToContextMenuIfPointMatches(menu, {info->transformX(2), info->transformY(6)}));
    // Hit testing works on the segments left by the last drawing, so this must come before the
    // pointer is tried, and again after the column changes below.
    draw(*command, info);
    // Row 2 (table row 1): its segment runs from its fit 4.3 up to 9.
    EXPECT_EQ(command->rowsUnderPoint({info->transformX(2), info->transformY(6)}), (std::vector<int64_t>{1}));
    EXPECT_TRUE(command->rowsUnderPoint({info->transformX(2), info->transformY(9.6)}).empty());
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(menu, {info->transformX(2), info->transformY(6)}));
    ASSERT_EQ(menu.numberOfItems(), 1);
    const auto item = menu.items().back();
    EXPECT_EQ(item->title(), "Select Row");
    EXPECT_EQ(item->imageName(), "Multifit");
    // The action is sent by name with the menu item, as the menu would do it, and its effect is
    // read from the data table's selection.
    command->performAction("selectRowsFromContext:", *item);
    EXPECT_EQ(doc.dataTable.selectedRows(), (std::vector<int64_t>{1}));

    // A box meeting two segments offers both rows (x values 1 and 1.05 are 3 units apart).
    const int64_t close = numbers("A2", {1, 1.05, 3, 4, 5});
    command->rows()[0]->columnSelector().setSelectionRecordUndo(close, false);
    draw(*command, info);
    platform::Menu two("");
    // With these x values the fit is about 4.77 at 1 and 4.76 at 1.05. One segment rises to it
    // from y = 1 and the other comes down to it from y = 9, so only near 4.77 can a small box meet
    // both. A different height would find one row and the singular title.
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(two, {info->transformX(1.02), info->transformY(4.77)}));
    EXPECT_EQ(two.items().back()->title(), "Select Rows");
    // The command line offers no menu.
    doc.onCommandLine = true;
    platform::Menu none("");
    EXPECT_FALSE(command->addToContextMenuIfPointMatches(none, {info->transformX(2), info->transformY(6)}));
    doc.onCommandLine = false;
}

TEST_F(NDFitDrawing, TheParameterTableListsEachInputOnceWithItsCoefficient) {
    const int64_t b = numbers("B", {0, 1, 0, 1, 0});
    auto command = fiveRows();
    command->addLineAfter(command->rows()[0].get());
    command->rows()[1]->text().setStringValueRecordUndo("b", false);
    command->rows()[1]->columnSelector().setSelectionRecordUndo(b, false);
    command->addLineAfter(command->rows()[1].get());
    // The third row repeats the name "a" on another column. Coefficients are listed by input name,
    // so "C a" must appear once: the constant, two coefficients and three statistics make six
    // lines.
    command->rows()[2]->text().setStringValueRecordUndo("a", false);
    command->rows()[2]->columnSelector().setSelectionRecordUndo(b, false);
    const std::vector<std::string> names{"Constant", "C a", "C b", "R\u00B2", "RMSE", "Sample Size"};
    EXPECT_EQ(command->parameterInfoForTable(), names);
    ASSERT_EQ(command->numberOfRowsInTableView(), 6);
    // The cache is brought up to date before cells are read, and again further down once the y
    // column has been taken away.
    command->updateCache();
    EXPECT_EQ(command->tableCellValue("Key", 1), "C a");
    const std::optional<double> slope = command->valueOfName("C a");
    ASSERT_TRUE(slope);
    EXPECT_EQ(command->tableCellValue("Value", 1),
              VQNumberFormatter::createWithSignificantDigits(9)->convertNumber(*slope));
    EXPECT_EQ(command->resultParameter("C a"), std::nullopt) << "no name conversion";
    EXPECT_TRUE(command->propertyIsANumber("RMSE"));
    EXPECT_FALSE(command->propertyIsAText("RMSE"));
    EXPECT_TRUE(command->propertyIsAText("X Label"));
    EXPECT_EQ(command->parameterInfo(), std::vector<std::string>{"R\u00B2"});
    app_test::clearMessages();
    // Valid lines are 0 to 5, so 6 is the first one past the end. It yields no value and a
    // message. Clearing the messages first ties the message to this call.
    EXPECT_EQ(command->tableCellValue("Key", 6), std::nullopt);
    EXPECT_TRUE(app_test::received("Out of bounds"));
    // No fit: names but empty values.
    command->yColumn().setSelectionRecordUndo(-1, false);
    command->updateCache();
    EXPECT_EQ(command->tableCellValue("Value", 1), "");

    // The arbitrary expression with a weight column lists no standard errors.
    auto expression = fiveRows();
    expression->functionType().setTagRecordUndo(Command::kArbitrary, false);
    expression->arbitraryExpression().setStringValueRecordUndo("k*a", false);
    // In k*a the name a is an input, so only k is left as a constant to fit. It gets a value line
    // and a standard error line, and the weight column set below removes the latter.
    EXPECT_EQ(expression->parameterInfoForTable(),
              (std::vector<std::string>{"k", "SE k", "R\u00B2", "RMSE", "Sample Size"}));
    expression->weightColumn().setSelectionRecordUndo(b, false);
    EXPECT_EQ(expression->parameterInfoForTable(), (std::vector<std::string>{"k", "R\u00B2", "RMSE", "Sample Size"}));
}

TEST_F(NDFitDrawing, TokenLabelsNameTheDrawnInputAndThePublishedValues) {
    auto command = fiveRows();
    EXPECT_EQ(command->labelsFor(*command), (std::vector<std::string>{"X Label", "X Group", "Y Label", "Y Group"}));
    // Called for its effect, not its result: the published values join the labels only after this.
    // Four fixed labels, an empty separator and the five names Constant, C a, R², RMSE and Sample
    // Size make ten.
    command->parameterInfoForTable();
    const std::vector<std::string> labels = command->labelsFor(*command);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[4], "");
    EXPECT_EQ(labels[5], "Constant");
    // The label is the name of the drawn input's column, "A", not the input's own name "a" in the
    // fit.
    EXPECT_EQ(command->labelForTokenName("X Label").asString(), "A");
    EXPECT_EQ(command->labelForTokenName("Y Label").asString(), "Y");
    EXPECT_EQ(command->labelForTokenName("X Group").asString(), "");
    EXPECT_NEAR(command->labelForTokenName("C a").asReal(), 0.3, 1e-7);
    EXPECT_TRUE(command->labelForTokenName("C nothing").isNone());
    // Without rows the drawn input is out of bounds.
    command->setLines(PL::array());
    app_test::clearMessages();
    EXPECT_EQ(command->labelForTokenName("X Label").asString(), "");
    EXPECT_TRUE(app_test::received("Out of bounds"));
}

TEST_F(NDFitDrawing, TheIconShowsFourResidualsWithTheirMarkers) {
    auto command = fiveRows();
    EXPECT_FALSE(command->updateIcon()) << "no icon view";
    // Without an icon view the update returns nothing, so the view has to exist before the first
    // icon can be made.
    command->makeIconView();
    const auto icon = command->updateIcon();
    ASSERT_TRUE(icon);
    const auto lines = nodesOf<VQDrawingPathLineCollection>(icon);
    ASSERT_EQ(lines.size(), 1u);
    // Sixteen doubles are four segments of four, although the fit has five rows.
    EXPECT_EQ(lines[0]->lineSegments()->length(), 16);
    EXPECT_EQ(lines[0]->lineSegments()->constDoublePointer()[1], 4);
    EXPECT_EQ(command->iconView()->graphic(), icon);
    EXPECT_EQ(command->updateIcon(), icon) << "drawn again only when marked";
    const size_t withMarkers = icon->count();
    command->dataPointStyle().setTagRecordUndo(1, false);
    EXPECT_FALSE(command->iconMarkedChanged()) << "the change redrew it";
    // The graphic is fetched from the view again because the style change has replaced the
    // drawing. Exactly one node fewer means that the data markers form a single node and the
    // segments and fitted markers remain.
    EXPECT_EQ(command->iconView()->graphic()->count(), withMarkers - 1);
}

TEST_F(NDFitDrawing, ThePanelFollowsTheModelAndTheMarkers) {
    auto command = fiveRows();
    command->containingListView();
    command->setOpen(true);
    // Opening the row and switching the function type finish their layout on the run loop. Heights
    // and superviews are looked at only after it has been drained.
    platform::RunLoop::main().drain();
    ASSERT_TRUE(command->panelExists());
    // A reference into the command's panel, to be used only until clearView at the end, after
    // which the panel no longer exists.
    const Command::Panel& p = *command->panel();
    const std::shared_ptr<platform::View> area = command->rowView()->viewToToggle();
    ASSERT_TRUE(area);
    const double height = area->height();
    EXPECT_FALSE(p.constantsList->superview());
    EXPECT_EQ(command->rowsController().viewListWithoutUpdate(), p.rowList.get());
    EXPECT_TRUE(p.rowList->isDescendantOf(area.get()));
    command->functionType().setTagRecordUndo(Command::kArbitrary, false);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(p.constantsList->isDescendantOf(area.get())) << "the constants show for the arbitrary expression";
    EXPECT_GT(area->height(), height) << "the expression's lines come in";
    command->functionType().setTagRecordUndo(Command::kLinear, false);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(p.constantsList->superview());
    EXPECT_EQ(area->height(), height);

    // Marker size and fill show only for markers that use them.
    EXPECT_FALSE(command->dataPointSize().isHidden());
    command->dataPointStyle().setTagRecordUndo(1, false);
    EXPECT_TRUE(command->dataPointSize().isHidden());
    EXPECT_TRUE(command->dataPointFill().isHidden());
    EXPECT_FALSE(command->fitPointSize().isHidden());

    // The table reloads once per change, on the document's view update.
    const int64_t reloads = p.tableReloads;
    command->rows()[0]->text().setStringValueRecordUndo("q", false);
    command->updateViewIfNeeded();
    command->updateViewIfNeeded();
    EXPECT_EQ(p.tableReloads, reloads + 1);

    app_test::clearMessages();
    auto other = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
    command->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRMultidimensionalFitCommand"));
    command->clearView();
    EXPECT_FALSE(command->panelExists());
}

TEST_F(NDFitDrawing, ColumnsDraggedFromTheColumnListBecomeInputs) {
    const int64_t p = numbers("P", {1, 2}), words = doc.appendTexts("T", {"x", "y"}), q = numbers("Q", {3, 4});
    auto command = add();
    const std::string serial = std::to_string(doc.documentSerialNumber());
    // The type names carry the document's serial number, so columns dragged from a document with
    // another number do not match.
    EXPECT_EQ(command->additionalDraggingTypes(), (std::vector<std::string>{"KRColumn-" + serial, "KRColumns-" + serial}));
    EXPECT_FALSE(command->handleCommandDrag(KRRowDrop{})) << "not from a list";
    VQDraggableViewsController& list = doc.dataTable.columnController();
    // Finds the list entry that is the column at the given position by comparing object identity,
    // and gives an empty pointer if the list has none.
    const auto entryOf = [&](int64_t position) {
        for (const VQEntryPtr& e : list.controllers())
            if (dynamic_cast<AmbrelColumn*>(e.get()) == doc.dataTable.columnNumber(position)) return e;
        return VQEntryPtr();
    };
    for (int64_t c : {p, words, q}) list.selectEntry(entryOf(c));
    // Only the entry of Q is handed over, but the whole selection of the list is used, which is
    // why P becomes an input too.
    ASSERT_TRUE(command->handleCommandDrag(KRRowDrop{{}, &list, entryOf(q)}));
    const auto rows = command->rows();
    ASSERT_EQ(rows.size(), 2u) << "the empty row is reused and the text column skipped";
    EXPECT_EQ(rows[0]->selectedColumn()->name(), "P");
    EXPECT_EQ(rows[1]->selectedColumn()->name(), "Q");
    EXPECT_EQ(rows[1]->name(), "x2");

    // A column dropped onto the row list takes its name.
    VQEntryPtr made = command->controllerForObjectPropertyList(command->rowsController(), entryOf(q),
                                                               VQEntryDescription(PL::dictionary()));
    auto row = std::dynamic_pointer_cast<KRMultidimensionalFitCommandSingleLine>(made);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name(), "Q");
    EXPECT_EQ(row->selectedColumn()->name(), "Q");
}

// A row added while a name is being typed: the typed name is taken first (so
// the suggested name is not the one being typed), the new row's name is
// selected for typing and the row is scrolled into sight.
TEST_F(NDFitDrawing, AnAddedRowTakesTheTypedNameFirstAndComesIntoSight) {
    auto command = add();
    const std::shared_ptr<platform::View> row = command->containingListView();
    command->setOpen(true);
    platform::RunLoop::main().drain();
    const Command::Panel& p = *command->panel();
    auto window = std::make_shared<platform::Window>();
    window->setFrame({0, 0, 400, 60});
    window->setContentView(std::make_shared<platform::View>());
    auto clip = std::make_shared<platform::ClipView>();
    clip->setFrame({0, 0, 400, 60});
    window->contentView()->addSubview(clip);
    // The row is put into a window because typing needs a first responder, and into a clip view of
    // only 60 units in height so that scrolling has a meaning.
    clip->addSubview(row);

    auto first = command->rows()[0];
    ASSERT_EQ(first->name(), "x1");
    const std::shared_ptr<platform::TextField> typing = first->text().field();
    ASSERT_TRUE(typing && typing->window()) << "the row's name field is in the panel";
    // The text is typed but not yet committed, so at this moment the model still calls the row x1.
    // If the new row picked its name first, it would suggest x2 and both rows would end up with
    // that name.
    typing->typeText("x2");
    ASSERT_EQ(window->firstResponder(), typing.get());
    command->addLineAfter(first.get());
    platform::RunLoop::main().drain();

    EXPECT_FALSE(typing->isEditing());
    const auto rows = command->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name(), "x2") << "the typed name is kept";
    EXPECT_EQ(rows[1]->name(), "x1") << "not the name being typed";
    const std::shared_ptr<platform::TextField> named = rows[1]->text().field();
    ASSERT_TRUE(named);
    EXPECT_EQ(window->firstResponder(), named.get());
    EXPECT_TRUE(named->isTextSelected());
    const std::shared_ptr<platform::View> view = rows[1]->containingListView();
    EXPECT_EQ(view->superview(), p.rowList.get());
    ASSERT_TRUE(view->lastScrollRequest());
    // The rectangle is in the new row's own coordinates. It starts 2 units before the left and top
    // edges and reaches 2 units past the bottom, while its right side ends at the row's width.
    EXPECT_EQ(*view->lastScrollRequest(), (platform::GraphicsRect{-2, -2, view->width() + 2, view->height() + 4}));
    EXPECT_EQ(first->containingListView()->scrollRequestCount(), 0) << "only the new row is scrolled to";
}

// The command hears the document's parameter-list changes and view updates
// while it belongs to the document, and a replaced column reaches its rows.
TEST_F(NDFitDrawing, DocumentNoticesAndColumnChangesReachTheCommandAndItsRows) {
    auto command = fiveRows();
    // Brings the table up to date first, so that the notice alone accounts for it being out of
    // date afterwards.
    command->updateViewIfNeeded();
    ASSERT_TRUE(command->parameterTableUpToDate());
    const auto changed = [&] {
        doc.sendNotice(KRDocumentNotice::ParameterListChanged,
                       [](KRDocumentListener& l) { l.parameterListChanged(KRParameterListChange{{"v"}, {}}); });
    };
    changed();
    EXPECT_FALSE(command->parameterTableUpToDate());
    doc.performSelectorOnAllListeners(KRDocumentNotice::UpdateViewIfNeeded, &KRDocumentListener::updateViewIfNeeded);
    EXPECT_TRUE(command->parameterTableUpToDate());

    const int64_t other = numbers("Other", {5, 4, 3, 2, 1});
    command->replacedColumnWithColumn(doc.dataTable.columnNumber(a), doc.dataTable.columnNumber(other));
    EXPECT_EQ(command->rows()[0]->selectedColumn()->name(), "Other");

    const PL style = command->propertyListForSelectedStyle();
    // A style carries settings such as the kind of fit. The columns and constants belong to one
    // data set and stay out, so applying a style cannot replace them.
    EXPECT_TRUE(style.contains("Fit Type"));
    EXPECT_FALSE(style.contains("Columns"));
    EXPECT_FALSE(style.contains("Constants"));

    command->setDocument(nullptr);
    // The column change above may have left the table out of date. It is refreshed after the
    // command has left the document, so that a notice still getting through would show.
    command->updateViewIfNeeded();
    changed();
    EXPECT_TRUE(command->parameterTableUpToDate()) << "no longer listening";

    // A value that the arbitrary expression names brings a new fit; others do not.
    auto expression = fiveRows();
    expression->functionType().setTagRecordUndo(Command::kArbitrary, false);
    expression->arbitraryExpression().setStringValueRecordUndo("k*a", false);
    // The fit and the table are made current before the two notices, so that "elsewhere", which
    // k*a does not mention, can be seen to leave them alone and "k" to outdate them.
    expression->updateCache();
    expression->updateViewIfNeeded();
    expression->parameterValueDidChange("elsewhere");
    EXPECT_TRUE(expression->parameterTableUpToDate());
    expression->parameterValueDidChange("k");
    EXPECT_FALSE(expression->parameterTableUpToDate());
}

}  // namespace kr_multidimensional_fit_drawing_test_file
