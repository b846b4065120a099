#pragma once
// The button beside a token field that pops up the menu adding tokens and
// typesetter codes. It serves the input that is its field's target, else
// the input it was given. Headless, the menu it would pop up is built,
// filled and kept.
#include <memory>

#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TokenField.h"

class KRTokenInputController;

class KRAddTokenButton : public platform::Control {
public:
    ~KRAddTokenButton() override;

    // The input the button serves (not owned: the input clears it before it goes).
    void setTokenController(KRTokenInputController* input) { tokenController_ = input; }
    KRTokenInputController* tokenController() const { return tokenController_; }
    void setTokenField(const std::shared_ptr<platform::TokenField>& field) { tokenField_ = field; }
    std::shared_ptr<platform::TokenField> tokenField() const { return tokenField_.lock(); }

    // The user presses the button: the add menu pops up. None, with
    // "Not connected" reported, when the button serves no input.
    using platform::View::mouseDown;
    std::shared_ptr<platform::Menu> mouseDown();
    const std::shared_ptr<platform::Menu>& poppedUpMenu() const { return menu_; }
    bool isHighlighted() const { return highlighted_; }

private:
    KRTokenInputController* tokenController_ = nullptr;
    std::weak_ptr<platform::TokenField> tokenField_;
    std::shared_ptr<platform::Menu> menu_;
    bool highlighted_ = false;
};
