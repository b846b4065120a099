// The settings panels of the polar commands as models: taken over from a
// twin, refused from another class, let go again; which plot controls show
// for the marker and error style; the mini panel; the icon; the menu items.
#include <cmath>
#include <functional>
#include <set>

#include "app/Graphs/Commands/Shared/KRPlotPanelLayout.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Polar/PolarTestSupport.h"

using namespace polar_test;

namespace {

// Gives the panel tests short access to the graph's commands. The helpers dereference their casts
// at once, so index, name and type must fit the command asked for.
struct PolarPanels : PolarFixture {
    // The mini panel is shared by the whole program and outlives a test. Resetting it in the
    // destructor also covers tests that an ASSERT ends early.
    ~PolarPanels() override { KRMiniPanel::resetForTesting(); }
    KRAxisSettingsPolar& axis() { return *graph->axisController(); }
    // Fetches a command by its place in the graph's list: the tests rely on the style settings at
    // 0 and the canvas settings at 1.
    template <class K>
    K& head(size_t i) {
        return *dynamic_cast<K*>(graph->commandList()[i].get());
    }
    static KRMenuInputController& menu(DataDrawingCommand& c, const char* name) {
        return *dynamic_cast<KRMenuInputController*>(c.objectWithName(name));
    }
};

}  // namespace

// The style, canvas and axis commands hand out a finished panel from settingsPanel(). A plot
// returns none there, and its controls come into being with its list row and the toggled view
// inside it.
TEST_F(PolarPanels, EveryPolarKindShowsItsOwnPanelInItsRow) {
    auto plot = plotOf(1, 2);
    for (DataDrawingCommand* c : std::initializer_list<DataDrawingCommand*>{
             &head<KRStyleSettingsPolar>(0), &head<KRCanvasSettingsPolar>(1), &axis()}) {
        std::shared_ptr<platform::View> panel = c->settingsPanel();
        ASSERT_TRUE(panel) << c->className();
        EXPECT_GT(panel->height(), 0) << c->className();
        // A second call must return the same view, since the controls are bound to the panel that
        // is already shown.
        EXPECT_EQ(c->settingsPanel(), panel) << c->className() << ": made once";
    }
    EXPECT_TRUE(menu(head<KRStyleSettingsPolar>(0), "Grid Theta and/or R").popUpMenu());
    EXPECT_TRUE(menu(axis(), "Periodicity").popUpMenu());
    // The plot's row, built through the base, comes with its model and icon;
    // its settings' lines hold the controls.
    DataDrawingCommand& listed = *plot;
    EXPECT_FALSE(listed.settingsPanel()) << "the panel builder lays out its lines";
    // Called for its effect: it builds the row, and with it the panel model and the icon checked
    // next.
    listed.containingListView();
    EXPECT_TRUE(plot->panelExists());
    EXPECT_TRUE(plot->iconView());
    // Asking for the toggled view is what lays out the setting lines; the pop-up menus of the
    // plot's settings are looked for only after this.
    ASSERT_TRUE(listed.insideToggleView());
    EXPECT_TRUE(plot->pointStyle().popUpMenu());
    EXPECT_TRUE(plot->thetaColumn().popUpMenu());
}

