#pragma once
// A numeric setting set with a slider: a value between a minimum and a
// maximum, a field that shows the value with 3 significant digits and takes
// a typed one (a number or an expression), and optionally a range field
// whose text gives the bounds as two numbers or expressions. While the
// slider is dragged every value is broadcast and the graph follows; the
// whole drag is one undo step, "Slider Change", recorded by a call on the
// main run loop once the drag's events are handled.
//
// Bounds given at creation are valid from the start; a range text is valid
// when it gives two finite numbers in increasing order, and an invalid one
// disables the controls and keeps bounds and value.
//
// Saved as the value alone, or, with a range field or a range text, as a
// dictionary with "Range", "Min", "Max", "Slider Value", "Enabled" (the
// range's validity) and "Value" (the value text). Both forms are read
// whatever controls are connected.
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"

class KRNumberSliderInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    KRNumberSliderInputController() = default;
    KRNumberSliderInputController(double min, double max, double value, std::optional<std::string> valueString = {});
    ~KRNumberSliderInputController() override;
    std::string className() const override { return "KRNumberSliderInputController"; }

    double number() const { return currentSliderValue_; }
    double minValue() const { return minSliderValue_; }
    double maxValue() const { return maxSliderValue_; }
    const std::optional<std::string>& valueString() const { return contentOfValue_; }
    // What the value field shows: the value text, else the value formatted.
    std::string shownValueText() const;
    const std::optional<std::string>& rangeString() const { return valueOfRange_; }
    bool sliderIsValid() const { return sliderIsValid_; }
    bool localValidity() const { return sliderIsValid_; }

    // A program's change: a non-finite value is ignored; the value is kept within the bounds.
    void setNumberRecordUndo(double value, bool recordUndo);
    // The same without undo step and broadcast.
    void setDoubleValue(double value);
    // Refused while a range field is connected (its text gives the bounds). The value is not moved.
    void setMinValue(double value);
    void setMaxValue(double value);
    void setRangeStringRecordUndo(const std::string& text, bool recordUndo);

    // Everything an undo step restores.
    platform::PropertyList currentValueState() const;
    void setValueState(const platform::PropertyList& state);
    // The undo and redo step.
    void changeValueState(const platform::PropertyList& state);

    // Controls (not owned).
    void setSlider(const std::shared_ptr<platform::Slider>& slider);
    // The fields of a panel as it is loaded (the template input's outlets).
    void setValueField(const std::shared_ptr<platform::TextField>& field);
    void setRangeField(const std::shared_ptr<platform::TextField>& field);
    void connectToMiniSlider(const std::shared_ptr<platform::Slider>& slider);
    // A slider of a settings line: it shows the value and bounds and sets the value.
    void connectSlider(const std::shared_ptr<platform::Slider>& slider);
    bool gestureGoesOn() const override;
    std::shared_ptr<platform::Slider> slider() const { return slider_.lock(); }
    std::shared_ptr<platform::Slider> miniSlider() const { return miniSlider_.lock(); }
    std::shared_ptr<platform::TextField> valueField() const { return valueField_.lock(); }
    std::shared_ptr<platform::TextField> rangeField() const { return range_.lock(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return range_.lock() || slider_.lock(); }
    std::shared_ptr<platform::Window> window() const;
    bool shouldNotOverwriteCompletion() const override { return true; }

    // Actions.
    void sliderChanged(platform::Slider& sender);
    void mouseWasReleased(const platform::PropertyList& stateBefore);
    void valueChanged(platform::TextField& field);
    void rangeChanged(platform::TextField& field);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Editing in the fields.
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void discardEditing() override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    double clamped(double value) const;
    static std::string formatted(double value);
    // The value field shows the value; its text becomes the value text.
    void showValueText(double value);
    void showInSliders(platform::Slider* except = nullptr);
    void enableControls();
    // The edit cycle of a user's change: false (and the controls show the
    // value again) on a read-only document or a locked owner.
    bool userMayChange(platform::View* control);
    template <class F>
    void asUserChange(F&& change);
    void takeControls(KRNumberSliderInputController& from);
    void adoptSlider(platform::Slider& slider);
    void adoptValueField(const std::shared_ptr<platform::TextField>& field);
    void adoptRangeField(const std::shared_ptr<platform::TextField>& field);

    std::weak_ptr<platform::Slider> slider_;
    std::weak_ptr<platform::Slider> miniSlider_;
    double currentSliderValue_ = 0;
    bool sliderIsValid_ = false;
    double minSliderValue_ = 0, maxSliderValue_ = 0;
    std::weak_ptr<platform::TextField> valueField_;
    std::optional<std::string> contentOfValue_;
    std::weak_ptr<platform::TextField> range_;
    std::optional<std::string> valueOfRange_;
};
