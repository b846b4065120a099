/*
 * Keeps a list row's state, paints it, and passes user actions to two partners held as plain
 * pointers, so each must outlive the view or be cleared first. The delegate answers for removal,
 * duplication and arrow keys, the owner for drops. A drop runs through draggingEntered, repeated
 * draggingUpdated, then draggingExited or performDragOperation; an accepted entry sets the
 * highlight and the entry time, and either ending clears both.
 */
#include "shared/Support/DragSupport/VQDragView.h"

#include <cmath>

#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// Used for a border without its own colour and for the left bracket. The divisor must be a double:
// 140 / 255.0 is about 0.549, but 140 / 255 would be 0.
constexpr platform::GraphicsColor kGrey{140 / 255.0, 140 / 255.0, 140 / 255.0, 1};
constexpr platform::GraphicsColor kSelection{44 / 255.0, 87 / 255.0, 1, 1};
// The system's selected-text background.
constexpr platform::GraphicsColor kSelectedTextBackground{0.70, 0.84, 1, 1};

// A frame of the width drawn inside the rectangle.
void frameRect(platform::GraphicsContext& c, const platform::GraphicsRect& r, double w) {
    // Bottom, top, left, right, in the current fill colour. For a rectangle 100 by 22 and a width
    // of 2 the top strip covers y 20 to 22.
    c.fillRect({r.x, r.y, r.width, w});
    c.fillRect({r.x, r.y + r.height - w, r.width, w});
    c.fillRect({r.x, r.y, w, r.height});
    c.fillRect({r.x + r.width - w, r.y, w, r.height});
}
}  // namespace

VQDragView::VQDragView() = default;
VQDragView::~VQDragView() = default;

// ---- state and appearance ----------------------------------------------------------------

void VQDragView::setEntryIsSelected(bool selected) {
    if (selected == entryIsSelected_) return;
    entryIsSelected_ = selected;
    redrawBorder();
}

void VQDragView::setBackgroundColor(const std::optional<platform::GraphicsColor>& color) {
    // Dropped before the comparison: setBackgroundRole also stores its colour in backgroundColor_,
    // so an equal colour would return early and leave the background following the appearance.
    backgroundRole_.reset();
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    setNeedsDisplay();
}

void VQDragView::setBackgroundRole(platform::InterfaceColor role) {
    backgroundRole_ = role;
    // This value switches the background on in drawRect, which looks the colour itself up again
    // from the role.
    backgroundColor_ = platform::Appearance::color(role);
    setNeedsDisplay();
}

std::optional<platform::GraphicsColor> VQDragView::borderColor() const {
    if (!drawBorder_) return std::nullopt;
    return borderColor_ ? *borderColor_ : kGrey;
}

void VQDragView::setBorderColor(const std::optional<platform::GraphicsColor>& color) {
    borderColor_ = color;
    drawBorder_ = color.has_value();
}

void VQDragView::setDrawSideColor(const std::optional<platform::GraphicsColor>& color) {
    if (color == drawSideColor_) return;
    drawSideColor_ = color;
    setNeedsDisplay();
}

// ---- geometry --------------------------------------------------------------------------------

void VQDragView::setEmptySpaceOnRight(double space) {
    if (space == emptySpaceOnRight_) return;
    const double change = space - emptySpaceOnRight_;
    emptySpaceOnRight_ = space;
    // The box keeps its width: a frame 200 wide without empty space becomes 220 when the space is
    // set to 20, and rectForBox still gives 200.
    setFrameSize(width() + change, height());
}

void VQDragView::setRectFrameSize(platform::GraphicsSize box) {
    const double w = box.width + emptySpaceOnRight_;
    if (w == width() && box.height == height()) return;
    setFrameSize(w, box.height);
}

