#pragma once
// Headless views and windows: the state a real view would show (hidden or
// not, its frame in its superview, its subviews, the window it is in) and the
// keyboard focus of a window. A view may draw itself into a graphics context
// (drawRect); nothing is drawn on a screen. Requests to redraw, to scroll a
// rectangle into sight and the tool-tip areas are kept, so that what a view
// would show can be read from its state. Main thread only.
//
// Coordinates are the toolkit's: a frame is given in the superview's
// coordinates, a flipped view counts y downward from its top, every other
// view (and the window) upward from its bottom. A view's bounds have the
// frame's size; only a clip view moves their origin (scrolling).
//
// A view owns its subviews; the superview link is not owned and is cleared
// when the superview goes.
#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/Cursor.h"
#include "platform/UI/Geometry.h"

namespace platform {

class BitmapImage;
class DraggingSource;
class GraphicsContext;
class Menu;
class Pasteboard;
class View;
class Window;
struct DraggingInfo;
struct Event;
struct PrintInfo;

// How a view follows its superview's size changes.
struct AutoresizingMask {
    static constexpr unsigned kNotSizable = 0;
    static constexpr unsigned kMinXMargin = 1;
    static constexpr unsigned kWidthSizable = 2;
    static constexpr unsigned kMaxXMargin = 4;
    static constexpr unsigned kMinYMargin = 8;
    static constexpr unsigned kHeightSizable = 16;
    static constexpr unsigned kMaxYMargin = 32;
};

// Answers the text of a tool-tip area (not owned: the owner removes its
// areas before it goes).
class ToolTipOwner {
public:
    virtual ~ToolTipOwner() = default;
    virtual std::string viewStringForToolTip(View& view, int tag, GraphicsPoint point, int userData) = 0;
};

class View {
public:
    // Posted by a view that posts frame changes, with the view as object.
    static constexpr const char* kFrameDidChangeNotification = "NSViewFrameDidChangeNotification";

    View() = default;
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    bool isHidden() const { return hidden_; }
    // A view that only shows something over others (a glass over a graph):
    // the pointer goes through it to the views below.
    virtual bool ignoresMouseEvents() const { return false; }
    void setHidden(bool hidden);
    // How often the hidden state actually changed.
    int hiddenChangeCount() const { return hiddenChanges_; }
    bool isHiddenOrHasHiddenAncestor() const;

    // ---- frame and bounds ----
    double width() const { return width_; }
    double height() const { return height_; }
    void setFrameSize(double width, double height);
    GraphicsPoint frameOrigin() const { return origin_; }
    void setFrameOrigin(GraphicsPoint origin);
    GraphicsRect frame() const { return {origin_.x, origin_.y, width_, height_}; }
    void setFrame(const GraphicsRect& frame);
    GraphicsRect bounds() const { return {boundsOrigin_.x, boundsOrigin_.y, width_, height_}; }
    void setBoundsOrigin(GraphicsPoint origin) { boundsOrigin_ = origin; }
    virtual bool isFlipped() const { return false; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool flag) { autoresizesSubviews_ = flag; }
    bool postsFrameChangedNotifications() const { return postsFrameChanges_; }
    void setPostsFrameChangedNotifications(bool flag) { postsFrameChanges_ = flag; }

    // ---- the hierarchy ----
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Takes the view out of its old superview first; none adds nothing.
    virtual void addSubview(const std::shared_ptr<View>& view);
    // The focus leaves the view (and what lies inside it) first.
    void removeFromSuperview();
    // Whether this is the view or lies inside it.
    bool isDescendantOf(const View* view) const;
    // The shared handle of a direct subview; none when it is not one.
    std::shared_ptr<View> sharedSubview(const View* view) const;

    // The window the view is in: its own, or its superview's (not owned).
    std::shared_ptr<Window> window() const;
    void setWindow(const std::shared_ptr<Window>& window) { window_ = window; }

