/*
 * Stacks settings panels from the top down and shares out the height when a panel opens or closes,
 * the view is resized or a divider is dragged. The adjusting methods first change panel heights,
 * and resetViews then moves the panels to match. awakeFromNib has to run before resizes are
 * followed, since it orders the panels, records the starting height and registers the frame
 * observer. Open states and heights can be saved to the settings as property-list XML and restored
 * from there.
 */
#include "shared/Support/VariableBin/VQSettingsSplitView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Event.h"

namespace {
bool openAndShown(const VQSettingsView* p) { return p->isOpen() && !p->isHidden(); }

// Takes what the panel can give toward its minimum, at most `wanted`.
double shrinkBy(VQSettingsView* p, double wanted) {
    // The return value is what was really taken, so callers can subtract it from their need: a
    // panel 120 high with a minimum of 100 gives 20 when 50 is wanted.
    const double amount = std::min(wanted, p->height() - p->minimumHeight());
    if (amount <= 0) return 0;
    p->setHeight(p->height() - amount);
    return amount;
}

double growBy(VQSettingsView* p, double wanted) {
    // The counterpart of shrinkBy, bounded by the maximum; a panel already at or above it takes
    // nothing and returns 0.
    const double amount = std::min(wanted, p->maximumHeight() - p->height());
    if (amount <= 0) return 0;
    p->setHeight(p->height() + amount);
    return amount;
}
}  // namespace

VQSettingsSplitView::VQSettingsSplitView() = default;

// The observer's callback captures this object, so it has to be gone before the object is.
VQSettingsSplitView::~VQSettingsSplitView() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Positions in this list serve as panel numbers in the other methods, from the top down. Subviews
// of other kinds are left out, and the pointers stay owned by the subview list.
std::vector<VQSettingsView*> VQSettingsSplitView::panels() const {
    std::vector<VQSettingsView*> found;
    for (const auto& s : subviews())
        if (auto* p = dynamic_cast<VQSettingsView*>(s.get())) found.push_back(p);
    return found;
}

double VQSettingsSplitView::totalHeight() const {
    const auto ps = panels();
    // The empty case is tested first because size() - 1 is unsigned and would wrap around.
    double total = ps.empty() ? 0 : double(ps.size() - 1) * kDividerThickness;
    for (const VQSettingsView* p : ps)
        if (!p->isHidden()) total += p->height();
    return total;
}

// ---- placing the panels ------------------------------------------------------------------------

void VQSettingsSplitView::awakeFromNib() {
    for (VQSettingsView* p : panels()) p->setMinMaxSizes();
    // The top one first, as the interface file lays them out.
    std::vector<std::shared_ptr<platform::View>> order = subviews();
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        auto *pa = dynamic_cast<VQSettingsView*>(a.get()), *pb = dynamic_cast<VQSettingsView*>(b.get());
        // One panel goes first only when both comparisons agree. Otherwise the pair counts as
        // equal, and the stable sort keeps its present order.
        return pa && pb && pa->compareYPosition(*pb) < 0 && pb->compareYPosition(*pa) > 0;
    });
    if (order != subviews()) {
        // The shared pointers in the local list keep the views alive while they have no superview.
        // All are removed before the first is added again, so the subview list ends up in sorted
        // order.
        for (const auto& v : order) v->removeFromSuperview();
        for (const auto& v : order) addSubview(v);
    }
    double y = 0;
    bool moved = false;
    for (VQSettingsView* p : panels()) {
        p->prepareForPlacement();
        if (p->frameOrigin() != platform::GraphicsPoint{0, y}) {
            p->setFrameOrigin({0, y});
            moved = true;
        }
        y += p->height() + kDividerThickness;
    }
    // Recorded before the observer is registered, so the first frame change is measured from this
    // height.
    preppedForHeight_ = height();
    // Here y includes a divider after the last panel as well. The lowest open panel takes the
    // spare height without regard to its maximum, and with no panel hidden the stack then ends one
    // divider thickness above the bottom edge.
    if (height() > y) {
        const auto ps = panels();
        for (auto it = ps.rbegin(); it != ps.rend(); ++it)
            if ((*it)->isOpen()) {
                (*it)->setHeight((*it)->height() + height() - y);
                resetViews();
                break;
            }
    }
    if (moved) setNeedsDisplay();
    setPostsFrameChangedNotifications(true);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing first keeps a repeated call from registering the observer twice.
    center.removeObserver(this);
    center.addObserver(this, kFrameDidChangeNotification, this, [this](const platform::Notification&) { myViewChanged(); });
}

