#pragma once
// The strip drawn behind a settings panel's header row.
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"

class VQSettingsViewHeader : public platform::View {
public:
    // The system's unemphasized selected-content background.
    static constexpr platform::GraphicsColor kFill{0.86, 0.86, 0.86, 1};
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
};
