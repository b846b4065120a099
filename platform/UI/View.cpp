/*
 * Keeps a tree of views with their frames, drawing and hit testing, and routes a window's events
 * into that tree. Coordinates climb one superview at a time until the root's step ends in window
 * coordinates; drawing goes down the tree, and events a view does not take go back up it.
 * subviews_ owns the children while superview_ is a plain back pointer, so a change of the
 * hierarchy must keep both in step. State is stored first and the current Presenter, if there is
 * one, is told afterwards. Between events the window remembers the focused view by a plain
 * pointer, and the pressed and hovered views by weak ones that may have expired.
 */
#include "platform/UI/View.h"

#include <algorithm>
#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/ContextMenuKeys.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/KeyViewLoop.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/PrintOperation.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SplitView.h"

namespace platform {

// The window holds its focus as a plain pointer, so a focused view in this subtree must be dropped
// before it dangles. makeFirstResponder() would call resignFocus(), a virtual call that must not
// reach a view whose derived part is already destroyed; forget() is used instead.
View::~View() {
    if (auto w = window()) {
        View* focus = w->firstResponder();
        if (focus && focus->isDescendantOf(this)) w->forget(focus);
    }
    // Subviews are shared and may outlive this view; their back pointers would otherwise dangle.
    for (auto& s : subviews_) s->superview_ = nullptr;
}

// The counter and the presenter see real changes only; setting the same value again does nothing.
void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    ++hiddenChanges_;
    if (Presenter* presenter = Presenter::current()) presenter->viewHiddenChanged(*this);
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->hidden_) return true;
    return false;
}

// ---- frame ------------------------------------------------------------------------------

void View::setFrameSize(double width, double height) { setFrame({origin_.x, origin_.y, width, height}); }

void View::setFrameOrigin(GraphicsPoint origin) { setFrame({origin.x, origin.y, width_, height_}); }

// Stores the new geometry before resizing the subviews, because they read the new size from their
// superview and get just the old one as an argument. A pure move skips the resizing but still
// reports the change. An equal frame returns early, so repeated layout settles without further
// notices.
void View::setFrame(const GraphicsRect& frame) {
    const GraphicsRect old = this->frame();
    if (old == frame) return;
    origin_ = {frame.x, frame.y};
    width_ = frame.width;
    height_ = frame.height;
    if (old.width != width_ || old.height != height_) resizeSubviews({old.width, old.height});
    frameChanged(old);
}

// The view's own hook runs first, so the presenter and the observers see whatever it has adjusted.
// The notification is posted only for views that asked for it.
void View::frameChanged(const GraphicsRect& oldFrame) {
    frameDidChange(oldFrame);
    if (Presenter* presenter = Presenter::current()) presenter->viewFrameChanged(*this);
    if (postsFrameChanges_) NotificationCenter::defaultCenter().post(kFrameDidChangeNotification, this);
}

void View::resizeSubviews(GraphicsSize oldSize) {
    if (!autoresizesSubviews_) return;
    // The copy also holds the children, so one that is removed during the loop stays alive until
    // the loop is done.
    const auto children = subviews_;  // a resized child may rearrange its parent
    for (const auto& s : children) s->resizeWithOldSuperviewSize(oldSize);
}

namespace {
// Spreads a change of the superview's size over the flexible parts of one
// direction (the margin before, the size, the margin after), evenly.
void spread(double change, bool before, bool size, bool after, double& position, double& extent) {
    // A change of 30 with the margin before and the size flexible gives shares of 15: the position
    // moves by 15 and the extent grows by 15. With only the margin after flexible, neither value
    // changes, since that margin takes up the whole change by itself. A shrinking extent stops at
    // 0.
    const int parts = int(before) + int(size) + int(after);
    if (parts == 0 || change == 0) return;
    const double share = change / parts;
    if (before) position += share;
    if (size) extent = std::max(0.0, extent + share);
}
}  // namespace