// Checks both ends of a panel's life: moveUIFrom refuses a command of another class and reports
// it, and disconnectUI or clearView lets go of the panel together with the controls in it.
TEST_F(PolarPanels, PanelsMoveOnlyFromTheirOwnClassAndGoAgain) {
    auto plot = plotOf(1, 2);
    KRStyleSettingsPolar& style = head<KRStyleSettingsPolar>(0);
    KRCanvasSettingsPolar& canvas = head<KRCanvasSettingsPolar>(1);
    struct Case {
        DataDrawingCommand* command;
        DataDrawingCommand* other;
        const char* message;
    };
    // The three commands form a ring, so each is once the receiver and once the source. The
    // message names the class of the receiver.
    for (const Case& c : {Case{&axis(), &canvas, "Wrong type - KRAxisSettingsPolar"},
                          Case{&style, &axis(), "Wrong type - KRStyleSettingsPolar"},
                          Case{&canvas, &style, "Wrong type - KRCanvasSettingsPolar"}}) {
        // Emptied for each case, so that a message found below was sent by this call.
        app_test::clearMessages();
        c.command->moveUIFrom(c.other);
        EXPECT_TRUE(app_test::received(c.message)) << c.message;
        // The refused source still has a panel to show.
        EXPECT_FALSE(c.other->settingsPanel() == nullptr);
    }
    // Every control and view goes with disconnectUI; clearView does the same.
    axis().disconnectUI();
    // The loop above asked each of the three commands for its panel, so there is something to let
    // go here.
    EXPECT_FALSE(axis().panelExists());
    EXPECT_FALSE(axis().resetCropButton());
    EXPECT_FALSE(menu(axis(), "Periodicity").popUpMenu());
    style.clearView();
    EXPECT_FALSE(style.panelExists());
    EXPECT_FALSE(menu(style, "Grid Theta and/or R").popUpMenu());
    canvas.clearView();
    EXPECT_FALSE(canvas.panelExists());
    DataDrawingCommand& listed = *plot;
    listed.containingListView();
    listed.insideToggleView();
    // Makes sure the menu is there first; otherwise the checks after clearView would pass without
    // showing anything.
    ASSERT_TRUE(plot->pointStyle().popUpMenu());
    plot->clearView();
    EXPECT_FALSE(plot->panelExists());
    EXPECT_FALSE(plot->pointStyle().popUpMenu());
    EXPECT_FALSE(plot->thetaColumn().popUpMenu());
    EXPECT_FALSE(plot->iconView());
    // For a plot the list row goes as well, not only the panel and the icon.
    EXPECT_FALSE(plot->row());
}

// Follows the button through one round: hidden without a crop, shown once "Crop R" holds a range,
// and hidden again after its own click has removed that range.
TEST_F(PolarPanels, TheAxisPanelsResetButtonActsOnTheShownAxis) {
    // Called for its effect: the panel, and the button in it, are built by this call.
    axis().containingView();
    const auto& button = axis().resetCropButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->target(), &axis());
    EXPECT_TRUE(button->isHidden());
    auto* crop = dynamic_cast<KRRangeInputController*>(axis().objectWithName("Crop R"));
    crop->setRangeStringRecordUndo("1,5", false);
    EXPECT_FALSE(button->isHidden());
    button->click();
    // Without a crop the lower limit is unbounded, so the test accepts any hugely negative value
    // instead of one exact number.
    EXPECT_TRUE(axis().currentRCroppingRange().minR < -1e300);
    EXPECT_TRUE(button->isHidden());
}

// The axis's opened row lays its r crop's button out under the crop's
// field while "Crop R" leaves values out, and takes it away with the crop.
TEST_F(PolarPanels, TheAxisRowOffersToRemoveTheRCropWhileThereIsOne) {
    // The kinds' layouts, the main axes' among them, as the program registers them.
    KRCommandRegistry::shared();
    // The row has to exist before it is opened, and the layout is looked at only in the opened
    // row.
    axis().containingListView();
    axis().setOpen(true);
    ASSERT_TRUE(axis().rowView() && axis().rowView()->viewToToggle());
    ASSERT_TRUE(axis().panelLayout());
    // Searches the opened row anew on each call, because the layout may have replaced its views in
    // the meantime. The button is recognised by its action, and the result is a raw pointer that
    // is good only while that view lives.
    auto button = [&]() -> platform::Button* {
        platform::Button* found = nullptr;
        // A std::function because the search calls itself for the subviews, which a lambda held in
        // auto cannot do by name.
        std::function<void(platform::View&)> visit = [&](platform::View& view) {
            if (auto* b = dynamic_cast<platform::Button*>(&view); b && b->action() == "doNotCropR:") found = b;
            for (const auto& sub : view.subviews()) visit(*sub);
        };
        visit(*axis().rowView()->viewToToggle());
        return found;
    };
    EXPECT_FALSE(button()) << "nothing is cropped";
    auto* crop = dynamic_cast<KRRangeInputController*>(axis().objectWithName("Crop R"));
    crop->setRangeStringRecordUndo("1,5", false);
    // The new layout is looked for only after the work queued on the main run loop has been done,
    // so the queue is emptied before the search.
    platform::RunLoop::main().drain();
    platform::Button* reset = button();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->target(), &axis());
    reset->click();
    // The range itself is gone at once with the click, while the button is checked after the next
    // drain.
    EXPECT_TRUE(crop->allValues());
    // After this the row may have dropped the button, so reset must not be used any more; the last
    // check searches again.
    platform::RunLoop::main().drain();
    EXPECT_FALSE(button());
}

