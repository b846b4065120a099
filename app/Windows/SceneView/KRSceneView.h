#pragma once
// A 3D scene's view on a display: each pass of the window draws a frame
// through the view's controller and lays the picture it presented into the
// window. A drag turns the camera as the scene view's own drag loop does;
// when it ends, the view says so.
#include <functional>

#include "shared/VQGL/XRMetalDrawingView.h"

class KRSceneView : public XRMetalDrawingView {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    // Called after each drag (the camera may have moved).
    void setDragEnded(std::function<void()> ended) { dragEnded_ = std::move(ended); }

private:
    std::function<void()> dragEnded_;
};