// Must run after the superview has stored its new size: the change is that size minus oldSize. The
// result goes through setFrame(), which carries the resizing on to this view's own subviews.
void View::resizeWithOldSuperviewSize(GraphicsSize oldSize) {
    const unsigned m = autoresizingMask_;
    if (m == AutoresizingMask::kNotSizable || !superview_) return;
    GraphicsRect f = frame();
    spread(superview_->width_ - oldSize.width, m & AutoresizingMask::kMinXMargin, m & AutoresizingMask::kWidthSizable,
           m & AutoresizingMask::kMaxXMargin, f.x, f.width);
    spread(superview_->height_ - oldSize.height, m & AutoresizingMask::kMinYMargin,
           m & AutoresizingMask::kHeightSizable, m & AutoresizingMask::kMaxYMargin, f.y, f.height);
    setFrame(f);
}

// ---- the hierarchy ------------------------------------------------------------------------

void View::addSubview(const std::shared_ptr<View>& view) {
    // A null view or the view itself is ignored. A deeper cycle is not looked for, so the caller
    // must not add an ancestor.
    if (!view || view.get() == this) return;
    // The argument may refer to the old parent's own entry in subviews_, which the removal erases;
    // this copy keeps the view alive and the pointer valid. Adding a view that is already a
    // subview moves it to the end of the list, where it is drawn last and hit first.
    std::shared_ptr<View> keep = view;
    keep->removeFromSuperview();
    keep->viewWillMoveToSuperview(this);
    subviews_.push_back(keep);
    keep->superview_ = this;
    if (Presenter* presenter = Presenter::current()) presenter->viewSubviewsChanged(*this);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The focus is given up while the view is still attached: window() finds the window through
    // superview_, and resignFocus() may commit an edit that needs its surroundings.
    if (auto w = window()) {
        View* focus = w->firstResponder();
        if (focus && focus->isDescendantOf(this)) w->makeFirstResponder(nullptr);
    }
    // The parent's entry may be the last owner, so a copy is held until the erasure and the notice
    // to the presenter are done.
    std::shared_ptr<View> keep = parent->sharedSubview(this);
    viewWillMoveToSuperview(nullptr);
    superview_ = nullptr;
    std::erase(parent->subviews_, keep);
    if (Presenter* presenter = Presenter::current()) presenter->viewSubviewsChanged(*parent);
}

// Keeps the list of dirty rects bounded. The rect that finds the list full is folded with the
// others into one bounding rect: {0, 0, 10, 10} and {90, 90, 10, 10} become {0, 0, 100, 100}. More
// may then be redrawn than was asked for, but nothing is lost.
void View::noteDirty(const GraphicsRect& rect) {
    if (dirtyRects_.size() < kMostDirtyRects) {
        dirtyRects_.push_back(rect);
        return;
    }
    GraphicsRect all = rect;
    for (const GraphicsRect& r : dirtyRects_) all = unionRect(all, r);
    dirtyRects_.assign(1, all);
}

void View::setNeedsDisplayInRect(const GraphicsRect& rect) {
    noteDirty(rect);
    if (Presenter* presenter = Presenter::current()) presenter->viewNeedsDisplay(*this, rect);
}

// Records the whole bounds as dirty like an ordinary request; only the call to the presenter tells
// the two apart.
void View::setNeedsBackgroundDisplay() {
    const GraphicsRect rect = bounds();
    noteDirty(rect);
    if (Presenter* presenter = Presenter::current()) presenter->viewNeedsBackgroundDisplay(*this, rect);
}

// A view counts as its own descendant, which the focus checks on removal and destruction rely on.
// A null argument gives false.
bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

std::shared_ptr<View> View::sharedSubview(const View* view) const {
    for (const auto& s : subviews_)
        if (s.get() == view) return s;
    return nullptr;
}

// Takes the nearest live window_ on the way up; setContentView() sets it on the content view, so
// views below find it there. Null for a detached tree.
std::shared_ptr<Window> View::window() const {
    for (const View* v = this; v; v = v->superview_)
        if (auto w = v->window_.lock()) return w;
    return nullptr;
}

// ---- coordinates --------------------------------------------------------------------------

GraphicsPoint View::convertPointToSuperview(GraphicsPoint p) const {
    // With origin (10, 20), height 100 and a bounds origin of (0, 0), the point (5, 30) becomes
    // (15, 50) when both views have the same flip, and (15, 90) when they differ, because y is
    // then measured from the opposite edge: 20 + 100 - 30. A root counts as lying in an unflipped
    // space, which is the window's.
    const double dx = p.x - boundsOrigin_.x, dy = p.y - boundsOrigin_.y;
    const bool superFlipped = superview_ && superview_->isFlipped();
    return {origin_.x + dx, isFlipped() == superFlipped ? origin_.y + dy : origin_.y + height_ - dy};
}