// Runs the same rules through two routes, the panel model with its flags and the names of the
// lines that the layout shows, and expects both to agree for each combination.
TEST_F(PolarPanels, MarkerAndErrorStyleDecideWhichPlotLinesShow) {
    // The layout the program gives every "Plot" (the line plot's family
    // registers it; this test does not link that family).
    KRPanelLayout::setLayoutForType("Plot", KRPlotPanelLayout);
    auto plot = plotOf(1, 2);
    DataDrawingCommand& listed = *plot;
    listed.containingListView();
    ASSERT_TRUE(plot->panelExists());
    // Gathers the names from all groups the plot shows at the moment. It has to be called again
    // after each change of a setting.
    auto shownLines = [&] {
        std::set<std::string> shown;
        for (const KRSettingGroup& group : plot->settingGroups(plot->settingLineNames()))
            shown.insert(group.names.begin(), group.names.end());
        return shown;
    };
    // The first three fields are the settings to make, the last four are what should then show.
    struct Case {
        int32_t marker;
        bool line;
        int32_t errorStyle;
        bool markers, fill, needWidth, errors;
    };
    // Marker 1 draws no marker and error style 1 no error bars. Marker 2 is the one here with a
    // fill colour of its own. The first case, a bare line, therefore shows the line width and
    // nothing else.
    for (const Case& c : {Case{1, true, 1, false, false, true, false}, Case{2, true, 2, true, true, true, true},
                          Case{3, true, 1, true, false, true, false}, Case{24, true, 3, true, false, true, true},
                          // Without a line, solid markers need no width; others do for their outline.
                          Case{3, false, 1, true, false, false, false}, Case{2, false, 1, true, true, true, false}}) {
        SCOPED_TRACE("marker " + std::to_string(c.marker) + (c.line ? " with a line" : " alone"));
        // Line type 1 means no line; 2 stands for a drawn one.
        plot->lineStyle().lineTypeController()->setTagRecordUndo(c.line ? 2 : 1, false);
        plot->pointStyle().setTagRecordUndo(c.marker, false);
        plot->errorStyle().setTagRecordUndo(c.errorStyle, false);
        const KRPlotCommandPolar::Panel& panel = *plot->panel();
        // The panel model kept by the plot must equal one worked out afresh, so each of the three
        // settings above has to have updated it.
        EXPECT_EQ(panel, plot->shownPanel());
        EXPECT_EQ(panel.shown.markerSettings, c.markers);
        EXPECT_EQ(panel.shown.pointFillColor, c.fill);
        EXPECT_EQ(panel.errorSettings, c.errors);
        // This follows the marker alone: in the first case there is a line but no marker, and
        // needColor is false while needWidth is true.
        EXPECT_EQ(plot->lineStyle().needColor(), c.markers);
        EXPECT_EQ(plot->lineStyle().needWidth(), c.needWidth);
        // The plot's layout lays out the polar plot's lines by the same rules.
        const std::set<std::string> lines = shownLines();
        EXPECT_EQ(lines.count("Point Size") == 1, c.markers);
        EXPECT_EQ(lines.count("Point Fill Color") == 1, c.fill);
        EXPECT_EQ(lines.count("Line Width") == 1, c.needWidth);
        EXPECT_EQ(lines.count("Error Bar Size") == 1, c.errors);
    }
}

