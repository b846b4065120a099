#pragma once
// A button whose context menu is asked of its target.
#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"

class KRContextMenuButton;

// What the button's target answers (a target that does not gives no menu).
class KRContextMenuSource {
public:
    virtual ~KRContextMenuSource() = default;
    virtual std::shared_ptr<platform::Menu> contextMenuForButton(KRContextMenuButton& button) = 0;
};

class KRContextMenuButton : public platform::Button {
public:
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;
};
