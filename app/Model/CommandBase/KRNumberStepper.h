#pragma once
// The stepper beside a number setting's field: a click on + or − puts the
// next step's number in the field and enters it there, as if typed, so the
// step is the setting's own entry (one undo step, refused in a read-only or
// locked document). The stepper reads the setting's number before each
// step and when drawn, so what it steps from is what the setting holds now.
#include <memory>
#include <string>

#include "platform/UI/Stepper.h"

class KRNumberInputController;
namespace platform {
class TextField;
}

class KRNumberStepper : public platform::Stepper {
public:
    KRNumberStepper(KRNumberInputController& number, std::shared_ptr<platform::TextField> field, double min, double max,
                    double step);
    ~KRNumberStepper() override;

    // The setting's number now (a text that is no number: the stepper's own value stays).
    void showSetting();
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    KRNumberInputController& number_;
    std::weak_ptr<platform::TextField> field_;
};
