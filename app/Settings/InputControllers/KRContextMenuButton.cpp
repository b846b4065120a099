/*
 * The cast decides the answer: a target that is not a KRContextMenuSource yields null.
 */
#include "app/Settings/InputControllers/KRContextMenuButton.h"

std::shared_ptr<platform::Menu> KRContextMenuButton::menuForEvent(const platform::Event&) {
    auto* source = dynamic_cast<KRContextMenuSource*>(target());
    return source ? source->contextMenuForButton(*this) : nullptr;
}
