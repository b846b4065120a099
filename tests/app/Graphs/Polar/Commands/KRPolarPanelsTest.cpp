// The settings panels of the polar commands as models: taken over from a
// twin, refused from another class, let go again; which plot controls show
// for the marker and error style; the mini panel; the icon; the menu items.
#include <cmath>
#include <functional>

#include "app/Graphs/Graph/KRCommandRegistry.h"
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

struct PolarPanels : PolarFixture {
    ~PolarPanels() override { KRMiniPanel::resetForTesting(); }
    KRAxisSettingsPolar& axis() { return *graph->axisController(); }
    template <class K>
    K& head(size_t i) {
        return *dynamic_cast<K*>(graph->commandList()[i].get());
    }
    static KRMenuInputController& menu(DataDrawingCommand& c, const char* name) {
        return *dynamic_cast<KRMenuInputController*>(c.objectWithName(name));
    }
};

}  // namespace

TEST_F(PolarPanels, EveryPolarKindShowsItsOwnPanelInItsRow) {
    auto plot = plotOf(1, 2);
    for (DataDrawingCommand* c : std::initializer_list<DataDrawingCommand*>{
             &head<KRStyleSettingsPolar>(0), &head<KRCanvasSettingsPolar>(1), &axis(), plot.get()}) {
        std::shared_ptr<platform::View> panel = c->settingsPanel();
        ASSERT_TRUE(panel) << c->className();
        EXPECT_GT(panel->height(), 0) << c->className();
        EXPECT_EQ(c->settingsPanel(), panel) << c->className() << ": made once";
    }
    EXPECT_TRUE(menu(head<KRStyleSettingsPolar>(0), "Grid Theta and/or R").popUpMenu());
    EXPECT_TRUE(menu(axis(), "Periodicity").popUpMenu());
    EXPECT_TRUE(plot->pointStyle().popUpMenu());
    EXPECT_TRUE(plot->thetaColumn().popUpMenu());
    EXPECT_TRUE(plot->iconView());
}

TEST_F(PolarPanels, PanelsMoveOnlyFromTheirOwnClassAndGoAgain) {
    auto plot = plotOf(1, 2);
    KRStyleSettingsPolar& style = head<KRStyleSettingsPolar>(0);
    KRCanvasSettingsPolar& canvas = head<KRCanvasSettingsPolar>(1);
    struct Case {
        DataDrawingCommand* command;
        DataDrawingCommand* other;
        const char* message;
    };
    for (const Case& c : {Case{&axis(), plot.get(), "Wrong type - KRAxisSettingsPolar"},
                          Case{&style, &axis(), "Wrong type - KRStyleSettingsPolar"},
                          Case{&canvas, &style, "Wrong type - KRCanvasSettingsPolar"},
                          Case{plot.get(), &canvas, "Wrong type - KRPlotCommandPolar"}}) {
        app_test::clearMessages();
        c.command->moveUIFrom(c.other);
        EXPECT_TRUE(app_test::received(c.message)) << c.message;
        EXPECT_FALSE(c.other->settingsPanel() == nullptr);
    }
    // Every control and view goes with disconnectUI; clearView does the same.
    axis().disconnectUI();
    EXPECT_FALSE(axis().panelExists());
    EXPECT_FALSE(axis().resetCropButton());
    EXPECT_FALSE(menu(axis(), "Periodicity").popUpMenu());
    style.clearView();
    EXPECT_FALSE(style.panelExists());
    EXPECT_FALSE(menu(style, "Grid Theta and/or R").popUpMenu());
    canvas.clearView();
    EXPECT_FALSE(canvas.panelExists());
    plot->clearView();
    EXPECT_FALSE(plot->panelExists());
    EXPECT_FALSE(plot->pointStyle().popUpMenu());
    EXPECT_FALSE(plot->thetaColumn().popUpMenu());
    EXPECT_FALSE(plot->iconView());
    EXPECT_FALSE(plot->panelViews().errorView);
}

TEST_F(PolarPanels, TheAxisPanelsResetButtonActsOnTheShownAxis) {
    axis().containingView();
    const auto& button = axis().resetCropButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->target(), &axis());
    EXPECT_TRUE(button->isHidden());
    auto* crop = dynamic_cast<KRRangeInputController*>(axis().objectWithName("Crop R"));
    crop->setRangeStringRecordUndo("1,5", false);
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_TRUE(axis().currentRCroppingRange().minR < -1e300);
    EXPECT_TRUE(button->isHidden());
}

