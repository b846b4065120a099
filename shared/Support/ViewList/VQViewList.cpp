/*
 * Stacks views in one column with a set gap between them and sizes its own frame around the stack,
 * at least as large as the clip view that shows it. viewList_ holds the stacking order and is kept
 * apart from the subviews, because overlays are subviews without a place in the stack. Changes of
 * order go through forcePlacement, which sets the y positions and then fits the frame, while
 * frameChanged moves only what lies below a view that changed. Quiet keeps the list's own moves
 * from coming back as frame changes. Keys and background clicks go to the delegate where it
 * answers them.
 */
#include "shared/Support/ViewList/VQViewList.h"

#include <algorithm>
#include <cmath>

#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void serious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }

// Frame-change handling is off while the list moves views itself.
class Quiet {
public:
    explicit Quiet(VQViewList& list) : list_(list), was_(list.dontListenToViewChanges()) {
        list_.setDontListenToViewChanges(true);
    }
    // Puts back the earlier value instead of false, since guards nest: fitViewWidths makes one
    // inside that of frameChanged, and its end must not switch listening on too soon.
    ~Quiet() { list_.setDontListenToViewChanges(was_); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    VQViewList& list_;
    bool was_;
};

double bottomOf(const platform::View& v) { return v.frameOrigin().y + v.height(); }
}  // namespace

// The list's size follows its views; automatic resizing would work the other way and change them
// whenever the list grows.
VQViewList::VQViewList() { setAutoresizesSubviews(false); }

// The observer added in viewWillMoveToSuperview captures this, so it must not outlive the list.
VQViewList::~VQViewList() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

platform::ClipView* VQViewList::clipView() const { return dynamic_cast<platform::ClipView*>(superview()); }

// Goes by identity; -1 also for an overlay, which is a subview but not stacked.
int64_t VQViewList::positionOf(const platform::View* view) const {
    for (size_t i = 0; i < viewList_.size(); ++i)
        if (viewList_[i].get() == view) return static_cast<int64_t>(i);
    return -1;
}

double VQViewList::maximumWidth() const {
    double widest = 0;
    // Measures to the right edge, so the left indent is already included.
    for (const auto& v : viewList_) widest = std::max(widest, v->frameOrigin().x + v->width());
    return widest;
}

// ---- content ------------------------------------------------------------------------------

void VQViewList::addSubview(const std::shared_ptr<platform::View>& view) {
    if (!view) {
        serious("Debug: Trying to add a nil view to a view list.  Not adding anything.");
        return;
    }
    // Set only by overlaySubview: the view is added as it is, without a place in the stack or a
    // change to the list's frame.
    if (callSuperAddSubview_) {
        View::addSubview(view);
        return;
    }
    if (view->autoresizingMask() != platform::AutoresizingMask::kNotSizable)
        view->setAutoresizingMask(platform::AutoresizingMask::kNotSizable);
    if (viewsFillWidth_) {
        // The view joins the list for a moment so that fitViewWidths reaches it too, then leaves
        // again, because the code below takes back() for the view above the new one.
        viewList_.push_back(view);
        fitViewWidths();
        viewList_.pop_back();
    }
    if (!viewList_.empty()) {
        const platform::View& last = *viewList_.back();
        // The new view lines up with the last one and goes one gap below it: a last view at 28
        // with height 20 and a gap of 4 puts it at 52.
        const double x = last.frameOrigin().x, y = bottomOf(last) + spaceBetweenViews_;
        View::addSubview(view);
        viewList_.push_back(view);
        view->setFrameOrigin({x, y});
        setFrameSize(width(), bottomOf(*view) + spaceBelowViews_);
    } else {
        View::addSubview(view);
        viewList_.push_back(view);
        view->setFrameOrigin({spaceToTheLeft_, spaceAboveViews_});
        setFrameSize(spaceToTheLeft_ + view->width() + spaceToTheRight_,
                     spaceAboveViews_ + view->height() + spaceBelowViews_);
    }
    // The size just set may be smaller than the clip view, so it is widened to fill it.
    fillUpClippingView();
}

void VQViewList::overlaySubview(const std::shared_ptr<platform::View>& view) {
    callSuperAddSubview_ = true;
    Quiet quiet(*this);
    addSubview(view);
    callSuperAddSubview_ = false;
}

void VQViewList::setSubviews(const std::vector<std::shared_ptr<platform::View>>& views) {
    Quiet quiet(*this);
    // Starts as all present subviews; those that stay are struck out below and the rest are
    // removed, including overlays not named in views.
    std::vector<std::shared_ptr<platform::View>> remembered = subviews();
    double y = spaceAboveViews_;
    for (const auto& v : views) {
        if (!v) {
            // The stop comes before any view is added or removed, so viewList_ still matches the
            // subviews.
            serious("not a view");
            return;
        }
        v->setAutoresizingMask(platform::AutoresizingMask::kNotSizable);
        if (v->frameOrigin().y != y) v->setFrameOrigin({v->frameOrigin().x, y});
        y += v->height() + spaceBetweenViews_;
    }
    for (const auto& v : views) {
        auto stacked = std::find(viewList_.begin(), viewList_.end(), v);
        if (stacked != viewList_.end()) {
            viewList_.erase(stacked);
            std::erase(remembered, v);
        } else {
            // The base method is called directly, because the list's own addSubview would stack
            // the view a second time.
            View::addSubview(v);
        }
    }
    for (const auto& v : remembered)
        if (v->superview() == this) v->removeFromSuperview();
    viewList_ = views;
    fitFrameAroundList();
    setNeedsDisplay();
}