void VQDragView::tellSizeChanged() {
    // The frame must have its new size before this call, as the list is handed only the view.
    // Under any other superview, or none, the cast gives null and the list step is skipped.
    if (auto* list = dynamic_cast<VQViewList*>(superview())) list->frameChanged(*this);
    if (delegate_ && delegate_->answersDragViewOperation(VQDragViewDelegateOperation::RecalculateKeyViewLoop))
        delegate_->recalculateKeyViewLoop();
}

void VQDragView::changeViewSizeBy(double amount) {
    if (amount == 0) return;
    setFrameSize(width(), height() + amount);
    tellSizeChanged();
}

bool VQDragView::mouseClickedInsideRect(platform::GraphicsPoint point) const {
    return platform::rectContainsPoint(rectForBox(), point);
}

bool VQDragView::shouldBeSelectedByRegion(const platform::GraphicsRect& rect) const {
    // Without empty space the box is the whole frame and any region passes untested. With a box of
    // 180 in a frame of 200, a region from x 185 to 195 does not select.
    return emptySpaceOnRight_ == 0 || platform::rectsIntersect(rect, rectForBox());
}

// ---- menu actions ----------------------------------------------------------------------------

void VQDragView::deleteCurrentEntry() {
    if (delegate_) delegate_->removeDragView(*this);
}

void VQDragView::duplicateEntry() {
    if (delegate_) delegate_->duplicateDragView(*this);
}

bool VQDragView::validateMenuItem(const platform::MenuItem& item) {
    if (item.action() == "deleteCurrentEntry:") return delegate_ && delegate_->canRemoveDragView(*this);
    if (item.action() == "duplicateEntry:") return delegate_ && delegate_->canDuplicateDragView(*this);
    return false;
}

// ---- drawing ---------------------------------------------------------------------------------

VQDragView::Outline VQDragView::outline() const {
    using Kind = Outline::Kind;
    // The order decides: a selected row with a border shows only the selection frame, and a drop
    // highlight replaces both. An outline wider than 2 would also need wider strips in
    // redrawBorder.
    if (displayDragHighlight_) return {Kind::DragHighlight, kSelectedTextBackground, 2};
    if (entryIsSelected_) return {Kind::Selection, kSelection, 1};
    if (drawBorder_) return {Kind::Border, borderColor_ ? *borderColor_ : kGrey, 1};
    if (drawLeftBracket_) return {Kind::LeftBracket, kGrey, 1};
    return {};
}

void VQDragView::redrawBorder() {
    const platform::GraphicsRect b = rectForBox();
    setNeedsDisplayInRect({b.x, b.y, b.width, 2});
    setNeedsDisplayInRect({b.x, b.y + b.height - 2, b.width, 2});
    setNeedsDisplayInRect({b.x, b.y, 2, b.height});
    setNeedsDisplayInRect({b.x + b.width - 2, b.y, 2, b.height});
}

void VQDragView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect box = rectForBox();
    context.saveGState();
    if (backgroundColor_) {
        const platform::GraphicsRect area = platform::intersectionRect(dirty, box);
        if (!platform::isEmptyRect(area)) {
            context.setFillColor(backgroundRole_ ? platform::Appearance::color(*backgroundRole_) : *backgroundColor_);
            context.fillRect(area);
        }
    }
    if (drawSideColor_) {
        context.setFillColor(*drawSideColor_);
        // Inset by 1 to stay clear of a one-point frame: at a height of 22 the bar covers y 1 to
        // 21. The two-point highlight overlaps it and is painted later, so it stays on top.
        context.fillRect({1, 1, 4, box.height - 2});
    }
    const Outline o = outline();
    if (o.kind == Outline::Kind::LeftBracket) {
        const double x = box.x, y = box.y, h = box.height;
        // The half points centre the one-point line so that it fills x 0 to 1 instead of losing
        // half outside the view. The path is not closed, which leaves the right side open.
        const platform::GraphicsPoint bracket[] = {{x + 8, y + 0.5}, {x + 0.5, y + 0.5}, {x + 0.5, y + h - 0.5},
                                                   {x + 8, y + h - 0.5}};
        context.setStrokeColor(o.color);
        context.setLineWidth(o.width);
        context.beginPath();
        context.addLines(bracket, 4);
        context.strokePath();
    } else if (o.kind != Outline::Kind::None) {
        context.setFillColor(o.color);
        frameRect(context, box, o.width);
    }
    context.restoreGState();
}