    // ---- coordinates ----
    // Between this view and another one, or the window for none.
    GraphicsPoint convertPointToView(GraphicsPoint point, const View* view) const;
    GraphicsPoint convertPointFromView(GraphicsPoint point, const View* view) const;
    GraphicsRect convertRectToView(const GraphicsRect& rect, const View* view) const;
    GraphicsRect convertRectFromView(const GraphicsRect& rect, const View* view) const;
    // The part of the bounds its superviews and clip views leave in sight;
    // empty for a hidden view.
    GraphicsRect visibleRect() const;
    // The deepest shown view under a point of the superview's coordinates.
    View* hitTest(GraphicsPoint pointInSuperview);

    // ---- scrolling ----
    // Scrolls the nearest clip view above so the rectangle (in this view's
    // coordinates) comes into sight; answers whether it scrolled. The
    // request is kept.
    bool scrollRectToVisible(const GraphicsRect& rect);
    const std::optional<GraphicsRect>& lastScrollRequest() const { return lastScrollRequest_; }
    int scrollRequestCount() const { return scrollRequests_; }

    // ---- drawing ----
    void setNeedsDisplay() { setNeedsDisplayInRect(bounds()); }
    // A presenter showing the view hears of the request too.
    void setNeedsDisplayInRect(const GraphicsRect& rect);
    // The whole view to draw again to show work finished in the background,
    // no answer to an input: the presenter paints it in a frame of its own,
    // never in the one an input already waits for.
    void setNeedsBackgroundDisplay();
    // What was asked to be redrawn since the last clear.
    const std::vector<GraphicsRect>& dirtyRects() const { return dirtyRects_; }
    void clearDirtyRects() { dirtyRects_.clear(); }
    // Draws the view's own content; the context's user space is the view's
    // coordinates.
    virtual void drawRect(GraphicsContext& context, const GraphicsRect& dirty) {}
    // The view, then its shown subviews, clipped to the rectangle (in this
    // view's coordinates, which the context's user space must be).
    void drawHierarchy(GraphicsContext& context, const GraphicsRect& dirty) { drawHierarchyInRects(context, {dirty}); }
    // The same for several rectangles to redraw: each view draws their
    // union once and can ask which parts of it are being redrawn.
    void drawHierarchyInRects(GraphicsContext& context, const std::vector<GraphicsRect>& parts);
    // While drawRect runs from a hierarchy drawing: the rectangles being
    // redrawn (within the bounds), not their union; empty otherwise.
    const std::vector<GraphicsRect>& getRectsBeingDrawn() const { return rectsBeingDrawn_; }
    // While drawRect runs: whether one of those rectangles takes in all of
    // the view that shows (the drawing shows the view whole).
    bool drawsAllThatShows() const;

    // ---- identity and the key-view loop ----
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    std::shared_ptr<View> nextKeyView() const { return nextKeyView_.lock(); }
    void setNextKeyView(const std::shared_ptr<View>& view) { nextKeyView_ = view; }

    // ---- events ----
    // The standard handling passes presses and keys on to the superview.
    virtual void mouseDown(const Event& event);
    virtual void mouseDragged(const Event& event);
    // The pointer moves over the view with no button held (passed on to the
    // superview), and enters or leaves the view (nothing by default).
    virtual void mouseMoved(const Event& event);
    virtual void mouseEntered(const Event& event) {}
    virtual void mouseExited(const Event& event) {}
    // Pops up the view's menu for the event when it has one.
    virtual void rightMouseDown(const Event& event);
    virtual void keyDown(const Event& event);
    // The wheel over the view: true when the view took it. By default it
    // does not, and the wheel goes on to the views it lies in (the scroll
    // view holding them moves its document).
    virtual bool takeScrollWheel(const Event& event) { return false; }
    // A pinch step over the view: true when the view took it. By default it
    // does not, and the step goes on to the views it lies in.
    virtual bool magnifyWithEvent(const Event& event) { return false; }
    virtual std::shared_ptr<Menu> menuForEvent(const Event& event) { return nullptr; }