// The mini panel takes its starting values from the plot when it opens, follows later changes of
// the settings while open, and is dropped by the plot when it closes.
TEST_F(PolarPanels, TheMiniPanelShowsLineAndMarkerAndLetsThemGo) {
    auto plot = plotOf(1, 2);
    // Set before the panel opens, so that the selected tag checked below must have been read from
    // the plot.
    plot->pointStyle().setTagRecordUndo(3, false);
    ASSERT_TRUE(KRMiniPanel::connectToInput(plot.get(), PL()));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->miniWindow()->title(), "Line and Point style");
    const auto& mini = plot->miniViews();
    ASSERT_TRUE(mini);
    EXPECT_EQ(panel->shownView(), mini->view);
    EXPECT_EQ(mini->pointType->selectedTag(), 3);
    EXPECT_TRUE(mini->pointColor->isHidden()) << "a filled marker takes no fill colour";
    plot->pointStyle().setTagRecordUndo(1, false);
    // Without a marker the inlined point style is hidden. The colour view's own flag is off again,
    // since that flag marks the filled types such as 3.
    EXPECT_TRUE(mini->inlinedPointStyle->isHidden());
    EXPECT_FALSE(mini->pointColor->isHidden());
    plot->pointSize().setNumberStringRecordUndo("12", false);
    // The new size reaches the open panel's field without reopening it.
    EXPECT_EQ(mini->pointSize->stringValue(), "12");
    KRMiniPanel::closeMiniView();
    // The views belong to the open panel, so nothing reached through mini may be used after
    // closing.
    EXPECT_FALSE(plot->miniViews());
}

TEST_F(PolarPanels, TheIconFollowsWhatIsDrawn) {
    auto plot = plotOf(1, 2);
    // There is no view to put an icon in yet, and the call reports that by returning false.
    EXPECT_FALSE(plot->updateIcon()) << "no icon before the row shows";
    DataDrawingCommand& listed = *plot;
    listed.containingListView();
    ASSERT_TRUE(plot->iconView());
    EXPECT_EQ(plot->rowIconDrawing(), plot->iconView()->graphic()) << "the row shows the plot's icon";
    auto icon = plot->iconView()->graphic();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->groupFrame().width, 32);
    EXPECT_FALSE(plot->plotIconChanged());
    using command_test::nodesOf;
    EXPECT_TRUE(nodesOf<VQDrawingExpressionText>(icon).empty());

    // A new marker type redraws it at once.
    plot->pointStyle().setTagRecordUndo(2, false);
    // Compares the drawing objects and not their look: a change of marker has to install a new
    // drawing.
    EXPECT_NE(plot->iconView()->graphic(), icon);
    EXPECT_FALSE(plot->plotIconChanged());

    // Only labels drawn: the two sample texts stand for them.
    plot->pointStyle().setTagRecordUndo(1, false);
    // Marker 1 and line type 1 leave nothing to draw but the labels chosen next.
    plot->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    const int64_t names = doc.addTexts({"a", "b", "c"});
    plot->labels().setSelectionRecordUndo(names, false);
    // Always two sample texts, although the column holds three names: the icon does not show the
    // plot's own labels.
    EXPECT_EQ(nodesOf<VQDrawingExpressionText>(plot->iconView()->graphic()).size(), 2u);
    // A fill hides them again.
    plot->fillType().fillStyle().setTagRecordUndo(2, false);
    EXPECT_TRUE(nodesOf<VQDrawingExpressionText>(plot->iconView()->graphic()).empty());
}

TEST_F(PolarPanels, OnlyTheMarkerItemsAreOfferedAndClickedPointsHaveNoPolarForm) {
    auto plot = plotOf(1, 2);
    EXPECT_TRUE(plot->validateMenuItem("copyMarker:"));
    EXPECT_TRUE(plot->validateMenuItem("selectedClickedPoint:"));
    EXPECT_FALSE(plot->validateMenuItem("createFitCommand:"));
    // An x location does not determine a value on a polar plot, so the answer is NaN, which has to
    // be tested with isnan because it equals nothing.
    EXPECT_TRUE(std::isnan(plot->plotValueAtXLocation(3)));
    platform::Menu menu;
    EXPECT_FALSE(plot->addToContextMenuIfPointMatches(menu, {1, 1}));
    // A refused point must also leave the menu as it was, with no items added.
    EXPECT_EQ(menu.numberOfItems(), 0);
}
