#pragma once
// The window of a 3D scene read from a data file: the scene drawn large, a
// drag turning its camera (with Shift, widening or narrowing the field of
// view), and the camera's three values as fields below it (field of view,
// horizontal and vertical angle in degrees), each following the drags and
// taking a typed value on Return. A typed value that is no number, or lies
// outside the range a drag keeps the value in, is refused with a message
// below the fields and changes nothing. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/UI/Control.h"
#include "shared/VQGL/XRMetalDrawingControllerWithObject.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform
class KRSceneView;
class VQGLGraphic;

class KRSceneWindow : public platform::ControlTarget {
public:
    // The first scene stored in the data file at the path; none, with the
    // reason in *error, when the file cannot be read or holds no scene.
    static std::unique_ptr<KRSceneWindow> openFile(const std::string& path, std::string* error);
    KRSceneWindow(std::shared_ptr<VQGLGraphic> scene, const std::string& title);
    ~KRSceneWindow() override;
    KRSceneWindow(const KRSceneWindow&) = delete;
    KRSceneWindow& operator=(const KRSceneWindow&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    XRMetalDrawingControllerWithObject& controller() { return controller_; }
    KRSceneView& view() const { return *view_; }
    // The refusal of the last typed value, empty when it was taken.
    const std::string& message() const;
    // The fields show the camera's values.
    void showCamera();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    struct Setting {
        const char* key;
        const char* title;
        double low, high;
        std::shared_ptr<platform::TextField> field;
    };
    void take(Setting& setting);

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KRSceneView> view_;
    Setting settings_[3] = {{"Magnify", "Field of view", 2, 60, nullptr},
                            {"Horizontal", "Horizontal", -180, 180, nullptr},
                            {"Vertical", "Vertical", -90, 90, nullptr}};
    std::shared_ptr<platform::TextField> message_;
    XRMetalDrawingControllerWithObject controller_;
};
