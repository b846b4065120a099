// The pie command's settings view "Pie Command" as a model (made on first
// use from a fresh twin whose controls and palette picker the pie takes
// over), and its click-option view "Pie Command - Clicks".
#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

void KRPieCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRPieCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->colorSchemePicker_ = KRColorSchemePicker::pickerWithDelegate(twin.get());
    twin->colorSchemePicker_->setPresets(std::make_shared<platform::PopUpButton>());
    moveUIFrom(twin.get());
}

void KRPieCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    colorSchemePicker_ = std::move(twin->colorSchemePicker_);
    if (colorSchemePicker_) colorSchemePicker_->setController(this);
}

void KRPieCommand::disconnectUI() {
    disconnectPanelSettings();
    if (colorSchemePicker_) colorSchemePicker_->setController(nullptr);
    colorSchemePicker_.reset();
    panelView_.reset();
    // The row of the command list lets go of its controls too.
    DataDrawingCommand::disconnectUI();
}

void KRPieCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRPieCommand::loadViewForClickOptions() {
    if (clickOptionsView_) disconnectViewForClickOptions();
    clickOptionsView_ = KRClickOptionRowsView({
        {"Overwrite With Row", overwriteWithRowNumber_.get(), overwriteRowNumberVariable_.get()},
        {"Overwrite With Name", overwriteWithName_.get(), overwriteNameVariable_.get()},
        {"Overwrite With Label", overwriteWithLabel_.get(), overwriteLabelVariable_.get()}});
    if (KRDocumentLink* doc = document()) doc->updateAllOutOfDateMenus();
}

void KRPieCommand::disconnectViewForClickOptions() {
    if (!clickOptionsView_) return;
    for (const auto& box : {overwriteWithRowNumber_, overwriteWithName_, overwriteWithLabel_}) box->disconnectUI();
    for (const auto& variable : {overwriteRowNumberVariable_, overwriteNameVariable_, overwriteLabelVariable_})
        variable->disconnectUI();
    clickOptionsView_.reset();
}

std::shared_ptr<platform::View> KRPieCommand::settingsPanel() {
    containingView();
    return panelView();
}