GraphicsPoint View::convertPointFromSuperview(GraphicsPoint q) const {
    // The exact inverse of convertPointToSuperview(), so the two must change together: in the
    // example there, y 90 gives 20 + 100 - 90 = 30 again.
    const bool superFlipped = superview_ && superview_->isFlipped();
    const double dx = q.x - origin_.x;
    const double dy = isFlipped() == superFlipped ? q.y - origin_.y : origin_.y + height_ - q.y;
    return {boundsOrigin_.x + dx, boundsOrigin_.y + dy};
}

// Goes up to window coordinates and from there down into the other view, so the two need not be
// related except by a shared window. A null view means the window's coordinates.
GraphicsPoint View::convertPointToView(GraphicsPoint point, const View* view) const {
    for (const View* v = this; v; v = v->superview_) point = v->convertPointToSuperview(point);
    return view ? view->convertPointFromView(point, nullptr) : point;
}

// The two conversions call each other, but the inner call passes null and so goes no further.
GraphicsPoint View::convertPointFromView(GraphicsPoint point, const View* view) const {
    if (view) point = view->convertPointToView(point, nullptr);
    // The way down starts at the root, while superview_ only leads up; the chain is collected
    // first and then walked backwards.
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->convertPointFromSuperview(point);
    return point;
}

// Converts two opposite corners, not the origin and size, because a change of flip turns the
// bottom edge into the top one. In a view at y 20 with height 100, a rect at y 30 with height 10
// has corners at 90 and 80 in a superview of the other flip, so its new origin is 80.
GraphicsRect View::convertRectToView(const GraphicsRect& r, const View* view) const {
    return rectBetween(convertPointToView({r.x, r.y}, view), convertPointToView({maxX(r), maxY(r)}, view));
}

GraphicsRect View::convertRectFromView(const GraphicsRect& r, const View* view) const {
    return rectBetween(convertPointFromView({r.x, r.y}, view), convertPointFromView({maxX(r), maxY(r)}, view));
}

// Clips the bounds by those of the ancestors in window coordinates, the one space they share, and
// converts what is left back to this view's own. Hidden or fully clipped views give an empty rect.
GraphicsRect View::visibleRect() const {
    if (isHiddenOrHasHiddenAncestor()) return {};
    GraphicsRect shown = convertRectToView(bounds(), nullptr);
    for (const View* v = superview_; v && !isEmptyRect(shown); v = v->superview_)
        shown = intersectionRect(shown, v->convertRectToView(v->bounds(), nullptr));
    if (isEmptyRect(shown)) return {};
    return convertRectFromView(shown, nullptr);
}

// Takes the point in the superview's coordinates; for the content view these are the window's. A
// view that is hidden, ignores the mouse or does not contain the point shuts out its whole
// subtree, so a subview sticking out of its parent is not hit there.
View* View::hitTest(GraphicsPoint pointInSuperview) {
    if (hidden_ || ignoresMouseEvents() || !rectContainsPoint(frame(), pointInSuperview)) return nullptr;
    const GraphicsPoint p = convertPointFromSuperview(pointInSuperview);
    // Later subviews are drawn over earlier ones, so the search runs from the last to the first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(p)) return hit;
    return this;
}

// The request is recorded even when no clip view encloses this one. Only the nearest clip view is
// asked, and its answer is returned.
bool View::scrollRectToVisible(const GraphicsRect& rect) {
    lastScrollRequest_ = rect;
    ++scrollRequests_;
    for (View* v = superview_; v; v = v->superview_)
        if (auto* clip = dynamic_cast<ClipView*>(v)) return clip->scrollRectInBoundsToVisible(convertRectToView(rect, clip));
    return false;
}

// ---- drawing --------------------------------------------------------------------------------

bool View::drawsAllThatShows() const {
    // One single part must cover the visible rect; two parts that cover it between them do not
    // count. With no drawing under way the list has no part to match, and the answer is false.
    const GraphicsRect shown = visibleRect();
    return std::any_of(rectsBeingDrawn_.begin(), rectsBeingDrawn_.end(),
                       [&](const GraphicsRect& part) { return rectContainsRect(part, shown); });
}

