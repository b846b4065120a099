// The bracket's settings panel "Bracket Command" as a model: made on first
// use from a fresh twin whose controls the bracket takes over.
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

// Does nothing when the panel exists, so it can be called before every use. Otherwise it builds
// the controls on a temporary twin and hands them over in the last step; the twin itself goes away
// on return.
void KRBracketCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRBracketCommand>();
    // Both calls come before the loops, which use the twin's input controllers directly.
    twin->createForCommandLine();
    twin->finishConnections();
    for (KRMenuInputController* menu : {twin->labelPosition_.get(), twin->positionType_.get(), twin->bracketType_.get(),
                                        twin->horizontalConnector_.get(), twin->verticalConnector_.get()}) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        menu->copyMenuItemsInto(*popUp->menu());
        // The items must be copied in first, since a tag can be selected only once its item is in
        // the menu.
        popUp->selectItemWithTag(menu->whichTagSelected());
        menu->setPopUpMenu(popUp);
    }
    for (KRNumberInputController* number :
         {twin->lineWidth_.get(), twin->labelOffset_.get(), twin->horizontalPixelOffset_.get(),
          twin->horizontalCoordinate_.get(), twin->axisOffset_.get(), twin->axisHeight_.get(),
          twin->verticalPixelOffset_.get(), twin->verticalCoordinate_.get()})
        number->setField(std::make_shared<platform::TextField>());
    for (KRPointInputController* point : {twin->startingPointHoriz_.get(), twin->endingPointHoriz_.get(),
                                          twin->startingPointVert_.get(), twin->endingPointVert_.get()})
        point->setField(std::make_shared<platform::TextField>());
    for (KRRangeInputController* range : {twin->axisRangeHoriz_.get(), twin->axisRangeVert_.get()})
        range->setField(std::make_shared<platform::TextField>());
    // The view has to be there before moveUIFrom, which passes it on to this bracket.
    twin->panelView_ = std::make_shared<platform::View>();
    moveUIFrom(twin.get());
}

// Takes over the panel of another bracket, leaving that one without a view. Nothing happens when
// KRPanelTwin finds no twin or when the twin is this object.
void KRBracketCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    // Without the flag updateIcon would return the cached icon, drawn from the settings before the
    // move.
    iconChangedFlag_ = true;
    updateIcon();
}

// Lets go of the controls before the view is released.
void KRBracketCommand::disconnectUI() {
    disconnectPanelSettings();
    panelView_.reset();
}

void KRBracketCommand::clearView() {
    if (panelExists()) disconnectUI();
}

// Builds the panel on demand, so callers needn't call containingView first.
std::shared_ptr<platform::View> KRBracketCommand::settingsPanel() {
    containingView();
    return panelView();
}
