#pragma once
// A headless slider: its bounds and value. The value is kept inside the
// bounds while the minimum is not above the maximum.
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"

namespace platform {

class Slider : public Control {
public:
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double doubleValue() const { return value_; }
    void setMinValue(double value);
    void setMaxValue(double value);
    void setDoubleValue(double value);
    // The user moves the knob: the value changes and the action is sent.
    void userSets(double value) {
        setDoubleValue(value);
        sendAction();
    }
    // Whether the user holds the knob: the values sent meanwhile are one
    // gesture, whose end is the release.
    bool isTracking() const { return tracking_; }
    void setTracking(bool tracking) { tracking_ = tracking; }

    // The saved form: {"MaxValue", "MinValue", "CurrentValue"}. Restoring
    // sets the maximum, then the minimum, then the value, each only when its
    // key holds a number; anything but a dictionary is ignored.
    PropertyList propertyList() const;
    void fillFromPropertyList(const PropertyList& value);

private:
    double clamp(double value) const;
    double min_ = 0, max_ = 1, value_ = 0;
    bool tracking_ = false;
};

}  // namespace platform
