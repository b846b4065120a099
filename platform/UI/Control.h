#pragma once
// Target and action: a control or menu item sends its action, a name such
// as "fieldChanged:", to its target when the user works it. The target is
// not owned; whoever makes itself a target clears that before it goes.
#include <string>

#include "platform/UI/View.h"

namespace platform {

class ActionSender;

class ControlTarget {
public:
    virtual ~ControlTarget() = default;
    virtual void performAction(const std::string& action, ActionSender& sender) = 0;
    // Asked to let go of a control that another target takes over.
    virtual void disconnectAsTargetFor(ActionSender& control) {}
};

class ActionSender {
public:
    virtual ~ActionSender() = default;

    ControlTarget* target() const { return target_; }
    void setTarget(ControlTarget* target) { target_ = target; }
    const std::string& action() const { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Sends the action to the target; false when there is none.
    bool sendAction() {
        if (!target_ || action_.empty()) return false;
        target_->performAction(action_, *this);
        return true;
    }

private:
    ControlTarget* target_ = nullptr;
    std::string action_;
    int tag_ = 0;
};

// A control: a view that sends actions and that can be disabled.
class Control : public View, public ActionSender {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = true;
};

}  // namespace platform
