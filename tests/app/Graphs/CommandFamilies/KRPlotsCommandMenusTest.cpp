// The multi-column plot's gear menu and colour suggestions, columns dropped
// on it, which settings show, the rows' legend images and the list icon.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plots_command_menus_test_file {

using plot_test::nodesOf;
using plots_test::PlotsFixture;

namespace {
// Three colours that cannot be confused, so a list of them also shows the order of the rows.
const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1);

// The colours of the stroked path nodes of a drawing, depth first.
std::vector<VQColor> strokeColorsOf(const VQDrawingBasic::Ptr& node) {
    // Counts a path only if it has a style that strokes rather than fills and that names a colour.
    // Filled shapes are left out, so the result has one entry for each drawn line.
    std::vector<VQColor> out;
    for (const auto& path : nodesOf<VQDrawingPath>(node))
        if (path->curveStyle() && !path->curveStyle()->fillCurve() && path->curveStyle()->color())
            out.push_back(*path->curveStyle()->color());
    return out;
}
}  // namespace

// Supplies a command with three rows in red, green and blue. It is not yet in the graph, so tests
// that need undo or the legend append it themselves.
struct PlotsMenus : PlotsFixture {
    std::shared_ptr<KRPlotsCommand> threeRows() {
        const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
        // The elements of a braced list are evaluated from left to right, so the columns are
        // created in the order of the rows.
        auto p = plotsOf(x, {doc.addNumbers(std::vector<double>{1, 2}), doc.addNumbers(std::vector<double>{2, 3}),
                             doc.addNumbers(std::vector<double>{3, 4})});
        row(0).lineColorController().setColorRecordUndo(kRed, false);
        row(1).lineColorController().setColorRecordUndo(kGreen, false);
        row(2).lineColorController().setColorRecordUndo(kBlue, false);
        return p;
    }
};

TEST_F(PlotsMenus, TheGearMenuOffersColourSuggestionsForTheRows) {
    auto p = threeRows();
    auto menu = p->gearMenuFor();
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->numberOfItems(), 2);
    const auto& first = menu->items().front();
    EXPECT_EQ(first->title(), "Color Suggestions");
    ASSERT_TRUE(first->submenu());
    EXPECT_TRUE(menu->items()[1]->isSeparator());
    // The picker fills the submenu with palettes of three colours when it opens.
    platform::Menu& palettes = *first->submenu();
    ASSERT_TRUE(palettes.delegate());
    // Plays the part of the opening menu: the palettes are made on this call to the delegate.
    palettes.delegate()->menuNeedsUpdate(palettes);
    EXPECT_GT(palettes.numberOfItems(), 3);

    auto picker = KRColorSchemePicker::pickerWithDelegate(p.get());
    // The picker asks the command for its needs: one colour for each row, the present colours in
    // row order, and the first and last of them as the range.
    EXPECT_EQ(p->howManyColorsToPick(*picker), 3);
    EXPECT_EQ(p->currentColorList(*picker), (std::vector<VQColor>{kRed, kGreen, kBlue}));
    EXPECT_EQ(p->colorPickerColorRange(*picker), std::pair(kRed, kBlue));
}

TEST_F(PlotsMenus, APickedSchemeColoursTheRowsInOneUndoStep) {
    auto p = threeRows();
    auto picker = KRColorSchemePicker::pickerWithDelegate(p.get());
    std::vector<VQColor> eight;
    // More colours than rows: the rows take 0, 0.125 and 0.25 as their red parts, and the other
    // five colours are not used.
    for (int i = 0; i < 8; ++i) eight.push_back(VQColor::rgb(i / 8.0, 0.5, 0.5));
    // Drawing the icon clears its outdated mark, so the mark found after the pick was set by the
    // pick.
    p->updateIcon();
    // Undo steps find the command by its place in the graph.
    graph->appendCommand(p);
    p->pickedColorSchemeFromPicker(eight, *picker);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row(i).lineColor(), eight[i]) << i;
    EXPECT_EQ(doc.undo.undoActionName(), "Color Scheme");
    EXPECT_TRUE(p->iconMarkedChanged());
    doc.undo.undo();
    EXPECT_EQ(row(0).lineColor(), kRed);
    EXPECT_EQ(row(2).lineColor(), kBlue) << "one step puts all three back";
}

