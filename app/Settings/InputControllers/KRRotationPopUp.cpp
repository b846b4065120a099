/*
 * Opens the dial for a number field: each press finds the number input behind the field, takes
 * range, starting angle and snapping from it, and starts a drag that edits it.
 */
#include "app/Settings/InputControllers/KRRotationPopUp.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool KRRotationPopUp::mouseDown(bool optionKey) {
    auto field = numberField_.lock();
    platform::ControlTarget* target = field ? field->target() : nullptr;
    auto* input = dynamic_cast<KRNumberInputController*>(target);
    if (!input) {
        std::string kind = "none";
        if (auto* node = dynamic_cast<KRDependencyBase*>(target))
            kind = node->className();
        else if (target)
            kind = typeid(*target).name();
        VQMessageCenter::addMessage("rotation target doesn't respond the the proper methods - " + kind);
        return false;
    }
    const VQBoundingRange range = input->floatingSliderRange();
    if (!range.couldBeFound) {
        platform::Application::beep();
        return false;
    }
    // Open or wide ranges are cut to one turn: 0 to infinity becomes 0 to 180.
    setMinAngleMaxAngle(std::max(-180.0, range.minR), std::min(180.0, range.maxR));
    double angle = input->floatingSliderValue();
    // Whole turns are dropped first, then the rest is limited. With a maximum of 180, 450 becomes
    // 90, while 350 stays 350 and ends at 180.
    if (angle > maxAngle()) angle = std::fmod(angle, 360.0);  // the remainder keeps the sign
    if (angle > maxAngle()) angle = maxAngle();
    setAngle(angle);
    if (KRInputOwner* owner = input->ownerAnswering(KROwnerQuestion::ShouldSnapTo15Angles))
        setSnap(owner->shouldSnapTo15Angles(*input));
    auto shared = std::dynamic_pointer_cast<KRNumberInputController>(input->shared_from_this());
    return openPopUp(optionKey, shared);
}