void VQViewList::removeView(platform::View* view) {
    // Keeps the view alive after viewList_ lets go of it. Null means it is not a subview, and
    // nothing happens.
    std::shared_ptr<platform::View> keep = sharedSubview(view);
    if (!keep) return;
    const int64_t at = positionOf(view);
    // Overlays have position -1 and so pass this check.
    if (at >= 0 && at < howManyLinesToFix_) {
        serious("VQViewList: Trying to remove one of the fixed entries.  This should not happen.");
        return;
    }
    if (at >= 0) viewList_.erase(viewList_.begin() + at);
    {
        Quiet quiet(*this);
        keep->removeFromSuperview();
    }
    forcePlacement();
}

void VQViewList::removeAllViews() {
    // Works on a copy with viewList_ already empty, so whatever runs during a removal finds no
    // stacked views. Fixed entries go as well; overlays stay.
    const auto stacked = viewList_;
    viewList_.clear();
    for (const auto& v : stacked)
        if (v->superview() == this) v->removeFromSuperview();
    fitFrameAroundList();
}

void VQViewList::moveEntryFromPutInto(int64_t from, int64_t to) {
    if (from == to) return;
    const int64_t n = numberOfViews();
    if (from < 0 || to < 0 || from >= n || to >= n) {
        serious("Internal error, can't move entries in VQViewList (indices are out of bounds).");
        return;
    }
    // Fixed rows may neither move nor have another view put among them.
    if (from < howManyLinesToFix_ || to < howManyLinesToFix_) {
        serious("Trying to programmatically change one of the fixed views.");
        return;
    }
    auto v = viewList_[static_cast<size_t>(from)];
    viewList_.erase(viewList_.begin() + from);
    // The target counts positions after the erase: with A, B, C, D, moving 0 to 2 gives B, C, A,
    // D.
    viewList_.insert(viewList_.begin() + to, v);
    forcePlacement();
}

// ---- layout --------------------------------------------------------------------------------

void VQViewList::forcePlacement() {
    {
        // Without the guard each move could reach frameChanged, which would shift the views below
        // while this loop is still placing them. With 4 above, a gap of 4 and heights of 20 and
        // 30, the views land at 4 and 28 and a third at 62.
        Quiet quiet(*this);
        double y = spaceAboveViews_;
        for (const auto& v : viewList_) {
            if (v->frameOrigin().y != y) v->setFrameOrigin({v->frameOrigin().x, y});
            y += v->height() + spaceBetweenViews_;
        }
    }
    setNeedsDisplay();
    fitFrameAroundList();
}

void VQViewList::frameChanged(platform::View& view) {
    if (dontListenToViewChanges_) return;
    const int64_t at = positionOf(&view);
    // Overlays are not stacked, so their changes move nothing.
    if (at < 0) return;
    Quiet quiet(*this);
    const platform::GraphicsRect before = frame();
    double next = bottomOf(view) + spaceBetweenViews_;
    bool stoppedAtFirst = false;
    for (size_t i = static_cast<size_t>(at) + 1; i < viewList_.size(); ++i) {
        platform::View& v = *viewList_[i];
        // A view already in its place ends the walk, since those below were stacked from it. If
        // that is the very first one, the stack keeps its height and no new fit is needed. When
        // the last view changed, the loop does not run at all and the frame is still fitted.
        if (v.frameOrigin().y == next) {
            stoppedAtFirst = i == static_cast<size_t>(at) + 1;
            break;
        }
        // If a view at 4 grows from 20 to 30 with a gap of 4, the next moves from 28 to 38 and
        // those after it follow by the same 10.
        v.setFrameOrigin({v.frameOrigin().x, next});
        next += v.height() + spaceBetweenViews_;
    }
    if (!stoppedAtFirst) {
        setNeedsDisplay();
        fitFrameAroundList();
    }
    // Compared with the frame taken at the start, so the delegate hears only of a real change in
    // the list's own size.
    if ((width() != before.width || height() != before.height) && answers(VQViewListOperation::SizeChanged))
        delegate_->sizeChangedForViewListFromTo(*this, {before.width, before.height}, {width(), height()});
}

void VQViewList::frameChangedNotification(const platform::Notification& notice) {
    // The notice's object is the view whose frame changed: it must be one of ours.
    for (const auto& v : viewList_)
        if (v.get() == notice.object) {
            frameChanged(*v);
            return;
        }
}