// The axis's opened row lays its r crop's button out under the crop's
// field while "Crop R" leaves values out, and takes it away with the crop.
TEST_F(PolarPanels, TheAxisRowOffersToRemoveTheRCropWhileThereIsOne) {
    // The kinds' layouts, the main axes' among them, as the program registers them.
    KRCommandRegistry::shared();
    axis().containingListView();
    axis().setOpen(true);
    ASSERT_TRUE(axis().rowView() && axis().rowView()->viewToToggle());
    ASSERT_TRUE(axis().panelLayout());
    auto button = [&]() -> platform::Button* {
        platform::Button* found = nullptr;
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
    platform::RunLoop::main().drain();
    platform::Button* reset = button();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->target(), &axis());
    reset->click();
    EXPECT_TRUE(crop->allValues());
    platform::RunLoop::main().drain();
    EXPECT_FALSE(button());
}

TEST_F(PolarPanels, MarkerAndErrorStyleDecideWhichPlotControlsShow) {
    auto plot = plotOf(1, 2);
    plot->containingView();
    const auto& v = plot->panelViews();
    ASSERT_TRUE(v.inlinedPointStyle && v.pointFillColor && v.errorView && v.errorView2 && v.betweenView);
    struct Case {
        int32_t marker;
        bool inlineHidden, colourHidden, needColor, needWidth;
    };
    // The line is drawn: it always needs a width.
    for (const Case& c : {Case{1, true, false, false, true}, Case{2, false, false, true, true},
                          Case{3, false, true, true, true}, Case{24, false, true, true, true}}) {
        plot->pointStyle().setTagRecordUndo(c.marker, false);
        EXPECT_EQ(v.inlinedPointStyle->isHidden(), c.inlineHidden) << c.marker;
        EXPECT_EQ(v.pointFillColor->isHidden(), c.colourHidden) << c.marker;
        EXPECT_EQ(plot->lineStyle().needColor(), c.needColor) << c.marker;
        EXPECT_EQ(plot->lineStyle().needWidth(), c.needWidth) << c.marker;
    }
    // Without a line, solid markers need no width; others do for their outline.
    plot->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    plot->pointStyle().setTagRecordUndo(3, false);
    EXPECT_FALSE(plot->lineStyle().needWidth());
    plot->pointStyle().setTagRecordUndo(2, false);
    EXPECT_TRUE(plot->lineStyle().needWidth());

    // The error views show unless the style is "None", the panel growing with them.
    EXPECT_TRUE(v.errorView->isHidden());
    EXPECT_TRUE(v.errorView2->isHidden());
    const double closed = v.panel->height();
    plot->errorStyle().setTagRecordUndo(2, false);
    EXPECT_FALSE(v.errorView->isHidden());
    EXPECT_FALSE(v.errorView2->isHidden());
    EXPECT_EQ(v.panel->height(), closed + KRPlotCommandPolar::kErrorViewHeight);
    plot->errorStyle().setTagRecordUndo(3, false);
    EXPECT_EQ(v.panel->height(), closed + KRPlotCommandPolar::kErrorViewHeight) << "no change, no growth";
    plot->errorStyle().setTagRecordUndo(1, false);
    EXPECT_EQ(v.panel->height(), closed);
}

TEST_F(PolarPanels, TheMiniPanelShowsLineAndMarkerAndLetsThemGo) {
    auto plot = plotOf(1, 2);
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
    EXPECT_TRUE(mini->inlinedPointStyle->isHidden());
    EXPECT_FALSE(mini->pointColor->isHidden());
    plot->pointSize().setNumberStringRecordUndo("12", false);
    EXPECT_EQ(mini->pointSize->stringValue(), "12");
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(plot->miniViews());
}

TEST_F(PolarPanels, TheIconFollowsWhatIsDrawn) {
    auto plot = plotOf(1, 2);
    EXPECT_FALSE(plot->updateIcon()) << "no icon before the row shows";
    plot->containingView();
    auto icon = plot->iconView()->graphic();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->groupFrame().width, 32);
    EXPECT_FALSE(plot->plotIconChanged());
    using command_test::nodesOf;
    EXPECT_TRUE(nodesOf<VQDrawingExpressionText>(icon).empty());

    // A new marker type redraws it at once.
    plot->pointStyle().setTagRecordUndo(2, false);
    EXPECT_NE(plot->iconView()->graphic(), icon);
    EXPECT_FALSE(plot->plotIconChanged());

    // Only labels drawn: the two sample texts stand for them.
    plot->pointStyle().setTagRecordUndo(1, false);
    plot->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    const int64_t names = doc.addTexts({"a", "b", "c"});
    plot->labels().setSelectionRecordUndo(names, false);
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
    EXPECT_TRUE(std::isnan(plot->plotValueAtXLocation(3)));
    platform::Menu menu;
    EXPECT_FALSE(plot->addToContextMenuIfPointMatches(menu, {1, 1}));
    EXPECT_EQ(menu.numberOfItems(), 0);
}