// Takes the parts in this view's own coordinates and cuts them to its bounds; a view that none of
// them touches is skipped together with its subviews. drawRect() gets the bounding rect of the
// cuts, while the clip holds the drawing to the cuts themselves.
void View::drawHierarchyInRects(GraphicsContext& context, const std::vector<GraphicsRect>& parts) {
    if (hidden_) return;
    std::vector<GraphicsRect> mine;
    GraphicsRect area;
    for (const GraphicsRect& part : parts) {
        const GraphicsRect cut = intersectionRect(part, bounds());
        if (isEmptyRect(cut)) continue;
        // The first cut starts the union, so the still unset rect does not enter it.
        area = mine.empty() ? cut : unionRect(area, cut);
        mine.push_back(cut);
    }
    if (mine.empty()) return;
    context.saveGState();
    // Only the parts asked for: their union may take in subviews that are not drawn again.
    context.beginPath();
    for (const GraphicsRect& cut : mine) context.addRect(cut);
    context.clip();
    // Kept aside while drawRect runs, so that a nested drawing of this view keeps its own.
    std::vector<GraphicsRect> outer = std::exchange(rectsBeingDrawn_, mine);
    drawRect(context, area);
    rectsBeingDrawn_ = std::move(outer);
    // The clip set above stays in force for the subviews, which therefore cannot draw outside this
    // view. The list is walked in place, so drawing code must not add or remove subviews of this
    // view.
    for (const auto& s : subviews_) {
        if (s->hidden_) continue;
        // The subview's coordinates in this view's: the same map as
        // convertPointToSuperview, as a transform.
        const bool sameFlip = s->isFlipped() == isFlipped();
        const double tx = s->origin_.x - s->boundsOrigin_.x;
        // With the flip turned, y is negated, so the bounds origin is added here instead of
        // subtracted. For origin 20, height 100 and bounds origin 0, ty is 120 and a subview's y
        // of 30 lands at 120 - 30 = 90.
        const double ty = sameFlip ? s->origin_.y - s->boundsOrigin_.y : s->origin_.y + s->height_ + s->boundsOrigin_.y;
        context.saveGState();
        context.concatCTM({1, 0, 0, sameFlip ? 1.0 : -1.0, tx, ty});
        std::vector<GraphicsRect> inSubview;
        inSubview.reserve(mine.size());
        for (const GraphicsRect& part : mine) inSubview.push_back(s->convertRectFromView(part, this));
        s->drawHierarchyInRects(context, inSubview);
        context.restoreGState();
    }
    context.restoreGState();
}

// ---- events ---------------------------------------------------------------------------------

void View::mouseDown(const Event& event) {
    // A mouse event that no override takes climbs the superviews and ends silently at the root.
    if (superview_) superview_->mouseDown(event);
}

void View::mouseDragged(const Event& event) {
    if (superview_) superview_->mouseDragged(event);
}

void View::mouseMoved(const Event& event) {
    if (superview_) superview_->mouseMoved(event);
}

void View::rightMouseDown(const Event& event) {
    // The nearest view on the way up that offers a menu for the event wins, and the menu is popped
    // up for that view, not for the one that was pressed.
    if (auto menu = menuForEvent(event))
        Menu::popUpContextMenu(menu, this, 13);
    else if (superview_)
        superview_->rightMouseDown(event);
}

namespace {
// Tab or Shift+Tab without Control, Alt or Command: the keys move the focus.
bool isFocusTab(const Event& event) {
    return event.keyCode == KeyCode::kTab &&
           !(event.modifierFlags & (ModifierFlags::kControl | ModifierFlags::kOption | ModifierFlags::kCommand));
}
bool isBackTab(const Event& event) { return event.has(ModifierFlags::kShift) || event.characters == "\x19"; }

void moveFocus(Window& window, View& from, const Event& event) {
    if (isBackTab(event)) window.selectKeyViewPrecedingView(&from);
    else window.selectKeyViewFollowingView(&from);
}
}  // namespace

void View::keyDown(const Event& event) {
    // Only the root gets past this line, after the views below have passed the key on. The focus
    // therefore moves on from the first responder, and from the root itself only when there is
    // none.
    if (superview_) return superview_->keyDown(event);
    // A Tab no view took moves the focus on from the view that has it.
    std::shared_ptr<Window> shown = window();
    if (!shown || !isFocusTab(event)) return;
    moveFocus(*shown, shown->firstResponder() ? *shown->firstResponder() : *this, event);
}

