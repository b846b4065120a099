#pragma once
// The pop-up of a column setting. A press builds its selector's full menu
// before it opens; a press with the command key drags the chosen column
// out (a beep without one). Columns dragged over it (from the column list,
// another column pop-up or the table) are taken when they do not read the
// setting, and the pop-up then draws a drop border: the rectangle at
// (4, 2), 8 points narrower and 6 lower than the pop-up, corners of radius
// 3, in the control text colour at half opacity.
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"

class KRColumnLink;
class KRColumnSelectorController;

class KRColumnSelectorMenu : public platform::PopUpButton, public platform::DraggingSource {
public:
    // The selector the pop-up shows (its target); none without one.
    KRColumnSelectorController* selector() const;
    // Whether the menu opened (it is then built); the caller closes it with menuClosed().
    bool click(const platform::Event& event);
    void menuClosed();
    unsigned draggingSourceOperationMaskForLocal(bool local) override;

    // A drag over the pop-up: the column it carries is found from its source
    // (a row of the column list, another column pop-up, the table's titles,
    // cells or corner); any other source is refused.
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo&) override { draggingExited(); }
    bool performDragOperation(platform::DraggingInfo& info) override;
    static KRColumnLink* columnFromDragSource(const platform::View* source);

    // A column over the pop-up, with the view it comes from: whether it would be dropped.
    bool draggingEntered(KRColumnLink* column, const platform::View* source);
    void draggingExited() { setDrawDragBorder(false); }
    bool performDragOperation(KRColumnLink* column, const platform::View* source);
    bool drawDragBorder() const { return drawDragBorder_; }
    void setDrawDragBorder(bool flag);
    // The highlight drawn over the pop-up while a column is over it (pop-up coordinates).
    platform::GraphicsRect dragBorderRect() const;

private:
    bool drawDragBorder_ = false;
};
