// The polar axis's settings panel "Axis Command Polar" as a model, with its
// reset-crop button: made on first use from a fresh twin whose controls the
// command takes over, and shown by its row while open.
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "platform/UI/Button.h"

template class KRTwinPanelCommand<KRAxisSettingsPolar, DataDrawingCommand>;

void KRAxisSettingsPolar::giveTwinViews(KRAxisSettingsPolar& twin) {
    twin.setResetCropButton(std::make_shared<platform::Button>());
}

void KRAxisSettingsPolar::takeOverViews(KRAxisSettingsPolar& twin) { setResetCropButton(std::move(twin.resetCrop_)); }

void KRAxisSettingsPolar::letGoOfViews() {
    if (resetCrop_) resetCrop_->setTarget(nullptr);
    resetCrop_.reset();
}
