/*
 * Switches a command row between its closed and open heights, adding and removing the settings
 * view along with it. Opening, closing and the two size-change methods first bring the stored
 * heights and the frame up to date, then tell the list and the focus chain. The open flag is
 * shared by all of them and decides which stored height the box takes. The hit tests derive the
 * outline from the same closed height and base width, while menus and drops are handed to the
 * command when there is one.
 */
#include "app/Foundation/Views/CommandView/KRCommandView.h"

#include "app/Foundation/Views/CommandView/KRCommandViewCommand.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/ViewList/VQViewList.h"

// The default answer to the triangle: the box comes back here through setOpen, which also sets the
// triangle's state.
void KRCommandViewCommand::toggleDisclosure(KRCommandView& view) { view.setOpen(!view.isOpen()); }

namespace {
// Whether the list's clip view shows all of the box; false outside one.
bool shownWhole(const platform::View& box) {
    // Only the nearest clip view counts, and only vertically; a point of slack at either end
    // absorbs rounding.
    for (const platform::View* v = box.superview(); v; v = v->superview())
        if (const auto* clip = dynamic_cast<const platform::ClipView*>(v)) {
            const platform::GraphicsRect r = box.convertRectToView(box.bounds(), clip), shown = clip->bounds();
            return r.y >= shown.y - 1 && r.y + r.height <= shown.y + shown.height + 1;
        }
    return false;
}
}  // namespace

KRCommandView::KRCommandView(const platform::GraphicsRect& frame)
    : heightWhenOpen_(frame.height), heightWhenOpenOriginally_(frame.height) {
    setFrame(frame);
    setBackgroundRole(platform::InterfaceColor::WindowBackground);
}

// ---- links -----------------------------------------------------------------------------------

void KRCommandView::setInlinedView(const std::shared_ptr<platform::View>& view) {
    // Held weakly, so the measures are copied now; a later change of the row's height has to come
    // through changeInlinedViewSizeBy.
    inlinedView_ = view;
    heightWhenClosed_ = view ? view->height() : 0;
    baseWidth_ = view ? view->frame().x + view->width() : 0;
}

// The second height is the baseline that addToggleView goes back to before it measures a newly
// built view.
void KRCommandView::setViewToToggle(const std::shared_ptr<platform::View>& view) {
    viewToToggle_ = view;
    heightOfToggleView_ = heightOfToggleViewOriginally_ = view ? view->height() : 0;
}

void KRCommandView::setViewToTogglePlaceHolder(const std::shared_ptr<platform::View>& view) {
    viewToTogglePlaceHolder_ = view;
    heightOfToggleView_ = heightOfToggleViewOriginally_ = view ? view->height() : 0;
}

bool KRCommandView::lShapeApplies() const {
    return rectForBox().width > baseWidth_ && height() > heightWhenClosed_ && !toggleViewHasSameWidth_;
}

// ---- open and closed -------------------------------------------------------------------------

bool KRCommandView::resizeBox(double h) {
    if (h == height()) return false;
    setFrameSize(width(), h);
    return true;
}

void KRCommandView::tellListAndFocusChain() {
    if (auto* list = dynamic_cast<VQViewList*>(superview())) list->frameChanged(*this);
    if (command_) command_->recalculateKeyViewLoop();
}

// A box outside any view tells nobody, not even the focus chain.
void KRCommandView::heightChanged() {
    if (!superview()) return;
    tellListAndFocusChain();
    setNeedsDisplay();
}

void KRCommandView::open() {
    if (toggleOpen_) return;
    // The flag is still false while addToggleView runs, so that method leaves the box's size alone
    // and the second resize here applies whatever open height it settled on. That resize stands
    // before the "or", so it runs even when the first one already changed the height.
    bool changed = resizeBox(heightWhenOpen_);
    addToggleView();
    toggleOpen_ = true;
    // Building the settings view may have reset the open height.
    changed = resizeBox(heightWhenOpen_) || changed;
    if (changed) heightChanged();
    if (command_) command_->didOpen();
}

