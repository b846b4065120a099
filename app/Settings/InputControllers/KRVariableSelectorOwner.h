#pragma once
// What a variable setting asks the object it is used inside, when that
// object takes part: whether a variable may be chosen, a variable just made
// from the setting's menu (before it is chosen, so that the owner can fill
// it, a scheme from the owner's column), and a choice the user made there.
// An owner that is not one gets the defaults: every accepted variable is
// allowed, and nothing is told.
#include <cstdint>
#include <string>

class KRVariableLink;
class KRVariableSelectorController;

class KRVariableSelectorOwner {
public:
    virtual ~KRVariableSelectorOwner() = default;
    // 1 allow, -1 no opinion (allowed), anything else refuse (with a reason when one is set).
    virtual int32_t variableSelectorAllowVariableReason(KRVariableSelectorController& selector,
                                                        KRVariableLink& variable, std::string& reason) {
        return -1;
    }
    virtual void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {}
    virtual void userSelectedANewVariable(KRVariableSelectorController& selector) {}
};
