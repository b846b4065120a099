// The polar canvas's settings panel "Canvas Settings Polar" as a model: made
// on first use from a fresh twin whose controls the command takes over, and
// shown by its row while open.
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"

namespace {
[[maybe_unused]] const bool kKRCanvasSettingsPolarPanelInRow = KRKindSettingsPanels::addKind<KRCanvasSettingsPolar>();
}  // namespace

void KRCanvasSettingsPolar::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRCanvasSettingsPolar>(kRowWidth, kPanelHeight);
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
}

void KRCanvasSettingsPolar::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    panelView_ = std::move(twin->panelView_);
}

void KRCanvasSettingsPolar::disconnectUI() {
    KRDisconnectInputViews(*this);
    panelView_.reset();
    KRCanvasSettings::disconnectUI();
}

void KRCanvasSettingsPolar::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}
