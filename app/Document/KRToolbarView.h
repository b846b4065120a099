#pragma once
// The view of a popover button in the toolbar: 24 x 24 points at the small
// control size, 32 x 32 at any other.
#include "platform/UI/Control.h"

class KRToolbarView : public platform::Control {
public:
    enum class ControlSize { Regular, Small, Mini };
    ControlSize controlSize() const { return size_; }
    void setControlSize(ControlSize size);

private:
    ControlSize size_ = ControlSize::Regular;
};