void VQSettingsSplitView::resetViews() {
    double y = 0;
    bool moved = false;
    for (VQSettingsView* p : panels()) {
        if (p->frameOrigin() != platform::GraphicsPoint{0, y}) {
            p->setFrameOrigin({0, y});
            moved = true;
        }
        // A hidden panel gets an origin but uses no room, so the next panel is placed at the same
        // y.
        if (!p->isHidden()) y += p->height() + kDividerThickness;
    }
    if (moved) setNeedsDisplay();
}

void VQSettingsSplitView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    context.saveGState();
    context.setStrokeColor({0.5, 0.5, 0.5, 1});  // the control shadow colour
    context.setLineWidth(kDividerThickness);
    for (const VQSettingsView* p : panels()) {
        const double bottom = p->frameOrigin().y + p->height();
        // Besides hidden panels, this leaves out the line below a panel that reaches the bottom
        // edge of the view.
        if (p->isHidden() || bottom >= height()) continue;
        context.beginPath();
        // For a line one unit thick, the half puts its edges on whole coordinates, so it fills the
        // row just below the panel.
        context.moveTo(0, bottom + 0.5);
        context.lineTo(width(), bottom + 0.5);
        context.strokePath();
    }
    context.restoreGState();
}

// ---- handing height around ---------------------------------------------------------------------

void VQSettingsSplitView::adjustSubviewsBecauseViewGotLarger(VQSettingsView& opened) {
    const double h = height();
    double total = totalHeight();
    const auto ps = panels();
    const auto at = std::find(ps.begin(), ps.end(), &opened) - ps.begin();
    auto shrink = [&](VQSettingsView* p) {
        if (total > h) total -= shrinkBy(p, total - h);
    };
    // When the panels are too tall, the opened one gives way first, then the open ones below it
    // and then those above it, nearest first in both directions. With a height of 300 and a total
    // of 360, an opened panel that can spare 50 gives 50 and the next one 10.
    if (total > h) {
        shrink(&opened);
        for (auto i = at + 1; i < std::ssize(ps); ++i)
            if (openAndShown(ps[size_t(i)])) shrink(ps[size_t(i)]);
        // The index is signed, so it can reach -1 and end the loop, also when the opened panel is
        // the first.
        for (auto i = at - 1; i >= 0; --i)
            if (openAndShown(ps[size_t(i)])) shrink(ps[size_t(i)]);
        // Reached with the total still too large only when the open, shown panels can shrink no
        // further. Others are then closed from the top until the rest fits; the opened one is
        // never closed here.
        for (VQSettingsView* p : ps) {
            if (total <= h) break;
            if (p == &opened || !openAndShown(p)) continue;
            // A closed panel still has a height, so closing frees only the difference.
            const double before = p->height();
            p->closeQuietly();
            total -= before - p->height();
        }
    } else if (total < h) {
        // Spare height goes to the opened panel up to its maximum, then to the other open panels
        // from the top down.
        if (opened.isOpen()) total += growBy(&opened, h - total);
        for (VQSettingsView* p : ps)
            if (p != &opened && openAndShown(p) && total < h) total += growBy(p, h - total);
    }
    resetViews();
}

