// The colour ramp's row in the definitions list: a line of controls per
// interval (its range, its start colour, the ramp between its colours, its
// end colour, the end slider and the minus and plus buttons), then the
// scale, the default colour and the preview of the whole ramp. Every
// control changes the variable through its inputs and lines, so a change
// is one undo step and the commands that use the ramp hear of it.
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRSchemeRowControls.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"

namespace ramp_row {

// The line the end slider moves the border of, while it is alive.
class EndSliderDelegate : public KRSliderPopUpDelegate {
public:
    // Forwards the slider's questions to the line. When the line is gone each answer falls back to
    // something harmless: no change allowed, an invalid range, the value 0, the proposed value as
    // it came, no document.
    explicit EndSliderDelegate(const std::shared_ptr<KRColorRampVariableSingleLine>& line) : line_(line) {}
    bool answersSliderQuestion(Question question) const override {
        return question != Question::NumberInputController && question != Question::AllowPopUpSlider;
    }
    bool allowChangeToUI() override {
        auto line = line_.lock();
        return line && line->allowInteractiveChange();
    }
    VQBoundingRange rangeForPopUpSlider(KRSliderPopUp&) override {
        auto line = line_.lock();
        return line ? line->rangeForPopUpSlider() : VQBoundingRangeCreateInvalid();
    }
    double currentValueForSlider(KRSliderPopUp&) override {
        auto line = line_.lock();
        return line ? line->currentValueForSlider() : 0;
    }
    double valueForSliderRangeProposedValue(KRSliderPopUp&, const VQBoundingRange& range, double proposed) override {
        auto line = line_.lock();
        return line ? line->valueForSliderRangeProposedValue(range, proposed) : proposed;
    }
    void sliderNewValueFirstTime(KRSliderPopUp&, double value, bool firstTime) override {
        if (auto line = line_.lock()) line->sliderNewValueFirstTime(value, firstTime);
    }
    KRDocumentLink* document() override {
        auto line = line_.lock();
        return line ? line->document() : nullptr;
    }

private:
    // Weak, so that a slider still on screen does not keep a removed line alive.
    std::weak_ptr<KRColorRampVariableSingleLine> line_;
};

// Widths of a line's fixed controls.
constexpr double kWell = 24, kSwatch = 26, kSlider = 14, kButton = 18;

}  // namespace ramp_row

// The flag is stored as well as applied because the slider may not exist yet; rowControls reads it
// when it builds one.
void KRColorRampVariableSingleLine::setSliderHidden(bool hidden) {
    sliderHidden_ = hidden;
    if (auto slider = sliderView_.lock()) slider->setHidden(hidden);
}

std::shared_ptr<platform::View> KRColorRampVariableSingleLine::rowControls() {
    using namespace KRSchemeRowControls;
    using Line = KRColorRampVariableSingleLine;
    // The callbacks below capture this weak pointer, as the controls may outlive the line and must
    // not keep it alive. Each locks it again on use.
    const std::weak_ptr<Line> self = std::static_pointer_cast<Line>(shared_from_this());
    // Serves both colour wells: the getter and setter come in as member pointers, so the start and
    // end colours share the same checks. A well whose line is gone shows a default VQColor.
    auto well = [self](const VQColor& (Line::*get)() const, void (Line::*set)(const VQColor&, bool)) {
        return colorWell(
            [self, get] {
                auto line = self.lock();
                return line ? ((*line).*get)() : VQColor();
            },
            [self, set](const VQColor& color) {
                // The change is dropped when the line is gone or does not allow interactive
                // changes; otherwise it is recorded for undo.
                if (auto line = self.lock(); line && line->allowInteractiveChange()) ((*line).*set)(color, true);
            });
    };
    auto swatch = drawingView([self](double w, double h) {
        auto line = self.lock();
        return line ? line->swatchForWidth(w, h) : nullptr;
    });
    // The delegate is handed over by unique_ptr, so it belongs to the slider side and not to the
    // line.
    std::shared_ptr<KRSliderPopUp> slider = endSlider(std::make_unique<ramp_row::EndSliderDelegate>(self.lock()));
    slider->setHidden(sliderHidden_);
    // Remembered so that setSliderHidden can reach the slider later. Building the controls again
    // replaces it, and only the newest slider then follows the flag.
    sliderView_ = slider;
    auto minus = lineButton(
        "Minus",
        [self] {
            // The locked pointer also holds the line for the length of the call, so removing it
            // from the list cannot destroy it while its own method is running.
            if (auto line = self.lock()) line->removeLine();
        },
        minusButtonEnabled());
    auto plus = lineButton("Plus", [self] {
        if (auto line = self.lock()) line->addLine();
    });
    return lineOf({{settingField(*range_), 0},
                   {well(&Line::startColor, &Line::setStartColorRecordUndo), ramp_row::kWell},
                   {swatch, ramp_row::kSwatch},
                   {well(&Line::endColor, &Line::setEndColorRecordUndo), ramp_row::kWell},
                   {slider, ramp_row::kSlider},
                   {minus, ramp_row::kButton},
                   {plus, ramp_row::kButton}},
                  0, kLineWidth);
}

std::vector<KRVariable::RowLine> KRColorRampVariable::rowLines() {
    using namespace KRSchemeRowControls;
    std::vector<RowLine> lines;
    for (const KRColorRampVariableSingleLine::Ptr& line : allLines()) lines.push_back({"", line->rowControls()});
    // The tags are a contract with logarithmic(), which tests for 2; renumbering the choices here
    // would change the scale the ramp is built with.
    lines.push_back({"Scale", choicePopUp(*linOrLog_, KRMenuOf({{"Linear", 1}, {"Logarithmic", 2}}))});
    // Weak for the same reason as in the lines. In the callbacks below the local called ramp is
    // this variable, not the KRColorRamp it builds.
    const std::weak_ptr<KRColorRampVariable> self = std::static_pointer_cast<KRColorRampVariable>(shared_from_this());
    lines.push_back({"Default", colorWell(
                                    [self] {
                                        auto ramp = self.lock();
                                        return ramp ? ramp->defaultColor() : VQColor();
                                    },
                                    [self](const VQColor& color) {
                                        // Passing true makes the change an undo step; the setter
                                        // itself ignores a colour equal to the present one.
                                        if (auto ramp = self.lock(); ramp && ramp->allowInteractiveChange())
                                            ramp->setDefaultColorRecordUndo(color, true);
                                    })});
    // Drawn from the variable at the size asked for, so it shows the ramp as built from the
    // current lines. A variable that is gone gives no drawing.
    lines.push_back({"Preview", drawingView([self](double w, double h) {
                         auto ramp = self.lock();
                         return ramp ? ramp->previewForSize(w, h) : nullptr;
                     })});
    return lines;
}