    // ---- tool tips ----
    // Answers the area's tag.
    int addToolTipRect(const GraphicsRect& rect, ToolTipOwner* owner, int userData = 0);
    void removeToolTip(int tag);
    void removeAllToolTips() { toolTips_.clear(); }
    size_t toolTipCount() const { return toolTips_.size(); }
    // The text of the first area under the point (view coordinates), else
    // the view's own tip when the point is inside it.
    std::optional<std::string> toolTipAtPoint(GraphicsPoint point);
    // The tip of the whole view (empty: none).
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip) { toolTip_ = std::move(tip); }
    // What a screen reader names the control by when no text of its own
    // says it (a setting's control beside its line's name).
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // ---- the pointer's shape ----
    // Over the rectangle (view coordinates) the pointer takes the shape;
    // the areas are kept until discarded (a view whose layout changes
    // discards them and adds them again).
    void addCursorRect(const GraphicsRect& rect, Cursor cursor);
    void discardCursorRects() { cursorRects_.clear(); }
    size_t cursorRectCount() const { return cursorRects_.size(); }
    // The shape the view asks for at the point (view coordinates): the
    // first area under it; none leaves it to the superview.
    virtual std::optional<Cursor> cursorAtPoint(GraphicsPoint point) const;

    // ---- drag and drop ----
    void registerForDraggedTypes(std::vector<std::string> types) { draggedTypes_ = std::move(types); }
    void unregisterDraggedTypes() { draggedTypes_.clear(); }
    const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
    // As a drop target: the operation it would do (none refuses).
    virtual unsigned draggingEntered(DraggingInfo& info) { return 0; }
    virtual unsigned draggingUpdated(DraggingInfo& info) { return 0; }
    virtual void draggingExited(DraggingInfo& info) {}
    // Asked before a drop is performed; false refuses it.
    virtual bool prepareForDragOperation(DraggingInfo& info) { return true; }
    virtual bool performDragOperation(DraggingInfo& info) { return false; }
    // After a drop this target performed.
    virtual void concludeDragOperation(DraggingInfo& info) {}
    // The drag is over (dropped, refused or let go), told to the target it was last over.
    virtual void draggingEnded(DraggingInfo& info) {}
    // Whether the target hears of the drag while the pointer rests over it,
    // not only when it moves.
    virtual bool wantsPeriodicDraggingUpdates() const { return true; }
    // As the drag enters: the target may change the images of the dragged items.
    virtual void updateDraggingItemsForDrag(DraggingInfo& info) {}
    // Starts a drag of the image at the point (view coordinates); answers
    // the operation it ended with.
    unsigned dragImage(const std::shared_ptr<BitmapImage>& image, GraphicsPoint at,
                       const std::shared_ptr<Pasteboard>& pasteboard, DraggingSource* source);

    // ---- printing ----
    // Whether the view cuts its own pages, and which.
    virtual bool knowsPageRange(const PrintInfo& info, int& first, int& last) { return false; }
    // Page n (from 1) in view coordinates.
    virtual GraphicsRect rectForPage(const PrintInfo& info, int page) { return bounds(); }
    // Where a page goes on the paper (lower-left corner, paper points).
    virtual GraphicsPoint locationOfPrintRect(const PrintInfo& info, const GraphicsRect& rect);
    virtual std::string printJobTitle() const { return "Untitled"; }

    // A view that takes part in text editing ends it when it loses the focus.
    virtual void resignFocus() {}
    // Whether a press on the view leaves the keys where they are: a button
    // refuses them, so that a field being edited goes on editing under the
    // press. A press on any other view may take them, which ends that edit.
    virtual bool refusesFirstResponder() const { return false; }

    // Follows a change of the superview's size from the old size; the
    // standard rule spreads the change by the autoresizing mask.
    virtual void resizeWithOldSuperviewSize(GraphicsSize oldSize);

protected:
    // After the frame changed (size or origin).
    virtual void frameDidChange(const GraphicsRect& oldFrame) {}
    // Before the view is put into a superview, or taken out (none).
    virtual void viewWillMoveToSuperview(View* newSuperview) {}

private:
    GraphicsPoint convertPointToSuperview(GraphicsPoint point) const;
    GraphicsPoint convertPointFromSuperview(GraphicsPoint point) const;
    void resizeSubviews(GraphicsSize oldSize);
    void frameChanged(const GraphicsRect& oldFrame);

