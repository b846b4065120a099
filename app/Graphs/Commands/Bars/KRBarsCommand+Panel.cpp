// The bars command's panels as models: the settings panel (made from a fresh
// twin whose controls the command takes over, with the two error views that
// show only while error bars are drawn) and the mini panel with the line
// style, the bar type and the fill.
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The height of the two error views together.
constexpr double kErrorViewsHeight = 24;
}  // namespace

void KRBarsCommand::updateErrorView() {
    // Without a panel there is nothing to show or hide. finishConnections relies on this when it
    // calls here for a command that has no views yet.
    if (!errorView_ || !errorView2_) return;
    const bool hidden = errorStyle_->whichTagSelected() == 1;
    // Only a real change may go on. The height below is adjusted by a difference, so repeating the
    // same state would add or subtract 24 again on each call.
    if (hidden == errorViewsHidden_) return;
    errorViewsHidden_ = hidden;
    errorView_->setHidden(hidden);
    errorView2_->setHidden(hidden);
    toggleViewHeight_ += hidden ? -kErrorViewsHeight : kErrorViewsHeight;
    if (!hidden && panelView_) panelView_->scrollRectToVisible({-2, -2, 4, 4});
}

// Makes the panel on first use and does nothing once it exists. The twin needs its controls and
// connections before moveUIFrom can take them over.
void KRBarsCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRBarsCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    twin->panelView_ = std::make_shared<platform::View>();
    twin->errorView_ = std::make_shared<platform::View>();
    twin->errorView2_ = std::make_shared<platform::View>();
    // The views and the flag must agree from the start. When the twin's views are taken over,
    // updateErrorView sees them as hidden and, if this command draws error bars, shows them and
    // adds the 24 once.
    for (auto* view : {twin->errorView_.get(), twin->errorView2_.get()}) view->setHidden(true);
    twin->errorViewsHidden_ = true;
    twin->viewForColorPicker_ = std::make_shared<platform::View>();
    twin->viewForNegativePositive_ = std::make_shared<platform::View>();
    moveUIFrom(twin.get());
}

void KRBarsCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRBarsCommand*>(other);
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // Guards against a command taking over from itself, where there is nothing to transfer.
    if (twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    errorView_ = std::move(twin->errorView_);
    errorView2_ = std::move(twin->errorView2_);
    // The flag and the height describe the state of the views just moved, so they have to travel
    // together with them.
    errorViewsHidden_ = twin->errorViewsHidden_;
    toggleViewHeight_ = twin->toggleViewHeight_;
    viewForColorPicker_ = std::move(twin->viewForColorPicker_);
    viewForNegativePositive_ = std::move(twin->viewForNegativePositive_);
    // The two colour views belong to entries of the fill menu and have to be attached to this
    // command's own fill input. finishConnections does the same if the views are already there.
    if (viewForColorPicker_) fill_->fillStyle().setViewForTag(viewForColorPicker_, kFillColorScheme);
    if (viewForNegativePositive_) fill_->fillStyle().setViewForTag(viewForNegativePositive_, kFillNegPos);
    // Without the flag updateIcon would return the stored icon.
    iconChangedFlag_ = true;
    updateIcon();
    // This comes last because it compares this command's error style with the hidden state taken
    // over above.
    updateErrorView();
}

void KRBarsCommand::disconnectUI() {
    disconnectPanelSettings();
    panelView_.reset();
    errorView_.reset();
    errorView2_.reset();
    viewForColorPicker_.reset();
    viewForNegativePositive_.reset();
    // Matches the state in which containingView makes new error views, which start out hidden.
    errorViewsHidden_ = true;
}

void KRBarsCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRBarsCommand::addToContextMenu(platform::Menu& menu) {
    KRDocumentLink* doc = document();
    // A document can refuse the change, and the menu then stays as it is. A command without a
    // document is not held back.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList::dictionary())) return;
    if (KRMenuInputController* style = fontStyle_->fontStyle()) style->addToContextMenuWithTitle(menu, "Font");
}

// ---- the mini panel ----

void KRBarsCommand::connectToMiniView() {
    // Lets go of the controls of an earlier mini panel first, so that one set at most is
    // connected.
    disconnectFromMiniView();
    MiniViews views;
    views.window = std::make_shared<platform::Window>();
    views.lineStyle = std::make_shared<platform::PopUpButton>();
    views.barType = std::make_shared<platform::PopUpButton>();
    views.fill = std::make_shared<platform::PopUpButton>();
    views.title = "Bar Graph";
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(views.lineStyle);
    barType_->connectToMini(views.barType);
    fill_->fillStyle().connectToMini(views.fill);
    // The button is put in its window before the window makes it first responder.
    views.barType->setWindow(views.window);
    views.window->makeFirstResponder(views.barType.get());
    miniViews_ = std::move(views);
}

void KRBarsCommand::disconnectFromMiniView() {
    // A call without a mini panel changes nothing, which is what lets connectToMiniView call this
    // each time.
    if (!miniViews_) return;
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(nullptr);
    barType_->connectToMini(nullptr);
    fill_->fillStyle().connectToMini(nullptr);
    miniViews_.reset();
}

std::shared_ptr<platform::View> KRBarsCommand::settingsPanel() {
    // The panel is built when it is first asked for.
    containingView();
    return panelView();
}
