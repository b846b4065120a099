/*
 * Checks the menus and the mini panel that a line plot offers, by clicking at fixed points of one
 * small plot and reading back titles, flags and undo steps. The fixture prepares the points 1,1,
 * 2,2 and 3,1 on axes from 0 to 4; the tests then change the marker, the columns or the document's
 * modes and ask again. Clicks go straight to the plot's handlers instead of through window events.
 * The scratch pad and the panel are shared by the whole program and outlive a test, so the fixture
 * resets them, while the document's undo list shows whether an action took one step.
 */
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Model/CommandBase/KRCommandRowIcon.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_menus_test_file {

using platform::PropertyList;
using plot_test::linearInfo;
using Texts = std::vector<std::string>;

namespace {

// A document that may run in command-line mode and whose embedding delegate may refuse changes.
class MenuDocument : public plot_test::PlotDocument {
public:
    // Both overrides read their flag at the time of the call, so a test can switch modes between
    // two clicks on the same plot. The arguments of the second are ignored: a refusal holds for
    // every command and every change.
    bool commandLine() const override { return commandLineMode; }
    bool allowInteractiveChangeFor(const KRDependencyBase*, const PropertyList&) override { return allowChanges; }
    bool commandLineMode = false, allowChanges = true;
};

// A separator becomes "-" instead of being skipped, so an index into the result is also the index
// in the menu: t[2] and menu.itemAtIndex(2) are the same entry.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

// For entries whose place in the menu does not matter to the test; where the place matters the
// tests compare by index.
bool has(const std::vector<std::string>& list, const std::string& title) {
    return std::find(list.begin(), list.end(), title) != list.end();
}

// One x step is 100 drawing units and one y step 75, so the marker of the second row, 2,2, lies at
// (200, 150). The tests click there for the marker, and elsewhere for the bare line or a miss.
struct Menus : ::testing::Test {
    Menus() {
        // Points left in the shared scratch pad by another test would otherwise turn up in the
        // submenu checked here.
        KRAmbrelScratch::resetForTesting();
        x = doc.addNumbers(Texts{"1", "2", "3"});
        // addNumbers returns the index of the new column, used here to name it and below to select
        // it. The two names form the menu title, y first: "speed vs time".
        doc.columns.columns[size_t(x)]->setName("time");
        y = doc.addNumbers(Texts{"1", "2", "1"});
        doc.columns.columns[size_t(y)]->setName("speed");
        plot = plot_test::newPlot(graph.get());
        graph->appendCommand(plot);
        plot->setXColumnYColumn(x, y);
        plot->legend().setStringValueRecordUndo("", false);
        plot->setLastInfo(info);
        // The drawing is computed once, before any test clicks. Tests that change the marker
        // afterwards click without computing it again.
        plot->computeDrawingObjectForScale(1, *info);
    }
    // The destructor's body runs before the members are destroyed, so the panel is reset while the
    // plot and document it was opened for still exist.
    ~Menus() override {
        KRMiniPanel::resetForTesting();
        KRAmbrelScratch::resetForTesting();
    }
    // Adds to whatever the menu already holds and returns all its titles. Whether the point
    // matched is dropped here; a test that needs to know calls the plot itself.
    std::vector<std::string> contextAt(_Point2D p, platform::Menu& menu) {
        plot->addToContextMenuIfPointMatches(menu, p);
        return titles(menu);
    }
    // The order of these members matters: the graph is made from the document, and destruction in
    // reverse order lets the document outlive graph and plot.
    MenuDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<VQ1DAdezDrawingInfo> info = linearInfo(0, 4, 0, 4);
    std::shared_ptr<KRPlotCommand> plot;
    int64_t x = 0, y = 0;
};

}  // namespace

TEST_F(Menus, AMarkerClickOffersTheCommandTheRowAndTheStyles) {
    plot->pointStyle().setTagRecordUndo(2, false);
    platform::Menu menu;
    // An entry that is already there makes the plot put a separator before its own entries, so
    // they start at index 2. In an empty menu, as in the next test, the title is at index 0.
    menu.addItem(platform::MenuItem::create("Other"));
    const std::vector<std::string> t = contextAt({200, 150}, menu);
    // Guards the fixed indices below; without it a short menu would be read past its end.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[1], "-");
    EXPECT_EQ(t[2], "speed vs time");
    EXPECT_EQ(t[3], "Select Point in Table");
    EXPECT_TRUE(has(t, "Line Style"));
    EXPECT_TRUE(has(t, "Point Style"));
    const auto& head = menu.itemAtIndex(2);
    ASSERT_TRUE(head->submenu());
    EXPECT_EQ(head->submenu()->itemAtIndex(0)->title(), "Copy Marker");

    // The clicked point waits for the scratch pad's submenu.
    platform::Menu graphMenu;
    KRAmbrelScratch::addSubMenuIfNeeded(graphMenu);
    ASSERT_EQ(graphMenu.numberOfItems(), 1);
    ASSERT_TRUE(graphMenu.itemAtIndex(0)->submenu());
    EXPECT_EQ(titles(*graphMenu.itemAtIndex(0)->submenu()), (std::vector<std::string>{"2,2"}));
}

TEST_F(Menus, TheLineOffersTheCommandButNoRow) {
    platform::Menu menu;
    // Halfway between the points 1,1 and 2,2 the line is at 1.5, 1.5, which is 150 across and
    // 112.5, rounded to 113, up. No marker is there, so there is no table row to select.
    const std::vector<std::string> t = contextAt({150, 113}, menu);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "speed vs time");
    EXPECT_FALSE(has(t, "Select Point in Table"));
    platform::Menu nothing;
    EXPECT_FALSE(plot->addToContextMenuIfPointMatches(nothing, {150, 250}));
    EXPECT_EQ(nothing.numberOfItems(), 0);
}

