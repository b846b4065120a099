#pragma once
// The row view of one entry in a draggable list: one column of the column
// list, one variable, one drawing command, one group marker. It draws the
// entry's selection frame, border, left bracket and side colour bar, turns a
// mouse press into either a selection click or a drag of the entry, forwards
// arrow keys and the delete and duplicate actions to the list controller (its
// delegate), shows the context menu a subclass supplies, and, for group rows,
// accepts drops onto itself on behalf of the entry that owns it.
//
// Everything the view draws and every hit test uses its box: the frame less
// the empty space kept on the right (room for a note button). The view is
// not flipped. Main thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"

namespace platform {
class Menu;
class MenuItem;
}  // namespace platform
class VQDragViewDelegate;
class VQDragViewOwner;

class VQDragView : public platform::View, public platform::DraggingSource {
public:
    using Clock = std::chrono::steady_clock;
    using ClockFunction = std::function<Clock::time_point()>;

    // A press that moves more than this far is a drag.
    static constexpr double kDragThreshold = 6;
    // How long a drop hovers before the owner hears of it.
    static constexpr std::chrono::seconds kHoverTime{1};
    // What each declared type of a drag holds: no data travels on the
    // pasteboard, the receiver finds the entries through the drag source.
    static constexpr const char* kPlaceholder = "Nothing";
    // The font size of the context menu (the small control size).
    static constexpr double kSmallControlFontSize = 11;

    VQDragView();
    ~VQDragView() override;

    // ---- state ----
    bool entryIsSelected() const { return entryIsSelected_; }
    virtual void setEntryIsSelected(bool selected);
    bool removeThis() const { return removeThis_; }
    void askForRemoval() { removeThis_ = true; }
    VQDragViewDelegate* delegate() const { return delegate_; }
    void setDelegate(VQDragViewDelegate* delegate) { delegate_ = delegate; }
    VQDragViewOwner* belongsToController() const { return owner_; }
    void setBelongsToController(VQDragViewOwner* owner) { owner_ = owner; }
    // How a hover is timed; the real clock unless set.
    void setClock(ClockFunction clock) { clock_ = std::move(clock); }

    // ---- appearance ----
    const std::optional<platform::GraphicsColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<platform::GraphicsColor>& color);
    // A background of the desktop's look (a panel's face), light or dark as
    // it is at each drawing; a colour set after it takes its place.
    void setBackgroundRole(platform::InterfaceColor role);
    // None while no border is drawn; grey 140/255 when drawn without a colour.
    std::optional<platform::GraphicsColor> borderColor() const;
    // A colour turns the border on, none turns it off.
    void setBorderColor(const std::optional<platform::GraphicsColor>& color);
    void setDrawBorder(bool flag) { drawBorder_ = flag; }
    bool drawsBorder() const { return drawBorder_; }
    void setDrawsLeftBorder(bool flag) { drawLeftBracket_ = flag; }
    const std::optional<platform::GraphicsColor>& drawSideColor() const { return drawSideColor_; }
    void setDrawSideColor(const std::optional<platform::GraphicsColor>& color);
    bool displayDragHighlight() const { return displayDragHighlight_; }

    // ---- geometry ----
    double emptySpaceOnRight() const { return emptySpaceOnRight_; }
    // Widens or narrows the frame by the change.
    virtual void setEmptySpaceOnRight(double space);
    platform::GraphicsRect rectForBox() const { return {0, 0, width() - emptySpaceOnRight_, height()}; }
    // The frame takes the box size plus the empty space on the right.
    void setRectFrameSize(platform::GraphicsSize boxSize);
    void setRawFrame(const platform::GraphicsRect& frame) { setFrame(frame); }
    // The height grows by the amount; the view list and the delegate are told.
    void changeViewSizeBy(double amount);

    // ---- hit tests (view coordinates) ----
    virtual bool mouseClickedInsideRect(platform::GraphicsPoint point) const;
    virtual bool pointInActiveRegion(platform::GraphicsPoint point) const { return true; }
    virtual bool shouldBeSelectedByRegion(const platform::GraphicsRect& rect) const;

    // ---- menu actions ----
    virtual void deleteCurrentEntry();
    void duplicateEntry();
    bool validateMenuItem(const platform::MenuItem& item);
    // The context menu; none by default.
    virtual std::shared_ptr<platform::Menu> contextMenuFor(const platform::Event& event) { return nullptr; }

    // ---- what is drawn ----
    struct Outline {
        enum class Kind { None, DragHighlight, Selection, Border, LeftBracket };
        Kind kind = Kind::None;
        platform::GraphicsColor color;
        double width = 0;
    };
    // The outline around the box: the first that applies of the drop
    // highlight, the selection, the border and the left bracket.
    Outline outline() const;
    // Marks the four 2-point strips along the box edges for redrawing.
    virtual void redrawBorder();
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // ---- events ----
    void mouseDown(const platform::Event& event) override;
    // Whether the press landed on a control inside the view (a field, a
    // button, a pop-up; a label is no control here), for a view whose
    // controls keep their presses: such a press neither selects nor drags.
    bool pressIsOnControl(const platform::Event& event) const;
    void rightMouseDown(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;
    // The view's own answer to the arrow keys: nothing.
    virtual void keyDownInViewWithEvent(platform::View* view, const platform::Event& event) {}

    // ---- as a drop target (for the owner) ----
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;

    // ---- as a drag source ----
    unsigned draggingSourceOperationMaskForLocal(bool local) override;
    void draggedImageEndedAtOperation(unsigned operation) override;

protected:
    // The superview and the delegate hear that the view's height changed.
    void tellSizeChanged();
    // For a subclass that handles drops itself.
    void setDisplayDragHighlight(bool flag) { displayDragHighlight_ = flag; }

private:
    // The press became a drag (the mouse moved past the threshold).
    void startDrag(const platform::Event& dragged);

    bool entryIsSelected_ = false;
    bool removeThis_ = false;
    VQDragViewDelegate* delegate_ = nullptr;
    VQDragViewOwner* owner_ = nullptr;
    std::optional<platform::GraphicsColor> backgroundColor_;
    std::optional<platform::InterfaceColor> backgroundRole_;
    bool drawBorder_ = false;
    std::optional<platform::GraphicsColor> borderColor_;
    bool drawLeftBracket_ = false;
    std::optional<platform::GraphicsColor> drawSideColor_;
    bool displayDragHighlight_ = false;
    std::optional<Clock::time_point> whenDragEntered_;
    double emptySpaceOnRight_ = 0;
    ClockFunction clock_;
};
