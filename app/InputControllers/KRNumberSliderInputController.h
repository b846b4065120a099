#pragma once
// A numeric setting set with a slider: a value between a minimum and a
// maximum, a text field that shows the value (3 significant digits) and
// takes a typed one, and optionally a range field whose text gives the
// bounds as two numbers or expressions. While the slider is dragged every
// new value is broadcast at once, but the whole drag is one undo step
// "Slider Change", recorded once the mouse is released.
//
// Saved as the value alone (a number) without a range field; with one as
// {"Range", "Min", "Max", "Slider Value", "Enabled", "Value"}.
#include <memory>
#include <optional>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"

class KRNumberSliderInputController : public KRInputController {
public:
    // initWithMin:max:value:valueString: (no value text: initWithMin:max:value:).
    KRNumberSliderInputController(double minimum, double maximum, double value,
                                  std::optional<std::string> valueText = std::nullopt);
    ~KRNumberSliderInputController() override;
    std::string className() const override { return "KRNumberSliderInputController"; }

    // ---- value ----
    std::optional<double> number() const { return currentSliderValue_; }
    double minValue() const { return minSliderValue_; }
    double maxValue() const { return maxSliderValue_; }
    const std::string& valueText() const { return contentOfValue_; }
    const std::string& rangeText() const { return valueOfRange_; }
    // A non-finite value is ignored; the value is held inside the bounds.
    void setNumberRecordUndo(double value, bool recordUndo);
    // The same without undo step and without broadcast.
    void setDoubleValue(double value);
    // Refused (without a report) while a range field is connected.
    void setMinValue(double value);
    void setMaxValue(double value);
    // Two finite numbers in increasing order make the range valid.
    void setRangeStringRecordUndo(const std::string& text, bool recordUndo);
    bool sliderIsValid() const { return sliderIsValid_; }
    bool localValidity() const { return sliderIsValid_; }

    // ---- undo ----
    // {"Range", "Min", "Max", "Slider Value", "Value String", "Enabled", "Slider Is Valid"}.
    platform::PropertyList currentValueState() const;
    void setValueState(const platform::PropertyList& state);
    // The undo and redo step.
    void changeValueState(const platform::PropertyList& state);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- controls and their actions ----
    void sliderChanged(platform::Slider& slider);
    // The end of a drag: one undo step with the state from before it.
    void mouseWasReleased(const platform::PropertyList& stateBefore);
    void valueChanged(platform::TextField& field);
    void rangeChanged(platform::TextField& field);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void setSlider(const std::shared_ptr<platform::Slider>& slider);
    void setValueField(const std::shared_ptr<platform::TextField>& field);
    void setRangeField(const std::shared_ptr<platform::TextField>& field);
    void connectToMiniSlider(const std::shared_ptr<platform::Slider>& slider);
    const std::shared_ptr<platform::Slider>& slider() const { return slider_; }
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    const std::shared_ptr<platform::TextField>& rangeField() const { return range_; }
    std::shared_ptr<platform::Slider> miniSlider() const { return miniSlider_.lock(); }
    // "Wrong type - %@" for a template of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return range_ != nullptr || slider_ != nullptr; }
    void setDocument(KRDocumentLink* document) override;
    bool commitEditing() override;
    bool shouldNotOverwriteCompletion() const override { return true; }
    // Whether an end-of-drag step is waiting.
    bool haveAddedCallback() const { return haveAddedCallback_; }

    // ---- property list ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

private:
    static std::string format(double value);
    double clamped(double value) const;
    void showInSliders(double value);
    void showInSliderBounds();
    void enableControls(bool enabled);
    void scheduleMouseRelease(const platform::PropertyList& stateBefore);
    void cancelMouseRelease();

    std::shared_ptr<platform::Slider> slider_;
    std::weak_ptr<platform::Slider> miniSlider_;
    double currentSliderValue_ = 0;
    bool sliderIsValid_ = false;
    double minSliderValue_ = 0, maxSliderValue_ = 1;
    std::shared_ptr<platform::TextField> valueField_;
    std::string contentOfValue_;
    std::shared_ptr<platform::TextField> range_;
    std::string valueOfRange_;
    bool haveAddedCallback_ = false;
};