    struct ToolTip {
        int tag;
        GraphicsRect rect;
        ToolTipOwner* owner;
        int userData;
    };

    std::weak_ptr<Window> window_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    GraphicsPoint origin_;
    GraphicsPoint boundsOrigin_;
    double width_ = 0, height_ = 0;
    unsigned autoresizingMask_ = AutoresizingMask::kNotSizable;
    bool autoresizesSubviews_ = true;
    bool postsFrameChanges_ = false;
    bool hidden_ = false;
    int hiddenChanges_ = 0;
    std::optional<GraphicsRect> lastScrollRequest_;
    int scrollRequests_ = 0;
    std::vector<GraphicsRect> dirtyRects_;
    // Asked-for rectangles are kept until the view clears them; past this
    // many they are kept as one rectangle holding them all.
    static constexpr size_t kMostDirtyRects = 64;
    void noteDirty(const GraphicsRect& rect);
    std::string identifier_;
    std::weak_ptr<View> nextKeyView_;
    std::vector<ToolTip> toolTips_;
    int nextToolTipTag_ = 1;
    std::string toolTip_;
    std::string accessibilityLabel_;
    std::vector<std::pair<GraphicsRect, Cursor>> cursorRects_;
    std::vector<std::string> draggedTypes_;
    std::vector<GraphicsRect> rectsBeingDrawn_;
};

class Window : public std::enable_shared_from_this<Window> {
public:
    // Posted on the default notification centre, with the window as its
    // object, when a window is about to close.
    static constexpr const char* kWillCloseNotification = "NSWindowWillCloseNotification";

    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The view with the keyboard focus (not owned), or none.
    View* firstResponder() const { return firstResponder_; }
    // Gives the focus to the view (none: to the window); the view that had it
    // ends its editing first.
    virtual void makeFirstResponder(View* view);
    // Ends the editing of the view when it has the focus.
    void endEditingFor(View* view);
    // A view that goes away while it has the focus calls this.
    void forget(View* view) {
        if (firstResponder_ == view) firstResponder_ = nullptr;
    }

    // On the screen (y up).
    GraphicsRect frame() const { return frame_; }
    void setFrame(const GraphicsRect& frame) { frame_ = frame; }
    GraphicsPoint convertPointToScreen(GraphicsPoint point) const { return {point.x + frame_.x, point.y + frame_.y}; }
    GraphicsPoint convertPointFromScreen(GraphicsPoint point) const { return {point.x - frame_.x, point.y - frame_.y}; }
    // The top view, which fills the window.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    void setContentView(const std::shared_ptr<View>& view);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // The least size the user can make the content (none: any); the screen
    // gives it to the window manager as the window's least size.
    GraphicsSize contentMinSize() const { return contentMinSize_; }
    void setContentMinSize(GraphicsSize size) { contentMinSize_ = size; }
    bool isFloatingPanel() const { return floatingPanel_; }
    void setFloatingPanel(bool flag) { floatingPanel_ = flag; }
    // A window without a frame or title bar that never takes the keys (a
    // label floating over another window): it is shown without being made
    // the active window.
    bool isBorderless() const { return borderless_; }
    void setBorderless(bool flag) { borderless_ = flag; }
    // A window that is not opaque shows what is under its clear parts.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool flag) { opaque_ = flag; }
    // From 0 (not seen) to 1 (the default); a presenter showing the window
    // hears of each change.
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    // The window this one is a child of: it floats above it (none: a window of its own).
    std::shared_ptr<Window> parentWindow() const { return parentWindow_.lock(); }
    void setParentWindow(const std::shared_ptr<Window>& parent) { parentWindow_ = parent; }
    // Whether the window shows the menu bar on a display where each window
    // has its own (a small panel shows none; the menus' keys still reach it).
    bool showsMenuBar() const { return showsMenuBar_; }
    void setShowsMenuBar(bool flag) { showsMenuBar_ = flag; }
    // Covering its whole screen, without a frame; a presenter showing the
    // window hears of each change (and sets the frame the screen gives it).
    bool isFullScreen() const { return fullScreen_; }
    virtual void toggleFullScreen();
    // The screen (its number) the window covers when full screen; none: the
    // screen it is on.
    std::optional<int64_t> fullScreenScreen() const { return fullScreenScreen_; }
    void setFullScreenScreen(std::optional<int64_t> number) { fullScreenScreen_ = number; }

