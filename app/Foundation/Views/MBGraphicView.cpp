/*
 * Keeps one drawing group and recomputes it lazily: changes only mark the picture out of date, and
 * the delegate is asked for a new one when the view is next drawn or imaged. The delegate answers
 * from within that call through setGraphic() or setGraphicRect(), which store the group with the
 * rectangle placement() works from. Screen drawing and PDF or EPS pages share drawRect(), while
 * image() renders the group directly, without placement or border.
 */
#include "app/Foundation/Views/MBGraphicView.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

bool hasArea(const VQRect& r) { return r.width != 0 && r.height != 0; }

// The group placed as the view draws it: wrapped unless nothing moves.
VQDrawingGroup::Ptr placed(const VQDrawingGroup::Ptr& graphic, const MBGraphicView::Placement& p) {
    // An unmoved group is drawn as it is; otherwise shift and scale go on a wrapper, so repeated
    // draws do not add up on the owner's group.
    if (p.shift.x == 0 && p.shift.y == 0 && p.scale == 1) return graphic;
    auto wrapper = VQDrawingGroup::createWithDrawingObject(graphic);
    wrapper->shiftByAndScale(p.shift, p.scale);
    return wrapper;
}

} // namespace

void MBGraphicView::requestRedraw() { ++redrawRequests_; }

void MBGraphicView::setGraphicRect(VQDrawingGroup::Ptr group, const VQRect& rect) {
    graphic_ = std::move(group);
    groupRect_ = rect;
    outOfDate_ = false;
    // During drawRect() the delegate delivers its picture through here, and that draw already
    // shows it, so no further redraw is requested.
    if (!inRedraw_) requestRedraw();
}

void MBGraphicView::setGraphic(VQDrawingGroup::Ptr group) {
    if (!group) {
        graphic_ = nullptr;
        groupRect_ = {0, 0, 0, 0};
        requestRedraw();
        return;
    }
    const VQRect frame = group->groupFrame();
    const VQRect rect = hasArea(frame) ? frame : group->boundingRectangle();
    setGraphicRect(std::move(group), rect);
}

void MBGraphicView::graphicChanged() {
    if (!delegate_) {
        VQMessageCenter::seriousErrorMessage("Needs a callback");
        VQMessageCenter::addMessage("(null) doesn't respond to update");
        return;
    }
    if (!delegate_->respondsToUpdate()) {
        VQMessageCenter::addMessage(delegate_->delegateClassName() + " doesn't respond to update");
        return;
    }
    // Several changes before the next draw make one request: the first sets the flag, the later
    // ones return here.
    if (outOfDate_) return;
    outOfDate_ = true;
    requestRedraw();
}

void MBGraphicView::setDelegate(MBGraphicViewDelegate* delegate) {
    if (delegate == delegate_) return;
    delegate_ = delegate;
    // A delegate that does not recompute leaves the present picture and its state alone.
    if (delegate_ && delegate_->respondsToUpdate()) {
        outOfDate_ = true;
        requestRedraw();
    }
}

void MBGraphicView::setDrawInUpperRight(bool flag) {
    if (flag == upperRight_) return;
    upperRight_ = flag;
    requestRedraw();
}

void MBGraphicView::setDrawAtOrigin(bool flag) {
    if (flag == atOrigin_) return;
    // placement() tests upper-right first, so that mode has to go off for the origin setting to
    // show.
    upperRight_ = false;
    atOrigin_ = flag;
    requestRedraw();
}

MBGraphicView::Placement MBGraphicView::placement() const {
    const double W = frame_.width, H = frame_.height, w = groupRect_.width, h = groupRect_.height;
    if (upperRight_) return {{0, H - h}, 1};
    if (atOrigin_) return {{0, 0}, 1};
    double s = 1;
    // A 200 by 50 drawing in a 100 by 50 frame gets s = min(0.5, 1) = 0.5 and the shift (0, 13),
    // 12.5 being rounded up. A 40 by 20 drawing keeps scale 1 and moves by (30, 15). The tests for
    // positive sizes keep the division away from zero.
    if ((w > W || h > H) && w > 0 && h > 0) s = std::min(W / w, H / h);
    return {{std::round((W - s * w) / 2), std::round((H - s * h) / 2)}, s};
}

_Point2D MBGraphicView::locationInGraphic(_Point2D p) const {
    const Placement at = placement();
    return {p.x - at.shift.x, p.y - at.shift.y};
}

void MBGraphicView::drawRect(platform::GraphicsContext& context, const VQRect&) {
    // The destructor clears the flag on every way out, including the early return below.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inRedraw_);
    if (outOfDate_ && delegate_) {
        if (!delegate_->respondsToUpdate()) {
            VQMessageCenter::addMessage(delegate_->delegateClassName() + " doesn't respond to update");
            return;
        }
        delegate_->updateMBGraphicView(*this);
        // Cleared even if the delegate supplied nothing, or each later draw would ask it again.
        outOfDate_ = false;
    }
    if (graphic_) {
        platform::GraphicsContextScope current(&context);
        auto drawing = VQDrawingContext::createWithContext(&context);
        drawing->setFontSettings();
        placed(graphic_, placement())->drawThisObject(*drawing);
    }
    if (border_) {
        context.saveGState();
        context.setStrokeColor({0.5, 0.5, 0.5, 1});
        context.setLineWidth(1);
        context.beginPath();
        // Inset by half the line width so the stroke stays inside the view: at width 100 the path
        // runs from 0.5 to 99.5 and the line covers 0 to 100.
        context.addRect({0.5, 0.5, frame_.width - 1, frame_.height - 1});
        context.strokePath();
        context.restoreGState();
    }
}

void MBGraphicView::setDrawsBorder(bool flag) {
    if (border_ == flag) return;
    border_ = flag;
    requestRedraw();
}

std::optional<std::vector<uint8_t>> MBGraphicView::page(const VQRect& rect, bool eps) {
    // Written as negated comparisons so that NaN sizes are refused along with zero and negative
    // ones.
    if (!(rect.width > 0) || !(rect.height > 0)) return std::nullopt;
    auto context = eps ? platform::GraphicsContext::createPostScript(rect.width, rect.height, true)
                       : platform::GraphicsContext::createPDF(rect.width, rect.height);
    if (!context) return std::nullopt;
    // Brings the rectangle's corner to the page origin: for a rectangle at (20, 10), the view's
    // point (20, 10) lands at (0, 0). drawRect() ignores its rectangle and draws the whole view,
    // so this shift alone selects the part shown.
    context->translateCTM(-rect.x, -rect.y);
    drawRect(*context, rect);
    auto bytes = context->finishDocument();
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> MBGraphicView::dataWithPDFInsideRect(const VQRect& rect) { return page(rect, false); }

std::optional<std::vector<uint8_t>> MBGraphicView::dataWithEPSInsideRect(const VQRect& rect) { return page(rect, true); }

std::vector<std::shared_ptr<platform::BitmapImage>> MBGraphicView::image() {
    if (outOfDate_) {
        // The flag stays set on this path, so each further call reports the error again until a
        // picture is set or a delegate can update.
        if (!delegate_ || !delegate_->respondsToUpdate()) {
            VQMessageCenter::seriousErrorMessage((delegate_ ? delegate_->delegateClassName() : "(null)") +
                                                 " doesn't respond to update");
            return {};
        }
        delegate_->updateMBGraphicView(*this);
        outOfDate_ = false;
    }
    if (!graphic_) return {};
    return graphic_->uiImageForSize(groupRect_.width, groupRect_.height, std::nullopt);
}