// ---- tool tips ------------------------------------------------------------------------------

int View::addToolTipRect(const GraphicsRect& rect, ToolTipOwner* owner, int userData) {
    // Tags are handed out in rising order and not taken back on removal. The owner is not kept
    // alive by the entry, so it must stay valid until the tag is removed.
    const int tag = nextToolTipTag_++;
    toolTips_.push_back({tag, rect, owner, userData});
    return tag;
}

void View::removeToolTip(int tag) {
    std::erase_if(toolTips_, [tag](const ToolTip& t) { return t.tag == tag; });
}

// Where rects overlap, the one added first answers, even if its owner's text is empty. Entries
// without an owner are passed over, and the view's own tip serves the remaining area.
std::optional<std::string> View::toolTipAtPoint(GraphicsPoint point) {
    for (const ToolTip& t : toolTips_)
        if (t.owner && rectContainsPoint(t.rect, point)) return t.owner->viewStringForToolTip(*this, t.tag, point, t.userData);
    if (!toolTip_.empty() && rectContainsPoint(bounds(), point)) return toolTip_;
    return std::nullopt;
}

// ---- the pointer's shape --------------------------------------------------------------------

void View::addCursorRect(const GraphicsRect& rect, Cursor cursor) {
    if (!isEmptyRect(rect)) cursorRects_.emplace_back(rect, cursor);
}

// The first rect added wins where several overlap. None lets the window go on to ask the
// superview.
std::optional<Cursor> View::cursorAtPoint(GraphicsPoint point) const {
    for (const auto& [rect, cursor] : cursorRects_)
        if (rectContainsPoint(rect, point)) return cursor;
    return std::nullopt;
}

// ---- drag and drop, printing -------------------------------------------------------------------

unsigned View::dragImage(const std::shared_ptr<BitmapImage>& image, GraphicsPoint at,
                         const std::shared_ptr<Pasteboard>& pasteboard, DraggingSource* source) {
    return DragSession::run(*this, source, image, at, pasteboard);
}

GraphicsPoint View::locationOfPrintRect(const PrintInfo& info, const GraphicsRect& rect) {
    // Puts the top edge of the scaled rect at the top margin, with y counted up from the bottom of
    // the paper. Paper 792 high, a top margin of 72 and a rect 100 high at scale 0.5 give y = 792
    // - 72 - 50 = 670.
    return {info.leftMargin, info.paperHeight - info.topMargin - rect.height * info.scalingFactor};
}

// ---- the window ------------------------------------------------------------------------------

void Window::makeFirstResponder(View* view) {
    if (view == firstResponder_) return;
    View* old = firstResponder_;
    // Cleared before resignFocus(), which may end an edit that itself gives up the focus; such a
    // nested call then finds no responder and returns at once instead of resigning the same view
    // again.
    firstResponder_ = nullptr;
    // A newly focused view takes over from the last pressed one as the answer of workingView().
    // Merely dropping the focus leaves the pressed view in place.
    if (view) lastPressedView_.reset();
    if (old) old->resignFocus();
    firstResponder_ = view;
    if (Presenter* presenter = Presenter::current()) presenter->windowFocusChanged(*this);
}

void Window::close() {
    if (closed_) return;
    // An observer of the closing may release the last other reference, so the window holds itself
    // until the presenter has been told.
    std::shared_ptr<Window> keep;
    try {
        keep = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        // A window not held by a shared pointer is still closed.
    }
    NotificationCenter::defaultCenter().post(kWillCloseNotification, this);
    closed_ = true;
    if (Presenter* presenter = Presenter::current()) presenter->windowClosed(*this);
}

void Window::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    if (Presenter* presenter = Presenter::current()) presenter->windowTitleChanged(*this);
}

void Window::setAlphaValue(double alpha) {
    // Clamped before the comparison, so asking for 1.5 when the value is already 1 changes
    // nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    if (Presenter* presenter = Presenter::current()) presenter->windowAlphaChanged(*this);
}

void Window::orderOut() {
    if (!visible_) return;
    visible_ = false;
    if (Presenter* presenter = Presenter::current()) presenter->windowOrderedOut(*this);
}

void Window::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (Presenter* presenter = Presenter::current()) presenter->windowFullScreenChanged(*this);
}

