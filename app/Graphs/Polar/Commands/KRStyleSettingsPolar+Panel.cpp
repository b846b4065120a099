// The polar style sheet's settings panel "Style Definitions Polar" as a
// model: made on first use from a fresh twin whose controls the command
// takes over, and shown by its row while open.
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"

namespace {
[[maybe_unused]] const bool kKRStyleSettingsPolarPanelInRow = KRKindSettingsPanels::addKind<KRStyleSettingsPolar>();
}  // namespace

void KRStyleSettingsPolar::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRStyleSettingsPolar>(kRowWidth, kPanelHeight);
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
}

void KRStyleSettingsPolar::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    panelView_ = std::move(twin->panelView_);
}

void KRStyleSettingsPolar::disconnectUI() {
    KRDisconnectInputViews(*this);
    panelView_.reset();
    KRStyleSettings::disconnectUI();
}

void KRStyleSettingsPolar::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}
