#pragma once
// The button beside a token field that pops up the menu adding tokens and
// typesetter codes. It serves the input that is its field's target, else
// the input it was given. The menu pops up under the button as a context
// menu (PopUpMenus); headless, it is built, filled and kept. It draws a
// plus with an arrow pointing down.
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
    void mouseDown(const platform::Event&) override { mouseDown(); }
    // The field being edited keeps the keys: a token chosen goes in at its caret.
    bool refusesFirstResponder() const override { return true; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    const std::shared_ptr<platform::Menu>& poppedUpMenu() const { return menu_; }
    bool isHighlighted() const { return highlighted_; }

private:
    KRTokenInputController* tokenController_ = nullptr;
    std::weak_ptr<platform::TokenField> tokenField_;
    std::shared_ptr<platform::Menu> menu_;
    bool highlighted_ = false;
};
