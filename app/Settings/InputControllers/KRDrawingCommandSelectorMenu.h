#pragma once
// The pop-up of a drawing-command setting. A click rebuilds its selector's
// menu before it opens (a click with the command key held opens nothing);
// a command row dragged over it is taken when the selector would accept
// the command, and the pop-up then draws a drop border.
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"

class KRCommandLink;
class KRDrawingCommandSelector;

class KRDrawingCommandSelectorMenu : public platform::PopUpButton {
public:
    static constexpr const char* kDragType = "KRCommand";

    // The selector the pop-up reports to (its target); none without one.
    KRDrawingCommandSelector* selector() const;
    // Whether the menu opened (it is then rebuilt); the caller closes it with menuClosed().
    bool click(const platform::Event& event);
    void menuClosed();

    // A command row over the pop-up: whether it would be dropped. (The
    // view's own drop operations stay for other drags.)
    using platform::PopUpButton::draggingEntered;
    using platform::PopUpButton::draggingExited;
    using platform::PopUpButton::performDragOperation;
    bool draggingEntered(KRCommandLink* command);
    void draggingExited() { setDrawDragBorder(false); }
    bool performDragOperation(KRCommandLink* command);
    bool drawDragBorder() const { return drawDragBorder_; }
    void setDrawDragBorder(bool flag) { drawDragBorder_ = flag; }
    // The border drawn while an accepted command is over the pop-up (pop-up coordinates).
    platform::GraphicsRect dragBorderRect() const;

    // The toolkit's drops: only a row of a graph's command list is taken;
    // the command is the list's entry for that row.
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override { draggingExited(); }
    bool performDragOperation(platform::DraggingInfo& info) override;

private:
    bool drawDragBorder_ = false;
};