TEST_F(Menus, TheEntriesFollowTheMarkerTheDelegateAndCommandLineMode) {
    // Tag 1 is the choice without a marker. The point of the data can still be clicked, but its
    // submenu has no marker to copy, and the lookup gives -1 for a missing title.
    plot->pointStyle().setTagRecordUndo(1, false);
    platform::Menu none;
    contextAt({200, 150}, none);
    EXPECT_EQ(none.itemAtIndex(0)->submenu()->indexOfItemWithTitle("Copy Marker"), -1);

    // Tag 3 has no separate fill colour and tag 2 has one, so the same click offers the fill entry
    // for the second alone.
    plot->pointStyle().setTagRecordUndo(3, false);
    platform::Menu solid;
    EXPECT_FALSE(has(contextAt({200, 150}, solid), "Point Fill Color"));
    plot->pointStyle().setTagRecordUndo(2, false);
    platform::Menu hollow;
    const std::vector<std::string> h = contextAt({200, 150}, hollow);
    EXPECT_TRUE(has(h, "Point Fill Color"));
    EXPECT_FALSE(has(h, "Label Font")) << "no labels";
    // Choosing a column for the labels is what brings in the font entry; -2 below puts the
    // selection back to no labels for the checks that follow.
    plot->labels().setSelectionRecordUndo(x, false);
    platform::Menu labelled;
    EXPECT_TRUE(has(contextAt({200, 150}, labelled), "Label Font"));
    plot->labels().setSelectionRecordUndo(-2, false);

    // A refusal by the delegate takes away the style entries, while the command's title stays as
    // the first one.
    doc.allowChanges = false;
    platform::Menu refused;
    const std::vector<std::string> r = contextAt({200, 150}, refused);
    EXPECT_EQ(r[0], "speed vs time");
    EXPECT_FALSE(has(r, "Line Style"));
    EXPECT_FALSE(has(r, "Point Style"));

    doc.allowChanges = true;
    doc.commandLineMode = true;
    // The earlier clicks in this test have filled the scratch pad too. Emptying it makes sure that
    // the submenu found below comes from the click in command-line mode.
    KRAmbrelScratch::resetForTesting();
    platform::Menu batch;
    const std::vector<std::string> b = contextAt({200, 150}, batch);
    EXPECT_FALSE(has(b, "speed vs time"));
    EXPECT_FALSE(has(b, "Select Point in Table"));
    EXPECT_TRUE(has(b, "Point Style"));
    platform::Menu graphMenu;
    KRAmbrelScratch::addSubMenuIfNeeded(graphMenu);
    EXPECT_EQ(graphMenu.numberOfItems(), 1) << "the points still go to the scratch pad";
}

