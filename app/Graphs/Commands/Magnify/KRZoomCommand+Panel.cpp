// The Magnify command's settings panel "Zoom Command" as a model: made on
// first use from a fresh twin whose controls the command takes over, and
// shown by its row while open.
#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"

namespace {
[[maybe_unused]] const bool kKRZoomCommandPanelInRow = KRKindSettingsPanels::addKind<KRZoomCommand>();
}  // namespace

void KRZoomCommand::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRZoomCommand>(kRowWidth, kPanelHeight);
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
}

void KRZoomCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    panelView_ = std::move(twin->panelView_);
}

void KRZoomCommand::disconnectUI() {
    KRDisconnectInputViews(*this);
    panelView_.reset();
    KRDrawingCommand::disconnectUI();
}

void KRZoomCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}
