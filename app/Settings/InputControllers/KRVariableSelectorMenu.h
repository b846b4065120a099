#pragma once
// The pop-up of a variable setting. A click rebuilds its selector's menu
// before it opens; a variable row dragged over it is taken when the
// selector would accept the variable, and the pop-up then draws a drop
// border (the rectangle at (4, 2), 8 points narrower and 6 lower than the
// pop-up, corners of radius 3, in the control text colour at half opacity).
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"

class KRVariableLink;
class KRVariableSelectorController;

class KRVariableSelectorMenu : public platform::PopUpButton {
public:
    // The selector the pop-up reports to (its target); none without one.
    KRVariableSelectorController* selector() const;
    // Whether the menu opened (it is then rebuilt); the caller closes it with menuClosed().
    bool click(const platform::Event& event);
    void menuClosed();

    // A variable row over the pop-up: whether it would be dropped. (The
    // view's own drop operations stay for other drags.)
    using platform::PopUpButton::draggingEntered;
    using platform::PopUpButton::draggingExited;
    using platform::PopUpButton::performDragOperation;
    bool draggingEntered(KRVariableLink* variable);
    void draggingExited() { setDrawDragBorder(false); }
    bool performDragOperation(KRVariableLink* variable);
    bool drawDragBorder() const { return drawDragBorder_; }
    void setDrawDragBorder(bool flag) { drawDragBorder_ = flag; }

private:
    bool drawDragBorder_ = false;
};
