// The range command's settings view "Range Command" as a model: made on
// first use from a fresh twin whose controls the command takes over, with
// the mask tabs and the colour-scheme view the fill menu shows for its
// scheme entry.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {
// The mask tabs: the row mask for intervals from columns, none otherwise.
constexpr int kColumnTab = 0;
constexpr int kConstantTab = 1;
}  // namespace

void KRRangeCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRRangeCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->xminmax_->setField(std::make_shared<platform::TextField>());
    twin->yminmax_->setField(std::make_shared<platform::TextField>());
    KRGiveInputViews(twin->fillType_->fillStyle());
    for (KRColumnSelectorController* c : {twin->xStart_.get(), twin->xEnd_.get(), twin->yStart_.get(),
                                          twin->yEnd_.get(), twin->colorBasedOn_.get()})
        c->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    twin->panelView_ = std::make_shared<platform::View>();
    twin->viewForMask_ = std::make_shared<platform::TabView>();
    twin->viewForMask_->addTab(std::string("Column"), "Column");
    twin->viewForMask_->addTab(std::string("Constant"), "Constant");
    twin->viewForColorPicker_ = std::make_shared<platform::View>();
    moveUIFrom(twin.get());
}

void KRRangeCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    viewForMask_ = std::move(twin->viewForMask_);
    viewForColorPicker_ = std::move(twin->viewForColorPicker_);
    // The scheme's controls show only while the fill is the scheme's.
    fillType_->fillStyle().setViewForTag(viewForColorPicker_, kSchemeFill);
    updateMaskTab();
    iconChangedFlag_ = true;
}

void KRRangeCommand::disconnectUI() {
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fillType_->fillStyle().disconnectUI();
    panelView_.reset();
    viewForMask_.reset();
    viewForColorPicker_.reset();
}

void KRRangeCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRRangeCommand::updateMaskTab() {
    if (!viewForMask_) return;
    const int tab = xKind() == kColumns || yKind() == kColumns ? kColumnTab : kConstantTab;
    if (viewForMask_->indexOfSelectedTab() != tab) viewForMask_->selectTabAtIndex(tab);
}

std::shared_ptr<platform::View> KRRangeCommand::settingsPanel() {
    containingView();
    return panelView();
}
