// The histogram's settings panel as a model (made on first use from a fresh
// twin whose controls the command takes over, with the statistics table
// whose data source is the command) and its compact row in the command list.
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The row of a histogram command shows the main part of its panel while open.
std::shared_ptr<platform::View> KRHistogramCommand::settingsPanel() {
    containingView();
    return panel()->view;
}

void KRHistogramCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRHistogramCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    Panel panel;
    panel.view = std::make_shared<platform::View>();
    panel.stepSizeView = std::make_shared<platform::View>();
    panel.typeTabView = std::make_shared<platform::TabView>();
    for (const char* tab : {"Bins", "Slider", "Field"}) panel.typeTabView->addTab(std::string(tab), tab);
    panel.actualStepField = std::make_shared<platform::TextField>();
    panel.statisticsTable = std::make_shared<platform::View>();
    twin->panel_ = std::move(panel);
    for (KRColumnSelectorController* c : {twin->data_.get(), twin->weight_.get(), twin->hoverNames_.get()})
        c->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    moveUIFrom(twin.get());
}

void KRHistogramCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRHistogramCommand*>(other);
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    if (twin == this) return;
    panel_ = std::move(twin->panel_);
    twin->panel_.reset();
    movePanelSettingsFrom(*twin);
    updateLineView();
    updateMiniTab();
    iconChangedFlag_ = true;
    updateIcon();
}

void KRHistogramCommand::disconnectUI() {
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fill_->fillStyle().disconnectUI();
    panel_.reset();
}

void KRHistogramCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRHistogramCommand::updateLineView() { compactRow_.lineViewShown = lineStyle_->lineStyleSpecified(); }

void KRHistogramCommand::updateMiniTab() {
    if (barType_->whichTagSelected() == kSmooth)
        compactRow_.tab = widthOption_->whichTagSelected() == 1 ? 1 : 2;
    else
        compactRow_.tab = 0;
    // The step size is used only once the spacing is chosen: its line shows from then on.
    compactRow_.stepSizeHidden = spacing_->whichTagSelected() == 1;
    stepSize_->setHidden(compactRow_.stepSizeHidden);
    showLineNamesOfShownControls();
    if (!miniViews_) return;
    // The mini panel shows the control of the tab.
    auto show = [](const auto& view, bool shown) {
        if (view && view->isHidden() == shown) view->setHidden(!shown);
    };
    show(miniViews_->stepSize, compactRow_.tab == 0 && !compactRow_.stepSizeHidden);
    show(miniViews_->widthSlider, compactRow_.tab == 1);
    show(miniViews_->widthField, compactRow_.tab == 2);
}
