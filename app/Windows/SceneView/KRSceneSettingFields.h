#pragma once
// A row of labelled fields, each a value of a scene view controller's
// property list (a camera angle, the zoom box's centre or size): each shows
// the controller's value and takes a typed one on Return. A typed value that
// is no number, or lies outside the range the field allows, is refused with
// a message (the field shows the controller's value again) and changes
// nothing. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"

namespace platform {
class TextField;
class View;
}  // namespace platform
class XRMetalDrawingControllerWithObject;

class KRSceneSettingFields : public platform::ControlTarget {
public:
    struct Setting {
        const char* key;    // of the controller's property list
        const char* title;
        const char* unit;   // for the messages ("degrees"), may be empty
        double low, high;
    };
    // A camera's field of view and angles, under the keys given.
    static std::vector<Setting> cameraSettings(const char* magnify, const char* horizontal, const char* vertical);
    // The red line of the refusals, along the bottom of a window this wide.
    static std::shared_ptr<platform::TextField> messageLine(double width);

    // The fields laid into the view from the left, labels above them; the
    // message goes to `message` (a label of the owner).
    KRSceneSettingFields(XRMetalDrawingControllerWithObject& controller, std::vector<Setting> settings,
                         platform::View& into, double left, double width, double gap,
                         std::shared_ptr<platform::TextField> message);
    ~KRSceneSettingFields() override;
    KRSceneSettingFields(const KRSceneSettingFields&) = delete;
    KRSceneSettingFields& operator=(const KRSceneSettingFields&) = delete;

    // The fields show the controller's values (those being edited excepted).
    void show();
    // What a value taken changes beyond the controller (a redraw asked for).
    void setTaken(std::function<void()> taken) { taken_ = std::move(taken); }
    // Where the next view may go, right of the fields.
    double right() const { return right_; }
    const std::vector<std::shared_ptr<platform::TextField>>& fields() const { return fields_; }

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    static std::string shortText(double value);

private:
    void take(size_t index);

    XRMetalDrawingControllerWithObject& controller_;
    std::vector<Setting> settings_;
    std::vector<std::shared_ptr<platform::TextField>> fields_;
    std::shared_ptr<platform::TextField> message_;
    std::function<void()> taken_;
    double right_ = 0;
};
