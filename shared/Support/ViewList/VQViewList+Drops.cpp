// Drags over the list: the drop line between the stacked views, and the drop
// handed to the delegate as a move of one of the list's own views or as an
// add notice.
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
double bottomOf(const platform::View& v) { return v.frameOrigin().y + v.height(); }
}  // namespace

void VQViewList::setAcceptableDraggedTypes(const std::optional<std::vector<std::string>>& types) {
    removeDropLine();
    currentlySelectedLine_ = -1;
    if (types) registerForDraggedTypes(*types);
}

void VQViewList::markLineBand(double line) {
    const double s = spaceBetweenViews_;
    setNeedsDisplayInRect({0, std::floor(line - s), width(), std::ceil(s + 1)});
}

void VQViewList::removeDropLine() {
    // The band is worked out from the old line, so it is marked before the line is forgotten; -1
    // stands for no line.
    if (drawLineAt_ >= 0) markLineBand(drawLineAt_);
    drawLineAt_ = -1;
}

// Finds the first view whose middle lies below y; the drop goes before it, with the line in the
// gap above it. With tops 4, 28 and 52, heights 20 and a gap of 4, y = 34 gives position 1 and a
// line at 26, while y = 38, the exact middle of the second view, gives position 2 and a line at
// 50.
void VQViewList::drawDragLine(double y) {
    const double half = spaceBetweenViews_ / 2;
    const int64_t n = numberOfViews();
    const int64_t end = allowableDraggingRange_.location + allowableDraggingRange_.length;
    // Starting past the fixed rows and at the allowed range keeps the search from choosing a place
    // above either.
    int64_t position = std::max(howManyLinesToFix_, allowableDraggingRange_.location);
    double line = -1;
    double lastTop = 0, lastHeight = -1;  // of the last view looked at
    // Running out of views leaves position at the end of the range or of the list, which means a
    // drop after the last view looked at.
    while (position < end && position < n) {
        const platform::View& v = *viewList_[static_cast<size_t>(position)];
        const double top = v.frameOrigin().y;
        lastTop = top;
        lastHeight = v.height();
        // Strictly closer to the top: half-way down counts as below.
        if (std::fabs(bottomOf(v) - y) > std::fabs(y - top)) {
            line = top - half;
            break;
        }
        ++position;
    }
    if (answers(VQViewListOperation::ModifyDrag)) {
        // The delegate may choose another place; for one from 1 to n the line moves under the view
        // before it.
        const int64_t modified = delegate_->viewListModifyDrag(*this, position);
        if (modified != position) {
            position = modified;
            if (position > 0 && position <= n) line = bottomOf(*viewList_[static_cast<size_t>(position - 1)]) + half;
        }
    }
    // When only fixed rows exist the loop looks at no view. The line then goes under the last
    // fixed row; otherwise the list would be taken for an empty one below and the line drawn at
    // its top.
    if (position > 0 && position == howManyLinesToFix_ && line == -1 && position <= n)
        line = bottomOf(*viewList_[static_cast<size_t>(position - 1)]) + half;
    // performDragOperation reads this position when the drop comes.
    currentlySelectedLine_ = position;
    // At the top of an empty list (no view looked at), else under the last view looked at.
    if (line == 0)
        line = half;
    else if (line < 0)
        line = lastHeight < 0 ? half : lastTop + lastHeight + half;
    // Updates come repeatedly during a drag, and nothing is redrawn while the line stays where it
    // is.
    if (line == drawLineAt_) return;
    if (line > 0) markLineBand(line);
    // The old band is marked as well as the new one, so that the old line is wiped.
    if (drawLineAt_ >= 0) markLineBand(drawLineAt_);
    drawLineAt_ = line;
}

unsigned VQViewList::draggingEntered(platform::DraggingInfo& info) {
    if (answers(VQViewListOperation::AcceptDrag) && !delegate_->viewListAcceptDrag(*this, info))
        return platform::DragOperation::kNone;
    if (answers(VQViewListOperation::DraggingEntered)) delegate_->draggingEnteredViewList(info);
    drawDragLine(convertPointFromView(info.locationInWindow, nullptr).y);
    return (info.modifierFlags & platform::ModifierFlags::kOption) ? platform::DragOperation::kCopy
                                                                    : platform::DragOperation::kGeneric;
}

