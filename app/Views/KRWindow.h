#pragma once
// The document window and the panels of the program: Tab and Shift-Tab move
// the focus between the text fields in reading order.
#include "platform/UI/View.h"

class KRWindow : public platform::Window {
public:
    void selectKeyViewFollowingView(platform::View* view) override;
    void selectKeyViewPrecedingView(platform::View* view) override;
};

// A floating panel (inspectors and the like), with the same Tab order.
class KRPanel : public KRWindow {
public:
    KRPanel() { setFloatingPanel(true); }
};