void Window::orderFront() {
    // A closed window cannot be shown again. A visible one still reaches the presenter, since the
    // call may be meant to raise it.
    if (closed_) return;
    visible_ = true;
    if (Presenter* presenter = Presenter::current()) presenter->windowOrderedFront(*this);
}

void Window::endEditingFor(View* view) {
    // Only the exact view counts, not one inside it. Dropping the focus calls its resignFocus(),
    // which is where a field ends its edit.
    if (view && view == firstResponder_) makeFirstResponder(nullptr);
}

// The old content loses its window before the new one is attached. Attaching a view calls
// shared_from_this(), so the window must already be held by a shared pointer; passing null does
// not need that. A window without a size yet leaves the view's frame alone.
void Window::setContentView(const std::shared_ptr<View>& view) {
    if (contentView_) contentView_->setWindow(nullptr);
    contentView_ = view;
    if (!view) return;
    view->setWindow(shared_from_this());
    if (frame_.width > 0 && frame_.height > 0) view->setFrame({0, 0, frame_.width, frame_.height});
}

namespace {
// The holder of a view of the hierarchy (its superview's entry, or the content view).
std::shared_ptr<View> heldView(View* view, const std::shared_ptr<View>& content) {
    if (!view) return nullptr;
    if (view == content.get()) return content;
    if (View* super = view->superview())
        for (const auto& sub : super->subviews())
            if (sub.get() == view) return sub;
    return nullptr;
}
}  // namespace

namespace {
// F6 and Control+Tab (Command in the models) go round the window's panes; Shift goes back.
bool isPaneKey(const Event& event) {
    return event.keyCode == KeyCode::kF6 ||
           (event.keyCode == KeyCode::kTab && event.has(ModifierFlags::kCommand) && !event.has(ModifierFlags::kOption));
}

// Shift+F10 or the Menu key: the view with the keys is pressed with the right button at its
// context-menu point, and the menu that press pops up opens there unless it names its own place.
void popUpContextMenuByKeys(const std::shared_ptr<View>& view) {
    // The press goes straight to the view and not through sendEvent(), so the records of pressed
    // views stay as they were.
    const GraphicsPoint at = view->convertPointToView(contextMenuKeyPoint(*view), nullptr);
    const KeyedMenuPlace place(at);
    view->rightMouseDown(Event::mouse(EventType::RightMouseDown, at));
}
}  // namespace

bool Window::selectKeyPane(int step) { return KeyViewLoop::selectPane(*this, firstResponder_, step); }

// Keys follow the focus, drags follow the pressed view, and the other pointer events go by what
// lies under the pointer. The order of the checks matters: pane and context-menu keys are taken
// before the focused view can see them.
void Window::sendEvent(const Event& event) {
    if (event.type == EventType::KeyDown) {
        // In a window without panes these keys go on as ordinary ones.
        if (!keyPanes_.empty() && isPaneKey(event)) {
            selectKeyPane(event.has(ModifierFlags::kShift) ? -1 : 1);
            return;
        }
        // Kept while its menu is shown, which its item may take out of the window.
        if (isContextMenuKey(event))
            if (std::shared_ptr<View> held = heldView(firstResponder_, contentView_)) return popUpContextMenuByKeys(held);
        if (firstResponder_) firstResponder_->keyDown(event);
        // With the keys at none of its views, Tab goes to the first control (Shift+Tab to the last).
        else if (contentView_ && isFocusTab(event)) moveFocus(*this, *contentView_, event);
        return;
    }
    if (!contentView_) return;
    // Leaving the window counts as a move onto no view, so the hovered view gets its
    // mouseExited().
    if (event.type == EventType::MouseExited) return pointerMoved(event, nullptr);
    if (event.type == EventType::LeftMouseDragged || event.type == EventType::LeftMouseUp) {
        // A drag stays with the view where the press began, wherever the pointer goes now. The
        // weak pointer gives nothing if that view is gone, and the drag is then dropped. A release
        // ends the gesture here.
        std::shared_ptr<View> pressed = pressedView_.lock();
        if (event.type == EventType::LeftMouseUp) pressedView_.reset();
        if (pressed && event.type == EventType::LeftMouseDragged) pressed->mouseDragged(event);
        return;
    }
    View* hit = contentView_->hitTest(event.locationInWindow);
    if (event.type == EventType::MouseMoved || event.type == EventType::MouseEntered) return pointerMoved(event, hit);
    if (event.type == EventType::Magnify) {
        // The deepest view under the pointer that takes it.
        for (View* v = hit; v; v = v->superview())
            if (v->magnifyWithEvent(event)) return;
        return;
    }
    if (!hit) return;
    // A press by a split's divider drags it, over whatever lies at the panes' edges.
    if (event.type == EventType::LeftMouseDown && !event.has(ModifierFlags::kControl))
        if (SplitView* split = SplitView::dividerUnder(hit, event.locationInWindow)) hit = split;
    // Both records are made before the handlers run: a handler may remove the view, and one that
    // takes the focus clears lastPressedView_ through makeFirstResponder(). Recording afterwards
    // would bring the pressed view back over the new focus. A right press leaves pressedView_
    // alone, so it starts no drag.
    if (event.type == EventType::LeftMouseDown) pressedView_ = heldView(hit, contentView_);
    if (event.type == EventType::LeftMouseDown || event.type == EventType::RightMouseDown)
        lastPressedView_ = heldView(hit, contentView_);
    // A press with the Control key asks for the context menu, as a right press does.
    if (event.type == EventType::RightMouseDown || (event.type == EventType::LeftMouseDown && event.has(ModifierFlags::kControl)))
        hit->rightMouseDown(event);
    else if (event.type == EventType::LeftMouseDown)
        hit->mouseDown(event);
}