unsigned VQViewList::draggingUpdated(platform::DraggingInfo& info) {
    if (answers(VQViewListOperation::AcceptDrag) && !delegate_->viewListAcceptDrag(*this, info))
        return platform::DragOperation::kNone;
    drawDragLine(convertPointFromView(info.locationInWindow, nullptr).y);
    if (!(info.modifierFlags & platform::ModifierFlags::kOption)) return platform::DragOperation::kGeneric;
    // The delegate is asked about copying only while Option is held; one that does not answer
    // leaves copying allowed.
    if (!answers(VQViewListOperation::AllowCopy)) return platform::DragOperation::kCopy;
    return delegate_->viewListAllowCopy(*this, info) ? platform::DragOperation::kCopy : platform::DragOperation::kNone;
}

void VQViewList::draggingExited(platform::DraggingInfo&) {
    removeDropLine();
    currentlySelectedLine_ = -1;
}

// The drop reaches either the delegate or, when it does not answer that operation, the
// notification centre, but not both.
void VQViewList::deliver(const char* name, VQViewListDrop drop) {
    platform::Notification notice{name, this, std::move(drop)};
    // Building a string compares the text of the names, not their addresses.
    const bool move = std::string(name) == kMoveViewNotification;
    if (answers(move ? VQViewListOperation::MoveView : VQViewListOperation::AddView)) {
        if (move)
            delegate_->moveView(notice);
        else
            delegate_->addView(notice);
        return;
    }
    platform::NotificationCenter::defaultCenter().post(notice);
}

bool VQViewList::performDragOperation(platform::DraggingInfo& info) {
    const int64_t n = numberOfViews();
    int64_t position = currentlySelectedLine_;
    // No marked place, or one past the end because the list has since become shorter, means the
    // end of the list.
    if (position == -1 || position > n) position = n;
    const bool option = info.modifierFlags & platform::ModifierFlags::kOption;
    // With Option held even one of the list's own views counts as foreign, so the drop becomes an
    // add instead of a move.
    const int64_t from = option ? -1 : positionOf(info.source);
    bool accepted = true;
    if (from >= 0) {
        // The target is an index after the view has been taken out, as moveEntryFromPutInto
        // expects. Moving from 1 to the gap at 3 gives 2; moving from 3 to the gap at 1 stays 1.
        const int64_t to = position > from ? position - 1 : position;
        // A view dropped into the gap just above or below itself would not move: the drop is
        // accepted, but no notice goes out.
        if (to != from) {
            VQViewListDrop drop;
            drop.removeFrom = double(from);
            drop.putIn = double(to);
            drop.whatEntry = info.source;
            deliver(kMoveViewNotification, drop);
        }
    } else if (!option && !info.pasteboard && !info.source) {
        accepted = false;
    } else {
        VQViewListDrop drop;
        // Nothing is taken out of the list first, so the position needs no correction.
        drop.entryNumber = double(position);
        drop.pasteboard = info.pasteboard;
        drop.whatEntry = info.source;
        deliver(kAddEntryNotification, drop);
    }
    currentlySelectedLine_ = -1;
    removeDropLine();
    return accepted;
}

void VQViewList::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    if (drawLineAt_ < 0 || drawLineAt_ < dirty.y || drawLineAt_ > platform::maxY(dirty)) return;
    context.saveGState();
    context.setStrokeColor({0, 0, 0, 1});  // the control text colour
    // The line is as thick as the gap between the views and lies in its middle, so it fills the
    // gap.
    context.setLineWidth(spaceBetweenViews_);
    context.beginPath();
    context.moveTo(dirty.x, drawLineAt_);
    context.lineTo(platform::maxX(dirty), drawLineAt_);
    context.strokePath();
    context.restoreGState();
}
