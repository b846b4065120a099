// The stock command's settings view "Stocks" as a model: made on first use
// from a fresh twin whose controls the command takes over.
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "platform/UI/View.h"

void KRStockCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRStockCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    moveUIFrom(twin.get());
}

void KRStockCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
}

void KRStockCommand::disconnectUI() {
    disconnectPanelSettings();
    panelView_.reset();
}

void KRStockCommand::clearView() {
    if (panelExists()) disconnectUI();
}

std::shared_ptr<platform::View> KRStockCommand::settingsPanel() {
    containingView();
    return panelView();
}