void VQSettingsSplitView::adjustSubviewsBecauseViewGotSmaller(VQSettingsView& closed) {
    const auto ps = panels();
    const auto at = std::find(ps.begin(), ps.end(), &closed) - ps.begin();
    // The panel has already shrunk but the next one has not moved yet, so the gap between them is
    // the height to give away. This has to be read before resetViews closes the gap. For a panel
    // at 100 that is now 20 high, a next panel at 250 and a divider of 1, free is 129.
    const double bottom = closed.frameOrigin().y + closed.height();
    double free = at + 1 < std::ssize(ps) ? ps[size_t(at + 1)]->frameOrigin().y - bottom - kDividerThickness
                                          : height() - bottom;
    // One panel below takes what it can, the panels above the rest.
    for (auto i = at + 1; i < std::ssize(ps) && free > 0; ++i) {
        VQSettingsView* p = ps[size_t(i)];
        if (!p->isOpen() || p->maximumHeight() == p->height()) continue;
        free -= growBy(p, free);
        break;
    }
    for (auto i = at - 1; i >= 0 && free > 0; --i)
        if (ps[size_t(i)]->isOpen()) free -= growBy(ps[size_t(i)], free);
    resetViews();
    // The cursor areas follow the dividers, which have just moved.
    if (auto w = window()) w->invalidateCursorRectsForView(this);
}

void VQSettingsSplitView::myViewChanged() {
    // The frame notification brings no old size, so the change is taken against the height handled
    // last.
    const double change = height() - preppedForHeight_;
    preppedForHeight_ = height();
    const auto ps = panels();
    if (change > 0) {
        // The lowest open panel takes the whole growth; when none is open, the panel heights stay
        // as they are.
        for (auto it = ps.rbegin(); it != ps.rend(); ++it)
            if ((*it)->isOpen()) {
                (*it)->setHeight((*it)->height() + change);  // no maximum applies here
                break;
            }
    } else if (change < 0) {
        double need = -change;
        // The open panels first give up height down to their minimum, from the bottom up, before
        // any panel is closed.
        for (auto it = ps.rbegin(); it != ps.rend() && need > 0; ++it)
            if ((*it)->isOpen()) need -= shrinkBy(*it, need);
        double freed = 0;
        std::ptrdiff_t lastClosed = -1;
        // When shrinking was enough, need is 0 and this loop closes nothing. Otherwise panels
        // close from the bottom up until the remaining need is covered.
        for (auto i = std::ssize(ps) - 1; i >= 0 && freed < need; --i) {
            VQSettingsView* p = ps[size_t(i)];
            if (!p->isOpen()) continue;
            const double before = p->height();
            p->closeQuietly();
            freed += before - p->height();
            lastClosed = i;
        }
        // Height freed beyond the need goes to the nearest open panel above.
        if (lastClosed >= 0 && freed > need)
            for (auto i = lastClosed - 1; i >= 0; --i)
                if (ps[size_t(i)]->isOpen()) {
                    // If closing freed 130 for a need of 100, the other 30 go here, so that the
                    // stack does not end short of the bottom edge.
                    ps[size_t(i)]->setHeight(ps[size_t(i)]->height() + freed - need);
                    break;
                }
    }
    resetViews();
}

// ---- dragging a divider ---------------------------------------------------------------------------

std::optional<size_t> VQSettingsSplitView::dividerAt(double y) const {
    const auto ps = panels();
    // A divider is named by the panel below it, so the numbers start at 1. The grip reaches
    // equally far above and below that panel's top.
    for (size_t i = 1; i < ps.size(); ++i)
        if (std::fabs(y - ps[i]->frameOrigin().y) <= kDividerGrip) return i;
    return std::nullopt;
}

