/*
 * Sets the state before sending the action, so the target reads the new one; restoring a saved
 * state sends nothing.
 */
#include "platform/UI/Button.h"

namespace platform {

void Button::click() {
    state_ = isRadio() || state_ == kOff ? kOn : kOff;
    sendAction();
}

PropertyList Button::propertyList() const { return PropertyList::string(state_ != 0 ? "On" : "Off"); }

void Button::fillFromPropertyList(const PropertyList& value) {
    if (!value.isString()) return;
    state_ = value.asString() == "On" ? kOn : kOff;
}

}  // namespace platform