    // A press goes to the view under it, a key to the view with the focus; a
    // move of the pointer to the view under it, which hears first that the
    // pointer entered it (and the view it left, that it left). The drags
    // after a left press, until its release, go to the view that took it.
    virtual void sendEvent(const Event& event);
    // The view the user works in, which the Edit menu's items act on: the
    // one last pressed (left or right), until the focus is given to a view
    // (by a key or by the program); else the view with the focus.
    View* workingView() const;
    // Whether a press at the point (window coordinates) leaves the keys with
    // the view that has them: the view under it refuses them.
    bool pressKeepsFocus(GraphicsPoint pointInWindow) const;
    // What a pointer resting at the point (window coordinates) shows: the
    // tip of the deepest view under it that has one there, and the shape the
    // deepest view that asks for one wants (the arrow when none does).
    std::optional<std::string> toolTipAtPoint(GraphicsPoint pointInWindow) const;
    Cursor cursorAtPoint(GraphicsPoint pointInWindow) const;

    // Tab and Shift-Tab from a view: by default the next and previous
    // control in reading order (KeyViewLoop.h).
    virtual void selectKeyViewFollowingView(View* view);
    virtual void selectKeyViewPrecedingView(View* view);

    // The window's panes, which F6 and Control+Tab go round (with Shift,
    // backwards), in order. A pane answers its area (none: the pane is not
    // shown and is passed over) and the view that takes the keys when the
    // pane is entered (none: the first control in its area, else the area).
    // In a window with panes, Tab past the last control of a pane (Shift+Tab
    // before the first) goes on to the next (previous) pane.
    struct KeyPane {
        std::function<View*()> area;
        std::function<View*()> entry;
    };
    void setKeyPanes(std::vector<KeyPane> panes) { keyPanes_ = std::move(panes); }
    const std::vector<KeyPane>& keyPanes() const { return keyPanes_; }
    // Gives the keys to the pane `step` panes on from the one that has them;
    // false when there is no other pane to go to.
    bool selectKeyPane(int step);

    // The key-view loop and the cursor rectangles are computed again.
    void recalculateKeyViewLoop() { ++keyLoopRecalculations_; }
    int keyViewLoopRecalculations() const { return keyLoopRecalculations_; }
    void invalidateCursorRectsForView(const View* view) { ++cursorRectInvalidations_; }
    int cursorRectInvalidations() const { return cursorRectInvalidations_; }

    // Closing, as the close box does it: the will-close notification is
    // posted (the window is kept alive meanwhile), then the window is closed.
    void close();
    bool isClosed() const { return closed_; }
    // Brings the window to the front, shown; a closed window stays closed.
    void orderFront();
    // Takes the window off the screen, not closed: it may come to the front again.
    void orderOut();
    // Brought to the front and not closed since.
    bool isVisible() const { return visible_ && !closed_; }

private:
    void pointerMoved(const Event& event, View* hit);

    View* firstResponder_ = nullptr;
    // The view the pointer is over.
    std::weak_ptr<View> pointerView_;
    // The view that took the left press under way: it hears the drags that follow.
    std::weak_ptr<View> pressedView_;
    // The view last pressed since the focus was last given.
    std::weak_ptr<View> lastPressedView_;
    bool closed_ = false;
    bool visible_ = false;
    GraphicsRect frame_;
    GraphicsSize contentMinSize_;
    std::shared_ptr<View> contentView_;
    bool floatingPanel_ = false;
    bool borderless_ = false;
    bool opaque_ = true;
    double alpha_ = 1;
    std::weak_ptr<Window> parentWindow_;
    bool showsMenuBar_ = true;
    bool fullScreen_ = false;
    std::optional<int64_t> fullScreenScreen_;
    std::string title_;
    int keyLoopRecalculations_ = 0;
    int cursorRectInvalidations_ = 0;
    std::vector<KeyPane> keyPanes_;
};

}  // namespace platform
