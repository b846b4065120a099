// The multi-column plot's settings panel "Plots Command" as a model: made
// on first use from a fresh twin whose views the command takes over — the
// controls of its settings, the colour-suggestion picker, the view list of
// the line rows and the two detail views for lines and markers — and the
// height the row list may take.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/ViewList/VQViewList.h"

void KRPlotsCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRPlotsCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->lineDetailView_ = std::make_shared<platform::View>();
    twin->pointDetailView_ = std::make_shared<platform::View>();
    twin->viewListForEntries_ = std::make_shared<VQViewList>();
    twin->panelPicker_ = KRColorSchemePicker::pickerWithDelegate(twin.get());
    twin->panelPicker_->setPresets(std::make_shared<platform::PopUpButton>());
    moveUIFrom(twin.get());
}

void KRPlotsCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    panelPicker_ = std::move(twin->panelPicker_);
    if (panelPicker_) panelPicker_->setController(this);
    viewListForEntries_ = std::move(twin->viewListForEntries_);
    lineDetailView_ = std::move(twin->lineDetailView_);
    pointDetailView_ = std::move(twin->pointDetailView_);
    panelView_ = std::move(twin->panelView_);
    if (viewListForEntries_) lineList().connectViewList(viewListForEntries_);
    movePanelSettingsFrom(*twin);
    currentSizeOfView_ = kRowHeight;
    markIconChanged();
    updateIcon();
    updateAllLineImages();
    updateFillColorVisibility();
    updatePointStyleVisibility();
    resetLinesInView();
    adjustView();
}

void KRPlotsCommand::disconnectUI() {
    // The gear menu keeps its own picker; the panel's goes with the panel.
    if (panelPicker_) panelPicker_->setController(nullptr);
    panelPicker_.reset();
    if (hasLineList()) lineList().disconnectViewList();
    for (const RowPtr& row : rows()) row->clearView();
    viewListForEntries_.reset();
    lineDetailView_.reset();
    pointDetailView_.reset();
    panelView_.reset();
    disconnectPanelSettings();
    DataDrawingCommand::disconnectUI();
}

void KRPlotsCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRPlotsCommand::adjustView() {
    KRLineListOwner::adjustView();
    // The row list takes the height of its rows.
    const double wanted = kRowHeight * double(std::max<int64_t>(1, numberOfRows()));
    if (wanted != currentSizeOfView_) currentSizeOfView_ = wanted;
}

std::vector<std::pair<std::string, KRInputController*>> KRPlotsCommand::rowSettingLines() const {
    std::vector<std::pair<std::string, KRInputController*>> lines;
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        const KRPlotSingleController& row = *all[i];
        const std::string n = i == 0 ? std::string() : " " + std::to_string(i + 1);
        lines.emplace_back("Values" + n, &row.column());
        // Named apart from the command's own "Line Color" and "Point Type",
        // which every row follows unless it sets its own.
        lines.emplace_back("Color" + n, &row.lineColorController());
        lines.emplace_back("Marker" + n, &row.pointType());
        lines.emplace_back("Marker Color" + n, &row.pointColorController());
        lines.emplace_back("Legend" + n, &row.legend());
    }
    return lines;
}

void KRPlotsCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != kAddPlotRowAction && action != kRemoveLastPlotRowAction) {
        KRDrawingCommand::performAction(action, sender);
        return;
    }
    if (KRDocumentLink* doc = document(); doc && doc->isReadOnly()) return;
    const std::vector<RowPtr> all = rows();
    if (all.empty()) return;
    if (action == kAddPlotRowAction) addLineAfter(*all.back());
    else removeLine(*all.back());
}

std::shared_ptr<platform::View> KRPlotsCommand::settingsPanel() {
    containingView();
    return panelView();
}
