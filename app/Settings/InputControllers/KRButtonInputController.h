#pragma once
// A yes/no setting shown as a check box, optionally also as a check box in
// the mini panel and as a checkable menu item.
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"

class KRButtonInputController : public KRInputController {
public:
    explicit KRButtonInputController(bool selected = false) : buttonSelected_(selected) {}
    ~KRButtonInputController() override;
    std::string className() const override { return "KRButtonInputController"; }

    // Takes the control's state and hidden state as the value.
    void setButton(const std::shared_ptr<platform::Button>& button);
    // Shows the value in the control.
    void connectButton(const std::shared_ptr<platform::Button>& button);
    void connectToMini(const std::shared_ptr<platform::Button>& button);
    // Takes over another check-box input's control ("This is nil" for none,
    // "Wrong type - %@" for another kind of input).
    void moveUIFrom(KRDependencyBase* other) override;
    // Takes over a check box built for a template.
    void moveUIFromControl(const std::shared_ptr<platform::Button>& button);
    void disconnectUI() override;
    bool hasConnectedUI() const override { return button_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return button_ ? button_->window() : nullptr; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }

    void setHidden(bool hidden);
    bool isHidden() const { return buttonHidden_; }
    void setSelectionRecordUndo(bool selected, bool recordUndo);
    // The undo and redo step.
    void setSelection(const platform::PropertyList& value);
    bool selected() const { return buttonSelected_; }

    // The edit cycle of a click on the check box or the menu item.
    void buttonToggled(platform::ActionSender& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void addToSubmenu(platform::Menu& menu, const std::string& title);

    platform::PropertyList propertyList(const platform::PropertyList& context) override { return platform::PropertyList::boolean(buttonSelected_); }
    // A number or boolean only; no undo step, no broadcast.
    void setFromPropertyList(const platform::PropertyList& value) override;

    bool answers(KROwnerQuestion question) const override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void showValue();
    void adopt(const std::shared_ptr<platform::Button>& button);
    platform::Button* miniButton() const { return miniButton_.lock().get(); }

    std::shared_ptr<platform::Button> button_;
    std::weak_ptr<platform::Button> miniButton_;
    bool buttonSelected_ = false;
    bool buttonHidden_ = false;
};
