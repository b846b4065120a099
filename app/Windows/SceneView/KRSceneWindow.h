#pragma once
// The window of a 3D scene read from a data file: the scene drawn large at
// the display's scale, a drag turning its camera (with Shift, widening or
// narrowing the field of view), and the camera's three values as fields
// below it (field of view, horizontal and vertical angle in degrees), each
// following the drags and taking a typed value on Return. A typed value
// that is no number, or lies outside the range a drag keeps the value in,
// is refused with a message below the fields and changes nothing. Zoom
// Window (a button, or the scene's context menu) opens the zoom window
// (KRSceneZoomWindow), which this window closes with it. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/UI/Control.h"
#include "shared/VQGL/XRMetalDrawingControllerWithZoom.h"

namespace platform {
class Button;
class TextField;
class Window;
}  // namespace platform
class KRSceneSettingFields;
class KRSceneView;
class KRSceneZoomWindow;
class VQGLGraphic;

class KRSceneWindow : public platform::ControlTarget, public XRMetalDrawingDelegate {
public:
    // The first scene stored in the data file at the path; none, with the
    // reason in *error, when the file cannot be read or holds no scene.
    static std::unique_ptr<KRSceneWindow> openFile(const std::string& path, std::string* error);
    KRSceneWindow(std::shared_ptr<VQGLGraphic> scene, const std::string& title);
    ~KRSceneWindow() override;
    KRSceneWindow(const KRSceneWindow&) = delete;
    KRSceneWindow& operator=(const KRSceneWindow&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    XRMetalDrawingControllerWithZoom& controller() { return controller_; }
    KRSceneView& view() const { return *view_; }
    // The refusal of the last typed value, empty when it was taken.
    const std::string& message() const;
    // The fields show the camera's values.
    void showCamera();

    // The zoom window, opened once (again after it was closed); none
    // while it is not open.
    void showZoomWindow();
    KRSceneZoomWindow* zoomWindow() const;
    void closeZoomWindow();
    // Whether the window is this one or its zoom window, open; Close there
    // closes that one (the scene's window its zoom window with it).
    bool shows(const platform::Window* window) const;
    void performClose(const platform::Window* window);

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The scene's context menu: the zoom window shown or closed.
    void aboutToRedraw(XRMetalDrawingView&) override {}
    std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const platform::Event& event) override;
    std::string className() const override { return "KRSceneWindow"; }

private:
    void zoomWindowClosed();

    std::string title_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KRSceneView> view_;
    std::shared_ptr<platform::TextField> message_;
    std::shared_ptr<platform::Button> zoomButton_;
    XRMetalDrawingControllerWithZoom controller_;
    std::unique_ptr<KRSceneSettingFields> camera_;
    std::unique_ptr<KRSceneZoomWindow> zoom_;
    bool closing_ = false;
};
