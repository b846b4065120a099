/*
 * Wraps views into rows and keeps the frame around them. Placement runs when a view is added, when
 * the superview's frame changes and when the matrix moves to a different superview. It goes
 * through forcePlacement, which sets the origins first and then fits the frame to them. Without a
 * clip view it changes neither. A single observer token follows the current superview and is
 * replaced on a move.
 */
#include "app/Foundation/Views/Matrix/KRViewMatrix.h"

#include <algorithm>

#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRViewMatrix::KRViewMatrix() {
    setPostsFrameChangedNotifications(false);
    setAutoresizesSubviews(false);
}

KRViewMatrix::~KRViewMatrix() {
    // The observer's callback captures this, so it must not outlive the matrix.
    if (watchToken_) platform::NotificationCenter::defaultCenter().removeObserver(watchToken_);
}

platform::View* KRViewMatrix::clipView() const {
    // During a move superview() is still the old parent. The flag is needed besides the pointer,
    // because a move to no superview also has a null movingInto_.
    platform::View* container = moving_ ? movingInto_ : superview();
    return dynamic_cast<platform::ClipView*>(container);
}

void KRViewMatrix::addSubview(const std::shared_ptr<platform::View>& view) {
    if (!view) {
        VQMessageCenter::addMessage("Debug: Trying to add a nil view to a view list.  Not adding anything.");
        return;
    }
    platform::View::addSubview(view);
    viewList_.push_back(view);
    forcePlacement();
    fillUpClippingView();
}

void KRViewMatrix::forcePlacement() {
    const platform::View* clip = clipView();
    if (!clip) return;
    const double available = clip->bounds().width;
    double x = 0, rowTop = 0, nextRowTop = 0;
    // With 100 available, views of 40x20, 50x30 and 30x10 go to (0, 0), (40, 0) and (0, 30): the
    // third would end at 120, and the tallest view of the first row sets the next row's top.
    for (const auto& view : viewList_) {
        const double w = view->width(), h = view->height();
        // A view too wide for the row starts a new one; the first of all
        // stays at the origin, as the next row's top is still 0.
        const platform::GraphicsPoint place =
            x + w > available ? platform::GraphicsPoint{0, nextRowTop} : platform::GraphicsPoint{x, rowTop};
        if (view->frameOrigin() != place) view->setFrameOrigin(place);
        x = place.x + w;
        rowTop = place.y;
        nextRowTop = std::max(nextRowTop, place.y + h);
    }
    setNeedsDisplay();
    fitFrameAroundList();
}

void KRViewMatrix::fitFrameAroundList() {
    double w = 1, h = 1;
    if (!viewList_.empty()) {
        w = h = 0;
        for (const auto& view : viewList_) {
            w = std::max(w, platform::maxX(view->frame()));
            h = std::max(h, platform::maxY(view->frame()));
        }
    }
    if (const platform::View* clip = clipView()) {
        // Views reaching to (90, 40) in a clip view of 100x30 give a frame of 100x40.
        w = std::max(w, clip->bounds().width);
        h = std::max(h, clip->bounds().height);
    }
    if (w != width() || h != height()) setFrameSize(w, h);
}

void KRViewMatrix::fillUpClippingView() {
    const platform::View* clip = clipView();
    if (!clip) return;
    const platform::GraphicsRect b = clip->bounds();
    if (b.width <= width() && b.height <= height()) return;
    setFrameSize(std::max(width(), b.width), std::max(height(), b.height));
}

void KRViewMatrix::watch(platform::View* newSuperview) {
    auto& center = platform::NotificationCenter::defaultCenter();
    if (watchToken_) center.removeObserver(watchToken_);
    watchToken_ = 0;
    if (!newSuperview) return;
    watchToken_ = center.addObserver(this, platform::View::kFrameDidChangeNotification, newSuperview,
                                     [this](const platform::Notification&) { superviewSizeChanged(); });
}

void KRViewMatrix::viewWillMoveToSuperview(platform::View* newSuperview) {
    if (newSuperview == superview()) return;
    watch(newSuperview);
    // Placed for the clip view it moves into.
    moving_ = true;
    movingInto_ = newSuperview;
    // When the matrix is being removed there is no clip view, so this returns at once and the
    // views keep their places.
    forcePlacement();
    moving_ = false;
    movingInto_ = nullptr;
}