void KRCommandView::close() {
    if (!toggleOpen_) return;
    removeToggleView();
    // A later opening restores the height the box has now.
    heightWhenOpen_ = height();
    const bool changed = resizeBox(heightWhenClosed_);
    // Cleared before heightChanged, so whoever asks isOpen during the notifications gets the new
    // state.
    toggleOpen_ = false;
    if (changed) heightChanged();
    if (command_) command_->didClose();
}

void KRCommandView::setOpen(bool flag) {
    // Without a triangle only the flag is recorded: no resizing, no settings view added, no word
    // to the command.
    if (!disclosureTriangle_) {
        toggleOpen_ = flag;
        return;
    }
    const int state = flag ? platform::Button::kOn : platform::Button::kOff;
    if (flag != toggleOpen_) {
        if (flag)
            open();
        else
            close();
        disclosureTriangle_->setState(state);
        return;
    }
    if (disclosureTriangle_->state() != state) disclosureTriangle_->setState(state);
    // A new box counts as open before it has any settings view, so open() would return at once;
    // the view is added here instead.
    if (toggleOpen_ && (!viewToToggle_ || viewToToggle_->superview() != this)) addToggleView();
}

void KRCommandView::toggleDisclosure() {
    if (command_) command_->toggleDisclosure(*this);
}

void KRCommandView::addToggleView() {
    if (!viewToToggle_) {
        std::shared_ptr<platform::View> built = command_ ? command_->insideToggleView() : nullptr;
        if (!built) return;
        viewToToggle_ = std::move(built);
        toggleViewCreatedOnTheFly_ = true;
        // Size changes made to an earlier built view are dropped, so each new one is measured from
        // the original heights.
        heightOfToggleView_ = heightOfToggleViewOriginally_;
        heightWhenOpen_ = heightWhenOpenOriginally_;
        // The box takes the height of what it shows: it never cuts off what
        // a kind's panel shows, nor leaves an empty stretch under a shorter one
        // (a settings tab whose page is short).
        const bool fits = command_ && command_->insideViewFitsWhatItShows();
        // With a settings height of 100 and an open height of 128, a view 140 high gives 140 and
        // 168. One 70 high gives 70 and 98 if the command wants a fit; otherwise the heights stay
        // and the view is stretched to 100 below.
        if (const double more = viewToToggle_->height() - heightOfToggleView_;
            more > 0 || (fits && more < 0 && viewToToggle_->height() > 0)) {
            heightOfToggleView_ += more;
            heightWhenOpen_ += more;
            if (toggleOpen_) resizeBox(heightWhenOpen_);
        }
        viewToToggle_->setFrameOrigin({0, 0});
        if (viewToToggle_->height() != heightOfToggleView_)
            viewToToggle_->setFrameSize(viewToToggle_->width(), heightOfToggleView_);
    }
    addSubview(viewToToggle_);
}

// A view that was linked from outside is kept for the next opening; one built by the command is
// let go, after the command has disconnected from it.
void KRCommandView::removeToggleView() {
    if (!viewToToggle_) return;
    viewToToggle_->removeFromSuperview();
    if (!toggleViewCreatedOnTheFly_) return;
    // The next opening builds a fresh one.
    if (command_) command_->disconnectInsideView();
    viewToToggle_.reset();
    toggleViewCreatedOnTheFly_ = false;
}

// While closed, the stored heights and the views still change, but the box keeps its closed
// height.
void KRCommandView::changeToggleViewSizeBy(double delta) {
    heightOfToggleView_ += delta;
    for (const auto& view : {viewToToggle_, viewToTogglePlaceHolder_})
        if (view) view->setFrameSize(view->width(), view->height() + delta);
    heightWhenOpen_ += delta;
    if (!toggleOpen_) return;
    // A box the list showed whole (opened or chosen) stays in sight as its
    // panel grows: the list follows its last line down, as far as its title
    // stays in sight.
    const bool followed = delta > 0 && shownWhole(*this);
    // Whether the box was shown whole had to be asked before this resize, and the scrolling waits
    // until the list has been told of the new height.
    resizeBox(heightWhenOpen_);
    tellListAndFocusChain();
    if (followed) scrollRectToVisible({-2, -2, width() + 2, height() + 4});
}

