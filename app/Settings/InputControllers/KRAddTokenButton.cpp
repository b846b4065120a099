#include "app/Settings/InputControllers/KRAddTokenButton.h"

#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRAddTokenButton::~KRAddTokenButton() = default;

std::shared_ptr<platform::Menu> KRAddTokenButton::mouseDown() {
    KRTokenInputController* input = nullptr;
    if (auto field = tokenField_.lock()) input = dynamic_cast<KRTokenInputController*>(field->target());
    if (!input) input = tokenController_;
    if (!input) {
        VQMessageCenter::seriousErrorMessage("Not connected");
        return nullptr;
    }
    menu_ = input->addTokensMenu();
    highlighted_ = true;
    menu_->open();
    highlighted_ = false;
    return menu_;
}