// The last pressed view counts only while it is still in this window; otherwise the focused view
// answers, which may be null.
View* Window::workingView() const {
    std::shared_ptr<View> pressed = lastPressedView_.lock();
    if (pressed && pressed->window().get() == this) return pressed.get();
    return firstResponder_;
}

// False where the point hits nothing. A divider counts because a press there drags the split and
// does not go to the view beneath.
bool Window::pressKeepsFocus(GraphicsPoint pointInWindow) const {
    View* hit = contentView_ ? contentView_->hitTest(pointInWindow) : nullptr;
    return hit && (hit->refusesFirstResponder() || SplitView::dividerUnder(hit, pointInWindow));
}

std::optional<std::string> Window::toolTipAtPoint(GraphicsPoint pointInWindow) const {
    if (!contentView_) return std::nullopt;
    // Asks the deepest view first and then its superviews, with the point converted anew for each,
    // so an inner tip hides an outer one.
    for (View* v = contentView_->hitTest(pointInWindow); v; v = v->superview())
        if (std::optional<std::string> tip = v->toolTipAtPoint(v->convertPointFromView(pointInWindow, nullptr)))
            return tip;
    return std::nullopt;
}

Cursor Window::cursorAtPoint(GraphicsPoint pointInWindow) const {
    if (!contentView_) return Cursor::Arrow;
    View* hit = contentView_->hitTest(pointInWindow);
    // Dividers come before the views' own cursors, matching sendEvent(), where a plain press at
    // the same point drags the divider.
    if (SplitView* split = SplitView::dividerUnder(hit, pointInWindow))
        return *split->cursorAtPoint(split->convertPointFromView(pointInWindow, nullptr));
    for (View* v = hit; v; v = v->superview())
        if (std::optional<Cursor> cursor = v->cursorAtPoint(v->convertPointFromView(pointInWindow, nullptr)))
            return *cursor;
    return Cursor::Arrow;
}

void Window::pointerMoved(const Event& event, View* hit) {
    std::shared_ptr<View> under = heldView(hit, contentView_);
    std::shared_ptr<View> before = pointerView_.lock();
    if (before != under) {
        // Stored before the callbacks, so a nested pointer event compares with the new view. The
        // local shared pointers keep both views alive while exit and then entry are told. Moving
        // onto a new view sends it mouseEntered() and then mouseMoved() for the same event; a view
        // that has died gets no exit.
        pointerView_ = under;
        if (before) before->mouseExited(event);
        if (under) under->mouseEntered(event);
    }
    if (under && event.type == EventType::MouseMoved) under->mouseMoved(event);
}

void Window::selectKeyViewFollowingView(View* view) {
    if (view) KeyViewLoop::selectFollowing(*this, *view);
}

void Window::selectKeyViewPrecedingView(View* view) {
    if (view) KeyViewLoop::selectPreceding(*this, *view);
}

}  // namespace platform