void KRCommandView::changeInlinedViewSizeBy(double delta) {
    // The row is part of both states, so both heights move: 28 and 128 with a delta of 10 become
    // 38 and 138.
    heightWhenOpen_ += delta;
    heightWhenClosed_ += delta;
    resizeBox(toggleOpen_ ? heightWhenOpen_ : heightWhenClosed_);
    if (auto inlined = inlinedView_.lock()) {
        // With y growing upward, a row at y 100 and 28 high that grows by 10 goes to y 90 and 38
        // high, its top still at 128.
        const platform::GraphicsRect f = inlined->frame();
        // The top edge stays where it was.
        inlined->setFrame({f.x, f.y - delta, f.width, f.height + delta});
    }
    tellListAndFocusChain();
}

// ---- hit tests -------------------------------------------------------------------------------

bool KRCommandView::pointInActiveRegion(platform::GraphicsPoint p) const {
    return !toggleOpen_ || p.x < baseWidth_ || p.y > height() - heightWhenClosed_;
}

bool KRCommandView::mouseClickedInsideRect(platform::GraphicsPoint p) const {
    const platform::GraphicsRect box = rectForBox();
    if (!platform::rectContainsPoint(box, p)) return false;
    if (box.width <= baseWidth_) return true;
    const double h = height(), hc = heightWhenClosed_;
    // Cuts out the empty corner right of the settings view. At height 128, closed height 28 and
    // base width 200, the point (250, 60) misses, while (250, 110) hits the row band and (150, 60)
    // the lower part.
    return !(h > hc && !toggleViewHasSameWidth_ && p.x >= baseWidth_ && p.y < h - hc);
}

bool KRCommandView::shouldBeSelectedByRegion(const platform::GraphicsRect& r) const {
    const platform::GraphicsRect box = rectForBox();
    if (!platform::rectsIntersect(r, box)) return false;
    if (!lShapeApplies()) return true;
    const double h = height(), hc = heightWhenClosed_;
    // The L is tested as two rectangles, so a rubber band lying wholly in the empty corner selects
    // nothing.
    return platform::rectsIntersect(r, {0, h - hc, box.width, hc}) ||
           platform::rectsIntersect(r, {0, 0, baseWidth_, h - hc});
}

// ---- keys, menu, drops -------------------------------------------------------------------------

void KRCommandView::keyDown(const platform::Event& event) {
    if (event.keyCode == platform::KeyCode::kDelete || event.keyCode == platform::KeyCode::kForwardDelete) {
        // Both keys end here even without a delegate; other keys go on to the base class.
        if (delegate()) delegate()->removeDragView(*this);
        return;
    }
    VQDragView::keyDown(event);
}

std::shared_ptr<platform::Menu> KRCommandView::contextMenuFor(const platform::Event&) {
    return command_ ? command_->contextMenu() : nullptr;
}

unsigned KRCommandView::draggingEntered(platform::DraggingInfo& info) {
    setDisplayDragHighlight(true);
    setNeedsDisplay();
    return command_ ? command_->dragEntered(info) : 0;
}

void KRCommandView::draggingExited(platform::DraggingInfo& info) {
    setDisplayDragHighlight(false);
    setNeedsDisplay();
    if (command_) command_->dragExited(info);
}

bool KRCommandView::performDragOperation(platform::DraggingInfo& info) {
    // The undo stream opens before the drop reaches the command and closes after it, so the
    // changes the drop makes fall inside it.
    if (command_) command_->startingAnUndoStream();
    setDisplayDragHighlight(false);
    setNeedsDisplay();
    if (command_) {
        command_->dragReleased(info);
        command_->endingAnUndoStream();
    }
    return true;
}