TEST_F(PlotsMenus, DroppedNumberColumnsFillTheLoneRowThenAppend) {
    auto p = plots();
    const int64_t a = doc.addNumbers(std::vector<double>{1});
    const int64_t words = doc.addTexts({"x"});
    const int64_t b = doc.addNumbers(std::vector<double>{2});
    auto column = [&](int64_t i) { return doc.columns.columns[size_t(i)].get(); };
    EXPECT_FALSE(p->addDroppedColumns({}));
    // The first number column goes into the empty row that a new command has, the second into a
    // new row. Column 0 holds the row numbers and is passed over like the text, so four columns
    // give two rows.
    EXPECT_TRUE(p->addDroppedColumns({column(a), column(words), column(0), column(b)}));
    ASSERT_EQ(p->rows().size(), 2u) << "the text column and the row numbers are skipped";
    EXPECT_EQ(row(0).column().selectedColumn(), column(a));
    EXPECT_EQ(row(1).column().selectedColumn(), column(b));
    // A row that has a column is kept: the next drop appends.
    EXPECT_TRUE(p->addDroppedColumns({column(a)}));
    ASSERT_EQ(p->rows().size(), 3u);
    EXPECT_EQ(row(2).column().selectedColumn(), column(a));
    // Only a drag out of the column list carries columns.
    EXPECT_FALSE(p->handleCommandDrag(KRRowDrop{}));
    // The type names end in the document's serial number, so columns dragged from a document with
    // another number do not match.
    const std::string serial = std::to_string(doc.documentSerialNumber());
    EXPECT_EQ(p->additionalDraggingTypes(), (std::vector<std::string>{"KRColumn-" + serial, "KRColumns-" + serial}));
}

TEST_F(PlotsMenus, TheDragHintNamesTheNewRows) {
    auto p = plots();
    KRFloatingAlert::resetForTesting();
    KRRowDrop drop;
    // The hint depends on the types alone, so the drop needs no columns.
    drop.types = {"KRColumn-" + std::to_string(doc.documentSerialNumber())};
    p->bringUpDragExplanation(drop);
    EXPECT_EQ(KRFloatingAlert::text(), "Add the columns as additional plots.");
    // The alert's text is shared and stays until it is reset. Left in place, the first hint could
    // be mistaken for the answer to the second drop.
    KRFloatingAlert::resetForTesting();
    drop.types.push_back("KRColumnsGroup-" + std::to_string(doc.documentSerialNumber()));
    p->bringUpDragExplanation(drop);
    EXPECT_NE(KRFloatingAlert::text(), "Add the columns as additional plots.") << "a group gets the common hint";
    KRFloatingAlert::resetForTesting();
}

TEST_F(PlotsMenus, FillAndMarkerColoursShowOnlyWhereTheyAreUsed) {
    auto p = threeRows();
    struct Case {
        int32_t fill;
        bool first, second;
    };
    // The fill tags cover the three outcomes: 1 uses no colour, 2 and 4 use the first, and 5 uses
    // both.
    for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{4, true, false}, Case{5, true, true}}) {
        p->fill().setTagRecordUndo(c.fill, false);
        EXPECT_EQ(!p->firstColor().isHidden(), c.first) << c.fill;
        EXPECT_EQ(!p->secondColor().isHidden(), c.second) << c.fill;
    }
    // No marker: no marker fill colour and no point details.
    EXPECT_TRUE(p->pointFillColor().isHidden());
    EXPECT_FALSE(p->pointDetailsShown());
    // A row's own filled marker with the pass-through colour needs the command's colour.
    row(1).pointType().setTagRecordUndo(2, false);
    EXPECT_TRUE(p->pointDetailsShown());
    EXPECT_FALSE(p->pointFillColor().isHidden());
    EXPECT_FALSE(row(1).pointColorController().isHidden());
    EXPECT_TRUE(row(0).pointColorController().isHidden());
    // The command's filled marker shows every row's colour that passes it through.
    row(1).pointType().setTagRecordUndo(1, false);
    p->pointType().setTagRecordUndo(2, false);
    EXPECT_FALSE(p->pointFillColor().isHidden());
    EXPECT_FALSE(row(0).pointColorController().isHidden());
}

