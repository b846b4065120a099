/*
 * Keeps a stepper and a number setting together: the setting's number is loaded into the stepper,
 * the base class steps it, and the stepper, being its own target, writes the result to the field
 * and sends the field's action.
 */
#include "app/Model/CommandBase/KRNumberStepper.h"

#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/TextField.h"

KRNumberStepper::KRNumberStepper(KRNumberInputController& number, std::shared_ptr<platform::TextField> field,
                                 double min, double max, double step)
    : number_(number), field_(field) {
    setLimits(min, max);
    setIncrement(step);
    setTarget(this);
    setAction("numberStepped:");
    setAccessibilityLabel("Stepper");
    showSetting();
}

KRNumberStepper::~KRNumberStepper() { setTarget(nullptr); }

void KRNumberStepper::showSetting() {
    if (std::optional<double> value = number_.number(); value && *value != this->value()) setValue(*value);
}

void KRNumberStepper::drawRect(platform::GraphicsContext&, const platform::GraphicsRect&) { showSetting(); }

void KRNumberStepper::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "numberStepped:") {
        // Loaded before the base class acts, so a step starts from what the setting holds, not
        // from what was last shown.
        showSetting();
        Stepper::performAction(action, sender);
        return;
    }
    // With the field gone the step is dropped, and showSetting puts the old number back.
    std::shared_ptr<platform::TextField> field = field_.lock();
    if (field) {
        field->setStringValue(KRInputSupport::standardNumberText(value()));
        field->sendAction();
    }
    // Refused or taken, the stepper shows what the setting holds.
    showSetting();
}
