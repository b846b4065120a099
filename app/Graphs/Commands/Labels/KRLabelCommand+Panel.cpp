// The label's panels as models: the settings panel "Label Command" (made
// from a fresh twin whose controls the label takes over, with the button
// that copies the arrow settings to every label of the graph and the two
// menus whose items show arrows) and the mini panel "Mini Label Input" with
// the arrow's width, route, head, colour, head length and the font.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A pop-up with the menu's items, the current one selected.
std::shared_ptr<platform::PopUpButton> popUpFor(KRMenuInputController& input) {
    // Builds a separate pop-up with its own copy of the items, so the same input can show one in
    // the mini panel and another in the settings panel.
    auto popUp = std::make_shared<platform::PopUpButton>();
    input.copyMenuItemsInto(*popUp->menu());
    popUp->selectItemWithTag(input.whichTagSelected());
    return popUp;
}
}  // namespace

// ---- the mini panel ----

void KRLabelCommand::connectToMiniView() {
    // Drops the controls of an earlier mini panel first. The new ones are gathered in a local
    // value and stored at the end, which marks the label as connected.
    disconnectFromMiniView();
    MiniViews views;
    views.window = std::make_shared<platform::Window>();
    views.arrowSize = std::make_shared<platform::TextField>();
    views.arrowSize->setWindow(views.window);
    views.lineStyle = popUpFor(*lineStyle_);
    views.arrowStyle = popUpFor(*arrowStyle_);
    views.arrowType = popUpFor(*arrowType_);
    views.arrowColor = std::make_shared<KRColorSelectorView>();
    views.fontStyle = std::make_shared<KRFontButtonSelector>();
    views.title = "Label";
    arrowSize_->connectToMiniField(views.arrowSize);
    lineStyle_->connectToMini(views.lineStyle);
    // The items were copied as plain menu entries; this runs after the connection and updates the
    // copy belonging to this pop-up.
    updateLineStyleMenu(views.lineStyle.get());
    arrowStyle_->connectToMini(views.arrowStyle);
    updateArrowStyleMenu(views.arrowStyle.get());
    arrowColor_->connectToMini(views.arrowColor);
    fontStyle_->connectToMini(views.fontStyle);
    arrowType_->connectToMini(views.arrowType);
    // At this point miniViews_ is still empty, so a disconnectFromMiniView() reached through the
    // selection would return at once and leave the new connections in place.
    if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    miniViews_ = std::move(views);
}

void KRLabelCommand::disconnectFromMiniView() {
    // With no mini panel connected there is nothing to undo, which makes repeated calls harmless.
    if (!miniViews_) return;
    arrowSize_->connectToMiniField(nullptr);
    lineStyle_->connectToMini(nullptr);
    arrowStyle_->connectToMini(nullptr);
    arrowColor_->connectToMini(nullptr);
    backgroundColor_->connectToMini(nullptr);
    fontStyle_->connectToMini(nullptr);
    arrowType_->connectToMini(nullptr);
    // The inputs are detached before the views are released, so the label gives up its views last.
    miniViews_.reset();
}

// ---- the settings panel ----

void KRLabelCommand::containingView() {
    // Builds the controls once; later calls find the panel and return. The twin exists just during
    // this call: it gets a pop-up for each of its menus, a field for each of four numbers, a view
    // and a button, and hands them over before it is destroyed.
    if (panelExists()) return;
    auto twin = std::make_shared<KRLabelCommand>();
    // Both set-up steps come before the loops, which read the twin's inputs and dereference them.
    twin->createForCommandLine();
    twin->finishConnections();
    for (KRMenuInputController* menu : {twin->arrowType_.get(), twin->endType_.get(), twin->lineStyle_.get(),
                                        twin->arrowStyle_.get(), twin->backgroundOptions_.get(), twin->rotation_.get(),
                                        twin->labelAlignment_.get(), twin->arrowLocationType_.get()})
        menu->setPopUpMenu(popUpFor(*menu));
    for (KRNumberInputController* number : {twin->arrowSize_.get(), twin->arrowHeadSize_.get(),
                                            twin->outlineWidth_.get(), twin->rotationSpecified_.get()})
        number->setField(std::make_shared<platform::TextField>());
    twin->panelView_ = std::make_shared<platform::View>();
    twin->setAllButton_ = std::make_shared<platform::Button>();
    moveUIFrom(twin.get());
}

void KRLabelCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin) return;
    // Moving from itself would have the label give away its own view and button, so this case ends
    // here, as does an argument KRPanelTwin gives no twin for.
    if (twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    setAllButton_ = std::move(twin->setAllButton_);
    if (setAllButton_) {
        // The button must point at the label that now owns it, because the twin may be gone right
        // after the move. The action name is the one performAction compares with.
        setAllButton_->setTarget(this);
        setAllButton_->setAction("setAllLabels:");
    }
    // Done after the settings have moved, so the pop-ups updated are the ones this label has just
    // taken over.
    updateLineStyleMenu(lineStyle_->popUpMenu().get());
    updateArrowStyleMenu(arrowStyle_->popUpMenu().get());
}

void KRLabelCommand::disconnectUI() {
    disconnectPanelSettings();
    // The target is cleared just when it is still this label; a button that already serves another
    // target keeps it.
    if (setAllButton_ && setAllButton_->target() == this) setAllButton_->setTarget(nullptr);
    setAllButton_.reset();
    panelView_.reset();
}

void KRLabelCommand::clearView() {
    if (panelExists()) disconnectUI();
}

std::shared_ptr<platform::View> KRLabelCommand::settingsPanel() {
    // Builds the panel on first use, so callers need not call containingView() themselves.
    containingView();
    return panelView();
}
