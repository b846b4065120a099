// The histogram's settings panel as a model (made on first use from a fresh
// twin whose controls the command takes over, with the statistics table
// whose data source is the command) and its compact row in the command list.
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"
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

namespace {
// The row of a histogram command shows the main part of its panel while open.
[[maybe_unused]] const bool kKRHistogramCommandPanelInRow = KRKindSettingsPanels::add([](DataDrawingCommand& command) {
    auto* kind = dynamic_cast<KRHistogramCommand*>(&command);
    if (!kind) return std::shared_ptr<platform::View>();
    kind->containingView();
    return kind->panel()->view;
});
}  // namespace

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
    const std::pair<KRColumnSelectorController*, KRColumnSelectorController*> columns[] = {
        {data_.get(), twin->data_.get()}, {weight_.get(), twin->weight_.get()},
        {hoverNames_.get(), twin->hoverNames_.get()}};
    for (auto [mine, theirs] : columns) mine->moveUIFrom(theirs);
    const std::pair<KRInputController*, KRInputController*> inputs[] = {
        {&fill_->fillStyle(), &twin->fill_->fillStyle()},
        {lineStyle_.get(), twin->lineStyle_.get()},
        {barType_.get(), twin->barType_.get()},
        {spacedBarWidth_.get(), twin->spacedBarWidth_.get()},
        {orientation_.get(), twin->orientation_.get()},
        {spacing_.get(), twin->spacing_.get()},
        {stepSize_.get(), twin->stepSize_.get()},
        {cropValues_.get(), twin->cropValues_.get()},
        {units_.get(), twin->units_.get()},
        {cdf_.get(), twin->cdf_.get()},
        {legend_.get(), twin->legend_.get()},
        {widthOption_.get(), twin->widthOption_.get()},
        {dateStep_.get(), twin->dateStep_.get()},
        {widthSlider_.get(), twin->widthSlider_.get()},
        {widthField_.get(), twin->widthField_.get()},
        {probabilityLineStyle_.get(), twin->probabilityLineStyle_.get()},
        {probabilityLines_.get(), twin->probabilityLines_.get()},
        {clipProbabilityLines_.get(), twin->clipProbabilityLines_.get()},
        {smoothPerBin_.get(), twin->smoothPerBin_.get()},
    };
    for (auto [mine, theirs] : inputs)
        if (theirs->hasConnectedUI()) mine->moveUIFrom(theirs);
    updateLineView();
    updateMiniTab();
    iconChangedFlag_ = true;
    updateIcon();
}

void KRHistogramCommand::disconnectUI() {
    for (KRColumnSelectorController* c : {data_.get(), weight_.get(), hoverNames_.get()}) c->disconnectUI();
    for (KRDependencyBase* input : std::initializer_list<KRDependencyBase*>{
             &fill_->fillStyle(), lineStyle_.get(), barType_.get(), spacedBarWidth_.get(), orientation_.get(),
             spacing_.get(), stepSize_.get(), cropValues_.get(), units_.get(), cdf_.get(), legend_.get(),
             widthOption_.get(), dateStep_.get(), widthSlider_.get(), widthField_.get(), probabilityLineStyle_.get(),
             probabilityLines_.get(), clipProbabilityLines_.get(), smoothPerBin_.get()})
        input->disconnectUI();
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
    compactRow_.stepSizeHidden = spacing_->whichTagSelected() == 1;
    if (!miniViews_) return;
    // The mini panel shows the control of the tab.
    auto show = [](const auto& view, bool shown) {
        if (view && view->isHidden() == shown) view->setHidden(!shown);
    };
    show(miniViews_->stepSize, compactRow_.tab == 0 && !compactRow_.stepSizeHidden);
    show(miniViews_->widthSlider, compactRow_.tab == 1);
    show(miniViews_->widthField, compactRow_.tab == 2);
}