void VQViewList::setViewsFillWidth(bool flag) {
    viewsFillWidth_ = flag;
    // Switching the flag off leaves the views at the widths they have.
    fitFrameAroundList();
}

void VQViewList::fitViewWidths() {
    if (!viewsFillWidth_) return;
    const platform::ClipView* clip = clipView();
    // The clip view's width is preferred because the list's own width follows from its views,
    // which could then never become narrower. A clip width of 300 with 10 on each side gives 280.
    const double w = (clip ? clip->bounds().width : width()) - spaceToTheLeft_ - spaceToTheRight_;
    // With no room left between the margins the views keep their old widths.
    if (w < 1) return;
    Quiet quiet(*this);
    for (const auto& v : viewList_)
        if (v->width() != w) v->setFrameSize(w, v->height());
}

void VQViewList::fitFrameAroundList() {
    // Widths come first, because maximumWidth below measures them.
    fitViewWidths();
    double w = 1, h = 1;
    if (!viewList_.empty()) {
        w = maximumWidth() + spaceToTheRight_;
        h = bottomOf(*viewList_.back()) + spaceBelowViews_;
    }
    // The frame takes the largest of the stack, the set minimum and the clip view: a stack of 180
    // in a clip view of 400 becomes 400, so the empty part below the views still belongs to the
    // list.
    h = std::max(h, minimumHeight_);
    if (const platform::ClipView* clip = clipView()) {
        w = std::max(w, clip->bounds().width);
        h = std::max(h, clip->bounds().height);
    }
    if (w != width() || h != height()) setFrameSize(w, h);
}

void VQViewList::fillUpClippingView() {
    const platform::ClipView* clip = clipView();
    if (!clip) return;
    const double w = clip->bounds().width, h = clip->bounds().height;
    // Only ever grows the list; shrinking is left to fitFrameAroundList.
    if (height() < h || width() < w) setFrameSize(std::max(width(), w), std::max(height(), h));
}

void VQViewList::viewWillMoveToSuperview(platform::View* newSuperview) {
    // prepared_ tells a first call with a null superview from a repeated one, as the remembered
    // pointer alone could be null in both cases.
    if (prepared_ && newSuperview == preparedForSuperview_) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Drops the old superview's observer before a new one is added, so the list follows one
    // superview at a time.
    center.removeObserver(this);
    prepared_ = true;
    preparedForSuperview_ = newSuperview;
    if (!newSuperview) return;
    center.addObserver(this, platform::View::kFrameDidChangeNotification, newSuperview,
                       [this](const platform::Notification&) { superviewSizeChanged(); });
    // The move has not happened yet, so clipView() would still look at the old superview; the new
    // one is examined directly.
    if (auto* clip = dynamic_cast<platform::ClipView*>(newSuperview)) {
        const double w = clip->bounds().width, h = clip->bounds().height;
        if (h > height() || w > width()) setFrameSize(std::max(width(), w), std::max(height(), h));
    }
}

void VQViewList::keyDownInViewWithEvent(platform::View*, const platform::Event&) {
    serious("Should not be called (viewList)");
}

// ---- events and the menu ---------------------------------------------------------------------

void VQViewList::keyDown(const platform::Event& event) {
    switch (event.keyCode) {
        case platform::KeyCode::kSpace:
            // A key the delegate answers ends here; one it does not answer goes on to the base
            // class below.
            if (answers(VQViewListOperation::HitSpaceBar)) return delegate_->hitSpaceBar(*this);
            break;
        case platform::KeyCode::kDelete:
        case platform::KeyCode::kForwardDelete:
            if (answers(VQViewListOperation::DeleteSelectedEntries)) return delegate_->deleteSelectedEntries();
            break;
        case platform::KeyCode::kLeftArrow:
        case platform::KeyCode::kRightArrow:
        case platform::KeyCode::kDownArrow:
        case platform::KeyCode::kUpArrow:
            if (answers(VQViewListOperation::KeyDownInView)) return delegate_->keyDownInViewWithEvent(nullptr, event);
            break;
        default:
            break;
    }
    View::keyDown(event);
}

void VQViewList::mouseDown(const platform::Event& event) {
    if (!answers(VQViewListOperation::ClickedInBackground)) return View::mouseDown(event);
    // This question is optional: a delegate that does not answer it gets the click.
    if (answers(VQViewListOperation::WantsToInterceptMouseDown) && !delegate_->wantsToInterceptMouseDown(*this))
        return View::mouseDown(event);
    // Taking the focus lets the keys that follow reach keyDown.
    if (auto w = window()) w->makeFirstResponder(this);
    delegate_->clickedInBackgroundWithEvent(*this, event);
}

void VQViewList::selectAll() {
    if (delegate_) delegate_->selectAllControllers();
}

bool VQViewList::validateMenuItem(const platform::MenuItem& item) const {
    // False for any other action, even one the delegate could handle.
    return item.action() == "selectAll:" && answers(VQViewListOperation::SelectAllControllers);
}
