#pragma once
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQMagnifiedView.h"

// A view of the window models as the loupe sees it: on the screen that
// shows most of its window, in its own coordinates.
class VQMagnifiedPlatformView : public platform::View, public VQMagnifiedView {
public:
    std::optional<platform::Screen> screenForMagnification() const override;
    platform::GraphicsPoint convertScreenPointToMagnifiedView(platform::GraphicsPoint point) const override;
    platform::GraphicsRect boundsForMagnification() const override { return bounds(); }
};