TEST_F(PlotsMenus, LegendImagesFollowTheRowAndTheCommandsStyle) {
    auto p = threeRows();
    const auto image = row(1).image();
    ASSERT_TRUE(image);
    EXPECT_EQ(strokeColorsOf(image), (std::vector<VQColor>{kGreen}));
    // Compares the pointers: the same drawing is returned, not an equal one made again.
    EXPECT_EQ(row(1).image(), image) << "kept while nothing changed";
    row(1).lineColorController().setColorRecordUndo(kRed, true);
    EXPECT_EQ(strokeColorsOf(row(1).image()), (std::vector<VQColor>{kRed}));
    // Holding the old image keeps its memory in use, so a new image cannot have the same address
    // and the comparison below is reliable.
    const auto other = row(0).image();
    // A setting of the command, not of the row, must also make the row's kept image outdated.
    p->lineStyle().setTagRecordUndo(1, true);
    EXPECT_NE(row(0).image(), other);
    EXPECT_TRUE(strokeColorsOf(row(0).image()).empty()) << "no line style, no line in the sample";
}

TEST_F(PlotsMenus, TheIconStacksOneZigzagPerRow) {
    auto p = threeRows();
    const auto icon = p->updateIcon();
    ASSERT_TRUE(icon);
    // The mark is cleared by drawing, which lets the later check show that the plot type set it
    // again.
    EXPECT_FALSE(p->iconMarkedChanged());
    const auto lines = nodesOf<VQDrawingPath>(icon);
    EXPECT_EQ(strokeColorsOf(icon), (std::vector<VQColor>{kRed, kGreen, kBlue}));
    // With a = 3 rows and width 1 the band runs from t = 2.5 to h = 29.5:
    // the first zigzag's lowest point is at t, the last one's highest at h.
    ASSERT_EQ(lines.size(), 3u);
    // The first row is at the low end of the band and the last at the high end; the tolerance
    // leaves room for the width of the line.
    EXPECT_NEAR(lines[0]->boundingRectangle().y, 2.5, 0.6);
    const VQRect last = lines[2]->boundingRectangle();
    EXPECT_NEAR(last.y + last.height, 29.5, 0.6);
    EXPECT_EQ(p->updateIcon(), icon) << "kept until marked outdated";
    // Transposed plot types exchange the coordinates.
    p->plotType().setTagRecordUndo(2, true);
    EXPECT_TRUE(p->iconMarkedChanged());
    const auto turned = nodesOf<VQDrawingPath>(p->updateIcon());
    ASSERT_EQ(turned.size(), 3u);
    // The same 2.5 is now looked for in x, because the rows are stacked sideways.
    EXPECT_NEAR(turned[0]->boundingRectangle().x, 2.5, 0.6);
    // Markers on every row shrink to fit: 3 rows of size 10 become 8.
    p->pointType().setTagRecordUndo(2, true);
    p->pointSize().setNumberStringRecordUndo("10", true);
    const auto marked = p->updateIcon();
    // The first icon is still held in icon and consists of the lines; the markers have to add
    // nodes to that.
    EXPECT_GT(nodesOf<VQDrawingBasic>(marked).size(), nodesOf<VQDrawingBasic>(icon).size());
}