void VQSettingsSplitView::dragDivider(size_t below, double change) {
    const auto ps = panels();
    // A negative change moves the divider up: panels above it shrink, and one at or below it
    // grows. Without a panel to take the height nothing shrinks, which keeps the sum of the
    // heights constant.
    if (change < 0) {
        // The first resizable panel at or below the divider takes the height.
        VQSettingsView* taker = nullptr;
        for (size_t i = below; i < ps.size() && !taker; ++i)
            if (ps[i]->isResizable()) taker = ps[i];
        if (!taker) return;
        double taken = 0;
        // The test comes before the decrement, so the unsigned index runs from below - 1 down to 0
        // without wrapping.
        for (size_t i = below; i-- > 0 && taken < -change;)
            if (ps[i]->isOpen()) taken += shrinkBy(ps[i], -change - taken);
        // The taker grows by what the others really gave, not by the change asked for. Dragging up
        // by 40 when the panels above can spare 25 moves the divider by 25.
        taker->setHeight(taker->height() + taken);
    } else if (change > 0) {
        VQSettingsView* taker = nullptr;
        // The mirror case for a downward drag: the nearest resizable panel above the divider
        // grows, and the resizable ones below it shrink, nearest first.
        for (size_t i = below; i-- > 0 && !taker;)
            if (ps[i]->isResizable()) taker = ps[i];
        if (!taker) return;
        double taken = 0;
        for (size_t i = below; i < ps.size() && taken < change; ++i)
            if (ps[i]->isResizable()) taken += shrinkBy(ps[i], change - taken);
        taker->setHeight(taker->height() + taken);
    }
}

void VQSettingsSplitView::mouseDown(const platform::Event& event) {
    const auto at = dividerAt(convertPointFromView(event.locationInWindow, nullptr).y);
    if (!at) {
        View::mouseDown(event);
        return;
    }
    const auto ps = panels();
    // Without a resizable panel a drag could change nothing, so no tracking starts.
    if (std::none_of(ps.begin(), ps.end(), [](const VQSettingsView* p) { return p->isResizable(); })) return;
    // The loop keeps hold of the drag until the button is released; a wait of 20 ms that brings no
    // event just goes round again.
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) break;
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        const double y = std::round(convertPointFromView(next->locationInWindow, nullptr).y);
        // The change is measured from where the divider stands now, not from where the drag began.
        // A divider held back by the height limits therefore meets the pointer again when it
        // returns. resetViews has to follow each step, because the next change is computed from
        // the new origin.
        dragDivider(*at, y - ps[*at]->frameOrigin().y);
        resetViews();
    }
    if (auto w = window()) w->invalidateCursorRectsForView(this);
}

std::optional<platform::Cursor> VQSettingsSplitView::cursorAtPoint(platform::GraphicsPoint point) const {
    // The areas are computed afresh for each query, so they match the present layout; the first
    // one that holds the point decides.
    for (const CursorRect& divider : resetCursorRects()) {
        if (!platform::rectContainsPoint(divider.rect, point)) continue;
        switch (divider.cursor) {
            case Cursor::ResizeDown: return platform::Cursor::ResizeDown;
            case Cursor::ResizeUp: return platform::Cursor::ResizeUp;
            case Cursor::ResizeUpDown: return platform::Cursor::ResizeUpDown;
        }
    }
    return View::cursorAtPoint(point);
}

