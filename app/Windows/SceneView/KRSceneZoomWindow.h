#pragma once
// The zoom window of a 3D scene's window: the zoom view of the scene's
// controller, which shows a cube-shaped part of the scene (the zoom box)
// from a camera of its own. A drag in it turns that camera (Shift-drag
// widens or narrows its field of view); below it the zoom camera's three
// values and the zoom box's centre (0 to 1 across the scene's box on each
// axis) and size (a fraction of the box's largest extent) as fields that
// follow the drags and take typed values. While it is open the scene's
// window shows the zoom box, which a drag on it moves and a Shift-drag
// makes larger or smaller. Closing it (Escape, Close, the close box) takes
// the zoom view from the controller: the scene is shown as before.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Control.h"

namespace platform {
class Button;
class TextField;
class Window;
}  // namespace platform
class KRSceneSettingFields;
class KRSceneView;
class XRMetalDrawingControllerWithZoom;

class KRSceneZoomWindow : public platform::ControlTarget {
public:
    // Connects a new zoom view to the controller and shows the window;
    // `closed` runs once the window closed.
    KRSceneZoomWindow(XRMetalDrawingControllerWithZoom& controller, const std::string& title,
                      std::function<void()> closed);
    ~KRSceneZoomWindow() override;
    KRSceneZoomWindow(const KRSceneZoomWindow&) = delete;
    KRSceneZoomWindow& operator=(const KRSceneZoomWindow&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    KRSceneView& view() const { return *view_; }
    // The refusal of the last typed value, empty when it was taken.
    const std::string& message() const;
    // The fields show the controller's zoom values.
    void showValues();
    void close();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void closing();

    XRMetalDrawingControllerWithZoom& controller_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KRSceneView> view_;
    std::shared_ptr<platform::TextField> message_;
    std::shared_ptr<platform::Button> closeButton_;
    std::unique_ptr<KRSceneSettingFields> camera_, box_;
    std::function<void()> closed_;
    bool connected_ = false;
};