// ---- keys and the context menu -----------------------------------------------------------------

void VQDragView::keyDown(const platform::Event& event) {
    if (!delegate_) return;
    // Relies on the arrow codes being consecutive from left to up. Arrow keys end here even when
    // the delegate does not answer them.
    if (event.keyCode >= platform::KeyCode::kLeftArrow && event.keyCode <= platform::KeyCode::kUpArrow) {
        if (delegate_->answersDragViewOperation(VQDragViewDelegateOperation::KeyDownInView))
            delegate_->keyDownInViewWithEvent(this, event);
        return;
    }
    View::keyDown(event);
}

void VQDragView::rightMouseDown(const platform::Event& event) {
    // The view's own menu or none: the standard menu is never shown.
    if (auto menu = contextMenuFor(event)) platform::Menu::popUpContextMenu(menu, this, kSmallControlFontSize);
}

// ---- as a drop target ----------------------------------------------------------------------------

unsigned VQDragView::draggingEntered(platform::DraggingInfo& info) {
    if (!owner_ || !owner_->answersDragViewOwnerOperation(VQDragViewOwnerOperation::DragEntered))
        return platform::DragOperation::kNone;
    const unsigned operation = owner_->dragEnteredForView(info, *this);
    if (operation == platform::DragOperation::kNone) return operation;
    whenDragEntered_ = clock_ ? clock_() : Clock::now();
    displayDragHighlight_ = true;
    setNeedsDisplay();
    return operation;
}

unsigned VQDragView::draggingUpdated(platform::DraggingInfo& info) {
    const Clock::time_point now = clock_ ? clock_() : Clock::now();
    // The entry time is kept, so the owner must bear repeated calls: with updates at 0.9, 1.0, 1.2
    // and 1.3 seconds, the last two are both reported.
    if (whenDragEntered_ && now - *whenDragEntered_ > kHoverTime && owner_ &&
        owner_->answersDragViewOwnerOperation(VQDragViewOwnerOperation::DragHovering))
        owner_->dragHoveringForView(info, *this);
    return platform::DragOperation::kGeneric;
}

void VQDragView::draggingExited(platform::DraggingInfo& info) {
    displayDragHighlight_ = false;
    setNeedsDisplay();
    if (owner_ && owner_->answersDragViewOwnerOperation(VQDragViewOwnerOperation::DragExited))
        owner_->dragExitedForView(info, *this);
    // A time left behind could make a later, refused drag count as hovering, because
    // draggingEntered stores a new one only on acceptance.
    whenDragEntered_.reset();
}

bool VQDragView::performDragOperation(platform::DraggingInfo& info) {
    displayDragHighlight_ = false;
    setNeedsDisplay();
    if (owner_ && owner_->answersDragViewOwnerOperation(VQDragViewOwnerOperation::DragReleased))
        owner_->dragReleasedForView(info, *this);
    whenDragEntered_.reset();
    return true;
}

// ---- as a drag source ------------------------------------------------------------------------------

unsigned VQDragView::draggingSourceOperationMaskForLocal(bool local) {
    using Op = platform::DragOperation;
    return local ? (Op::kCopy | Op::kGeneric | Op::kDelete) : Op::kDelete;
}

void VQDragView::draggedImageEndedAtOperation(unsigned operation) {
    // Only a flag: the row stays until whoever reads removeThis() takes it out, and nothing in
    // this class resets it.
    if (operation == platform::DragOperation::kDelete) removeThis_ = true;
}