std::vector<VQSettingsSplitView::CursorRect> VQSettingsSplitView::resetCursorRects() const {
    std::vector<CursorRect> rects;
    const auto ps = panels();
    const size_t n = ps.size();
    if (n == 0) return rects;
    // Each area is 5 units high and starts 2 above the panel's top. Numbers outside 1 to n - 1 are
    // dropped, so the ranges below may run past either end.
    auto divider = [&](size_t k, Cursor c) {
        if (k >= 1 && k < n) rects.push_back({{0, ps[k]->frameOrigin().y - 2, width(), 5}, c});
    };
    // The value n stands for "none found" in this and the later searches.
    size_t first = n, last = n;
    for (size_t i = 0; i < n; ++i)
        if (ps[i]->isFlexible()) {
            if (first == n) first = i;
            last = i;
        }
    const size_t F = first;
    // When the last flexible panel is not the first panel, G + 1 is its number. With four panels
    // of which 1 and 3 are flexible, F is 1 and G is 2, so dividers 2 and 3 get the two-way
    // cursor.
    const size_t G = last == n ? 0 : (last == 0 ? 0 : last - 1);
    size_t firstOpen = n;
    for (size_t i = 0; i < n && firstOpen == n; ++i)
        if (ps[i]->isOpen()) firstOpen = i;
    // Dividers below the first open panel, down to the top of the first flexible one, show the
    // downward cursor. With panel 0 open and panel 2 the first flexible one, these are dividers 1
    // and 2.
    if (F < n && firstOpen < F)
        for (size_t k = firstOpen + 1; k <= F; ++k) divider(k, Cursor::ResizeDown);
    if (F <= G)
        for (size_t k = F + 1; k <= G + 1; ++k) divider(k, Cursor::ResizeUpDown);
    size_t lastOpen = n;
    // Searches upward from the last panel and stops after panel G.
    for (size_t i = n; i-- > G && lastOpen == n;)
        if (ps[i]->isOpen()) lastOpen = i;
    // Dividers past the last flexible panel, as far as the last open one, show the upward cursor.
    // With panel 1 the last flexible one and panel 3 open, these are dividers 2 and 3.
    if (lastOpen != n)
        for (size_t k = G + 2; k <= lastOpen; ++k) divider(k, Cursor::ResizeUp);
    return rects;
}

// ---- the saved state --------------------------------------------------------------------------------

platform::PropertyList VQSettingsSplitView::currentHeights() const {
    platform::PropertyList heights = platform::PropertyList::array();
    for (const auto& s : subviews()) {
        const auto* p = dynamic_cast<const VQSettingsView*>(s.get());
        // A subview of another kind makes the whole result an empty array, so a filled array
        // always has one entry for each panel, in panel order.
        if (!p) return platform::PropertyList::array();
        platform::PropertyList entry = platform::PropertyList::dictionary();
        entry.set("Open", platform::PropertyList::boolean(p->isOpen()));
        entry.set("Height", platform::PropertyList::real(p->height()));
        heights.push(entry);
    }
    return heights;
}

void VQSettingsSplitView::setCurrentHeights(const platform::PropertyList& heights) {
    const auto ps = panels();
    // Entries are matched to panels by position alone, so a list of another length is ignored as a
    // whole.
    if (!heights.isArray() || heights.size() != ps.size()) return;
    for (size_t i = 0; i < ps.size(); ++i) {
        const platform::PropertyList& entry = heights.asArray()[i];
        // A malformed entry ends the loop, but the panels before it keep what they were given and
        // are still placed below.
        if (!entry.isDictionary()) break;
        const platform::PropertyList* open = entry.get("Open");
        // An entry that is not marked open leaves its panel as it is; nothing here closes a panel.
        if (!open || !open->asBool()) continue;
        ps[i]->openCollapser();
        const platform::PropertyList* h = entry.get("Height");
        // Without a usable height the panel stays open at the height it has.
        if (!h || !h->isNumber()) continue;
        const double wanted = static_cast<float>(h->asReal());
        // The minimum is applied last and so wins if the limits cross. A saved 500 with limits of
        // 80 and 300 becomes 300.
        ps[i]->setHeight(std::max(std::min(wanted, ps[i]->maximumHeight()), ps[i]->minimumHeight()));
    }
    resetViews();
}

void VQSettingsSplitView::saveCurrentHeights(const std::string& key) const {
    platform::Settings::setString(key, platform::PropertyListCodec::toXML(currentHeights()));
}

void VQSettingsSplitView::restoreCurrentHeights(const std::string& key) {
    const std::string text = platform::Settings::string(key);
    // An empty setting leaves the layout as it is, and so does text that cannot be decoded.
    if (text.empty()) return;
    if (auto heights = platform::PropertyListCodec::fromXML(text)) setCurrentHeights(*heights);
}