TEST_F(Menus, TheGearMenuOffersDerivedCommandsOnlyWithBothColumns) {
    auto menu = plot->gearMenuFor();
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Use in Fit command");
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Use in Points command");
    EXPECT_TRUE(menu->itemAtIndex(2)->isSeparator());
    // Taking away one column is enough to drop both derived commands, though x is still selected.
    plot->yColumn().setSelectedColumnWithoutUndo(nullptr);
    auto bare = plot->gearMenuFor();
    EXPECT_EQ(bare->indexOfItemWithTitle("Use in Fit command"), -1);
    EXPECT_EQ(bare->indexOfItemWithTitle("Use in Points command"), -1);
    EXPECT_GT(bare->numberOfItems(), 0) << "the common end";
}

TEST_F(Menus, DerivedCommandsTakeTheColumnsAndMaskAndUndoInOneStep) {
    const int64_t m = doc.addNumbers(Texts{"1", "0", "1"});
    doc.columns.columns[size_t(m)]->setName("keep");
    plot->mask().maskColumn().setSelectionRecordUndo(m, false);
    plot->mask().firstMaskType().setTagRecordUndo(9, false);
    // Both kinds run on the same graph. The undo at the end of each round restores the command
    // list, so the Fit round starts from the same size as the Points round.
    for (const bool fit : {false, true}) {
        const size_t before = graph->commandList().size();
        auto made = fit ? plot->createFitCommand() : plot->createPointsCommand();
        ASSERT_TRUE(made) << fit;
        ASSERT_EQ(graph->commandList().size(), before + 1);
        // The new command goes directly behind the plot it was made from, not to the end of the
        // list.
        EXPECT_EQ(graph->commandList()[size_t(*graph->numberOfCommand(plot.get())) + 1], made);
        EXPECT_EQ(made->type(), fit ? "Fit" : "Scatter");
        auto* cx = dynamic_cast<KRColumnSelectorController*>(made->objectWithName("X"));
        auto* cy = dynamic_cast<KRColumnSelectorController*>(made->objectWithName("Y"));
        ASSERT_TRUE(cx && cy);
        EXPECT_EQ(cx->selectedColumn(), plot->xColumn().selectedColumn());
        EXPECT_EQ(cy->selectedColumn(), plot->yColumn().selectedColumn());
        ASSERT_TRUE(made->maskController());
        EXPECT_EQ(made->maskController()->maskColumnName(), "keep");
        EXPECT_EQ(doc.undo.undoActionName(), fit ? "Add Fit" : "Add Points");
        doc.undo.undo();
        EXPECT_EQ(graph->commandList().size(), before) << "one undo removes it";
    }
    // In a read-only document both calls return null instead of a command.
    doc.readOnly = true;
    EXPECT_FALSE(plot->createPointsCommand());
    EXPECT_FALSE(plot->createFitCommand());
}

TEST_F(Menus, AFitFromAPlotOnTheSecondYAxisStaysOnThatAxis) {
    graph->addSplitYAxis();
    graph->updateAxisSelectors();
    // The count leaves out the main axis, whereas whichYAxis numbers the main axis 0. With a count
    // of 1 the added axis is therefore number 1.
    ASSERT_EQ(graph->numberOfYAxisControllers(), 1) << "one y axis besides the main one";
    // The plot is told how many axes there are before it is moved to one of them.
    plot->setAxisWithXCountYCount(graph->numberOfXAxisControllers(), graph->numberOfYAxisControllers());
    plot->moveToXAxisYAxis(0, 1);
    ASSERT_EQ(plot->whichYAxis(), 1);
    const int64_t m = doc.addNumbers(Texts{"0", "1", "1"});
    doc.columns.columns[size_t(m)]->setName("keep");
    plot->mask().maskColumn().setSelectionRecordUndo(m, false);
    const size_t before = graph->commandList().size();
    auto fit = std::dynamic_pointer_cast<KRDrawingCommand>(plot->createFitCommand());
    ASSERT_TRUE(fit);
    EXPECT_EQ(graph->commandList()[size_t(*graph->numberOfCommand(plot.get())) + 1], fit);
    EXPECT_EQ(fit->whichXAxis(), 0);
    EXPECT_EQ(fit->whichYAxis(), 1);
    EXPECT_EQ(fit->maskController()->maskColumnName(), "keep");
    EXPECT_EQ(doc.undo.undoActionName(), "Add Fit");
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), before);
}