TEST_F(PlotsMenus, TheLegendListsTheRowsWithTheirSamples) {
    auto p = threeRows();
    for (size_t i = 0; i < 3; ++i) row(i).legend().setStringValue("row " + std::to_string(i));
    graph->appendCommand(p);
    auto legend = DataDrawingCommand::createNewFor<KRLegendCommand>(graph.get());
    graph->appendCommand(legend);
    // The legend finds the plot's rows through these connections, so both commands are put into
    // the graph first.
    legend->establishDependencyConnections();
    // Row 1 is changed after the connections were made: the list is worked out on each request
    // from the present state of the rows.
    row(1).legend().setStringValue("");
    const auto listed = legend->controllersInLegend();
    ASSERT_EQ(listed.size(), 2u) << "a row without a legend text is left out";
    EXPECT_EQ(listed[0].front().get(), &row(0));
    EXPECT_EQ(listed[1].front().get(), &row(2));
    // The second entry is row 2, not row 1, which is why its sample has to be blue.
    const auto sample = listed[1].front()->drawLegendInto(VQRect{0, 0, 20, 10}, nullptr, 1, platform::PropertyList());
    EXPECT_EQ(strokeColorsOf(sample), (std::vector<VQColor>{kBlue}));
    // "Include in legend" off takes the whole command out.
    p->includeInLegend().setSelectionRecordUndo(false, false);
    EXPECT_TRUE(legend->controllersInLegend().empty());
}

TEST_F(PlotsMenus, TheSettingsPanelIsTakenOverFromATwin) {
    auto p = plots();
    graph->appendCommand(p);
    // The button follows the number of rows: disabled for a single one, enabled on both once a
    // second is added.
    EXPECT_FALSE(row(0).minusButtonEnabled()) << "the only row cannot go";
    // Building the view is what creates the panel and connects the controls. A second call returns
    // the same panel, so its controls stay connected.
    p->containingView();
    ASSERT_TRUE(p->panelExists());
    ASSERT_TRUE(p->viewListForEntries());
    EXPECT_TRUE(p->fill().hasConnectedUI());
    EXPECT_EQ(p->currentSizeOfView(), KRPlotsCommand::kRowHeight);
    const auto panel = p->panelView();
    p->containingView();
    EXPECT_EQ(p->panelView(), panel) << "made once";
    // Rows added show their minus buttons and make room.
    p->addLineAfter(row(0));
    EXPECT_TRUE(row(0).minusButtonEnabled());
    EXPECT_TRUE(row(1).minusButtonEnabled());
    // The height grows with the rows, one kRowHeight for each: two rows, twice the height.
    EXPECT_EQ(p->currentSizeOfView(), 2 * KRPlotsCommand::kRowHeight);
    // The point details show while a marker is chosen.
    ASSERT_TRUE(p->pointDetailView());
    EXPECT_TRUE(p->pointDetailView()->isHidden());
    p->pointType().setTagRecordUndo(2, true);
    EXPECT_FALSE(p->pointDetailView()->isHidden());
    // A twin of another kind is refused.
    app_test::clearMessages();
    auto stranger = DataDrawingCommand::createNewFor<KRLinesCommand>(graph.get());
    p->moveUIFrom(stranger.get());
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Wrong type - KRPlotsCommand");
    // A refusal leaves the command's own panel as it was; it goes away with clearView, which also
    // disconnects the controls.
    EXPECT_TRUE(p->panelExists());
    p->clearView();
    EXPECT_FALSE(p->panelExists());
    EXPECT_FALSE(p->fill().hasConnectedUI());
}

TEST_F(PlotsMenus, ASelectionElsewhereInTheDocumentDeselectsTheRows) {
    // Counted before the command exists, as others may be listening already. Three rows add just
    // one listener, since the list listens for all of them.
    const size_t before = doc.listenerCount(KRDocumentNotice::DeselectEverythingExcept);
    auto p = threeRows();
    ASSERT_EQ(doc.listenerCount(KRDocumentNotice::DeselectEverythingExcept), before + 1);
    p->lineList().selectAllControllers();
    ASSERT_EQ(p->lineList().howManySelected(), 3);
    // Its address stands for an object that is none of the rows, so no row is exempt from the
    // deselection.
    int other = 0;
    // Calls each listener directly, as a notice from the document would.
    for (KRDocumentListener* listener : doc.listeners[KRDocumentNotice::DeselectEverythingExcept])
        listener->deselectEverythingExcept(&other);
    EXPECT_EQ(p->lineList().howManySelected(), 0);
    // Leaving the document stops the listening.
    p->setDocument(nullptr);
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::DeselectEverythingExcept), before);
}

}  // namespace kr_plots_command_menus_test_file
