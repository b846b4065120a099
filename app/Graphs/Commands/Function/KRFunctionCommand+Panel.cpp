// The function command's panels as models: the settings panel (made from a
// fresh twin whose controls the command takes over, with the list of
// constant rows that shows itself only while it holds rows) and the mini
// panel with the line type, the interval and the function.
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The height of an empty list of rows, which is hidden.
constexpr double kEmptyListHeight = 1;
// The space the list takes beyond its rows once it shows.
constexpr double kListMargin = 8;

std::shared_ptr<platform::TextField> fieldIn(const std::shared_ptr<platform::Window>& window) {
    auto field = std::make_shared<platform::TextField>();
    field->setWindow(window);
    return field;
}
}  // namespace

// ---- the mini panel ----

void KRFunctionCommand::connectToMiniView() {
    disconnectFromMiniView();
    MiniViews views;
    views.window = std::make_shared<platform::Window>();
    views.lineStyle = std::make_shared<platform::PopUpButton>();
    views.range = fieldIn(views.window);
    views.function = fieldIn(views.window);
    views.title = "Function";
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(views.lineStyle);
    range_->connectToMiniField(views.range);
    function_->connectToMiniField(views.function);
    views.function->selectText();
    views.window->makeFirstResponder(views.function.get());
    miniViews_ = std::move(views);
}

void KRFunctionCommand::disconnectFromMiniView() {
    if (!miniViews_) return;
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(nullptr);
    range_->connectToMiniField(nullptr);
    function_->connectToMiniField(nullptr);
    miniViews_.reset();
}

// ---- the settings panel ----

void KRFunctionCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRFunctionCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    for (KRFunctionInputController* input : {twin->function_.get(), twin->fillFromFunction_.get()})
        input->setField(std::make_shared<platform::TextField>());
    for (KRRangeInputController* input : {twin->range_.get(), twin->cropY_.get()})
        input->setField(std::make_shared<platform::TextField>());
    twin->panelView_ = std::make_shared<platform::View>();
    twin->specifiedFunctionView_ = std::make_shared<platform::View>();
    twin->specifiedFunctionView_->setFrameSize(0, kEmptyListHeight);
    twin->specifiedFunctionView_->setHidden(true);
    moveUIFrom(twin.get());
}

void KRFunctionCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin) return;
    if (twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    specifiedFunctionView_ = std::move(twin->specifiedFunctionView_);
    toggleViewHeight_ = twin->toggleViewHeight_;
    specifiedFunctionController_->resetViews();
    dynamicConstantsUpToDate_ = false;
    iconChangedFlag_ = true;
}

void KRFunctionCommand::disconnectUI() {
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fill_->fillStyle().disconnectUI();
    for (const ConstantPtr& row : constants()) row->clearView();
    panelView_.reset();
    specifiedFunctionView_.reset();
}

void KRFunctionCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRFunctionCommand::changeViewHeightBy(platform::View& view, double h) {
    const double now = view.height(), before = now - h;
    if (before == kEmptyListHeight && now != kEmptyListHeight) view.setHidden(false);
    if (now == kEmptyListHeight && before != kEmptyListHeight) view.setHidden(true);
    double change = h;
    if (before == kEmptyListHeight) change += kListMargin;
    if (now == kEmptyListHeight) change -= kListMargin;
    toggleViewHeight_ += change;
}

std::shared_ptr<platform::View> KRFunctionCommand::settingsPanel() {
    containingView();
    return panelView();
}
