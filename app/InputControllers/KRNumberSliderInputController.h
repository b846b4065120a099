#pragma once
// A number set with a slider between two bounds fixed by the owner (a
// smoothing radius as a fraction of the data's width, say), with the value
// text shown beside it (3 significant digits). This form has no range field:
// it is saved as the value alone, a number, and reads back only a finite
// number (nothing is clamped on reading, nothing is broadcast).
#include <optional>
#include <string>

#include "app/InputControllers/KRInputController.h"

class KRNumberSliderInputController : public KRInputController {
public:
    // initWithMin:max:value:valueString:
    KRNumberSliderInputController(double minimum, double maximum, double value, std::string valueString = {});
    std::string className() const override { return "KRNumberSliderInputController"; }

    double number() const { return currentSliderValue_; }
    double minValue() const { return minSliderValue_; }
    double maxValue() const { return maxSliderValue_; }
    const std::string& valueString() const { return contentOfValue_; }
    // The bounds only; the value is not clamped.
    void setMinValue(double value) { minSliderValue_ = value; }
    void setMaxValue(double value) { maxSliderValue_ = value; }
    // A finite value clamped into the bounds, shown with 3 significant digits,
    // then broadcast; a value that is not finite is ignored. The undo step
    // restores the value before.
    void setNumberRecordUndo(double value, bool recordUndo);
    // The same clamping and text, without undo step or broadcast.
    void setDoubleValue(double value);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    double minSliderValue_, maxSliderValue_, currentSliderValue_;
    std::string contentOfValue_;
};
