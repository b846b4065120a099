// The polar axis's settings panel "Axis Command Polar" as a model, with its
// reset-crop button: made on first use from a fresh twin whose controls the
// command takes over, and shown by its row while open.
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"
#include "platform/UI/Button.h"

namespace {
[[maybe_unused]] const bool kKRAxisSettingsPolarPanelInRow = KRKindSettingsPanels::addKind<KRAxisSettingsPolar>();
}  // namespace

void KRAxisSettingsPolar::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRAxisSettingsPolar>(kRowWidth, kPanelHeight);
        twin->setResetCropButton(std::make_shared<platform::Button>());
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
}

void KRAxisSettingsPolar::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    panelView_ = std::move(twin->panelView_);
    // The reset-crop button now acts on this command and follows its crop.
    setResetCropButton(std::move(twin->resetCrop_));
}

void KRAxisSettingsPolar::disconnectUI() {
    KRDisconnectInputViews(*this);
    if (resetCrop_) resetCrop_->setTarget(nullptr);
    resetCrop_.reset();
    panelView_.reset();
    DataDrawingCommand::disconnectUI();
}

void KRAxisSettingsPolar::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}
