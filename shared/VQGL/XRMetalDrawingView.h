#pragma once
// The view of a 3D scene as a headless model: it holds the GPU target its
// frames are drawn into (as many pixels a point as the display it is shown
// on has; one headless), asks its delegate for a frame
// when it is displayed, keeps the presented picture, and turns a left-button
// drag and magnify gestures into camera changes for its delegate.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/Gpu/GpuRenderPass.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"

namespace platform {
class BitmapImage;
}  // namespace platform
class XRMetalDrawingView;

// What a view's drawing delegate (the object that supplies the scene) is told.
class XRMetalDrawingDelegate {
public:
    virtual ~XRMetalDrawingDelegate() = default;
    virtual void aboutToRedraw(XRMetalDrawingView& view) = 0;
    // The context menu for a mouse event, or no menu; a delegate that
    // offers none answers nothing at all (the default).
    virtual std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const platform::Event&) {
        return std::nullopt;
    }
    // Its class, as messages name it.
    virtual std::string className() const { return "XRMetalDrawingDelegate"; }
};

// The view's delegate: a scene view controller.
class XRMetalDrawingViewDelegate {
public:
    virtual ~XRMetalDrawingViewDelegate() = default;
    virtual void drawInMTKView(XRMetalDrawingView& view) = 0;
    // One step of a drag: the distance moved since the last step, in window
    // coordinates (y up); the argument lives for one drag.
    virtual void sendCameraChange(platform::GraphicsPoint distance, const platform::Event& event,
                                  XRMetalDrawingView& view, platform::PropertyList& argument) = 0;
    virtual void sendCameraZoomChange(double magnification, const platform::Event& event,
                                      XRMetalDrawingView& view) = 0;
    // Who supplies the scene, and with it the context menu.
    virtual XRMetalDrawingDelegate* drawingDelegate() const { return nullptr; }
};

class XRMetalDrawingView : public platform::View {
public:
    void setDelegate(XRMetalDrawingViewDelegate* delegate) { delegate_ = delegate; }
    XRMetalDrawingViewDelegate* delegate() const { return delegate_; }

    // What the controller configures.
    void setDevice(std::shared_ptr<platform::GpuDevice> device) { device_ = std::move(device); }
    const std::shared_ptr<platform::GpuDevice>& device() const { return device_; }
    void setClearColor(std::array<float, 4> color) { clearColor_ = color; }
    std::array<float, 4> clearColor() const { return clearColor_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    void setEnableSetNeedsDisplay(bool enable) { enableSetNeedsDisplay_ = enable; }
    bool enableSetNeedsDisplay() const { return enableSetNeedsDisplay_; }

    // Device pixels per point of the frames (at least 1); a change asks for a redraw.
    void setBackingScaleFactor(double scale);
    double backingScaleFactor() const { return scale_; }

    // Draws one frame through the delegate when a redraw was asked for.
    bool displayIfNeeded();
    // The pass of the next frame into a target of the view's size in
    // pixels; none
    // without a device or for an empty view.
    platform::GpuRenderPassDescriptor* currentRenderPassDescriptor();
    // Keeps the frame drawn into the current pass as the shown picture.
    void presentDrawable();
    const std::shared_ptr<platform::BitmapImage>& presentedImage() const { return presented_; }
    int framesPresented() const { return framesPresented_; }

    // A left-button press: the drag loop, until the mouse goes up. With
    // Control held the press is the base view's (no camera change).
    void mouseDown(const platform::Event& event) override;
    void magnifyWithEvent(double magnification, const platform::Event& event);
    // Pops up the drawing delegate's menu for the event in the small
    // system font; a delegate without menus is reported. Answers no menu.
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;

private:
    XRMetalDrawingViewDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::GpuDevice> device_;
    std::array<float, 4> clearColor_{0, 0, 0, 1};
    bool paused_ = false, enableSetNeedsDisplay_ = false;
    double scale_ = 1;
    std::unique_ptr<platform::GpuRenderTarget> target_;
    platform::GpuRenderPassDescriptor pass_;
    std::shared_ptr<platform::BitmapImage> presented_;
    int framesPresented_ = 0;
};