TEST_F(Menus, TheMiniPanelShowsTheMarkerControlsByMarker) {
    ASSERT_TRUE(plot->handleDoubleClickAtScale({200, 150}, 1));
    ASSERT_TRUE(plot->miniViews());
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->isOpen());
    EXPECT_EQ(panel->miniWindow()->orderedFrontCount(), 1) << "the panel is made the key window";
    EXPECT_TRUE(panel->miniWindow()->isVisible()) << "in front, for a display to show";
    EXPECT_EQ(panel->miniWindow()->title(), "Line and Point style");
    // The strip left of the view shows the icon of the plot's row.
    auto* icon = dynamic_cast<KRCommandRowIcon*>(panel->iconView().get());
    ASSERT_TRUE(icon) << "no row icon in the panel's strip";
    EXPECT_EQ(icon->type(), plot->type());
    EXPECT_TRUE(icon->isDescendantOf(panel->miniWindow()->contentView().get()));
    const platform::GraphicsRect inContent = icon->convertRectToView(icon->bounds(), nullptr);
    // The icon has to lie within the strip from its left edge to its right; the width check after
    // it rules out an icon that fits because it has collapsed.
    EXPECT_TRUE(inContent.x >= 0 && inContent.x + inContent.width <= KRMiniPanel::kIconStrip) << inContent.x;
    EXPECT_GT(inContent.width, 20);
    struct Case {
        int32_t tag;
        bool markersHidden, fillHidden;
    } cases[] = {{2, false, false}, {3, false, true}, {1, true, false}, {24, false, true}, {27, false, false}};
    for (const Case& c : cases) {
        plot->pointStyle().setTagRecordUndo(c.tag, false);
        // Confirms that the tag was really taken, since otherwise the visibility would be that of
        // the previous case.
        ASSERT_EQ(plot->pointStyle().whichTagSelected(), c.tag);
        plot->updatePointStyleVisibility();
        EXPECT_EQ(plot->miniViews()->inlinedPointStyle->isHidden(), c.markersHidden) << c.tag;
        EXPECT_EQ(plot->miniViews()->pointColor->isHidden(), c.fillHidden) << c.tag;
    }
    // The controls are laid out in the compact view the panel shows, and the
    // size field is the setting's: it shows the size and takes an entry as
    // one undo step.
    const KRLineAndPointMiniViews& mini = *plot->miniViews();
    EXPECT_GT(mini.view->width(), 0);
    EXPECT_GT(mini.view->height(), 0);
    EXPECT_EQ(panel->miniWindow()->contentSize().height, mini.view->height());
    // The list type is spelled out because the controls have different pointer types, from which a
    // braced list cannot deduce a common one.
    for (const platform::View* control : std::initializer_list<const platform::View*>{
             mini.lineType.get(), mini.pointType.get(), mini.pointSize.get(), mini.pointColor.get()})
        EXPECT_TRUE(control->isDescendantOf(mini.view.get()));
    EXPECT_TRUE(mini.pointSize->isDescendantOf(mini.inlinedPointStyle.get()));
    EXPECT_FALSE(mini.pointType->isDescendantOf(mini.inlinedPointStyle.get())) << "no marker still lets one be picked";
    EXPECT_EQ(mini.pointSize->stringValue(), plot->pointSize().currentString());
    const size_t steps = doc.undo.undoCount();
    mini.pointSize->enter("9");
    EXPECT_EQ(plot->pointSize().currentString(), "9");
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    EXPECT_NE(plot->pointSize().currentString(), "9");
    EXPECT_FALSE(plot->handleDoubleClickAtScale({200, 250}, 1)) << "a miss";
    // After this call miniViews is null, so the reference mini must not be used any more.
    plot->disconnectFromMiniView();
    EXPECT_FALSE(plot->miniViews());
}

}  // namespace kr_plot_command_menus_test_file
