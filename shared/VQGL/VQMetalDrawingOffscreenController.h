#pragma once
// The reduced off-screen controller: the opaque render of a scene from its
// own camera and nothing else. It renders as the full controller does (the
// scene's pass picks how its colour target is stored).
#include <memory>

#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

class VQMetalDrawingOffscreenController {
public:
    // Opaque, w x h pixels of the frame truncated; none (reported) for a
    // refused size.
    std::shared_ptr<platform::BitmapImage> renderGraphic(VQGLGraphic& graphic, _Point2D frame) {
        return controller_.renderGraphic(graphic, frame);
    }

private:
    XRMetalDrawingOffscreenController controller_;
};
